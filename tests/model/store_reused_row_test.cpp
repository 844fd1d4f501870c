// A row another computer deleted and gave to a new master while this one
// still listed the old master: a voucher saved here naming that row would
// silently name the new master, of another kind perhaps (names are unique
// only within a kind). The store refuses it where it writes, and tells a
// master renamed there by its new name. A change of a master saved here
// writes the row as stored at that moment.
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// The masters of a voucher of each shape: the master of `row` in the place
// under test, right masters elsewhere.
enum class Shape { kJournal, kReceipt, kSales, kService };

CVoucher Shaped(Shape shape, int32_t date, int row, const bookgen::Books& b) {
  CVoucher v(date);
  switch (shape) {
    case Shape::kJournal:  // Dr the party, Cr the capital
      v.hdr.type = kVtJournal;
      bookgen::VouGen::Line(v, row, 100);
      bookgen::VouGen::Line(v, b.capital, -100);
      break;
    case Shape::kReceipt:  // Dr the bank, Cr the party
      v.hdr.type = kVtReceipt;
      bookgen::VouGen::Line(v, b.banks[0], 100);
      bookgen::VouGen::Line(v, row, -100);
      break;
    case Shape::kSales: {  // 5 of the item at 20 to a customer
      v.hdr.type = kVtSales;
      v.hdr.party = b.customers[0];
      v.hdr.flags = kVfPostItems;
      ISplit& l = v.items[0];
      CVouList::InitISplit(l);
      l.item = row;
      l.qty = -5;
      l.rate = 20;
      l.amt = -100;
      l.acc = b.sales;
      v.hdr.cISplit = 1;
      bookgen::VouGen::Line(v, b.customers[0], 100);
      bookgen::VouGen::Line(v, b.sales, -100);
      v.hdr.amtParty = 100;
      break;
    }
    case Shape::kService:  // the head, for a customer
      v.hdr.type = kVtService;
      bookgen::VouGen::Line(v, row, 100);
      bookgen::VouGen::Line(v, b.customers[0], 0);
      break;
  }
  return v;
}

TEST_F(StoreTest, AVoucherNamingARowAnotherComputerGaveToANewMasterIsRefused) {
  struct Variant {
    const char* name;
    Shape shape;
    int listed;  // the group of the master this computer lists
    int now;     // the group of the master of the same name the other computer puts in its row
    int told;    // this computer's refusal; 0 the voucher is stored
  } const variants[] = {
      {"party replaced by an item", Shape::kJournal, kGrpDebtors, kGrpItems, 61264},
      {"party replaced by a service head", Shape::kReceipt, kGrpDebtors, kGrpService, 61264},
      {"item replaced by a party", Shape::kSales, kGrpItems, kGrpDebtors, 61264},
      {"service head replaced by a party", Shape::kService, kGrpService, kGrpDebtors, 61264},
      // A new master of the same kind and name is still another master: the
      // one the person chose was deleted.
      {"party replaced by a party of the same name", Shape::kJournal, kGrpDebtors, kGrpCreditors, 61264},
  };
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  int n = 0;
  for (const Variant& var : variants)
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(std::string(var.name) + (edit ? ", edit" : ", add"));
      const std::string name = "Acme " + std::to_string(++n);
      const int row = AddAccount(name, var.listed);
      const int other = AddAccount(name + " Other", var.listed);
      ASSERT_GE(row, 0);
      ASSERT_GE(other, 0);
      CVoucher first = Shaped(var.shape, Day(1, 9), other, b);
      const int32_t id = Add(first);
      ASSERT_GE(id, 0);
      // The other computer deletes the master; the one it adds, of the same
      // name, takes its row.
      ASSERT_EQ(InAnotherProcess(b.folder, [&] { return AccList().DeleteAcc(row) == 1 && AddAccount(name, var.now) == row; }),
                0);
      ASSERT_TRUE(AccList().IsUnder(row, var.listed)) << "this computer still lists the old master";
      const int32_t count = VouList().VouCount();
      CVoucher v = Shaped(var.shape, Day(1, 10), row, b);
      if (var.told) host.ExpectMessage(var.told);
      const int stored = edit ? VouList().Modify(id, v) : VouList().Add(v, {.skipAfterHook = true});
      EXPECT_EQ(stored, var.told ? 0 : 1);
      EXPECT_TRUE(AccList().IsUnder(row, var.now)) << "the list was reloaded";
      if (var.told) {
        std::string text;
        for (const auto& s : host.seen())
          if (s.id == var.told) text = s.text;
        EXPECT_NE(text.find("'" + name + "', which was deleted on another computer"), std::string::npos) << text;
        EXPECT_EQ(AccList().GetPostingCount(row), 0) << "nothing posted on the new master";
        EXPECT_EQ(AccList().CanDelete(row, 0), 1) << "the new master can be deleted";
      }
      EXPECT_EQ(VouList().VouCount(), count + (var.told || edit ? 0 : 1));
      CVoucher back(0);
      ASSERT_EQ(VouList().Read(id, back, kVpAll), 1);
      const int32_t named = var.shape == Shape::kSales     ? back.items[0].item
                            : var.shape == Shape::kReceipt ? back.lines[1].acc
                                                           : back.lines[0].acc;
      EXPECT_EQ(named, var.told || !edit ? other : row) << "the stored voucher";
      VouList().FreeParts(back);
    }
  host.ExpectMessage(1443, core::kIdYes);  // the rebuild takes the company for itself
  host.ExpectMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "no voucher names a master of the wrong kind";
}

TEST_F(StoreTest, AMasterRenamedOnAnotherComputerIsToldByItsNewNameAndTheVoucherSavesAgain) {
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  const int row = AddAccount("Acme", kGrpDebtors);
  ASSERT_GE(row, 0);
  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              model::AccRec rec;
              if (!AccList().GetAcc(row, rec)) return false;
              rec.name = "Acme Traders";
              return AccList().ModifyAcc(row, rec) == 1;
            }),
            0);
  ASSERT_EQ(AccList().GetAccName(row), "Acme") << "this computer still lists the old name";
  const int32_t count = VouList().VouCount();
  CVoucher v = Shaped(Shape::kJournal, Day(1, 10), row, b);
  host.ExpectMessage(61265);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  std::string text;
  for (const auto& s : host.seen())
    if (s.id == 61265) text = s.text;
  EXPECT_NE(text.find("Line 1 of the voucher names the account 'Acme', which was changed on another computer"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("it is now 'Acme Traders'"), std::string::npos) << text;
  EXPECT_EQ(VouList().VouCount(), count) << "nothing stored";
  EXPECT_EQ(AccList().GetAccName(row), "Acme Traders") << "shown under its new name";
  // Saved again as it stands, nothing retyped.
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
  CVoucher back(0);
  ASSERT_EQ(VouList().Read(count, back, kVpAll), 1);
  EXPECT_EQ(back.lines[0].acc, row);
  EXPECT_EQ(back.lines[0].amt, 100);
  VouList().FreeParts(back);
}

// Answers the question whether to move an account to another group after
// running `meanwhile` (another computer's work while the question is up);
// every other message goes to the scripted host.
class MoveHost final : public core::Host {
 public:
  MoveHost(core::Host& rest, std::function<void()> meanwhile) : rest_(rest), meanwhile_(std::move(meanwhile)) {}
  int Message(int id, const std::string& text, unsigned style) override {
    if (id != 57661) return rest_.Message(id, text, style);
    meanwhile_();
    return core::kIdYes;
  }
  bool RetryLocking(const std::string& path) override { return rest_.RetryLocking(path); }
  bool Prompt(const std::string& c, const std::string& l, std::string& v) override { return rest_.Prompt(c, l, v); }
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }

 private:
  core::Host& rest_;
  std::function<void()> meanwhile_;
};

TEST_F(StoreTest, AMasterChangedWhileAnotherComputerWroteItsRowLostWhatThatOneWrote) {
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  struct Case {
    const char* name;
    // What the other computer does while this one's question is up; true done.
    std::function<bool(int row)> other;
    int told;  // the message this one's change ends with, 0 none
  };
  const Case cases[] = {
      {"a voucher saved on the account",
       [&](int row) {
         CVoucher v(Day(1, 9));
         v.hdr.type = kVtJournal;
         bookgen::VouGen::Line(v, row, 250);
         bookgen::VouGen::Line(v, b.capital, -250);
         return VouList().Add(v, {.skipAfterHook = true}) == 1;
       },
       0},
      {"the account deleted and its row given to a new master",
       [&](int row) { return AccList().DeleteAcc(row) == 1 && AddAccount("Other Computer's", kGrpDebtors) == row; },
       61262},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Moved " + std::to_string(n++);
    const int row = AddAccount(name, kGrpDebtors);
    ASSERT_GE(row, 0);
    const int32_t count = VouList().VouCount();
    AccRec rec;
    ASSERT_EQ(AccList().GetAcc(row, rec), 1);
    rec.parent = kGrpCreditors;
    rec.name = name + " (creditor)";
    int otherDone = -1;
    MoveHost moving(host, [&] { otherDone = InAnotherProcess(b.folder, [&] { return c.other(row); }); });
    core::SetHost(&moving);
    if (c.told) host.ExpectMessage(c.told);
    EXPECT_EQ(AccList().ModifyAcc(row, rec), c.told ? 0 : 1);
    core::SetHost(&host);
    ASSERT_EQ(otherDone, 0);
    if (!c.told) {
      // The voucher's posting count stays: the account is not deleted under it.
      EXPECT_GT(AccList().GetPostingCount(row), 0);
      host.ExpectMessage(61205);
      EXPECT_EQ(AccList().DeleteAcc(row), 0);
      VouList().RefreshCounts();
      CVoucher v(0);
      ASSERT_EQ(VouList().Read(count, v, kVpAll), 1);
      EXPECT_EQ(v.lines[0].acc, row);
      VouList().FreeParts(v);
    } else {
      // The new master keeps its row as the other computer wrote it.
      AccRec now;
      ASSERT_EQ(AccList().GetAcc(row, now), 1);
      EXPECT_EQ(now.name, "Other Computer's");
      EXPECT_EQ(now.parent, kGrpDebtors);
    }
  }
}

TEST_F(StoreTest, ANameAnotherComputerTookSinceThisOneListedItWasStoredTwice) {
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  const int renamed = AddAccount("Before Rename", kGrpDebtors);
  ASSERT_GE(renamed, 0);
  struct Case {
    const char* name;
    bool rename;  // a rename of an account here, else a new one
  } const cases[] = {{"Taken For Add", false}, {"Taken For Rename", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(InAnotherProcess(b.folder, [&] { return AddAccount(c.name, kGrpDebtors) >= 0; }), 0);
    EXPECT_LT(AccList().FindByName(c.name, kKindAccount), 0) << "this computer's list has not seen it yet";
    host.ExpectMessage(61207);
    if (c.rename) {
      AccRec rec;
      ASSERT_EQ(AccList().GetAcc(renamed, rec), 1);
      rec.name = c.name;
      EXPECT_EQ(AccList().ModifyAcc(renamed, rec), 0);
    } else {
      EXPECT_EQ(AddAccount(c.name, kGrpDebtors), -1);
    }
    int rows = 0;
    for (int r = 0; r < AccList().GetRecCount(); ++r) rows += AccList().IsLive(r) && AccList().GetAccName(r) == c.name;
    EXPECT_EQ(rows, 1) << "one master of the name";
  }
  EXPECT_EQ(AccList().GetAccName(renamed), "Before Rename");
}

}  // namespace
}  // namespace store_test
