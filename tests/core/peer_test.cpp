// The other program of two-process tests (tests/support/peer.h): its status
// and its signal reach the test, and a child that hangs is killed and fails
// the test in the time it was given instead of hanging it; what a fixture
// gives the children to let go of runs first in each.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/peer.h"

namespace {

using testing_support::Peer;
using Clock = std::chrono::steady_clock;

constexpr int kShortWaitMs = 300;

int Forever(Peer&) {
  for (;;) pause();
}

struct PeerCase {
  const char* name;
  std::function<int(Peer&)> body;
  bool awaitReady;      // the test waits for its signal first
  bool ready;           // what that wait gives
  int status;           // what Finish gives
  const char* failure;  // the failure the test is given (null: none)
};

TEST(PeerTest, TheTestGetsTheChildsStatusAndNeverWaitsPastItsTime) {
  const PeerCase cases[] = {
      {"ends at once", [](Peer&) { return 7; }, false, false, 7, nullptr},
      {"signals, then ends", [](Peer& p) { p.Signal(); return 0; }, true, true, 0, nullptr},
      {"ends without signalling", [](Peer&) { return 3; }, true, false, 3, nullptr},
      {"killed by a signal", [](Peer&) { return raise(SIGTERM); }, false, false, 128 + SIGTERM, nullptr},
      {"takes requests until the test sends no more",
       [](Peer& p) {
         char request;
         while (p.Await(&request, 1)) {
         }
         return 5;
       },
       false, false, 5, nullptr},
      {"never ends", Forever, false, false, Peer::kHung, "did not end within 300 ms: killed"},
      {"never signals", Forever, true, false, Peer::kHung, "did not signal or end within 300 ms: killed"},
  };
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.name);
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    Peer child([&](Peer& p) {
      const pid_t self = getpid();  // for the test to look for it afterwards
      if (write(told[1], &self, sizeof self) != ssize_t(sizeof self)) return 98;
      return c.body(p);
    });
    ASSERT_TRUE(child.Started());
    close(told[1]);
    pid_t pid = -1;
    ASSERT_EQ(read(told[0], &pid, sizeof pid), ssize_t(sizeof pid));
    close(told[0]);
    const Clock::time_point start = Clock::now();
    bool ready = false;
    int status = -1;
    const auto run = [&] {
      if (c.awaitReady) ready = child.Ready(kShortWaitMs);
      status = child.Finish(kShortWaitMs);
    };
    if (c.failure) {
      EXPECT_NONFATAL_FAILURE(run(), c.failure);
    } else {
      run();
    }
    EXPECT_EQ(ready, c.ready);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(child.Ended());
    EXPECT_EQ(kill(pid, 0), -1) << "the child is left running or unreaped";
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(5000)) << "waited past the time it was given";
  }
}

// What a fixture sets runs first in each child started meanwhile, and in
// none after it is taken away; the test's own copy is left as it was.
TEST(PeerTest, TheChildStartRunsFirstInEachChildWhileSet) {
  static int leftGo = 0;
  leftGo = 0;
  Peer::SetChildStart([] { leftGo = 1; });
  Peer with([](Peer&) { return leftGo == 1 ? 0 : 1; });
  EXPECT_EQ(with.Finish(), 0) << "the child started without it";
  Peer::SetChildStart(nullptr);
  Peer without([](Peer&) { return leftGo == 0 ? 0 : 1; });
  EXPECT_EQ(without.Finish(), 0) << "a child started after it was taken away ran it";
  EXPECT_EQ(leftGo, 0) << "it ran in the test";
}

}  // namespace
