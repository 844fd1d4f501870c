// The store's own guards of the lock and the audited mark: every public
// write that could move a figure of the locked period (a voucher dated in
// it, a master's opening or group, a group's parent, a forced balance of a
// locked day) or rewrite an audited voucher for a user without the right to
// unlock vouchers, or mark one audited without the right to lock vouchers,
// is refused by the model itself, with its message, and leaves every file
// of the company as it was; the same write with the right (a zero opening,
// a day after the lock, a master without figures, the right to unlock or to
// lock, the administrator) is stored. One row per write: taking a guard out
// of the store fails its rows by name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/host/host.h"
#include "core/values/date.h"
#include "core/store/section.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/stock/valuation.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_fixture.h"
#include "tests/support/case_name.h"

namespace lock_audit_guards_test {

using model::AccList;
using model::CVoucher;
using model::VouList;

// The masters and vouchers the writes name. Two journals inside the lock,
// the later one entered first (so numbering by date would swap their
// numbers), and one after it; an account with an opening; one with neither
// postings nor an opening; a user group; under the lock a forced balance of
// the first item on a locked day.
struct Scene {
  bookgen::Books b;
  int32_t first = -1, second = -1, after = -1;  // dated day 6, day 5, next month
  int32_t lockedDay = 0;                        // a day inside the lock
  int32_t openDay = 0;                          // a day after it, in the same month
  int opened = -1;                              // an account with an opening of 1,200.00
  int idle = -1;                                // an expense without postings or an opening
  int group = -1;                               // a user group under Indirect Expenses
  std::string firstNum, secondNum;              // the two journals' numbers as entered
};

enum class Guard { kLock, kAudit };
// The clerk may lock (mark audited) but not unlock vouchers; the typist
// neither; the auditor both.
enum class Who { kAdmin, kClerk, kClerkWhoMayUnlock, kTypist };

struct WriteCase {
  const char* name;
  Guard guard;
  Who who;
  int (*write)(const Scene& s);  // 1 when it stored what it was asked to
  int message;                   // what the store tells (0: nothing)
  bool stored;
  int answer = core::kIdOk;      // the answer to that message
};

// A failing row is named by its text.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

int NewMaster(const std::string& name, int group, double opening) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  r.opBal = opening;
  return AccList().AddAcc(r) >= 0 ? 1 : 0;
}

// A new item without opening stock but with an opening value.
int NewItemValued(const std::string& name, double value) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = model::kGrpItems;
  model::ItemInfo info = r.Item();
  info.opVal = value;
  r.SetItem(info);
  return AccList().AddAcc(r) >= 0 ? 1 : 0;
}

int ChangeMaster(int row, double opening, const std::string& name = "") {
  model::AccRec r;
  if (!AccList().GetAcc(row, r)) return 0;
  r.opBal = opening;
  if (!name.empty()) r.name = name;
  return AccList().ModifyAcc(row, r);
}

CVoucher Journal(const Scene& s, int32_t date, double amount) {
  CVoucher v(date);
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, s.b.expenses[0], amount);
  bookgen::VouGen::Line(v, s.b.cash, -amount);
  return v;
}

// Voucher `id` read back, its amounts changed (and its date when given), stored again.
int ChangeVoucher(int32_t id, int32_t date = -1) {
  CVoucher v(0);
  if (!VouList().Read(id, v, model::kVpAll)) return 0;
  v.lines[0].amt += 1;
  v.lines[1].amt -= 1;
  if (date != -1) v.hdr.date = date;
  return VouList().Modify(id, v);
}

int RewriteLines(int32_t id) {
  CVoucher v(0);
  if (!VouList().Read(id, v, model::kVpAll)) return 0;
  std::swap(v.lines[0].acc, v.lines[1].acc);
  return VouList().RewriteLines(id, v);
}

int Renumber(const Scene&) { return VouList().Renumber().changed > 0 ? 1 : 0; }

int ChangeGroup(int row, int group) {
  model::AccRec r;
  if (!AccList().GetAcc(row, r)) return 0;
  r.parent = group;
  return AccList().ModifyAcc(row, r);
}

int ChangeUserGroup(const Scene& s, int parent, const std::string& name) {
  model::GrpDef def;
  if (!model::GrpList().GetGrpDef(s.group, def)) return 0;
  def.parent = parent;
  def.name = name;
  return model::GrpList().ModifyGrp(s.group, def) == 1 ? 1 : 0;
}

int SetForced(const Scene& s, int32_t day) { return AccList().SetForcedBal(s.b.items[0], day, 9, 1); }

// Edit Stock's Clear All over the year: 1 when the locked day lost its
// forced balance too.
int ClearYear(const Scene& s) {
  core::DateRange year;
  core::CurYearRange(year);
  AccList().ClearForcedBals(s.b.items[0], year);
  return AccList().GetForcedBal(s.b.items[0], s.lockedDay, nullptr) ? 0 : 1;
}

// Voucher `id` read back and stored again with the audited mark on.
int MarkByEdit(int32_t id) {
  CVoucher v(0);
  if (!VouList().Read(id, v, model::kVpAll)) return 0;
  v.hdr.flags |= model::kVfAudited;
  return VouList().Modify(id, v);
}

int AddAudited(const Scene& s) {
  CVoucher v = Journal(s, s.openDay, 40);
  v.hdr.vNum = "A-1";
  v.hdr.flags |= model::kVfAudited;
  return VouList().Add(v, {.skipAfterHook = true});
}

// clang-format off
const WriteCase kCases[] = {
    // The lock: vouchers dated in it, and the masters' openings.
    {"new account with an opening", Guard::kLock, Who::kAdmin,
     [](const Scene&) { return NewMaster("Locked Debtor", model::kGrpDebtors, 5000); }, 61960, false},
    {"new item with opening stock", Guard::kLock, Who::kAdmin,
     [](const Scene&) { return NewMaster("Locked Bolt", model::kGrpItems, 10); }, 65116, false},
    {"new item with an opening value", Guard::kLock, Who::kAdmin,
     [](const Scene&) { return NewItemValued("Valued Bolt", 250); }, 65116, false},
    {"opening of an account changed", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeMaster(s.b.customers[0], 700); }, 61961, false},
    {"opening of an account taken to zero", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeMaster(s.opened, 0); }, 61961, false},
    {"opening stock of an item changed", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeMaster(s.b.items[0], 3); }, 61961, false},
    {"voucher added inside the lock", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { CVoucher v = Journal(s, s.lockedDay, 40); return VouList().Add(v, {.skipAfterHook = true}); }, 1355, false},
    {"voucher inside the lock changed", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeVoucher(s.first); }, 1355, false},
    {"voucher moved into the lock", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeVoucher(s.after, s.lockedDay); }, 1355, false},
    {"voucher inside the lock deleted", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return VouList().Delete(s.first, {.tell = true}); }, 1355, false},
    {"lines of a voucher inside the lock rewritten", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return RewriteLines(s.first); }, 0, false},
    {"vouchers inside the lock renumbered", Guard::kLock, Who::kAdmin, Renumber, 0, false},
    {"new account with a zero opening", Guard::kLock, Who::kAdmin,
     [](const Scene&) { return NewMaster("Zero Debtor", model::kGrpDebtors, 0); }, 0, true},
    {"new item without opening stock", Guard::kLock, Who::kAdmin,
     [](const Scene&) { return NewMaster("Zero Bolt", model::kGrpItems, 0); }, 0, true},
    {"account renamed keeping its opening", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeMaster(s.opened, 1200, "Opened Debtor Renamed"); }, 0, true},
    {"voucher after the lock changed", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeVoucher(s.after); }, 0, true},

    // The lock: forced balances and the groups that sum a master's figures.
    {"forced balance set inside the lock", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return SetForced(s, s.lockedDay); }, 1355, false},
    {"forced balance cleared inside the lock", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return AccList().ClearForcedBal(s.b.items[0], s.lockedDay); }, 1355, false},
    {"forced balances of the year cleared across the lock", Guard::kLock, Who::kAdmin, ClearYear, 0, false},
    {"account with postings moved to another group", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeGroup(s.b.expenses[0], model::kGrpExpDirect); }, 61967, false},
    {"account with an opening moved to another group", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeGroup(s.opened, model::kGrpCreditors); }, 61967, false},
    {"group moved under another parent", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeUserGroup(s, model::kGrpExpDirect, "Office Costs"); }, 61968, false},
    {"forced balance set after the lock", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return SetForced(s, s.openDay); }, 0, true},
    {"account without postings or an opening moved", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeGroup(s.idle, model::kGrpExpDirect); }, 57661, true, core::kIdYes},
    {"group renamed keeping its parent", Guard::kLock, Who::kAdmin,
     [](const Scene& s) { return ChangeUserGroup(s, model::kGrpExpIndirect, "Office Costs"); }, 0, true},

    // The audited mark: the two journals audited, the third not.
    {"audited voucher changed", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return ChangeVoucher(s.first); }, 61962, false},
    {"audited voucher deleted", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return VouList().Delete(s.first, {.tell = true}); }, 32777, false},
    {"audited voucher deleted by the administrator", Guard::kAudit, Who::kAdmin,
     [](const Scene& s) { return VouList().Delete(s.first, {.tell = true}); }, 32777, false},
    {"lines of an audited voucher rewritten", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return RewriteLines(s.first); }, 0, false},
    {"audited vouchers renumbered", Guard::kAudit, Who::kClerk, Renumber, 0, false},
    {"audit mark taken off", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return VouList().SetAudited(s.first, 0); }, 0, false},
    {"audited voucher changed with the right to unlock", Guard::kAudit, Who::kClerkWhoMayUnlock,
     [](const Scene& s) { return ChangeVoucher(s.first); }, 0, true},
    {"audited voucher changed by the administrator", Guard::kAudit, Who::kAdmin,
     [](const Scene& s) { return ChangeVoucher(s.first); }, 0, true},
    {"lines of an audited voucher rewritten by the administrator", Guard::kAudit, Who::kAdmin,
     [](const Scene& s) { return RewriteLines(s.first); }, 0, true},
    {"audited vouchers renumbered by the administrator", Guard::kAudit, Who::kAdmin, Renumber, 0, true},
    {"audit mark taken off with the right to unlock", Guard::kAudit, Who::kClerkWhoMayUnlock,
     [](const Scene& s) { return VouList().SetAudited(s.first, 0); }, 0, true},
    {"voucher not audited changed", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return ChangeVoucher(s.after); }, 0, true},

    // The audited mark set: the right to lock vouchers.
    {"audit mark set without the right to mark", Guard::kAudit, Who::kTypist,
     [](const Scene& s) { return VouList().SetAudited(s.after, 1); }, 0, false},
    {"voucher marked audited by its edit without the right to mark", Guard::kAudit, Who::kTypist,
     [](const Scene& s) { return MarkByEdit(s.after); }, 61969, false},
    {"voucher added audited without the right to mark", Guard::kAudit, Who::kTypist, AddAudited, 61969, false},
    {"audit mark set with the right to mark", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return VouList().SetAudited(s.after, 1); }, 0, true},
    {"voucher marked audited by its edit with the right to mark", Guard::kAudit, Who::kClerk,
     [](const Scene& s) { return MarkByEdit(s.after); }, 0, true},
    {"voucher added audited with the right to mark", Guard::kAudit, Who::kClerk, AddAudited, 0, true},
};
// clang-format on

CVoucher Stored(int32_t id) {
  CVoucher v(0);
  EXPECT_EQ(VouList().Read(id, v, model::kVpAll), 1) << "voucher " << id;
  return v;
}
model::AccRec StoredMaster(int row) {
  model::AccRec r;
  EXPECT_TRUE(row >= 0 && AccList().GetAcc(row, r)) << "master " << row;
  return r;
}
bool ChangedBy1(int32_t id) { return Stored(id).lines[0].amt == 101; }
bool Audited(int32_t id) { return (Stored(id).hdr.flags & model::kVfAudited) != 0; }

// What each row that stores its write stored, read back.
const std::map<std::string, bool (*)(const Scene&)> kStoredAs = {
    {"new account with a zero opening",
     [](const Scene&) {
       const int row = AccList().FindByName("Zero Debtor", model::kKindAccount);
       return row >= 0 && StoredMaster(row).opBal == 0 && AccList().GetGroup(row) == model::kGrpDebtors;
     }},
    {"new item without opening stock",
     [](const Scene&) {
       const int row = AccList().FindByName("Zero Bolt", model::kKindItem);
       return row >= 0 && StoredMaster(row).opBal == 0;
     }},
    {"account renamed keeping its opening",
     [](const Scene& s) {
       const model::AccRec r = StoredMaster(s.opened);
       return r.name == "Opened Debtor Renamed" && r.opBal == 1200;
     }},
    {"voucher after the lock changed", [](const Scene& s) { return ChangedBy1(s.after); }},
    {"forced balance set after the lock",
     [](const Scene& s) {
       double value = 0;
       return AccList().GetForcedBal(s.b.items[0], s.openDay, &value) != 0 && value == 9;
     }},
    {"account without postings or an opening moved",
     [](const Scene& s) { return AccList().GetGroup(s.idle) == model::kGrpExpDirect; }},
    {"group renamed keeping its parent",
     [](const Scene& s) {
       model::GrpDef def;
       return model::GrpList().GetGrpDef(s.group, def) && def.name == "Office Costs" &&
              def.parent == model::kGrpExpIndirect;
     }},
    {"audited voucher changed with the right to unlock", [](const Scene& s) { return ChangedBy1(s.first); }},
    {"audited voucher changed by the administrator", [](const Scene& s) { return ChangedBy1(s.first); }},
    {"lines of an audited voucher rewritten by the administrator",
     [](const Scene& s) {
       const CVoucher v = Stored(s.first);
       return v.lines[0].acc == s.b.cash && v.lines[1].acc == s.b.expenses[0];
     }},
    {"audited vouchers renumbered by the administrator",
     [](const Scene& s) {
       // Numbered by date: the day-5 journal takes the first number.
       return Stored(s.second).hdr.vNum == s.firstNum && Stored(s.first).hdr.vNum == s.secondNum;
     }},
    {"audit mark taken off with the right to unlock", [](const Scene& s) { return !Audited(s.first); }},
    {"voucher not audited changed", [](const Scene& s) { return ChangedBy1(s.after); }},
    {"audit mark set with the right to mark", [](const Scene& s) { return Audited(s.after); }},
    {"voucher marked audited by its edit with the right to mark", [](const Scene& s) { return Audited(s.after); }},
    {"voucher added audited with the right to mark",
     [](const Scene& s) {
       const CVoucher v = Stored(VouList().Appended());
       return v.hdr.date == s.openDay && v.lines[0].amt == 40 && (v.hdr.flags & model::kVfAudited);
     }},
};

constexpr int kClerk = 1, kClerkWhoMayUnlock = 2, kTypist = 3;

class StoreGuardTest : public store_test::StoreTest, public ::testing::WithParamInterface<WriteCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    s.b = b;
    // Entered in this order: the day-6 journal is numbered before the day-5 one.
    for (auto [date, id] : {std::pair{Day(1, 6), &s.first}, {Day(1, 5), &s.second}, {Day(2, 5), &s.after}}) {
      CVoucher v = Journal(s, date, 100);
      *id = Add(v);
      ASSERT_GE(*id, 0);
    }
    s.firstNum = Stored(s.first).hdr.vNum;
    s.secondNum = Stored(s.second).hdr.vNum;
    ASSERT_NE(s.firstNum, s.secondNum);
    s.lockedDay = Day(1, 3);
    s.openDay = Day(1, 20);
    ASSERT_EQ(NewMaster("Opened Debtor", model::kGrpDebtors, 1200), 1);
    s.opened = AccList().FindByName("Opened Debtor", model::kKindAccount);
    s.idle = store_test::AddAccount("Idle Expense", model::kGrpExpIndirect);
    ASSERT_GE(s.idle, 0);
    model::GrpDef def;
    model::CGrpList::InitGrpDef(def);
    def.name = "Office";
    def.parent = model::kGrpExpIndirect;
    s.group = model::GrpList().AddGrp(def, 0);
    ASSERT_GE(s.group, 0);
    core::CompHdr& h = core::Company().hdr;
    AddUser(kClerk, "Clerk", core::kRightLockVouchers);
    AddUser(kClerkWhoMayUnlock, "Auditor", core::kRightLockVouchers | core::kRightUnlockVouchers);
    AddUser(kTypist, "Typist", 0);
    const WriteCase& c = GetParam();
    if (c.guard == Guard::kLock) {
      ASSERT_EQ(AccList().SetForcedBal(s.b.items[0], s.lockedDay, 4, 1), 1);
      h.lockDate = Day(1, 10) + 1;  // locked up to day 10
    }
    if (c.guard == Guard::kAudit) {
      for (int32_t id : {s.first, s.second}) ASSERT_EQ(VouList().SetAudited(id, 1), 1);
    }
    ASSERT_EQ(core::Company().SaveHdr(), 1);
    const std::map<Who, int> users = {
        {Who::kAdmin, 0}, {Who::kClerk, kClerk}, {Who::kClerkWhoMayUnlock, kClerkWhoMayUnlock}, {Who::kTypist, kTypist}};
    core::Company().curUser = users.at(c.who);
  }
  void TearDown() override {
    core::Company().curUser = 0;
    StoreTest::TearDown();
  }
  // A user with every right over vouchers and masters but the audit's, and
  // `more`.
  void AddUser(int index, const std::string& name, uint32_t more) {
    core::UserRec& u = core::Company().hdr.users[size_t(index)];
    u.inUse = 1;
    u.name = name;
    core::InitUserDefaults(u);
    u.maskA = core::kRightCompanyModify | core::kRightAccCreate | core::kRightAccEdit | core::kRightItemCreate |
              core::kRightItemEdit | more;
    for (core::TypeRights& t : u.types) t.flags = core::kVouAdd | core::kVouDelete | core::kVouEdit | core::kVouView;
  }
  // Every file of the company folder but those of the locking layer, whose
  // bytes every write section moves (its flag, the commit counter, the journal).
  std::map<std::string, std::vector<uint8_t>> CompanyFiles() const {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      if (!IsLockingFile(name)) out[name] = FileBytes(name);
    return out;
  }
  static bool IsLockingFile(const std::string& name) {
    for (const char* f : {"sync", "commits", "access", "qlock", "journal"})
      if (name == f) return true;
    return false;
  }

  Scene s;
};

TEST_P(StoreGuardTest, RefusedWithItsMessageAndNothingWrittenElseStored) {
  const WriteCase& c = GetParam();
  const auto before = CompanyFiles();
  if (c.message) host.ExpectMessage(c.message, c.answer);
  EXPECT_EQ(c.write(s), c.stored ? 1 : 0);
  if (c.stored) {
    const auto check = kStoredAs.find(c.name);
    ASSERT_NE(check, kStoredAs.end()) << "a row that stores says what it stored";
    EXPECT_TRUE(check->second(s)) << "stored as asked, read back";
    return;
  }
  const auto after = CompanyFiles();
  for (const auto& [name, bytes] : before)
    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " was written";
  for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " was made";
}

INSTANTIATE_TEST_SUITE_P(LockAndAudit, StoreGuardTest, ::testing::ValuesIn(kCases),
                         testing_support::NameBy(&WriteCase::name));

// The lock is judged from the header as it is on disk when the write
// section starts: another computer locks the data after this one read the
// header, and this one's new account with an opening is refused.
class SharedLockTest : public store_test::StoreTest {};

TEST_F(SharedLockTest, ALockSetOnAnotherComputerHoldsTheOpeningsHere) {
  core::Sync().GoNetwork();
  const int32_t lock = Day(1, 10) + 1;
  ASSERT_EQ(core::Company().hdr.lockDate, 0);
  const int child = store_test::InAnotherProcess(b.folder, [lock] {
    core::Company().hdr.lockDate = lock;
    return core::Company().SaveHdr() == 1;
  });
  ASSERT_EQ(child, 0) << "the other process stopped with " << child;
  host.ExpectMessage(61960);
  EXPECT_EQ(NewMaster("Late Debtor", model::kGrpDebtors, 5000), 0);
  EXPECT_EQ(AccList().FindByName("Late Debtor", model::kKindAccount), -1);
  EXPECT_EQ(core::Company().hdr.lockDate, lock) << "the section took the lock up";
  EXPECT_EQ(NewMaster("Late Zero Debtor", model::kGrpDebtors, 0), 1);
}

// The same for a master's group, a group's parent and a forced balance:
// each write below meets a lock another computer set after this one last
// took the header up unlocked. The move of a master is asked for first, on
// the header as read.
TEST_F(SharedLockTest, ALockSetOnAnotherComputerHoldsGroupsAndForcedBalancesHere) {
  model::GrpDef office;
  model::CGrpList::InitGrpDef(office);
  office.name = "Office";
  office.parent = model::kGrpExpIndirect;
  const int group = model::GrpList().AddGrp(office, 0);
  ASSERT_GE(group, 0);
  CVoucher posted = Pair(model::kVtJournal, Day(1, 6), b.expenses[0], b.cash, 100);
  ASSERT_GE(Add(posted), 0);
  core::Sync().GoNetwork();
  struct Case {
    const char* what;
    std::vector<int> told;  // the messages, in order: a question is answered Yes
    std::function<int()> write;
    std::function<bool()> unchanged;
  };
  const int expense = b.expenses[0], item = b.items[0];
  const int32_t lockedDay = Day(1, 3);
  const Case cases[] = {
      {"account with postings moved to another group", {57661, 61967},
       [&] {
         model::AccRec r;
         AccList().GetAcc(expense, r);
         r.parent = model::kGrpExpDirect;
         return AccList().ModifyAcc(expense, r);
       },
       [&] { return AccList().GetGroup(expense) == model::kGrpExpIndirect; }},
      {"group moved under another parent", {61968},
       [&] {
         model::GrpDef def = office;
         def.parent = model::kGrpExpDirect;
         return model::GrpList().ModifyGrp(group, def) == 1 ? 1 : 0;
       },
       [&] { return model::GrpList().GetParent(group) == model::kGrpExpIndirect; }},
      {"forced balance set inside the lock", {1355}, [&] { return AccList().SetForcedBal(item, lockedDay, 9, 1); },
       [&] { return AccList().GetForcedBal(item, lockedDay, nullptr) == 0; }},
  };
  const auto lockElsewhere = [this](int32_t lock) {
    const int child = store_test::InAnotherProcess(b.folder, [lock] {
      core::Company().hdr.lockDate = lock;
      return core::Company().SaveHdr() == 1;
    });
    ASSERT_EQ(child, 0) << "the other process stopped with " << child;
  };
  const int32_t lock = Day(1, 10) + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Unlocked as this computer last took the header up, then locked there.
    lockElsewhere(0);
    { const core::WriteSection section(core::SectionId::kAccount); }
    ASSERT_EQ(core::Company().hdr.lockDate, 0);
    lockElsewhere(lock);
    for (int id : c.told) host.ExpectMessage(id, id == 57661 ? core::kIdYes : core::kIdOk);
    EXPECT_EQ(c.write(), 0);
    EXPECT_TRUE(c.unchanged());
    EXPECT_EQ(core::Company().hdr.lockDate, lock) << "the section took the lock up";
  }
}

// Lock Data proposes the day before the books begin: the lock is set, so
// every opening is held, while no day of the books is locked. Edit Stock's
// valuation from the first day then values every day and leaves the stock
// account's opening as it is, saying nothing while its section is held.
class ValuationUnderLockTest : public store_test::StoreTest {};

TEST_F(ValuationUnderLockTest, FromTheFirstDayItValuesEveryDayAndKeepsTheStockOpening) {
  const int stock = store_test::AddAccount("Closing Stock", model::kGrpStock);
  ASSERT_GE(stock, 0);
  model::AccRec item;
  ASSERT_EQ(AccList().GetAcc(b.items[0], item), 1);
  item.opBal = 10;
  model::ItemInfo info = item.Item();
  info.opVal = 250;
  item.SetItem(info);
  ASSERT_EQ(AccList().ModifyAcc(b.items[0], item), 1);
  core::DateRange year;
  core::CurYearRange(year);
  core::Company().hdr.lockDate = year.from;  // locked up to the day before the books
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  ASSERT_EQ(AccList().ValueStock(model::kStockFifo, year.to, 0, stock, &year), 1);
  double forced = 0;
  EXPECT_EQ(AccList().GetForcedBal(stock, year.from, &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 250);
  model::AccRec after;
  ASSERT_EQ(AccList().GetAcc(stock, after), 1);
  EXPECT_DOUBLE_EQ(after.opBal, 0) << "the opening is held by the lock";
}

}  // namespace lock_audit_guards_test
