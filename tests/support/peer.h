// Another program for two-process tests: `body` runs in a child process and
// talks with the test over two pipes, a byte to say "go on" or "ready", or a
// request of a few bytes. Its exit code is the body's result (99 when it
// threw, as an unexpected question does).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace testing_support {

// Waits for a child and returns its exit status (or 128 + signal).
int ReapChild(pid_t pid);

class Peer {
 public:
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
  // False when the child ended instead of signalling.
  bool Ready();
  // True once the child has ended (without waiting for it).
  bool Ended();
  // Sends no more, waits for the child and returns its exit status.
  int Finish();
  int Kill();

 private:
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;  // the exit status once Ended saw the child end
};

}  // namespace testing_support
