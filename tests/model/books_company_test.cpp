// The books in the company's lifecycle: a created and opened company, the
// repair of a damaged tree at open, and the rebuild of the postings.
#include <gtest/gtest.h>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "model/groups/grp.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace model;

// Each test runs the real company lifecycle in temporary data and program directories. Company and
// Global are shared by the whole process, so SetUp brings them to a known state and TearDown
// clears what a test left in them.
class BooksCompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetDataPath(data.path());
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
    // The books join last, because clearing the tables and hooks after this call would take them
    // out again.
    JoinBooks(joins);
  }
  void TearDown() override {
    // The company is closed while its tables and hooks are still in place; they are cleared only
    // afterwards.
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    core::Global().rebuildRunning = false;
  }
  std::string NewCompany() {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = "Books Test";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a string. The folder is read from the header after Create has run.
    EXPECT_EQ(core::Company().Create(h), 1);
    return h.folder;
  }
  int Open(const std::string& folder) { return core::Company().Open(folder); }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  core::Joins joins;
};

TEST_F(BooksCompanyTest, CreatedCompanyOpensWithPredefinedGroupsAndInternalAccounts) {
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder), 1);
  // The predefined groups fill the lowest slots without a gap, and all later slots are free in a
  // new company.
  for (int i = 0; i < kGrpSlots; ++i) EXPECT_EQ(GrpList().IsInUse(i), i < kPredefGrpCount ? 1 : 0) << i;
  EXPECT_EQ(GrpList().CheckTree(), 1);
  EXPECT_EQ(AccList().GetRecCount(), 2);
  EXPECT_EQ(AccList().GetAccName(0), "Cash");
  EXPECT_EQ(AccList().GetAccName(1), "Profit and Loss Account");
  // The open extended the books to the end of the current year.
  EXPECT_GE(core::Company().hdr.booksCount, core::Company().hdr.firstMonth + 12);
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(core::Global().CompanyPath(), "t0000")));
}

TEST_F(BooksCompanyTest, DamagedSiblingLinksAreRepairedAtOpen) {
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder), 1);
  GrpDef d;
  CGrpList::InitGrpDef(d);
  d.name = "North";
  d.parent = kGrpDebtors;
  int a = GrpList().AddGrp(d, 0);
  d.name = "South";
  int b = GrpList().AddGrp(d, 0);
  AccRec r;
  r.name = "Ravi";
  r.parent = b;
  int party = AccList().AddAcc(r);
  ASSERT_GE(party, 2);
  // South is the later sibling, and pointing its link back to North makes the two follow each
  // other for ever. Slot gives a read-only row, hence the cast.
  const_cast<GrpRec&>(GrpList().Slot(b)).nextGroup = a;  // a loop, saved
  // The damage must be saved, since the repair works on what the next open reads from the file.
  ASSERT_EQ(GrpList().Save(), 1);
  core::Company().Close(0);

  ASSERT_EQ(Open(folder), 1);
  EXPECT_EQ(GrpList().CheckTree(), 1);
  // The repair ends the chain at South. The account below South must survive this, as the next
  // check shows.
  EXPECT_EQ(GrpList().Slot(b).nextGroup, -1);
  EXPECT_EQ(GrpList().GetFirstMember(b), party);
}

TEST_F(BooksCompanyTest, RebuildClearsPostingsAndForwardsOnce) {
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder), 1);
  AccRec r;
  r.name = "Capital";
  r.parent = kGrpCapital;
  r.opBal = -500.0;
  int cap = AccList().AddAcc(r);
  // A date holds the month number above its low byte and the day within it, so shifting by 8 gives
  // the base of the month and adding 4 stays inside it.
  int32_t first = core::Company().hdr.firstMonth << 8;
  ASSERT_EQ(AccList().PostAmount(first + 4, cap, -100.0, -1, 0), 1);
  // The second posting puts the opposite amount on Cash, row 0, so the two cancel out.
  ASSERT_EQ(AccList().PostAmount(first + 4, 0, 100.0, -1, 0), 1);
  // The opening of -500 and the posting of -100 make -600.
  EXPECT_DOUBLE_EQ(AccList().GetBal(cap, -1), -600.0);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  // Nothing posts the vouchers again here (no voucher store in this test):
  // the balances fall back to the openings, forwarded through every month.
  EXPECT_DOUBLE_EQ(AccList().GetBal(cap, -1), -500.0);
  EXPECT_DOUBLE_EQ(AccList().GetBal(0, -1), 0.0);
  // The rebuild clears the count of postings along with the amounts, while the opening balance
  // stays because it belongs to the account's record.
  EXPECT_EQ(AccList().GetPostingCount(cap), 0);
  EXPECT_EQ(GrpList().CheckTree(), 1);
}

}  // namespace
