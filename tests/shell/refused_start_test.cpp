// korvo built as its main builds it, with one of its seams already taken:
// the start-up is refused (SeamTaken), and what it had joined by then is
// undone while the application it filled still lives. The application was
// ended first, so undoing its frame's and view's fillings wrote into freed
// memory (the heap broke in a later step of the process), and the program's
// host was left pointing at the ended program.
#include <gtest/gtest.h>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/seam.h"
#include "model/vouchers/store/voulist.h"
#include "shell/hotkeys.h"
#include "tests/shell/program_fixture.h"

namespace refused_start_test {

class RefusedStartTest : public testing_support::ProgramFixture {
 protected:
  // The program is built by the test itself; the fixture's tear-down
  // empties what a start-up left in the single objects.
  void SetUp() override {
    ui::EnsureApplication();
    ASSERT_TRUE(testing_support::InstallBrowseScript(programDir.path()));
    core::Global().ClearRebuild();
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
  }
};

TEST_F(RefusedStartTest, ARefusedStartUpUndidTheApplicationsJoinsAfterEndingIt) {
  core::Host* const previous = core::SetHost(nullptr);
  core::Host* const console = &core::GetHost();
  {
    // Another part holds a seam the folders' joins fill after the frame
    // and its view were joined.
    core::Joins other;
    other.Fill(model::VouList().hooks.cusVouUse, [](int32_t, int) {});
    EXPECT_THROW(shell::KorvoProgram(programDir.path(), false), core::SeamTaken);
    EXPECT_EQ(&core::GetHost(), console) << "the host of the failed program is still installed";
    // Program-wide seams filled before the refusal are empty again, and
    // the one the other part holds is still its own.
    EXPECT_FALSE(shell::HotKeys().hooks.runCommand.Filled());
    EXPECT_FALSE(core::Global().onShutdown.Filled());
    EXPECT_FALSE(core::Company().hooks.loadSkin.Filled());
    EXPECT_TRUE(model::VouList().hooks.cusVouUse.Filled());
  }
  core::SetHost(previous);
  // The same process starts the program again, as the next step would.
  program = std::make_unique<shell::KorvoProgram>(programDir.path(), false);
  EXPECT_TRUE(model::VouList().hooks.cusVouUse.Filled());
  EXPECT_TRUE(shell::HotKeys().hooks.runCommand.Filled());
}

}  // namespace refused_start_test
