// Account lines made from item lines and account replacement in every
// voucher.
#include <map>

#include "exchange/voutools.h"
#include "platform/sys/codec.h"
#include "model/groups/grp.h"
#include "model/vouchers/cook.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using model::AccList;
using model::CVoucher;
using model::VouList;

TEST_F(TxtCmdTest, ItemLinesABAGiveOneAccountLinePerAccount) {
  CVoucher v(core::MakeDate(b.firstMonth, 2));
  v.hdr.type = model::kVtSales;
  v.hdr.party = b.customers[0];
  v.hdr.amtParty = 35;
  const int a = b.sales, bAcc = b.tax;
  const double amts[3] = {10, 20, 5};
  const int accs[3] = {a, bAcc, a};
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].acc = accs[i];
    v.items[size_t(i)].amt = amts[i];
  }
  v.hdr.cISplit = 3;
  ASSERT_EQ(model::MakeAccLines(v), 1);
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[0].acc, b.customers[0]);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 35);
  EXPECT_EQ(v.lines[1].acc, a);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 15);
  EXPECT_EQ(v.lines[2].acc, bAcc);
  EXPECT_DOUBLE_EQ(v.lines[2].amt, 20);
  EXPECT_EQ(v.lines[1].isCoocked, 1);
  EXPECT_EQ(v.lines[2].isCoocked, 1);
}

TEST_F(TxtCmdTest, ItemLinesReplaceAnOldLineZeroByTheHeaderParty) {
  CVoucher v(core::MakeDate(b.firstMonth, 2));
  v.hdr.type = model::kVtSales;
  bookgen::VouGen::Line(v, b.cash, 9);
  bookgen::VouGen::Line(v, b.banks[0], -9);
  v.hdr.party = b.customers[1];
  v.hdr.amtParty = 12;
  v.items[0].acc = b.sales;
  v.items[0].amt = -12;
  v.hdr.cISplit = 1;
  ASSERT_EQ(model::MakeAccLines(v), 1);
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[0].acc, b.customers[1]);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 12);
  EXPECT_EQ(v.lines[1].acc, b.sales);
  EXPECT_EQ(v.lines[2].acc, b.banks[0]) << "the old later lines move down";
}

TEST_F(TxtCmdTest, ItemLinesThatWouldNotFitLeaveTheVoucherUnchanged) {
  CVoucher v(0);
  for (int i = 0; i < model::kMaxStoredASplit - 2; ++i) bookgen::VouGen::Line(v, b.cash, 1);
  v.lineDescr[1] = "kept";
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].acc = b.expenses[i % 3];
    v.items[size_t(i)].amt = 1;
  }
  v.hdr.cISplit = 3;
  v.hdr.party = b.customers[0];
  EXPECT_EQ(model::MakeAccLines(v), 0);
  EXPECT_EQ(v.hdr.cASplit, model::kMaxStoredASplit - 2);
  EXPECT_EQ(v.lines[0].acc, b.cash);
  EXPECT_EQ(v.lineDescr[1], "kept");
}

TEST_F(TxtCmdTest, InsertAccLineMovesLinesWithTheirPartsAndStopsAtTheStoreLimit) {
  CVoucher v(0);
  bookgen::VouGen::Line(v, b.cash, 1);
  bookgen::VouGen::Line(v, b.banks[0], -1);
  v.lineDescr[1] = "second";
  v.costSplits[1] = {model::CSplit{1, 2}};
  ASSERT_EQ(model::InsertAccLine(v, 1), 1);
  EXPECT_EQ(v.hdr.cASplit, 3);
  EXPECT_EQ(v.lines[1].acc, -1);
  EXPECT_TRUE(v.lineDescr[1].empty());
  EXPECT_EQ(v.lines[2].acc, b.banks[0]);
  EXPECT_EQ(v.lineDescr[2], "second");
  EXPECT_EQ(v.CostCount(2), 1);
  EXPECT_EQ(model::InsertAccLine(v, 5), 0) << "past the end";
  v.hdr.cASplit = model::kMaxStoredASplit - 1;
  EXPECT_EQ(model::InsertAccLine(v, 0), 1);
  EXPECT_EQ(model::InsertAccLine(v, 0), 0) << "the store's limit reached";
}

class ReplaceTest : public TxtCmdTest {
 protected:
  void AddMix(int n) {
    bookgen::VouGen gen(b, 11);
    CVoucher v(0);
    for (int i = 0; i < n; ++i) {
      gen.Next(v);
      if (VouList().Add(v, 1, 0)) gen.Added(v, VouList().VouCount() - 1);
    }
  }
  // Account lines holding `acc`, per voucher type, read from the vouchers.
  std::map<int, int> LinesOn(int acc) {
    std::map<int, int> out;
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (v.lines[size_t(l)].acc == acc) ++out[v.hdr.type];
    }
    return out;
  }
};

TEST_F(ReplaceTest, ReplacementThatLeavesNoPostingEndsWith1450) {
  AddMix(80);
  const int from = b.expenses[0], to = b.expenses[1];
  ASSERT_FALSE(LinesOn(from).empty());
  const int before = LinesOn(to)[model::kVtJournal];
  const int moved = LinesOn(from)[model::kVtJournal];
  host.ExpectMessage(1450);
  exchange::ReplaceAccount(from, to);
  EXPECT_TRUE(LinesOn(from).empty());
  EXPECT_EQ(LinesOn(to)[model::kVtJournal], before + moved);
  EXPECT_EQ(AccList().GetPostingCount(from), 0);
}

TEST_F(ReplaceTest, TheHeadersPartyIsReplacedWithItsLines) {
  AddMix(80);
  const int from = b.customers[0], to = b.customers[1];
  std::vector<int32_t> parties;  // vouchers whose party is `from`
  CVoucher v(0);
  for (int32_t id = 0; id < VouList().VouCount(); ++id)
    if (VouList().Read(id, v, model::kVpHeader) && v.hdr.party == from) parties.push_back(id);
  ASSERT_FALSE(parties.empty());
  host.AllowMessage(1449);
  host.AllowMessage(1450);
  exchange::ReplaceAccount(from, to);
  for (int32_t id : parties) {
    ASSERT_EQ(VouList().Read(id, v, model::kVpLines), 1);
    bool left = false;
    for (int n = 0; n < v.hdr.cASplit; ++n) left = left || v.lines[size_t(n)].acc == from;
    EXPECT_EQ(v.hdr.party, left ? from : to) << "voucher " << id;
  }
}

TEST_F(ReplaceTest, GroupNotAllowedForSalesLeavesTheSalesLinesAnd1449CountsThem) {
  AddMix(80);
  const int capital = b.capital;
  const int capGroup = AccList().GetGroup(capital);
  ASSERT_FALSE(model::GrpList().HasVouBit(capGroup, model::kVtSales, 1));
  const auto before = LinesOn(b.sales);
  ASSERT_GT(before.at(model::kVtSales), 0);
  host.ExpectMessage(1449);
  exchange::ReplaceAccount(b.sales, capital);
  EXPECT_EQ(LinesOn(b.sales).at(model::kVtSales), before.at(model::kVtSales));
  EXPECT_EQ(LinesOn(capital).count(model::kVtSales), 0u);
  const std::string text = host.seen().back().text;
  EXPECT_NE(text.find("not replaced in " + std::to_string(AccList().GetPostingCount(b.sales)) + " voucher"),
            std::string::npos) << text;
  EXPECT_NE(text.find("'Sales Account'"), std::string::npos);
}

// The command once returned without a word when source and target were the
// same account; it runs (nothing moves) and reports as for any other pair.
TEST_F(ReplaceTest, ReplaceAccountWithTheSameSourceAndTargetRunsAndReports) {
  AddMix(40);
  model::AccRec unused;
  model::CAccList::InitAccRec(unused);
  unused.name = "Unused Capital";
  unused.parent = model::kGrpCapital;
  const int empty = AccList().AddAcc(unused);
  ASSERT_GE(empty, 0);
  struct Case {
    int account;
    int message;
  } const cases[] = {{b.sales, 1449}, {empty, 1450}};
  const auto saved = AccList().dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(AccList().GetAccName(c.account));
    const auto before = LinesOn(c.account);
    ASSERT_EQ(before.empty(), c.message == 1450);
    AccList().dialogs.replaceAccount = [&](int& from, int& to) {
      from = to = c.account;
      return true;
    };
    AccList().dialogs.replaceInVouchers = [](int from, int to) { exchange::ReplaceAccount(from, to); };
    host.ExpectMessage(c.message);
    AccList().ReplaceAccCmd();
    EXPECT_EQ(LinesOn(c.account), before);
    const std::string name = "'" + AccList().GetAccName(c.account) + "'";
    ASSERT_FALSE(host.seen().empty());
    EXPECT_NE(host.seen().back().text.find(name), std::string::npos) << host.seen().back().text;
  }
  AccList().dialogs = saved;
}

}  // namespace
}  // namespace txt_test
