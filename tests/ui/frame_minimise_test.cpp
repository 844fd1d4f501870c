// The frame's minimise and the wait for its restore: the wait ends when an
// event sets its flag or the program quits, and a frame the window system
// cannot minimise reports so, letting the caller go on at once.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/frame.h"

namespace {

// The timer that keeps a broken wait from hanging the test program.
constexpr int kWatchdogMs = 3000;
constexpr int kTimerEvent = 1, kTimerWatchdog = 2, kTimerQuit = 3;

class FrameMinimiseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    bars = std::make_unique<ui::FrameBars>(frame);
  }
  ui::FrameWindow frame;
  std::unique_ptr<ui::FrameBars> bars;
};

TEST_F(FrameMinimiseTest, WaitEndsWhenAPostedEventSetsTheFlag) {
  bool flag = false, timedOut = false;
  bars->SetTimer(kTimerEvent, 10, [&] {
    flag = true;
    bars->KillTimer(kTimerEvent);
  });
  bars->SetTimer(kTimerWatchdog, kWatchdogMs, [&] { timedOut = true; });
  const bool done = ui::RunEventsUntil([&] { return flag || timedOut; });
  bars->KillTimer(kTimerWatchdog);
  EXPECT_TRUE(done);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(timedOut) << "the wait did not notice the flag";
}

TEST_F(FrameMinimiseTest, WaitReturnsAtOnceWhenTheFlagIsAlreadySet) {
  int checks = 0;
  EXPECT_TRUE(ui::RunEventsUntil([&] { return ++checks > 0; }));
  EXPECT_EQ(checks, 1);
}

TEST_F(FrameMinimiseTest, WaitEndsWhenTheProgramQuits) {
  bool waited = false, result = true, timedOut = false;
  // Inside the program's event loop: a quit arrives while the wait runs.
  bars->SetTimer(kTimerEvent, 0, [&] {
    bars->KillTimer(kTimerEvent);
    bars->SetTimer(kTimerQuit, 10, [&] {
      bars->KillTimer(kTimerQuit);
      ui::Application::Quit(0);
    });
    waited = true;
    result = ui::RunEventsUntil([&] { return timedOut; });
  });
  bars->SetTimer(kTimerWatchdog, kWatchdogMs, [&] {
    timedOut = true;
    ui::Application::Quit(0);
  });
  int argc = 1;
  char name[] = "korvo";
  char* argv[] = {name, nullptr};
  ui::Application app(argc, argv);
  app.Run();
  bars->KillTimer(kTimerWatchdog);
  EXPECT_TRUE(waited);
  EXPECT_FALSE(result) << "the wait reports the quit, not its flag";
  EXPECT_FALSE(timedOut) << "the quit did not end the wait";
}

TEST_F(FrameMinimiseTest, FrameTheWindowSystemCannotMinimiseSaysSo) {
  EXPECT_FALSE(frame.Minimize()) << "a hidden frame is not minimised";
  frame.ShowMaximized();
  EXPECT_FALSE(frame.Minimize()) << "without a window manager nothing can restore it";
  EXPECT_FALSE(frame.IsMinimized());
  EXPECT_TRUE(frame.IsVisible());
}

TEST_F(FrameMinimiseTest, RestoreOrMaximiseCallsTheRestoredHandler) {
  int restored = 0;
  frame.SetRestoredHandler([&] { ++restored; });
  frame.ShowMaximized();
  EXPECT_EQ(restored, 1);
  frame.SetRestoredHandler(nullptr);
  frame.ShowMaximized();
  EXPECT_EQ(restored, 1);
}

}  // namespace
