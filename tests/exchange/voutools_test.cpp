// Account lines made from item lines, account replacement in every voucher,
// and the voucher dump with its read-back.
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "exchange/voutools.h"
#include "platform/sys/codec.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/cook.h"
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
      if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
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

TEST_F(TxtCmdTest, DumpReadsBackTheSameVoucherAndRefusesDamagedCounts) {
  CVoucher v(core::MakeDate(b.firstMonth, 4));
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, b.expenses[0], 12.5);
  bookgen::VouGen::Line(v, b.cash, -12.5);
  v.costSplits[0] = {model::CSplit{12.5, 7}};
  v.osbSplits[1] = {model::OsbSplit{-3, 1, 2, 3, -1}};
  v.lineCusData[0] = "x\ty";
  v.remark = "r";
  v.note = "a note";
  v.cusData = std::string(3050, 'q');
  v.items[0].item = b.items[0];
  v.items[0].qty = 2;
  v.itemCusData[0] = "i";
  v.newBatch[0] = 1;
  v.hdr.cISplit = 1;
  const std::string path = scratch / "dump";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_EQ(exchange::DumpVoucher(f, v), 1);
  fclose(f);
  CVoucher back(0);
  f = fopen(path.c_str(), "rb");
  ASSERT_EQ(exchange::ReadDumpVoucher(f, back), 1);
  EXPECT_EQ(exchange::ReadDumpVoucher(f, back), 0) << "the end of the file";
  fclose(f);
  f = fopen(path.c_str(), "rb");
  exchange::ReadDumpVoucher(f, back);
  fclose(f);
  EXPECT_EQ(back.hdr, v.hdr);
  EXPECT_EQ(back.lines[0], v.lines[0]);
  EXPECT_EQ(back.costSplits[0], v.costSplits[0]);
  EXPECT_EQ(back.osbSplits[1], v.osbSplits[1]);
  EXPECT_EQ(back.lineCusData[0], "x\ty");
  EXPECT_EQ(back.remark, "r");
  EXPECT_EQ(back.note, "a note");
  EXPECT_EQ(back.cusData, v.cusData);
  EXPECT_EQ(back.items[0], v.items[0]);
  EXPECT_EQ(back.itemCusData[0], "i");
  EXPECT_EQ(back.newBatch[0], 1);
  // A header announcing 101 account lines ends the reading.
  std::string bytes = Read(path);
  uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutI32(p, model::VouHdr::kCASplitOff, 101);
  f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  f = fopen(path.c_str(), "rb");
  EXPECT_EQ(exchange::ReadDumpVoucher(f, back), 0);
  fclose(f);
  EXPECT_EQ(exchange::CheckTodel(), -1);
}

// What a voucher means, without what the store gives it (ids, chains,
// numbers): the whole-year dump must carry this across companies.
struct VoucherMeaning {
  int32_t type, date, party;
  double amtParty;
  std::vector<std::pair<int32_t, double>> lines;
  std::vector<std::tuple<int32_t, double, double>> items;
  std::string remark, note;
  bool operator==(const VoucherMeaning&) const = default;
};

std::vector<VoucherMeaning> YearInDateOrder() {
  core::DateRange year;
  core::CurYearRange(year);
  model::VouIter it;
  CVoucher v(0);
  VouList().IterStart(it, year, -1, -1, model::kVpAll, 0);
  std::vector<VoucherMeaning> out;
  while (VouList().IterNext(it, v)) {
    VoucherMeaning m{v.hdr.type, v.hdr.date, v.hdr.party, v.hdr.amtParty, {}, {}, v.remark, v.note};
    for (int l = 0; l < v.hdr.cASplit; ++l) m.lines.emplace_back(v.lines[size_t(l)].acc, v.lines[size_t(l)].amt);
    for (int i = 0; i < v.hdr.cISplit; ++i)
      m.items.emplace_back(v.items[size_t(i)].item, v.items[size_t(i)].qty, v.items[size_t(i)].amt);
    out.push_back(std::move(m));
  }
  return out;
}

TEST_F(ReplaceTest, YearDumpedAndReadIntoAnotherCompanyGivesTheSameVouchers) {
  // Bill adjustments name bills by their row, which the read-back (in date
  // order) need not give them again: the mix here adjusts none.
  bookgen::VouGen gen(b, 5);
  CVoucher v(0);
  for (int i = 0; i < 80; ++i) {
    gen.Next(v);
    bool adjusts = false;
    for (int l = 0; l < v.hdr.cASplit; ++l) adjusts = adjusts || v.OsbCount(l) > 0;
    if (!adjusts && VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  const std::vector<VoucherMeaning> before = YearInDateOrder();
  ASSERT_GT(before.size(), 40u);
  const std::string path = scratch / "voudump";
  ASSERT_EQ(exchange::DumpVouchers(path), int(before.size()));

  // The same chart in a fresh company (the generator is deterministic), no vouchers.
  core::Company().Close(0);
  bookgen::Books other;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, other, withStock), 1);
  ASSERT_NE(other.folder, b.folder);
  ASSERT_EQ(other.customers, b.customers);
  ASSERT_EQ(VouList().VouCount(), 0);
  EXPECT_EQ(exchange::ReadVoucherDump(path), int(before.size()));
  EXPECT_EQ(YearInDateOrder(), before);
  EXPECT_EQ(exchange::ReadVoucherDump(scratch / "none"), -1);
}

}  // namespace
}  // namespace txt_test
