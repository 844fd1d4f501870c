// A row another computer deleted and gave to a new master while this one
// still listed the old master: a voucher saved here naming that row would
// silently name the new master. The store refuses it where it writes. A
// change of a master saved here writes the row as stored at that moment.
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

TEST_F(StoreTest, AVoucherNamingARowAnotherComputerGaveToANewMasterIsRefused) {
  struct Door {
    const char* name;
    bool edit;  // Modify of a stored voucher, else Add
  };
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
  for (const Door door : {Door{"add", false}, Door{"edit", true}}) {
    SCOPED_TRACE(door.name);
    const int head = AddAccount(std::string("Repairs ") + door.name, kGrpService);
    const int other = AddAccount(std::string("Fitting ") + door.name, kGrpService);
    ASSERT_GE(head, 0);
    ASSERT_GE(other, 0);
    CVoucher stored(Day(1, 9));
    stored.hdr.type = kVtService;
    bookgen::VouGen::Line(stored, other, 100);
    const int32_t id = Add(stored);
    ASSERT_GE(id, 0);
    // The other computer deletes the service head; an item it adds takes the row.
    ASSERT_EQ(InAnotherProcess(b.folder, [&] {
                return AccList().DeleteAcc(head) == 1 && AddAccount(std::string("Shirts ") + door.name, kGrpItems) == head;
              }),
              0);
    ASSERT_EQ(AccList().GetAccName(head), std::string("Repairs ") + door.name) << "this computer still lists it";
    const int32_t count = VouList().VouCount();
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(id, v, kVpAll), 1);
    v.lines[0].acc = head;
    host.ExpectMessage(61251);
    if (door.edit) {
      EXPECT_EQ(VouList().Modify(id, v), 0);
    } else {
      v.hdr.date = Day(1, 10);
      EXPECT_EQ(Add(v), -1);
    }
    VouList().FreeParts(v);
    EXPECT_EQ(VouList().VouCount(), count);
    ASSERT_EQ(VouList().Read(id, v, kVpAll), 1);
    EXPECT_EQ(v.lines[0].acc, other) << "the stored voucher is as it was";
    EXPECT_EQ(AccList().GetAccName(head), std::string("Shirts ") + door.name) << "the list was reloaded";
    VouList().FreeParts(v);
  }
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
         return VouList().Add(v, 1, 0) == 1;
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
