// korvo as its main builds it, and another computer played by a child
// forked from the test: a script that runs long in the child (as the
// browse scripts of an open do on a busy machine) never runs the windows'
// events there. A copy of the process has none of Qt's threads: a paint
// there waited for ever on Qt's thread pool, and the test with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "platform/ui/sys.h"
#include "shell/mainfrm.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"

namespace {

constexpr uint64_t kSafetySteps = 400'000'000;  // reached only when the watch missed the run

// The child's verdicts.
enum ChildSaw { kLeftAlone, kNotStopped, kNoScript };

class PeerLeavesWindowsTest : public testing_support::ProgramFixture {};

TEST_F(PeerLeavesWindowsTest, AScriptRunningLongInTheChildNeverRunsTheWindowsEvents) {
  ASSERT_EQ(OpenNewCompany("Two Desks"), 1);
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var integer n;\ncommand main {\n  while (n >= 0) { n++; }\n}\n", "looping", &f, &error))
      << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  // The window shown and painted (Qt's pool has its threads then), and a
  // paint owed: the child must not make it.
  App().ShowMainWindow(false);
  ui::PumpEvents();
  App().Frame().Bars().InvalidateView();
  testing_support::Peer other([&](testing_support::Peer&) {
    // The watch looks every few milliseconds; its question ends the loop.
    core::Global().scriptRunMs = 200;
    host->ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
    host->ExpectMessage(script::kMsgScriptStopped);
    script::CScript s;
    if (s.LoadBytes("looping", "looping.ksb", bytes.data(), bytes.size()) != 1) return int(kNoScript);
    s.SetStepLimit(kSafetySteps);
    s.RunCommand("main");
    return int(s.RunStopped() ? kLeftAlone : kNotStopped);
  });
  const int saw = other.Finish();
  EXPECT_NE(saw, testing_support::Peer::kHung) << "the child hung painting the window";
  EXPECT_EQ(saw, kLeftAlone);
}

}  // namespace
