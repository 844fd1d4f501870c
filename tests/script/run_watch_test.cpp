// A script that runs on without ending: every kind of loop and a recursion
// is asked about after the stretch and ends when the person says Stop; "go
// on" asks again after another stretch; Ctrl+Break stops it without asking;
// time the program spent waiting on the person does not count. Each run has a step limit far past the stretch,
// so a watch that never fires ends the test with a failure, not a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "script/run_watch.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far more steps than a script takes in the stretch of the tests (a few
// million a second): reached only when the watch missed the run.
constexpr uint64_t kSafetySteps = 400'000'000;
constexpr int kStretchMs = 150;

// The stretch shortened, the window layer's seams as the test fills them,
// and both put back at the end.
class WatchedRun {
 public:
  WatchedRun() { core::Global().scriptRunMs = kStretchMs; }
  ~WatchedRun() {
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    script::Watch().breakPressed = nullptr;
    script::Watch().sinceWoke = nullptr;
  }
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;
};

// The host that also notes, at each question, how far the script had got.
class CountingHost : public testing_support::ScriptedHost {
 public:
  std::function<int32_t()> progress;
  std::vector<int32_t> atQuestion;
  std::vector<Clock::time_point> askedAt;
  int Message(int id, const std::string& text, unsigned style) override {
    if (id == script::kMsgAskStopScript) {
      atQuestion.push_back(progress ? progress() : 0);
      askedAt.push_back(Clock::now());
    }
    return ScriptedHost::Message(id, text, style);
  }
};

struct LoopCase {
  const char* name;
  const char* source;  // `main` never ends; n counts its passes
  int line;            // where the stop finds it
};

const LoopCase kLoops[] = {
    {"while", "var integer n;\ncommand main {\n  while (n >= 0) { n++; }\n}\n", 3},
    {"while with an empty body", "var integer n;\ncommand main {\n  n = 1;\n  while (n > 0) { }\n}\n", 4},
    {"counted, integer, its limit moving on", "var integer i, n;\ncommand main {\n  for i = 1 to n + 2 { n++; }\n}\n", 3},
    {"counted, amount", "var amount a, m;\nvar integer n;\ncommand main {\n  for a = 1 to m + 2 { m = m + 1; n++; }\n}\n", 4},
    {"loops nested", "var integer i, n;\ncommand main {\n  while (n >= 0) { for i = 1 to 3 { n++; } }\n}\n", 3},
    {"a recursion twice at each level",
     "var integer n;\ncommand again {\n  n++;\n  run command again;\n  run command again;\n}\n"
     "command main { run command again; }\n",
     0},
};

TEST(RunWatch, EveryKindOfLoopIsAskedAboutAndStopsOnStop) {
  for (const LoopCase& c : kLoops) {
    SCOPED_TRACE(c.name);
    script_test::ScriptFixture fx;
    WatchedRun watched;
    CountingHost host;
    auto s = fx.Load(c.source, "looping");
    s->SetStepLimit(kSafetySteps);
    const int n = s->FindVar("n");
    host.progress = [&] { return s->VarWord(n); };
    host.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
    host.ExpectMessage(script::kMsgScriptStopped);
    const Clock::time_point start = Clock::now();
    s->RunCommand("main");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_EQ(host.MessageIds(), (std::vector<int>{script::kMsgAskStopScript, script::kMsgScriptStopped}));
    EXPECT_TRUE(s->RunStopped());
    // Asked once the stretch had passed, not before; stopped at once after.
    ASSERT_EQ(host.askedAt.size(), 1u);
    EXPECT_GE(host.askedAt[0] - start, std::chrono::milliseconds(kStretchMs));
    EXPECT_LT(took, 5000) << "the run ended by the step limit, not by the stop";
    EXPECT_GT(host.atQuestion[0], 0) << "the loop ran until the question";
    EXPECT_EQ(s->VarWord(n), host.atQuestion[0]) << "nothing of the loop ran after Stop";
    const std::string& asked = host.seen()[0].text;
    EXPECT_NE(asked.find("The script \"looping\" has been running for 0 seconds"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Do you want to stop it?"), std::string::npos) << asked;
    if (c.line > 0) {
      EXPECT_EQ(host.seen()[1].text,
                "The script \"looping\" was stopped at line " + std::to_string(c.line) + " before it finished.");
    }
    // The script is still loaded and runs its next command in full.
    EXPECT_TRUE(s->IsLoaded());
  }
}

TEST(RunWatch, GoOnAsksAgainAfterAnotherStretchThenStops) {
  script_test::ScriptFixture fx;
  WatchedRun watched;
  CountingHost host;
  auto s = fx.Load("var integer n;\ncommand main {\n  while (1) { n++; }\n}\ncommand once { n = 7; }\n", "looping");
  s->SetStepLimit(kSafetySteps);
  host.progress = [&] { return s->VarWord(s->FindVar("n")); };
  host.ExpectMessage(script::kMsgAskStopScript, core::kIdNo);
  host.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
  host.ExpectMessage(script::kMsgScriptStopped);
  s->RunCommand("main");
  ASSERT_EQ(host.atQuestion.size(), 2u);
  EXPECT_GT(host.atQuestion[1], host.atQuestion[0]) << "the script went on after the first answer";
  EXPECT_GE(host.askedAt[1] - host.askedAt[0], std::chrono::milliseconds(kStretchMs)) << "asked again at once";
  // The next run starts a stretch of its own and is not stopped.
  s->RunCommand("once");
  EXPECT_FALSE(s->RunStopped());
  EXPECT_EQ(s->VarWord(s->FindVar("n")), 7);
  EXPECT_EQ(host.MessageIds().size(), 3u);
}

TEST(RunWatch, CtrlBreakStopsWithoutAsking) {
  script_test::ScriptFixture fx;
  WatchedRun watched;
  core::Global().scriptRunMs = 60'000;  // only the key can stop it here
  testing_support::ScriptedHost host;
  auto s = fx.Load("var integer n;\ncommand main {\n  while (n >= 0) { n++; }\n}\n", "looping");
  s->SetStepLimit(kSafetySteps);
  const int n = s->FindVar("n");
  // The key comes at the third look.
  int looks = 0;
  int32_t atBreak = -1;
  script::Watch().breakPressed = [&] {
    if (++looks < 3) return false;
    atBreak = s->VarWord(n);
    return true;
  };
  host.ExpectMessage(script::kMsgScriptStopped);
  s->RunCommand("main");
  EXPECT_EQ(host.MessageIds(), std::vector<int>{script::kMsgScriptStopped});
  EXPECT_EQ(host.seen()[0].text, "The script \"looping\" was stopped at line 3 before it finished.");
  EXPECT_EQ(looks, 3);
  EXPECT_GT(atBreak, 0);
  EXPECT_EQ(s->VarWord(n), atBreak) << "the loop went on after the key";
}

// The stretch starts again whenever the program woke from waiting on the
// person (a form, a box of the script): while it keeps waking the script is
// not asked; once it no longer does, it is asked a whole stretch after the
// last wake.
TEST(RunWatch, TimeSinceTheProgramLastWokeIsTheStretch) {
  script_test::ScriptFixture fx;
  WatchedRun watched;
  CountingHost host;
  auto s = fx.Load("var integer n;\ncommand main {\n  while (n >= 0) { n++; }\n}\n", "working");
  s->SetStepLimit(kSafetySteps);
  const Clock::time_point start = Clock::now();
  constexpr int64_t kWakingMs = 2 * kStretchMs;
  // Woken every 10 ms for two stretches, then no more.
  script::Watch().sinceWoke = [&] {
    const int64_t t = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    const int64_t lastWake = std::min(t, kWakingMs) / 10 * 10;
    return uint32_t(t - lastWake);
  };
  host.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
  host.ExpectMessage(script::kMsgScriptStopped);
  s->RunCommand("main");
  ASSERT_EQ(host.MessageIds(), (std::vector<int>{script::kMsgAskStopScript, script::kMsgScriptStopped}));
  ASSERT_EQ(host.askedAt.size(), 1u);
  EXPECT_GE(host.askedAt[0] - start, std::chrono::milliseconds(kWakingMs - 10 + kStretchMs));
}

}  // namespace
