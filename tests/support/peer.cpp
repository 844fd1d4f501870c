// The other program of two-process tests (tests/support/peer.h).
#include "tests/support/peer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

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
}

Peer::~Peer() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    ReapChild(pid_);
  }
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

int Peer::Finish() {
  reaped_ = true;
  close(toChild_[1]);
  toChild_[1] = -1;
  return ReapChild(pid_);
}

int Peer::Kill() {
  kill(pid_, SIGKILL);
  return Finish();
}

}  // namespace testing_support
