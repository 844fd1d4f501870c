// The company header kept by several computers at once: what one computer
// set and saved holds when another, open since before, saves its own
// header and closes; the words that guard writes (lock date, users and
// rights) bind the other computer at its next change.
#include <gtest/gtest.h>

#include <functional>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/context.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace shared_header {

using namespace model;

constexpr int kClerk = 1;

// A second user "Clerk" who may add, edit and delete journal vouchers.
void AddClerk(core::CompHdr& h) {
  core::UserRec& u = h.users[kClerk];
  u.inUse = 1;
  u.name = "Clerk";
  core::InitUserDefaults(u);
  core::ApplyPreset(u, core::kPresetCustom);
  u.types[kVtJournal].flags = core::kVouAdd | core::kVouEdit | core::kVouDelete | core::kVouView;
}

class SharedHeader : public StoreTest {
 public:
  // For the tables of cases below.
  using StoreTest::Add;
  using StoreTest::b;
  using StoreTest::Day;
  using StoreTest::Pair;
  int32_t LockDay() const { return Day(5, 30); }

 protected:
  void SetUp() override {
    StoreTest::SetUp();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::CCompany& co = core::Company();
    AddClerk(co.hdr);
    ASSERT_EQ(co.SaveHdr(), 1);
    core::Sync().GoNetwork();  // shared use, as on a network
  }
  // The header as the next open reads it.
  core::CompHdr Reopened() {
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Open(b.folder), 1);
    return core::Company().hdr;
  }
};

// One field a person sets on the other computer (A): how it is set there
// and how the header shows it.
struct PersonSets {
  const char* name;
  bool (*setOnA)(SharedHeader& t, testing_support::ScriptedHost& host);
  bool (*kept)(const SharedHeader& t, const core::CompHdr& h);
};

const PersonSets kSettings[] = {
    {"the lock date",
     [](SharedHeader& t, testing_support::ScriptedHost& host) {
       host.ExpectPrompt(core::DateText(t.LockDay()));
       core::Company().LockData();
       return core::Company().hdr.lockDate == t.LockDay() + 1;
     },
     [](const SharedHeader& t, const core::CompHdr& h) { return h.lockDate == t.LockDay() + 1; }},
    {"a user's rights",
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::Company().hooks.editUsers = [](core::CompHdr& h) {
         core::UserRec& u = h.users[kClerk];
         u.maskA = 0;
         for (core::TypeRights& r : u.types) r.flags = 0;
         return true;
       };
       core::Company().EditUsers();
       return core::Company().hdr.users[kClerk].maskA == 0;
     },
     [](const SharedHeader&, const core::CompHdr& h) {
       const core::UserRec& u = h.users[kClerk];
       return u.inUse == 1 && u.name == "Clerk" && u.maskA == 0 && u.types[kVtJournal].flags == 0;
     }},
    {"a new user",
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::Company().hooks.editUsers = [](core::CompHdr& h) {
         core::UserRec& u = h.users[2];
         u.inUse = 1;
         u.name = "Auditor";
         core::InitUserDefaults(u);
         core::ApplyPreset(u, core::kPresetReadOnly);
         return true;
       };
       core::Company().EditUsers();
       return true;
     },
     [](const SharedHeader&, const core::CompHdr& h) {
       return h.users[2].inUse == 1 && h.users[2].name == "Auditor" && h.users[2].maskA == core::kRightReadOnly;
     }},
    {"a password",
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::Company().hooks.askNewPassword = [](std::string& pw) {
         pw = "Ledger7";
         return true;
       };
       core::Company().ChangePassword();
       return core::UserHasPassword(core::Company().hdr.users[0]);
     },
     [](const SharedHeader&, const core::CompHdr& h) {
       core::UserRec u = h.users[0];
       return core::CheckUserPassword(u, "ledger7") && !core::CheckUserPassword(u, "");
     }},
    {"the company note",
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::Company().hdr.note = "Stock taken on Friday";
       return core::Company().SaveHdr() == 1;
     },
     [](const SharedHeader&, const core::CompHdr& h) { return h.note == "Stock taken on Friday"; }},
    {"an option",
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::CompHdr edited = core::Company().hdr;
       edited.isCost = 1;
       edited.osbSlab[0] = 15;
       return core::Company().Modify(edited) == 1;
     },
     [](const SharedHeader&, const core::CompHdr& h) { return h.isCost == 1 && h.osbSlab[0] == 15; }},
    {"the first month by Next Year",
     [](SharedHeader& t, testing_support::ScriptedHost& host) {
       host.ExpectMessage(57741, core::kIdYes);  // create the next year's books
       core::Company().NextYear();
       return core::Company().hdr.firstMonth == t.b.firstMonth + 12;
     },
     [](const SharedHeader& t, const core::CompHdr& h) {
       return h.firstMonth == t.b.firstMonth + 12 && h.booksCount >= t.b.firstMonth + 24;
     }},
};

class HeaderSetOnAnotherComputer : public SharedHeader, public ::testing::WithParamInterface<PersonSets> {};

// B (this process) has the company open since before A sets and saves a
// field; B then changes a word of its own, saves its header and closes: on
// reopen A's field is there, and so is B's own change.
TEST_P(HeaderSetOnAnotherComputer, AnotherComputersCloseKeepsIt) {
  const PersonSets& p = GetParam();
  SCOPED_TRACE(p.name);
  const std::string folder = b.folder;
  ASSERT_EQ(InAnotherProcess(folder, [&] { return p.setOnA(*this, host); }), 0);
  core::CCompany& co = core::Company();
  EXPECT_FALSE(p.kept(*this, co.hdr)) << "set before this program's save";
  co.ToggleHideZeros();  // B's own change: the current user's zero-as-blank word
  ASSERT_EQ(co.SaveHdr(), 1);
  EXPECT_TRUE(p.kept(*this, co.hdr)) << "after this program's save";
  const core::CompHdr h = Reopened();
  EXPECT_TRUE(p.kept(*this, h)) << "after this program closed and the company opened again";
  EXPECT_EQ(h.users[0].hideZeros, 1) << "this program's own change";
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderSetOnAnotherComputer, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<PersonSets>& info) { return std::to_string(info.index); });

// A change this program made and has not saved yet is not lost to the
// other computer's save of another field, nor to the section start that
// takes up the other computer's guard words.
TEST_F(SharedHeader, UnsavedChangeHereSurvivesTakingUpTheOthers) {
  core::CCompany& co = core::Company();
  co.hdr.users[kClerk].maskA = core::kRightBackup;  // not saved yet
  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              host.ExpectPrompt(core::DateText(LockDay()));
              core::Company().LockData();
              return true;
            }),
            0);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  section.End();
  EXPECT_EQ(co.hdr.lockDate, LockDay() + 1) << "the lock date taken up at the section's start";
  EXPECT_EQ(co.hdr.users[kClerk].maskA, core::kRightBackup) << "the change made here";
  ASSERT_EQ(co.SaveHdr(), 1);
  const core::CompHdr h = Reopened();
  EXPECT_EQ(h.lockDate, LockDay() + 1);
  EXPECT_EQ(h.users[kClerk].maskA, core::kRightBackup);
}

// What this program changes wins over what it read: A's change of the note
// does not come back when B then changes the note itself.
TEST_F(SharedHeader, TheLaterChangeOfOneFieldWins) {
  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              core::Company().hdr.note = "from A";
              return core::Company().SaveHdr() == 1;
            }),
            0);
  core::Company().hdr.note = "from B";
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  EXPECT_EQ(Reopened().note, "from B");
}

// A guard word A changed binds B at its next change: each write B makes
// after A's save is refused with the guard's message, and nothing is stored.
struct GuardedWrite {
  const char* name;
  int message;
  // What A changes (in the other process).
  void (*onA)(SharedHeader& t, testing_support::ScriptedHost& host);
  // B's write; true when it went through.
  bool (*write)(SharedHeader& t, int32_t early, int32_t late);
};

void LockOnA(SharedHeader& t, testing_support::ScriptedHost& host) {
  host.ExpectPrompt(core::DateText(t.LockDay()));
  core::Company().LockData();
}

void TakeClerksRightsOnA(SharedHeader&, testing_support::ScriptedHost&) {
  core::Company().hooks.editUsers = [](core::CompHdr& h) {
    for (core::TypeRights& r : h.users[kClerk].types) r.flags = 0;
    return true;
  };
  core::Company().EditUsers();
}

void GiveClerkReadOnlyAccessOnA(SharedHeader&, testing_support::ScriptedHost&) {
  core::Company().hooks.editUsers = [](core::CompHdr& h) {
    h.users[kClerk].maskA |= core::kRightReadOnly;
    return true;
  };
  core::Company().EditUsers();
}

const GuardedWrite kGuardedWrites[] = {
    {"add into the locked period", 1355, LockOnA,
     [](SharedHeader& t, int32_t, int32_t) {
       CVoucher v = t.Pair(kVtJournal, t.Day(5, 12), t.b.banks[0], t.b.customers[0], 250);
       return t.Add(v) >= 0;
     }},
    {"edit a voucher into the locked period", 1355, LockOnA,
     [](SharedHeader& t, int32_t, int32_t late) {
       CVoucher v(0);
       EXPECT_EQ(VouList().Read(late, v, kVpAll), 1);
       v.hdr.date = t.Day(5, 12);
       const int ok = VouList().Modify(late, v);
       VouList().FreeParts(v);
       return ok != 0;
     }},
    {"delete a voucher in the locked period", 1355, LockOnA,
     [](SharedHeader&, int32_t early, int32_t) { return VouList().Delete(early, {.tell = true}) != 0; }},
    {"add without the right", 57727, TakeClerksRightsOnA,
     [](SharedHeader& t, int32_t, int32_t) {
       core::Company().curUser = kClerk;
       CVoucher v = t.Pair(kVtJournal, t.Day(7, 3), t.b.banks[0], t.b.customers[0], 250);
       return t.Add(v) >= 0;
     }},
    {"delete without the right", 57727, TakeClerksRightsOnA,
     [](SharedHeader&, int32_t, int32_t late) {
       core::Company().curUser = kClerk;
       return VouList().Delete(late, {.tell = true}) != 0;
     }},
    {"add with Read Only Access given", 57727, GiveClerkReadOnlyAccessOnA,
     [](SharedHeader& t, int32_t, int32_t) {
       core::Company().curUser = kClerk;
       CVoucher v = t.Pair(kVtJournal, t.Day(7, 3), t.b.banks[0], t.b.customers[0], 250);
       return t.Add(v) >= 0;
     }},
    {"reconcile with Read Only Access given", 57727, GiveClerkReadOnlyAccessOnA,
     [](SharedHeader& t, int32_t early, int32_t) {
       core::Company().curUser = kClerk;
       if (!VouList().SetReconDate(early, t.Day(4, 25))) return false;
       VouHdr h;
       return VouList().GetHdr(early, h) && h.reConDate == t.Day(4, 25);
     }},
};

class GuardSetOnAnotherComputer : public SharedHeader, public ::testing::WithParamInterface<GuardedWrite> {};

TEST_P(GuardSetOnAnotherComputer, BindsThisComputerAtOnce) {
  const GuardedWrite& g = GetParam();
  SCOPED_TRACE(g.name);
  // Two vouchers of B's, one inside the period A will lock, one after it.
  CVoucher e = Pair(kVtJournal, Day(4, 20), b.banks[0], b.customers[0], 100);
  CVoucher l = Pair(kVtJournal, Day(6, 8), b.banks[0], b.customers[0], 40);
  const int32_t early = Add(e), late = Add(l);
  ASSERT_GE(early, 0);
  ASSERT_GE(late, 0);
  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              g.onA(*this, host);
              return true;
            }),
            0);
  const int32_t count = VouList().VouCount();
  ASSERT_EQ(core::StartRead(), 1);
  const double bank = AccList().GetBal(b.banks[0], -1);
  core::EndRead();
  host.ExpectMessage(g.message);
  EXPECT_FALSE(g.write(*this, early, late));
  ASSERT_FALSE(host.MessageIds().empty());
  EXPECT_EQ(host.MessageIds().back(), g.message);
  EXPECT_EQ(VouList().VouCount(), count);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(early, v, kVpAll), 1);
  EXPECT_EQ(v.hdr.flags & kVfDeleted, 0u);
  EXPECT_EQ(v.hdr.date, Day(4, 20));
  ASSERT_EQ(VouList().Read(late, v, kVpAll), 1);
  EXPECT_EQ(v.hdr.flags & kVfDeleted, 0u);
  EXPECT_EQ(v.hdr.date, Day(6, 8));
  VouList().FreeParts(v);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(AccList().GetBal(b.banks[0], -1), bank);
  core::EndRead();
}

INSTANTIATE_TEST_SUITE_P(Guards, GuardSetOnAnotherComputer, ::testing::ValuesIn(kGuardedWrites),
                         [](const ::testing::TestParamInfo<GuardedWrite>& info) {
                           return std::to_string(info.index);
                         });

// A right the administrator took on another computer guards this
// computer's header commands at once: a user without the unlock (or lock)
// right any more unlocks (or moves) nothing, and the lock stays on reopen.
// The Users dialog starts from the users as they are on disk, so that an
// edit of one user's rights here does not bring back rights taken there.
struct StaleHeaderCommand {
  const char* name;
  // What this computer's person does; the message expected, or 0.
  int message;
  void (*run)(SharedHeader& t, testing_support::ScriptedHost& host);
  bool (*kept)(const SharedHeader& t, const core::CompHdr& h);
};

const StaleHeaderCommand kStaleCommands[] = {
    {"unlock without the unlock right", 57727,
     [](SharedHeader&, testing_support::ScriptedHost&) { core::Company().UnlockData(); },
     [](const SharedHeader& t, const core::CompHdr& h) { return h.lockDate == t.LockDay() + 1; }},
    {"lock without the lock right", 57727,
     [](SharedHeader&, testing_support::ScriptedHost&) { core::Company().LockData(); },  // asks no date
     [](const SharedHeader& t, const core::CompHdr& h) { return h.lockDate == t.LockDay() + 1; }},
    {"one right given in Users", 0,
     [](SharedHeader&, testing_support::ScriptedHost&) {
       core::Company().hooks.editUsers = [](core::CompHdr& h) {
         h.users[kClerk].maskA |= core::kRightBackup;  // ticked in the dialog as it shows the user
         return true;
       };
       core::Company().EditUsers();
     },
     [](const SharedHeader&, const core::CompHdr& h) {
       return h.users[kClerk].maskA == core::kRightBackup;
     }},
};

TEST_F(SharedHeader, RightTakenOnAnotherComputerGuardsHeaderCommands) {
  core::CCompany& co = core::Company();
  for (const StaleHeaderCommand& c : kStaleCommands) {
    SCOPED_TRACE(c.name);
    // Clerk may lock and unlock; logged in on this computer.
    co.hdr.users[kClerk].maskA = core::kRightLockDate | core::kRightUnlockDate;
    co.hdr.lockDate = 0;
    ASSERT_EQ(co.SaveHdr(), 1);
    co.curUser = kClerk;
    ASSERT_EQ(InAnotherProcess(b.folder, [&] {
                host.ExpectPrompt(core::DateText(LockDay()));
                core::Company().LockData();
                core::Company().hooks.editUsers = [](core::CompHdr& h) {
                  h.users[kClerk].maskA = 0;
                  return true;
                };
                core::Company().EditUsers();
                return true;
              }),
              0);
    if (c.message) host.ExpectMessage(c.message);
    c.run(*this, host);
    EXPECT_TRUE(c.kept(*this, co.hdr)) << "in this program";
    ASSERT_EQ(co.SaveHdr(), 1);
    const core::CompHdr h = Reopened();
    EXPECT_TRUE(c.kept(*this, h)) << "on reopen";
    core::Sync().GoNetwork();
  }
}

// A header damaged on disk (the open refuses it) is not taken up by this
// computer's next write, and its save writes its own header, which opens.
struct DiskDamage {
  const char* name;
  size_t offset;
  int32_t value;
};

const DiskDamage kDamages[] = {
    {"first month beyond the books", 308, 5000},
    {"first month before the books", 308, -7},
    {"books count beyond the largest", core::CompHdr::kBooksCountOffset, 100000},
    {"another data version", 0, core::kDataVersion + 1000},
};

TEST_F(SharedHeader, DamagedHeaderOnDiskIsNotTakenUp) {
  const core::CompHdr before = core::Company().hdr;
  const std::string path = plat::JoinPath(Folder(), "company");
  for (const DiskDamage& d : kDamages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bytes = FileBytes("company");
    ASSERT_EQ(bytes.size(), core::CompHdr::kSize);
    plat::PutI32(bytes.data(), d.offset, d.value);
    plat::PutI32(bytes.data(), 83400, LockDay() + 1);  // the lock date word: not taken up either
    {
      plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                    plat::Disposition::OpenExisting);
      ASSERT_EQ(f.WriteAt(bytes.data(), bytes.size(), 0), bytes.size());
    }
    CVoucher v = Pair(kVtJournal, Day(2, 3), b.banks[0], b.customers[0], 100);
    ASSERT_GE(Add(v), 0);
    core::CCompany& co = core::Company();
    EXPECT_EQ(co.hdr.firstMonth, before.firstMonth);
    EXPECT_EQ(co.hdr.booksCount, before.booksCount);
    EXPECT_EQ(co.hdr.lockDate, before.lockDate);
    ASSERT_EQ(co.SaveHdr(), 1);
    const core::CompHdr h = Reopened();
    EXPECT_EQ(h.version, before.version);
    EXPECT_EQ(h.firstMonth, before.firstMonth);
    EXPECT_EQ(h.booksCount, before.booksCount);
    EXPECT_EQ(h.users[kClerk].name, "Clerk");
    core::Sync().GoNetwork();
  }
}


// The Login dialog on this computer (B) while the Clerk changes their own
// password on the other (A): the dialog's answer is checked against the
// users as they are on disk when it returns.
class LoginWhileChanged : public testing_support::ScriptedHost {
 public:
  std::function<void()> first;  // runs once, while the first Login dialog is open
  bool Login(const std::vector<std::string>& users, int preselect, std::string& name,
             std::string& password) override {
    if (first) {
      first();
      first = nullptr;
    }
    return ScriptedHost::Login(users, preselect, name, password);
  }
};

TEST_F(SharedHeader, ThePasswordChangedElsewhereDuringTheLoginDialogIsTheOneChecked) {
  const struct {
    const char* name;
    bool oldStyle;  // the Clerk's password stored as the old-style word
  } cases[] = {{"salted hash", false}, {"old-style hash", true}};
  const std::string folder = b.folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::CCompany& co = core::Company();
    ASSERT_TRUE(core::SetUserPassword(co.hdr.users[0], "root"));
    core::UserRec& clerk = co.hdr.users[kClerk];
    if (c.oldStyle) {
      std::string text = "pass1";
      clerk.res1536.fill(0);
      clerk.pwHash = core::HashPassword(text);
    } else {
      ASSERT_TRUE(core::SetUserPassword(clerk, "pass1"));
    }
    ASSERT_EQ(co.SaveHdr(), 1);
    co.Close(0);
    int changed = -1;
    {
      LoginWhileChanged login;
      login.first = [&] {
        changed = InAnotherProcess(folder, [] {
          core::CCompany& a = core::Company();
          a.curUser = kClerk;
          a.hooks.askNewPassword = [](std::string& pw) {
            pw = "Ledger7";
            return true;
          };
          a.ChangePassword();
          return core::CheckUserPassword(a.hdr.users[kClerk], "ledger7");
        });
      };
      login.ExpectLogin("Clerk", "pass1");
      login.ExpectMessage(57651);  // the old password refused
      login.ExpectLogin("Clerk", "Ledger7");
      core::Global().networkFlag = 1;
      ASSERT_EQ(co.Open(folder, {.backupClosed = true, .askLogin = true, .user = -1}), 1);
      EXPECT_EQ(co.curUser, kClerk);
    }
    ASSERT_EQ(changed, 0) << "the other process did not change the password";
    core::Sync().GoNetwork();
    const core::CompHdr h = Reopened();
    core::UserRec now = h.users[kClerk];
    EXPECT_TRUE(core::CheckUserPassword(now, "ledger7")) << "the password set on the other computer";
    now = h.users[kClerk];
    EXPECT_FALSE(core::CheckUserPassword(now, "pass1"));
    core::Sync().GoNetwork();
  }
}

// The voucher date check after Next Year on the other computer: a date of
// the year this program last read is one of another year now, and the
// first check says so.
TEST_F(SharedHeader, TheFirstDateCheckAfterNextYearElsewhereAsksAboutTheOldYear) {
  const int32_t oldYearDay = Day(2, 3);
  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              host.ExpectMessage(57741, core::kIdYes);  // create the next year's books
              core::Company().NextYear();
              return core::Company().hdr.firstMonth == b.firstMonth + 12;
            }),
            0);
  host.ExpectMessage(57742, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(oldYearDay), 0);
  EXPECT_EQ(core::CompanyCtx().firstMonth, b.firstMonth + 12) << "the year taken up";
  EXPECT_EQ(core::Company().hdr.firstMonth, b.firstMonth + 12);
}

// Exclusive use brackets the company-wide passes that write outside
// sections (Renumber, Replace Account): they judge from the lock another
// computer saved before it closed, which the start of exclusive use takes
// up, not from the header this program read at its open. `lockOnA` is run
// once the vouchers are in; the lock may also be saved while the question
// for exclusive use is on screen, after the take-up before it.
class ExclusiveRenumber : public SharedHeader {
 protected:
  void ExpectLockedVouchersKept(testing_support::ScriptedHost& asked, const std::function<void()>& lockOnA) {
    // Numbered 1 to 4 as added; in date order three of them would move, all
    // inside the period A locks.
    std::vector<int32_t> ids;
    for (int32_t d : {Day(5, 9), Day(5, 2), Day(5, 9), Day(5, 1)}) {
      CVoucher v = Pair(kVtContra, d, b.banks[0], b.cash, 1);
      ids.push_back(Add(v));
      ASSERT_GE(ids.back(), 0);
    }
    auto numbers = [&] {
      std::vector<std::string> out;
      for (int32_t id : ids) {
        VouHdr h;
        EXPECT_EQ(VouList().GetHdr(id, h), 1);
        out.push_back(h.vNum);
      }
      return out;
    };
    const std::vector<std::string> had = numbers();
    if (lockOnA) {
      ASSERT_NO_FATAL_FAILURE(lockOnA());
    }
    asked.ExpectMessage(1443, core::kIdYes);  // exclusive use
    ASSERT_EQ(core::Sync().BeginExclusive(), 1);
    EXPECT_EQ(core::Company().hdr.lockDate, LockDay() + 1) << "the lock taken up at the start of exclusive use";
    const CVouList::RenumberResult r = VouList().Renumber();
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.locked, 3);
    EXPECT_EQ(numbers(), had) << "vouchers of the locked period renumbered";
    asked.ExpectMessage(1186, core::kIdYes);  // shared use again
    core::Sync().EndExclusive();
  }
  // A locks the period on another computer and closes; `h` is the host
  // installed there.
  int LockOnAnotherComputer(testing_support::ScriptedHost& h) {
    return InAnotherProcess(b.folder, [&] {
      LockOnA(*this, h);
      return core::Company().hdr.lockDate == LockDay() + 1;
    });
  }
};

TEST_F(ExclusiveRenumber, JudgesFromTheLockOnDisk) {
  ExpectLockedVouchersKept(host, [&] { ASSERT_EQ(LockOnAnotherComputer(host), 0); });
}

// The other computer saves its header while this one is asked for exclusive
// use: the answer is given, then the other computer acts before it is acted
// upon.
class AskedWhileChanged : public testing_support::ScriptedHost {
 public:
  int during = 0;
  std::function<void()> act;  // runs once, at the first question `during`
  int Message(int id, const std::string& text, unsigned style) override {
    const int answer = ScriptedHost::Message(id, text, style);
    if (id == during && act) {
      const std::function<void()> run = std::move(act);
      act = nullptr;
      run();
    }
    return answer;
  }
};

// The lock is saved on another computer while the question for exclusive
// use is on screen, after the check before it took the header up: Renumber
// under exclusive use, where no section's start takes the header up again,
// still leaves the locked period's numbers alone.
TEST_F(ExclusiveRenumber, JudgesFromTheLockSavedWhileItWasAsked) {
  AskedWhileChanged asked;
  asked.during = 1443;
  int changed = -1;
  asked.act = [&] { changed = LockOnAnotherComputer(asked); };
  ExpectLockedVouchersKept(asked, nullptr);
  EXPECT_EQ(changed, 0) << "the other process did not lock the period";
}

// The ask for exclusive use took the header up before its question; what
// another computer saved while it was on screen binds the work under
// exclusive use all the same, where no section's start takes the header up
// again: the start of exclusive use takes it up.
TEST_F(SharedHeader, ExclusiveUseJudgesFromTheHeaderSavedWhileItWasAsked) {
  // A lock date; Read Only Access given to the Clerk, who then adds.
  const GuardedWrite* const cases[] = {&kGuardedWrites[0], &kGuardedWrites[5]};
  for (const GuardedWrite* g : cases) {
    SCOPED_TRACE(g->name);
    const int before = VouList().VouCount();
    int changed = -1;
    {
      AskedWhileChanged asked;
      asked.during = 1443;
      asked.act = [&] {
        changed = InAnotherProcess(b.folder, [&] {
          g->onA(*this, asked);
          return true;
        });
      };
      asked.ExpectMessage(1443, core::kIdYes);
      ASSERT_EQ(core::Sync().BeginExclusive(), 1);
      ASSERT_EQ(changed, 0) << "the other process did not save its header";
      asked.ExpectMessage(g->message);
      EXPECT_FALSE(g->write(*this, -1, -1)) << "judged from the header read before the other computer saved";
      EXPECT_EQ(VouList().VouCount(), before);
      asked.ExpectMessage(1186, core::kIdYes);  // shared use again
      core::Sync().EndExclusive();
    }
    core::Company().curUser = 0;
  }
}

// A company closed to writing (here a read-only open) refuses exclusive
// use for a pass that writes before its question: the reader is told why,
// is never asked, and switches nobody off. One that only reads (an export)
// is still asked for it.
TEST_F(SharedHeader, ExclusiveUseToWriteRefusedFirstInAReadOnlyOpen) {
  core::Company().readOnly = true;
  const std::string exUser = plat::JoinPath(b.folder, "exUser");
  const bool hadExUser = plat::FileExists(exUser);
  host.ExpectMessage(57726);  // before 1443, which is not asked
  EXPECT_EQ(core::Sync().BeginExclusive(), 0);
  EXPECT_EQ(core::StoreCtx().networkFlag, 1) << "switched to exclusive use";
  EXPECT_EQ(plat::FileExists(exUser), hadExUser) << "exclusive use marked for the others";
  host.ExpectMessage(1443, core::kIdNo);
  host.ExpectMessage(57659);
  EXPECT_EQ(core::Sync().BeginExclusive(core::CSync::ExclusiveFor::kRead), 0);
  core::Company().readOnly = false;
}

// The Lock Data prompt on this computer (B) while the lock is moved on the
// other (A): the date typed is judged against the lock as it is on disk
// when it is saved.
class PromptWhileChanged : public testing_support::ScriptedHost {
 public:
  std::function<void()> first;  // runs once, while the first prompt is open
  bool Prompt(const std::string& caption, const std::string& label, std::string& value) override {
    // The answer is typed, then the other computer acts before OK.
    const bool ok = ScriptedHost::Prompt(caption, label, value);
    if (first) {
      const std::function<void()> run = std::move(first);
      first = nullptr;
      run();
    }
    return ok;
  }
};

TEST_F(SharedHeader, LockDataJudgesTheDateTypedAgainstTheLockSetDuringItsPrompt) {
  const struct {
    const char* name;
    int32_t typed;
    int message;      // 61780: an earlier lock refused; 0: none
    int32_t lockDay;  // the last day locked afterwards, also on reopen
  } cases[] = {
      {"earlier than the lock set meanwhile", Day(5, 10), 61780, LockDay()},
      {"later than the lock set meanwhile", Day(6, 10), 0, Day(6, 10)},
  };
  const std::string folder = b.folder;
  core::CCompany& co = core::Company();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The Clerk may lock but not unlock; nothing is locked as B reads it.
    co.hdr.users[kClerk].maskA = core::kRightLockDate;
    co.hdr.lockDate = 0;
    ASSERT_EQ(co.SaveHdr(), 1);
    co.curUser = kClerk;
    int changed = -1;
    {
      PromptWhileChanged prompt;
      prompt.first = [&] {
        changed = InAnotherProcess(folder, [&] {
          LockOnA(*this, prompt);
          return core::Company().hdr.lockDate == LockDay() + 1;
        });
        // Announced here, so that the other process is asked nothing of B's.
        if (c.message) prompt.ExpectMessage(c.message);
      };
      prompt.ExpectPrompt(core::DateText(c.typed));
      co.LockData();
    }
    ASSERT_EQ(changed, 0) << "the other process did not lock";
    EXPECT_EQ(co.hdr.lockDate, c.lockDay + 1) << "in this program";
    EXPECT_EQ(Reopened().lockDate, c.lockDay + 1) << "on reopen";
    core::Sync().GoNetwork();
  }
}

}  // namespace shared_header
}  // namespace store_test
