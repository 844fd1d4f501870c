// The notes tables and the watches in the company's lifecycle: created with
// the company, the standard remarks read at open, the watches loaded for
// the user who logged in and refreshed at the end of every change section.
#include <gtest/gtest.h>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "model/groups/grprec.h"
#include "model/notes/notes_join.h"
#include "model/notes/stdrem.h"
#include "model/watch/watch.h"
#include "model/watch/watch_join.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace model;

// Drives the real create, open and close of a company on the process-wide objects, so whatever a
// test leaves in them would reach the next one. The data and program folders are temporary.
class NotesCompanyTest : public ::testing::Test {
 protected:
  // Tables and hooks are emptied before the three joins run, so that nothing registered by an
  // earlier test in the same process is joined twice.
  void SetUp() override {
    core::Global().SetDataPath(data.path());
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
    JoinBooks(joins);
    JoinNotes(joins);
    JoinWatches(joins);
  }
  // The company is closed first, while its tables and hooks are still in place; only then are they
  // cleared and the header, user and paths put back to blank.
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    AccList().ClearHooks();
    Watch().Clear();
    StdRem().Free();
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  // Creates a company without opening it. The folder is read from the header after Create, and
  // each test passes it to Open.
  std::string NewCompany() {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = "Notes Test";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    EXPECT_EQ(core::Company().Create(h), 1);
    return h.folder;
  }
  int Open(const std::string& folder, int user = 0) {
    return core::Company().Open(folder, {.user = user});
  }
  // Needs the company path, which SetUp does not set, so it is used only after Open.
  std::string InFolder(const std::string& name) { return plat::JoinPath(core::Global().CompanyPath(), name); }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
  core::Joins joins;
};

TEST_F(NotesCompanyTest, CreationMakesTheThreeFilesAndOpenReadsTheRemarks) {
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder), 1);
  for (const char* f : {"stdrem", "remind", "ltrlist"}) EXPECT_TRUE(plat::FileExists(InFolder(f))) << f;
  ASSERT_EQ(StdRem().Add(2, "Being cash sales"), 1);
  core::Company().Close(0);
  EXPECT_TRUE(StdRem().Records().empty()) << "freed at close";
  // The list in memory was just seen to be empty, so the remark found after this open can only
  // come from disk.
  ASSERT_EQ(Open(folder), 1);
  ASSERT_EQ(StdRem().Records().size(), 1u);
  EXPECT_EQ(StdRem().Records()[0].text, "Being cash sales");
}

TEST_F(NotesCompanyTest, WatchesAreTheLoggedInUsersAndFollowEveryChangeSection) {
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder, 0), 1);
  EXPECT_TRUE(plat::FileExists(core::Company().UserFileName("watchif", 0)));
  AccRec r;
  CAccList::InitAccRec(r);
  r.name = "Bank Two";
  r.parent = kGrpBank;
  int bank = AccList().AddAcc(r);
  ASSERT_GE(bank, 2);
  // Stands in for the dialog: one page holding one account balance watch, accepted by returning
  // true. It captures the local bank by reference, so it is taken off again right after EditSets.
  Watch().editSetsDialog = [&](CWatch::Pages& pages, int& count) {
    count = 1;
    pages[0].name = "Main";
    WatchItem w = CWatch::FreshItem();
    w.kind = kWatchAccBal;
    w.acc = bank;
    pages[0].items[0] = w;
    pages[0].count = 1;
    return true;
  };
  ASSERT_EQ(Watch().EditSets(0), 1);
  Watch().editSetsDialog = nullptr;
  std::string caption, value;
  ASSERT_EQ(Watch().GetItemText(0, caption, value), 1);
  EXPECT_EQ(value, "0.00 Dr");
  // A posting inside a change section shows at once.
  const int32_t day = CWatch::FreshItem().from + 4;
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(AccList().PostAmount(day, bank, 125.5, -1, 0), 1);
  // Nothing in the test asks for a refresh: ending the section must do it, so the watch is read
  // only after End.
  ASSERT_TRUE(section.End());
  ASSERT_EQ(Watch().GetItemText(0, caption, value), 1);
  EXPECT_EQ(value, "125.50 Dr");
  // Only the start of the caption is compared; what follows the bracket is left open.
  EXPECT_EQ(caption.rfind("Bank Two balance (", 0), 0u);
  core::Company().Close(0);
  // Another user has his own, empty, watches.
  ASSERT_EQ(Open(folder, 1), 1);
  EXPECT_EQ(Watch().GetPageCount(), 0);
  core::Company().Close(0);
  // Back as user 0, the page and the posted 125.50 must both have outlived two closes and the
  // other user's session.
  ASSERT_EQ(Open(folder, 0), 1);
  EXPECT_EQ(Watch().GetPageCount(), 1);
  ASSERT_EQ(Watch().GetItemText(0, caption, value), 1);
  EXPECT_EQ(value, "125.50 Dr");
}

}  // namespace
