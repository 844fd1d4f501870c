// Another program for two-process tests: `body` runs in a child process and
// talks with the test over two pipes, a byte to say "go on" or "ready", or a
// request of a few bytes. Its exit code is the body's result (99 when it
// threw, as an unexpected question does). The test waits for a child only
// so long: one that hangs fails the test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace testing_support {

// Waits for a child and returns its exit status (or 128 + signal).
int ReapChild(pid_t pid);

class Peer {
 public:
  // How long the test waits for a child to signal or end, unless it says
  // otherwise: one that does neither is killed, the test fails saying so,
  // and Finish returns kHung.
  static constexpr int kWaitMs = 30000;
  static constexpr int kHung = 124;

  // Runs first in every child started while it is set (null: nothing):
  // what a copy of the test process lets go of, set by the fixture that
  // made it hold something a copy must not use.
  static void SetChildStart(std::function<void()> start);

  explicit Peer(const std::function<int(Peer&)>& body);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // In the child.
  void Signal();
  void Await();
  // A request of `n` bytes; false when the test sends no more (Finish).
  bool Await(void* request, size_t n);
  // True when the test has told it something it has not awaited.
  bool Told();

  // In the test.
  bool Started() const { return pid_ > 0; }
  void Go();
  void Go(const void* request, size_t n);
  // False when the child ended instead of signalling, or was killed for
  // doing neither within `waitMs`.
  bool Ready(int waitMs = kWaitMs);
  // True once the child has ended (without waiting for it).
  bool Ended();
  // Sends no more, waits for the child (`waitMs` at most) and returns its
  // exit status.
  int Finish(int waitMs = kWaitMs);
  int Kill();

 private:
  // Kills a child that did not `what` within `waitMs` and fails the test.
  void KillHung(const char* what, int waitMs);

  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;  // the exit status once the child is reaped
};

}  // namespace testing_support
