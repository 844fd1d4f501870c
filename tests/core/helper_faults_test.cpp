// Regressions of the core helpers under legal but extreme input and crafted
// records: each test is named after the fault it reproduces.
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/password.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "tests/support/scripted_host.h"

namespace {

// Values above 2^63 / 100,000 (about 9.2e13) overflowed the scaled integer.
// The expected results are exact in binary and worked out by hand.
TEST(RoundingFaults, RoundingToAStepOverflowedAboveAbout9e13) {
  core::CompanyCtx() = core::CompanyContext{};
  struct Case {
    int mode;  // 0 nearest, 1 up, 2 down
    double x, step, want;
  };
  const Case cases[] = {
      {0, 1e15, 1, 1e15},
      {0, 123456789012345.75, 1, 123456789012346},
      {0, -3e14 - 0.625, 0.5, -3e14 - 0.5},
      {1, 2e14 + 0.25, 0.5, 2e14 + 0.5},
      {1, -2e14 - 0.25, 0.5, -2e14 - 0.5},
      {2, 5e14 + 0.75, 0.5, 5e14 + 0.5},
      {0, 9.5e13, 100, 9.5e13},
      {0, 1e17, 1000, 1e17},
      {0, 12.5, 5, 15},  // still the exact path below the limit
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::RoundAmt(c.mode, c.x, c.step), c.want) << "mode " << c.mode << " x " << c.x << " step " << c.step;
}

std::vector<std::string> WrapKeepingLeading(const std::string& text, int width) {
  std::vector<std::string> lines;
  const char* cursor = text.c_str();
  std::string line;
  // Bounded: the fault was a loop that never ended.
  for (int n = 0; n < 50 && core::WrapLine(line, cursor, width, 0, 1); ++n) lines.push_back(line);
  return lines;
}

TEST(WrapLineFaults, KeepLeadingHungOnALineBreakUnderTheCursor) {
  EXPECT_EQ(WrapKeepingLeading("abc\ndef", 20), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(WrapKeepingLeading("  ab\n  cd\n\n ef", 20), (std::vector<std::string>{"  ab", "  cd", "", " ef"}));
  EXPECT_EQ(WrapKeepingLeading("abcdefghij\nk", 5), (std::vector<std::string>{"abcd-", "efgh-", "ij", "k"}));
}

// A user record whose Argon2 limits were written by hand: a valid hash of
// "PW" made with `ops` passes over the minimum memory.
core::UserRec CraftedUser(uint32_t ops, uint32_t memKiB) {
  core::UserRec u;
  uint8_t* p = u.res1536.data();
  plat::PutU32(p, 0, 0x31485750);
  randombytes_buf(p + 4, 16);
  EXPECT_EQ(crypto_pwhash(p + 20, 32, "PW", 2, p + 4, ops, size_t(memKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13), 0);
  plat::PutU32(p, 52, ops);
  plat::PutU32(p, 56, memKiB);
  u.pwHash = 1;
  return u;
}

TEST(PasswordFaults, Argon2LimitsReadFromAUserRecordWereUnbounded) {
  ASSERT_GE(sodium_init(), 0);
  const uint32_t minKiB = uint32_t(crypto_pwhash_MEMLIMIT_MIN / 1024);
  core::UserRec fine = CraftedUser(crypto_pwhash_OPSLIMIT_INTERACTIVE, minKiB);
  EXPECT_TRUE(core::CheckUserPassword(fine, "pw"));
  // More passes than the program ever writes: damage, refused before hashing.
  core::UserRec manyPasses = CraftedUser(40, minKiB);
  EXPECT_FALSE(core::CheckUserPassword(manyPasses, "pw"));
  // Memory far beyond what the program writes: refused without trying.
  core::UserRec hugeMemory = fine;
  plat::PutU32(hugeMemory.res1536.data(), 56, 0xFFFFFFFFu);
  EXPECT_FALSE(core::CheckUserPassword(hugeMemory, "pw"));
  core::UserRec hugePasses = fine;
  plat::PutU32(hugePasses.res1536.data(), 52, 0xFFFFFFFFu);
  EXPECT_FALSE(core::CheckUserPassword(hugePasses, "pw"));
}

// The rights check gave a type outside the table the rights of type 0.
TEST(RightsFaults, AVoucherTypeOutsideTheTableGotTypeZerosRights) {
  testing_support::ScriptedHost host;
  core::CCompany& c = core::Company();
  core::InitCompHdr(c.hdr, 2025, 6);
  c.hdr.booksCount = 15;
  core::ApplyPreset(c.hdr.users[0], core::kPresetAdmin);
  core::UserRec& op = c.hdr.users[1];
  op.inUse = 1;
  op.name = "Clerk";
  core::InitUserDefaults(op);
  op.types[0].flags = core::kVouAdd | core::kVouEdit | core::kVouDelete | core::kVouView;
  c.curUser = 1;
  c.readOnly = false;
  c.hdr.curDate = core::MakeDate(3, 20);
  c.UpdateContext();
  const int32_t date = core::MakeDate(3, 10);
  ASSERT_EQ(c.CanAddVou(0, date, 0), 1);
  for (int type : {-1, 24, 31, 1000}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(c.CanAddVou(type, date, 0), 0);
    EXPECT_EQ(c.CanEditVou(type, date, 0), 0);
    EXPECT_EQ(c.CanDeleteVou(type, date, 0), 0);
    EXPECT_EQ(c.CanViewVou(type, date, 0), 0);
  }
  c.curUser = 0;  // nor for the administrator: there is no such type
  EXPECT_EQ(c.CanAddVou(24, date, 0), 0);
  c.hdr = core::CompHdr{};
  c.readOnly = false;
}

}  // namespace
