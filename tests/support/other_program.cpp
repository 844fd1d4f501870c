// The other program of two-process tests (tests/support/other_program.h).
#include "tests/support/other_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace testing_support {

bool OtherProgram::Start(size_t size, const std::function<bool()>& open,
                         const std::function<bool(const void* request)>& serve) {
  Stop();
  int ask[2], tell[2];
  if (pipe(ask) != 0) return false;
  if (pipe(tell) != 0) {
    close(ask[0]);
    close(ask[1]);
    return false;
  }
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // Each side closes the ends it does not use: if the child kept ask[1], its read would never
    // see the end of the requests and Stop() would wait forever.
    close(ask[1]);
    close(tell[0]);
    char ok = 0;
    try {
      ok = open() ? 1 : 0;
      (void)!write(tell[1], &ok, 1);
      std::vector<char> request(size);
      // Requests cross as raw bytes, so they must not point to memory set up after the fork. A
      // closed pipe reads as 0 bytes, which ends the loop with ok still 1 and exit status 0.
      while (ok && read(ask[0], request.data(), size) == ssize_t(size)) {
        ok = serve(request.data()) ? 1 : 0;
        (void)!write(tell[1], &ok, 1);
      }
    } catch (...) {
      // No answer is written here; the parent's read finds the pipe closed and reports failure.
      ok = 0;
    }
    _exit(ok ? 0 : 1);
  }
  close(ask[0]);
  close(tell[1]);
  if (pid_ < 0) {
    close(ask[1]);
    close(tell[0]);
    return false;
  }
  size_ = size;
  ask_ = ask[1];
  tell_ = tell[0];
  char ok = 0;
  return read(tell_, &ok, 1) == 1 && ok == 1;
}

bool OtherProgram::Ask(const void* request) {
  char ok = 0;
  return pid_ > 0 && write(ask_, request, size_) == ssize_t(size_) && read(tell_, &ok, 1) == 1 && ok == 1;
}

int OtherProgram::Stop() {
  if (pid_ < 0) return -1;
  close(ask_);
  close(tell_);
  ask_ = tell_ = -1;
  int status = 0;
  const pid_t pid = pid_;
  // Cleared so that a second call, such as the destructor's, returns -1 at once.
  pid_ = -1;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace testing_support
