// The other program of two-process tests (tests/support/peer.h).
#include "tests/support/peer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

void Forget(int fd) {
  std::vector<int>& ends = TestEnds();
  ends.erase(std::remove(ends.begin(), ends.end(), fd), ends.end());
}

}  // namespace

int ReapChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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
      code = body(*this);
    } catch (...) {
    }
    _exit(code);
  }
  close(toChild_[0]);
  close(fromChild_[1]);
  TestEnds().push_back(toChild_[1]);
  TestEnds().push_back(fromChild_[0]);
}

Peer::~Peer() {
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

bool Peer::Told() {
  pollfd p{toChild_[0], POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

void Peer::Go() { (void)!write(toChild_[1], "x", 1); }

void Peer::Go(const void* request, size_t n) { (void)!write(toChild_[1], request, n); }

bool Peer::Ready() {
  char c;
  return read(fromChild_[0], &c, 1) == 1;
}

bool Peer::Ended() {
  if (reaped_ || status_ >= 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

int Peer::Finish() {
  reaped_ = true;
  Forget(toChild_[1]);
  close(toChild_[1]);
  toChild_[1] = -1;
  return status_ >= 0 ? status_ : ReapChild(pid_);
}

int Peer::Kill() {
  kill(pid_, SIGKILL);
  return Finish();
}

}  // namespace testing_support
