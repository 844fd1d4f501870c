// The other program of two-process tests (tests/support/peer.h).
#include "tests/support/peer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

// The test's ends of the pipes of every peer still running. A child closes
// those of the others: holding another peer's "go on" end would keep that
// peer from ever seeing the end of its requests.
std::vector<int>& TestEnds() {
  static std::vector<int> ends;
  return ends;
}

// Call this before closing fd: a number left in the list could be given to another file, which the
// next child would then close.
void Forget(int fd) {
  std::vector<int>& ends = TestEnds();
  ends.erase(std::remove(ends.begin(), ends.end(), fd), ends.end());
}

std::function<void()>& ChildStart() {
  static std::function<void()> start;
  return start;
}

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(int waitMs) { return Clock::now() + std::chrono::milliseconds(waitMs); }

// Milliseconds left until `deadline`, 0 once it has passed.
int LeftMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

}  // namespace

// Blocks until the child ends. An exit code is returned as it is, a signal as 128 plus its number,
// so SIGKILL (9) gives 137.
int ReapChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The child runs the start hook and then the body, and leaves through _exit so that the test
// program's own exit handlers do not run twice. An exception from either gives code 99.
Peer::Peer(const std::function<int(Peer&)>& body) {
  if (pipe(toChild_) != 0 || pipe(fromChild_) != 0) return;
  std::fflush(nullptr);  // buffered output would be written twice
  pid_ = fork();
  if (pid_ == 0) {
    for (int fd : TestEnds()) close(fd);
    close(toChild_[1]);
    close(fromChild_[0]);
    int code = 99;
    try {
      if (ChildStart()) ChildStart()();
      code = body(*this);
    } catch (...) {
    }
    _exit(code);
  }
  close(toChild_[0]);
  close(fromChild_[1]);
  // Registered after the fork, so the list a child inherits names the earlier peers' ends and not
  // its own.
  TestEnds().push_back(toChild_[1]);
  TestEnds().push_back(fromChild_[0]);
}

Peer::~Peer() {
  // A peer neither finished nor seen to end is killed and reaped, so no process outlives its
  // object.
  if (pid_ > 0 && !reaped_ && status_ < 0) {
    kill(pid_, SIGKILL);
    ReapChild(pid_);
  }
  Forget(toChild_[1]);
  Forget(fromChild_[0]);
  close(toChild_[1]);
  close(fromChild_[0]);
}

void Peer::Signal() { (void)!write(fromChild_[1], "x", 1); }

void Peer::Await() {
  char c;
  (void)!read(toChild_[0], &c, 1);
}

bool Peer::Await(void* request, size_t n) { return read(toChild_[0], request, n) == ssize_t(n); }

// Looks without waiting and takes nothing from the pipe. A closed test end also counts, so true
// can mean either a request or the end of them.
bool Peer::Told() {
  pollfd p{toChild_[0], POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

void Peer::Go() { (void)!write(toChild_[1], "x", 1); }

void Peer::Go(const void* request, size_t n) { (void)!write(toChild_[1], request, n); }

// A child that ends without signalling closes its pipe, which wakes the poll; the read then gets 0
// bytes and the result is false without waiting out the time.
bool Peer::Ready(int waitMs) {
  if (pid_ <= 0) return false;
  const Clock::time_point deadline = Deadline(waitMs);
  pollfd p{fromChild_[0], POLLIN, 0};
  int polled;
  // An interrupted poll resumes with the time left to the fixed deadline, so signals cannot
  // stretch the wait.
  while ((polled = poll(&p, 1, LeftMs(deadline))) < 0 && errno == EINTR) {
  }
  if (polled == 0) {
    KillHung("signal or end", waitMs);
    return false;
  }
  char c;
  return read(fromChild_[0], &c, 1) == 1;
}

bool Peer::Ended() {
  if (reaped_ || status_ >= 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // waitpid gives a child's status once, so it is kept here for Finish() to return.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

int Peer::Finish(int waitMs) {
  reaped_ = true;
  Forget(toChild_[1]);
  // Closing the requests' end releases a child blocked in Await(), which could otherwise never
  // end.
  close(toChild_[1]);
  toChild_[1] = -1;
  if (status_ >= 0) return status_;
  if (pid_ <= 0) return -1;
  const Clock::time_point deadline = Deadline(waitMs);
  for (;;) {
    int status = 0;
    // Polled before the deadline is checked, so a wait of 0 ms still collects a child that has
    // already ended.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (LeftMs(deadline) == 0) {
      KillHung("end", waitMs);
      return status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Peer::KillHung(const char* what, int waitMs) {
  ADD_FAILURE() << "the other process (pid " << pid_ << ") did not " << what << " within " << waitMs
                << " ms: killed";
  if (status_ >= 0) return;  // reaped already: its number may be another's now
  kill(pid_, SIGKILL);
  ReapChild(pid_);
  // Marks the child as collected, so that the destructor and Kill() do not signal its number
  // again.
  reaped_ = true;
  status_ = kHung;
}

// Takes effect for peers made afterwards, as a child has the hook it was forked with.
void Peer::SetChildStart(std::function<void()> start) { ChildStart() = std::move(start); }

int Peer::Kill() {
  if (pid_ > 0 && !reaped_ && status_ < 0) kill(pid_, SIGKILL);  // not one reaped already
  // A child that had already exited keeps its own code; one stopped by the signal gives 137.
  return Finish();
}

}  // namespace testing_support
