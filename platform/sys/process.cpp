// Process start over posix_spawn; arguments are passed as a vector.
#include "platform/sys/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace plat {
namespace {

std::vector<char*> ArgPointers(const std::vector<std::string>& argv) {
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  for (const auto& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  return ptrs;
}

bool Spawn(const std::vector<std::string>& argv, pid_t* pid, const std::string& workDir) {
  if (argv.empty()) return false;
  auto ptrs = ArgPointers(argv);
  // A started program begins with the default action of the signals this
  // one ignores for itself (SIGXFSZ): an ignored signal is inherited across exec.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  sigset_t reset;
  sigemptyset(&reset);
  sigaddset(&reset, SIGXFSZ);
  bool ok = posix_spawnattr_setsigdefault(&attr, &reset) == 0 &&
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF) == 0;
  posix_spawn_file_actions_t actions;
  if (ok && posix_spawn_file_actions_init(&actions) == 0) {
    ok = (workDir.empty() || posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str()) == 0) &&
         posix_spawnp(pid, ptrs[0], &actions, &attr, ptrs.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  } else {
    ok = false;
  }
  posix_spawnattr_destroy(&attr);
  return ok;
}

// In the intermediate child of a detached start: standard streams on
// /dev/null and every other descriptor closed at exec, so the started program
// holds no pipe, lock or file of its caller (a caller's reader of our standard
// output sees its end when we exit, not when the detached program does).
// Only system calls here: the caller may have threads.
void LetGoOfCaller() {
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd = 0; fd <= 2; ++fd)
      if (null != fd) dup2(null, fd);
    if (null > 2) close(null);
  }
#ifdef SYS_close_range
  if (syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) == 0) return;
#endif
  long max = sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = 3; fd < max; ++fd) {
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

}  // namespace

bool StartDetached(const std::vector<std::string>& argv, const std::string& workDir) {
  if (argv.empty()) return false;
  // Double fork: the intermediate child spawns the program and exits at once,
  // so the program is re-parented and never becomes our zombie.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t mid = fork();
  if (mid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (mid == 0) {
    close(fds[0]);
    setsid();
    LetGoOfCaller();
    pid_t pid;
    char ok = Spawn(argv, &pid, workDir) ? 1 : 0;
    (void)!write(fds[1], &ok, 1);
    _exit(0);
  }
  close(fds[1]);
  char ok = 0;
  ssize_t r;
  do {
    r = read(fds[0], &ok, 1);
  } while (r < 0 && errno == EINTR);
  close(fds[0]);
  int status;
  while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
  }
  return r == 1 && ok == 1;
}

int RunAndWait(const std::vector<std::string>& argv, const std::string& workDir) {
  pid_t pid;
  if (!Spawn(argv, &pid, workDir)) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

int RunCaptured(const std::vector<std::string>& argv, const std::vector<std::string>& env, int limitSeconds,
                std::string& output) {
  output.clear();
  if (argv.empty()) return -1;
  // Everything the child needs is made before the fork: after it only
  // system calls (the caller may have threads).
  std::vector<char*> args = ArgPointers(argv);
  std::vector<std::string> envText;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = strchr(*e, '=');
    const std::string name = eq ? std::string(*e, size_t(eq - *e) + 1) : std::string(*e);
    bool replaced = false;
    for (const std::string& add : env) replaced = replaced || add.compare(0, name.size(), name) == 0;
    if (!replaced) envText.push_back(*e);
  }
  for (const std::string& add : env) envText.push_back(add);
  std::vector<char*> envp = ArgPointers(envText);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    // Its answer is for the caller alone: it ends with the caller (a parent
    // killed before the signal was set has already gone).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    LetGoOfCaller();
    dup2(fds[1], 1);  // dup2 clears close-on-exec on the copy
    signal(SIGXFSZ, SIG_DFL);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  bool late = false;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buf, size_t(n));
  }
  close(fds[0]);
  // Its output may end (closed) before it does: the limit holds for the
  // whole run, not only while it writes.
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, late ? 0 : WNOHANG);
    if (done == pid) break;
    if (done < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      late = true;
      kill(pid, SIGKILL);
    } else {
      poll(nullptr, 0, 20);
    }
  }
  if (late) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace plat
