// Rights of the current user: general rights, voucher rights, the lock date,
// the limits for recent vouchers, cash counters and passwords.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/password.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::ScriptedHost;

namespace {

// A company in memory: base year 2025, current year from April 2025,
// current date 20 April 2025. User 0 administrator, user 1 operator.
class Rights : public ::testing::Test {
 protected:
  void SetUp() override {
    CCompany& c = Company();
    InitCompHdr(c.hdr, 2025, 6);
    c.hdr.booksCount = 15;
    ApplyPreset(c.hdr.users[0], kPresetAdmin);
    UserRec& op = c.hdr.users[1];
    op.inUse = 1;
    op.name = "Clerk";
    InitUserDefaults(op);
    ApplyPreset(op, kPresetOperator);
    c.curUser = 1;
    c.readOnly = false;
    c.UpdateContext();
    c.hdr.curDate = MakeDate(3, 20);
    c.UpdateContext();
  }
  // Company() hands out one object that outlives the fixture, so the header, user and read-only
  // flag are put back here; otherwise the next test would start with this one's rights.
  void TearDown() override {
    Company().hdr = CompHdr{};
    Company().curUser = 0;
    Company().readOnly = false;
  }
  CCompany& c = Company();
  // Months count from 0, so 3 is April. The result is a day number, which is why the tests can
  // write April(1) + 1 for the next day.
  static int32_t April(int day) { return MakeDate(3, day); }
};

TEST_F(Rights, VoucherRightsTable) {
  // Locked up to 1 April 2025: the lock value is that date + 1.
  enum Op { kAdd, kEdit, kDelete, kView };
  // Each operation has a right bit and a bit that turns on its age limit: add 0x1 and 0x20, delete
  // 0x2 and 0x40, edit 0x4 and 0x80, view 0x8 and 0x100. Age is counted back from 20 April and a
  // voucher exactly at the limit still passes: with 10 days, 10 April can be edited and 9 April
  // cannot.
  struct Case {
    const char* what;
    int user;
    bool readOnly;
    uint16_t flags;
    int16_t days;
    uint32_t extraA;
    Op op;
    int32_t date;
    int expect;
    int message;  // 0 = none
  } cases[] = {
      {"read-only open refuses adding", 0, true, 0, 0, 0, kAdd, April(10), 0, 57726},
      {"read-only open refuses deleting", 0, true, 0, 0, 0, kDelete, April(10), 0, 57726},
      {"read-only open still views", 1, true, 0x8, 0, 0, kView, April(10), 1, 0},
      {"admin refused on the locked day", 0, false, 0, 0, 0, kAdd, April(1), 0, 1355},
      {"admin allowed the next day", 0, false, 0, 0, 0, kAdd, April(2), 1, 0},
      {"admin edit on the locked day", 0, false, 0, 0, 0, kEdit, April(1), 0, 1355},
      {"admin delete on the locked day", 0, false, 0, 0, 0, kDelete, April(1), 0, 1355},
      {"no date passes lock and age", 1, false, 0x1 | 0x20, 0, 0, kAdd, -1, 1, 0},
      {"edit within 10 days", 1, false, 0x4 | 0x80, 10, 0, kEdit, April(10), 1, 0},
      {"edit 11 days old refused", 1, false, 0x4 | 0x80, 10, 0, kEdit, April(9), 0, 57727},
      {"may change date edits old", 1, false, 0x4 | 0x80, 10, kRightChangeDate, kEdit, April(9), 1, 0},
      {"no recent bit: any age", 1, false, 0x4, 0, 0, kEdit, April(2), 1, 0},
      {"no edit right", 1, false, 0x1, 30, 0, kEdit, April(19), 0, 57727},
      {"view recent limit", 1, false, 0x8 | 0x100, 5, 0, kView, April(14), 0, 57727},
      {"view in limit", 1, false, 0x8 | 0x100, 5, 0, kView, April(15), 1, 0},
      {"delete recent", 1, false, 0x2 | 0x40, 3, 0, kDelete, April(17), 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedHost host;
    // The stored value is the first open day, 2 April, while the message names the last locked
    // one, 1 April.
    c.hdr.lockDate = April(1) + 1;
    c.curUser = k.user;
    c.readOnly = k.readOnly;
    UserRec& u = c.hdr.users[size_t(k.user)];
    uint32_t savedA = u.maskA;
    // The extra right is added to what the preset gave and taken away at the end of the row; left
    // in place, it would stay with this user for the rows that follow. Flags and days need no such
    // care, since every row overwrites them.
    u.maskA |= k.extraA;
    u.types[5].flags = k.flags;
    // All four limits get the same value, so a row's result depends on its operation only through
    // the flag bits.
    u.types[5].addDays = u.types[5].editDays = u.types[5].deleteDays = u.types[5].viewDays = k.days;
    if (k.message) host.ExpectMessage(k.message);
    int got = k.op == kAdd ? c.CanAddVou(5, k.date, 1)
              : k.op == kEdit ? c.CanEditVou(5, k.date, 1)
              : k.op == kDelete ? c.CanDeleteVou(5, k.date, 1)
                                : c.CanViewVou(5, k.date, 1);
    EXPECT_EQ(got, k.expect);
    if (k.message == 1355) {
      EXPECT_NE(host.seen().back().text.find("Data is locked up to 01/04/2025."), std::string::npos);
    }
    u.maskA = savedA;
  }
}

// Without a message the refusal comes back as text in `reason`. 5 April is both locked and 15 days
// old against a limit of 2, and the text names the lock, so the lock is reported ahead of the age.
TEST_F(Rights, EditReasonsAndActionWord) {
  ScriptedHost host;
  std::string reason;
  c.hdr.lockDate = April(5) + 1;
  c.curUser = 1;
  c.hdr.users[1].types[2].flags = 0x4 | 0x80;
  c.hdr.users[1].types[2].editDays = 2;
  EXPECT_EQ(c.CanEditVou(2, April(5), 0, &reason), 0);
  EXPECT_EQ(reason, "Company data is locked up to 05/04/2025");
  EXPECT_EQ(c.CanEditVou(2, April(10), 0, &reason), 0);
  EXPECT_EQ(reason, "This voucher is too old for you to edit");
  // Type 3 keeps the flags the operator preset gave it, so this line relies on that preset holding
  // no edit right.
  EXPECT_EQ(c.CanEditVou(3, April(19), 0, &reason), 0);
  EXPECT_EQ(reason, "You do not have access to edit this type of vouchers");
  EXPECT_EQ(c.CanEditVou(2, April(19), 0, &reason), 1);
  // Success empties the string, so a caller that reuses it does not show an earlier refusal.
  EXPECT_EQ(reason, "");
  host.ExpectMessage(1355);
  c.CanEditVou(2, April(4), 1);
  EXPECT_NE(host.seen().back().text.find("Cannot edit voucher."), std::string::npos);
}

TEST_F(Rights, GeneralRights) {
  // userA and userB are the masks the user holds, a and b the masks asked for. Every bit asked for
  // must be held: ledger and item creation together fail for a user with only the first.
  // kRightReadOnly blocks changes even where the create right is held, and 57726 tells a read-only
  // open apart from a missing right, 57727.
  struct Case {
    uint32_t userA, userB;
    bool readOnly;
    uint32_t a, b;
    int write;
    int expect;
    int message;
  } cases[] = {
      {kRightAdmin, 0, true, 0, 0, 1, 0, 57726},           // read-only open: even the administrator
      {kRightAdmin, 0, true, kRightLedgers, 0, 0, 1, 0},  // reading is fine
      {kRightReadOnly | kRightAccCreate, 0, false, kRightAccCreate, 0, 1, 0, 57727},
      {kRightReadOnly, 0, false, 0, 0, 0, 1, 0},
      {kRightAdmin, 0, false, kRightLockDate, kRightChangeYear, 1, 1, 0},
      {kRightAccCreate | kRightItemCreate, 0, false, kRightAccCreate | kRightItemCreate, 0, 1, 1, 0},
      {kRightAccCreate, 0, false, kRightAccCreate | kRightItemCreate, 0, 1, 0, 57727},
      {0, kRightChangeYear, false, 0, kRightChangeYear, 0, 1, 0},
      {0, 0, false, 0, kRightChangeYear, 0, 0, 57727},
      {0, 0, false, 0, 0, 1, 1, 0},  // nothing asked: everyone passes
  };
  for (const Case& k : cases) {
    ScriptedHost host;
    // All rows run as user 1, so administrator powers here come from the kRightAdmin bit and not
    // from being user 0.
    c.curUser = 1;
    c.hdr.users[1].maskA = k.userA;
    c.hdr.users[1].maskB = k.userB;
    c.readOnly = k.readOnly;
    if (k.message) host.ExpectMessage(k.message);
    EXPECT_EQ(c.HasRight(k.a, k.b, {.change = k.write != 0, .tell = true}), k.expect) << k.userA << " " << k.a;
  }
}

TEST_F(Rights, RegisterAndCounters) {
  ScriptedHost host;
  c.curUser = 1;
  UserRec& u = c.hdr.users[1];
  // Browsing the register has its own bit, 0x10. Type 3 holds all four voucher rights, 0x0F, and
  // is still refused.
  u.types[4].flags = 0x10;
  u.types[3].flags = 0x0F;
  EXPECT_EQ(c.CanBrowseRegister(4, 1), 1);
  host.ExpectMessage(57727);
  EXPECT_EQ(c.CanBrowseRegister(3, 1), 0);
  // With access 4 the mask decides, one bit per counter: 0x4 is bit 2, so counter 2 passes and 1
  // does not. Access 2 refuses even the counter in the mask, and access 1 admits counter 7, which
  // is outside it.
  u.ccAccess = 4;
  u.ccMask = 0x4;
  EXPECT_EQ(c.CanUseCounter(2, 1), 1);
  EXPECT_EQ(c.CanUseCounter(1, 1), 0);  // refusals by the mask say nothing
  u.ccAccess = 2;
  EXPECT_EQ(c.CanUseCounter(2, 1), 0);
  u.ccAccess = 1;
  EXPECT_EQ(c.CanUseCounter(7, 1), 1);
  // A read-only open overrides access 1 and, unlike a refusal by the mask, does show a message.
  c.readOnly = true;
  host.ExpectMessage(57726);
  EXPECT_EQ(c.CanUseCounter(7, 1), 0);
}

TEST_F(Rights, UserNamesAndOptions) {
  c.hdr.users[5].name = "CLERK";  // not in use: ignored
  EXPECT_EQ(c.IsUserNameUsed("clerk", 0), 1);
  // The second argument is the user to leave out, so that user 1 can keep the name without
  // clashing with itself.
  EXPECT_EQ(c.IsUserNameUsed("clerk", 1), 0);
  EXPECT_EQ(c.IsUserNameUsed("ADMIN", 1), 1);
  c.curUser = 1;
  EXPECT_EQ(c.GetHideZeros(), 0);
  c.ToggleHideZeros();
  EXPECT_EQ(c.GetHideZeros(), 1);
  c.SetOsItemView(3, 1);
  EXPECT_EQ(c.IsOsItemView(3), 1);
  EXPECT_EQ(c.hdr.osItemViewBits, 0x8u);
  c.SetOsItemView(3, 0);
  EXPECT_EQ(c.IsOsItemView(3), 0);
}

TEST(Password, LegacyHashAndCaseRule) {
  // The hash takes its argument by reference and changes it, so each password needs a variable of
  // its own.
  std::string a = "secret", b = "SECRET", empty;
  EXPECT_EQ(HashPassword(a), HashPassword(b));
  EXPECT_EQ(a, "SECRET");  // upper-cased in place
  EXPECT_EQ(HashPassword(empty), 0);
  // h ^= c << s, s = (s + 5) mod 24.
  std::string ab = "AB";
  // 'B' is 0x42, shifted by 5 it is 0x840, and with 'A' (0x41) the result is 0x801.
  EXPECT_EQ(HashPassword(ab), int32_t('A' ^ ('B' << 5)));
  std::string high = "\xE9";  // a signed byte widens with its sign
  // 0xE9 as a signed byte is -23, so the hash is -23 and not 233. Widening it unsigned would stop
  // stored hashes of such passwords from matching.
  EXPECT_EQ(HashPassword(high), int32_t(int8_t(0xE9)));
}

TEST(Password, SaltedHashInTheReservedBytes) {
  SetPwHashCost(PwHashCost::kMinimum);
  UserRec u, v;
  ASSERT_TRUE(SetUserPassword(u, "Open Sesame"));
  ASSERT_TRUE(SetUserPassword(v, "Open Sesame"));
  EXPECT_TRUE(UserHasPassword(u));
  EXPECT_EQ(u.pwHash, 1);  // only "a password is set"
  std::string legacy = "Open Sesame";
  EXPECT_NE(u.pwHash, HashPassword(legacy));
  EXPECT_NE(u.res1536, v.res1536);  // salted
  EXPECT_TRUE(CheckUserPassword(u, "open sesame"));
  EXPECT_TRUE(CheckUserPassword(u, "OPEN SESAME"));
  EXPECT_FALSE(CheckUserPassword(u, "open sesame!"));
  EXPECT_FALSE(CheckUserPassword(u, ""));
  // Kept through the header's bytes.
  CompHdr h;
  // The record passes through the encoded header, so the check fails if the reserved bytes are not
  // written and read back whole.
  h.users[3] = u;
  std::vector<uint8_t> bytes(CompHdr::kSize);
  h.Encode(bytes.data());
  CompHdr back;
  back.Decode(bytes.data());
  EXPECT_TRUE(CheckUserPassword(back.users[3], "Open sesame"));
  // Setting an empty password removes it: the empty string is then accepted, though it was refused
  // while a password was set.
  ASSERT_TRUE(SetUserPassword(u, ""));
  EXPECT_FALSE(UserHasPassword(u));
  EXPECT_TRUE(CheckUserPassword(u, ""));
}

// A new password whose hashing fails (out of memory) leaves the user's
// stored password as it was: the record is saved with the header later, and
// a half-cleared one would lock the user out.
TEST(Password, FailedChangeKeepsTheOldPassword) {
  if (testing_support::UnderAddressSanitizer())
    GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
  SetPwHashCost(PwHashCost::kMinimum);
  UserRec u;
  ASSERT_TRUE(SetUserPassword(u, "old one"));
  const UserRec before = u;
  // The limit is set in a child process because lowering the hard limit cannot be undone without
  // privilege, and the tests that follow need their memory. The child leaves through _exit, so it
  // runs neither the rest of the tests nor the parent's exit handlers.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Room for the program as it is, not for an interactive-cost hash (64 MiB).
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (16u << 20);
    if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(10);
    SetPwHashCost(PwHashCost::kInteractive);
    if (SetUserPassword(u, "new one")) _exit(11);  // the limit did not bite
    // Both stored fields must be unchanged and the old password must still match. It was hashed at
    // the minimum cost, so checking it is expected to fit under the limit.
    _exit(u.pwHash == before.pwHash && u.res1536 == before.res1536 && CheckUserPassword(u, "old one") ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code to read. Code 10 means the limit could not be set,
  // 11 that the hash succeeded in spite of it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failed change damaged the stored password";
}

TEST(Password, LegacyRecordUpgradesOnMatch) {
  SetPwHashCost(PwHashCost::kMinimum);
  UserRec u;
  std::string pw = "tiger";
  u.pwHash = HashPassword(pw);
  // Starts as true so that the failed check is seen to write false. A match on the legacy hash
  // stores the salted form and reports true; the next match finds nothing left to upgrade and
  // reports false.
  bool upgraded = true;
  EXPECT_FALSE(CheckUserPassword(u, "lion", &upgraded));
  EXPECT_FALSE(upgraded);
  EXPECT_TRUE(CheckUserPassword(u, "Tiger", &upgraded));
  EXPECT_TRUE(upgraded);
  EXPECT_EQ(u.pwHash, 1);
  EXPECT_TRUE(CheckUserPassword(u, "TIGER", &upgraded));
  EXPECT_FALSE(upgraded);
}

}  // namespace
