// Every place of a voucher's lines names a master of one kind: account lines
// ledger accounts (line 0 of a service voucher its service head), item lines
// items posting to ledger accounts, cost-centre splits cost centres. Names
// are unique only within a kind, so a live row of another kind is another
// master. The store's Add and Modify refuse such a line and store nothing;
// a line written into the files by hand is reported and removed by the
// rebuild, as a line on a deleted master is.
#include <cstring>
#include <string>

#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// The places a wrong master is put in; each case puts a master of another
// kind there.
enum class Place { kAccountLine, kItem, kItemAccount, kServiceHead, kServiceParty, kCostCentre };

struct WrongKindCase {
  const char* name;
  Place place;
  int line;            // the line the message names (1-based)
  const char* master;  // the wrong master's name
  const char* is;      // what it is, as the message says
  const char* needs;   // what the line needs
};

const WrongKindCase kWrongKindCases[] = {
    {"a journal line on an item", Place::kAccountLine, 1, "Wk Widget", "an item", "an account"},
    {"a sales item line naming a ledger account", Place::kItem, 1, "Wk Ledger", "an account", "an item"},
    {"a sales item line posting to an item", Place::kItemAccount, 1, "Wk Widget", "an item", "an account"},
    {"a receipt line on a service head", Place::kAccountLine, 1, "Wk Repairs", "a service head", "an account"},
    {"a service voucher's head line on a party", Place::kServiceHead, 1, "Wk Party", "an account",
     "a service head"},
    {"a service voucher's party line on a service head", Place::kServiceParty, 2, "Wk Repairs", "a service head",
     "an account"},
    {"a cost-centre split naming a ledger account", Place::kCostCentre, 1, "Wk Ledger", "an account",
     "a cost center"},
};

class WrongKindTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    widget = AddAccount("Wk Widget", kGrpItems);
    ledger = AddAccount("Wk Ledger", kGrpDebtors);
    party = AddAccount("Wk Party", kGrpDebtors);
    repairs = AddAccount("Wk Repairs", kGrpService);
    centre = AddAccount("Wk Centre", kGrpCostCenter);
    for (int row : {widget, ledger, party, repairs, centre}) ASSERT_GE(row, 0);
  }

  // A voucher of the case's shape, right in every place: the row put in
  // the case's place is `wrong` when given, else the right master.
  CVoucher Build(const WrongKindCase& c, int wrong) {
    auto pick = [&](int right) { return wrong >= 0 ? wrong : right; };
    switch (c.place) {
      case Place::kItem: {
        CVoucher v = Trade(kVtSales, Day(1, 4), party, b.items[0], -2, 10);
        v.items[0].item = pick(b.items[0]);
        return v;
      }
      case Place::kItemAccount: {
        CVoucher v = Trade(kVtSales, Day(1, 4), party, b.items[0], -2, 10);
        v.items[0].acc = pick(b.sales);
        return v;
      }
      case Place::kServiceHead:
      case Place::kServiceParty: {
        CVoucher v(Day(1, 4));
        v.hdr.type = kVtService;
        bookgen::VouGen::Line(v, c.place == Place::kServiceHead ? pick(repairs) : repairs, 40);
        bookgen::VouGen::Line(v, c.place == Place::kServiceParty ? pick(party) : party, 0);
        return v;
      }
      case Place::kCostCentre: {
        CVoucher v = Pair(kVtJournal, Day(1, 4), b.expenses[0], b.capital, 60);
        CSplit s;
        s.amt = 60;
        s.cost = pick(centre);
        v.costSplits[0].push_back(s);
        v.lines[0].nCostSplit = 1;
        return v;
      }
      case Place::kAccountLine:
      default: {
        const bool receipt = std::string(c.master) == "Wk Repairs";
        return Pair(receipt ? kVtReceipt : kVtJournal, Day(1, 4), pick(party), b.capital, 60);
      }
    }
  }

  // The message the store gave last, as the user reads it.
  std::string LastText(int id) const {
    std::string text;
    for (const auto& s : host.seen())
      if (s.id == id) text = s.text;
    return text;
  }

  int widget = -1, ledger = -1, party = -1, repairs = -1, centre = -1;
};

TEST_F(WrongKindTest, ALineNamingAMasterOfAnotherKindIsRefusedByAddAndModify) {
  // Canceled and not-posted vouchers post nothing but still name their
  // masters (their posting counts rise): the same rule holds for them.
  for (const uint32_t flags : {0u, uint32_t(kVfCanceled), uint32_t(kVfNoPost)})
  for (const WrongKindCase& c : kWrongKindCases) {
    SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(flags));
    const int wrong = AccList().FindByName(c.master, -1);
    ASSERT_GE(wrong, 0);
    // The right voucher is stored, to be edited below.
    CVoucher right = Build(c, -1);
    right.hdr.flags |= flags;
    const int32_t id = Add(right);
    ASSERT_GE(id, 0) << "the voucher with the right masters is stored";
    const std::vector<uint8_t> lines = FileBytes("asplit"), items = FileBytes("isplit"), costs = FileBytes("csplit");
    const int32_t count = VouList().VouCount();
    const int32_t postings = AccList().GetPostingCount(wrong);

    CVoucher v = Build(c, wrong);
    v.hdr.flags |= flags;
    host.ExpectMessage(61263);
    EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
    const std::string told = LastText(61263);
    EXPECT_NE(told.find("Line " + std::to_string(c.line) + " "), std::string::npos) << told;
    EXPECT_NE(told.find(std::string("'") + c.master + "', which is " + c.is + "; the line needs " + c.needs),
              std::string::npos)
        << told;

    CVoucher edit = Build(c, wrong);
    edit.hdr.flags |= flags;
    host.ExpectMessage(61263);
    EXPECT_EQ(VouList().Modify(id, edit), 0);

    EXPECT_EQ(VouList().VouCount(), count) << "nothing added";
    EXPECT_EQ(FileBytes("asplit"), lines) << "no account line written";
    EXPECT_EQ(FileBytes("isplit"), items) << "no item line written";
    EXPECT_EQ(FileBytes("csplit"), costs) << "no cost split written";
    EXPECT_EQ(AccList().GetPostingCount(wrong), postings) << "nothing posted on the wrong master";
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "every stored voucher is sound";
}

// A row number written over a stored line's master, as damage or an older
// program leaves it.
void PutRow(const std::string& folder, const char* file, int64_t at, int32_t row) {
  plat::File f = plat::OpenFile(plat::JoinPath(folder, file), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  ASSERT_TRUE(f.IsOpen());
  uint8_t b[4];
  plat::PutI32(b, 0, row);
  ASSERT_EQ(f.WriteAt(b, 4, uint64_t(at)), 4u);
}

TEST_F(WrongKindTest, TheRebuildReportsALineOfTheWrongKindAndRemovesIt) {
  for (const WrongKindCase& c : kWrongKindCases) {
    SCOPED_TRACE(c.name);
    const int wrong = AccList().FindByName(c.master, -1);
    ASSERT_GE(wrong, 0);
    CVoucher v = Build(c, -1);
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    CVoucher stored(0);
    ASSERT_EQ(VouList().Read(id, stored, kVpAll), 1);
    const VouHdr h = stored.hdr;
    int64_t at = 0;
    const char* file = "asplit";
    switch (c.place) {
      case Place::kItem:
        file = "isplit";
        at = int64_t(h.firstISplit) * int64_t(kISplitSize) + int64_t(ISplit::kItemOff);
        break;
      case Place::kItemAccount:
        file = "isplit";
        at = int64_t(h.firstISplit) * int64_t(kISplitSize) + int64_t(ISplit::kAccOff);
        break;
      case Place::kCostCentre:
        file = "csplit";
        at = int64_t(stored.lines[0].firstCSplit) * int64_t(kCSplitSize) + int64_t(CSplit::kCostOff);
        break;
      default:
        at = int64_t(h.firstASplit + c.line - 1) * int64_t(kASplitSize) + int64_t(ASplit::kAccOff);
        break;
    }
    VouList().FreeParts(stored);
    core::Company().Close(0);
    PutRow(Folder(), file, at, wrong);
    ASSERT_EQ(core::Company().Open(b.folder), 1);

    host.ExpectNotes(true);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_GE(core::Company().RebuildProblems(), 1) << "the line is reported";
    // The report names the master by its kind and name, not by its row.
    if (c.place != Place::kCostCentre) {
      const std::string log = testing_support::ReadFileBytes(plat::JoinPath(Folder(), "rebuild.log"));
      const std::string is = c.is;
      const std::string named = "the " + is.substr(is.find(' ') + 1) + " \"" + c.master + "\", which is no";
      EXPECT_NE(log.find(named), std::string::npos) << log;
      EXPECT_EQ(log.find(" " + std::to_string(wrong) + ", which is no"), std::string::npos) << log;
    }
    VouHdr now;
    ASSERT_EQ(VouList().GetHdr(id, now), 1);
    CVoucher back(0);
    if (c.place == Place::kCostCentre) {
      // As a split on a deleted cost centre: the split goes, the voucher stays.
      EXPECT_FALSE(now.flags & kVfDeleted);
      ASSERT_EQ(VouList().Read(id, back, kVpAll), 1);
      EXPECT_EQ(back.CostCount(0), 0);
      VouList().FreeParts(back);
    } else {
      EXPECT_TRUE(now.flags & kVfDeleted) << "the voucher is removed";
    }
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0) << "the second rebuild finds nothing";
  }
}

// A service voucher stored with its party on line 0 and its head on line 1
// (an order the store once accepted) was deleted by the rebuild as naming a
// master of the wrong kind; it is kept as stored and not reported.
TEST_F(WrongKindTest, TheRebuildDeletedAServiceVoucherStoredPartyFirst) {
  CVoucher v(Day(1, 4));
  v.hdr.type = kVtService;
  bookgen::VouGen::Line(v, repairs, 40);
  bookgen::VouGen::Line(v, party, 0);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(id, h), 1);
  core::Company().Close(0);
  const int64_t line0 = int64_t(h.firstASplit) * int64_t(kASplitSize) + int64_t(ASplit::kAccOff);
  PutRow(Folder(), "asplit", line0, party);
  PutRow(Folder(), "asplit", line0 + int64_t(kASplitSize), repairs);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first rebuild" : "second rebuild");
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    CVoucher back(0);
    ASSERT_EQ(VouList().Read(id, back, kVpAll), 1) << "the voucher is kept";
    ASSERT_EQ(back.hdr.cASplit, 2);
    EXPECT_EQ(back.lines[0].acc, party);
    EXPECT_EQ(back.lines[1].acc, repairs);
    VouList().FreeParts(back);
  }
}

}  // namespace
}  // namespace store_test
