// Byte-range locks over fcntl(F_OFD_*); see range_lock.h.
#include "platform/sys/range_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plat {
namespace {

bool SetLock(int fd, int64_t at, int64_t len, short type, bool wait) {
  if (fd < 0) return false;
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(at);
  fl.l_len = off_t(len);
  const int cmd = wait ? F_OFD_SETLKW : F_OFD_SETLK;
  while (fcntl(fd, cmd, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The signal that ends a timed lock wait: a real-time one nothing else of
// the program uses, caught by a handler that does nothing and installed
// without restart, so the waiting fcntl returns EINTR.
int TimeoutSignal() { return SIGRTMIN + 4; }

void Nothing(int) {}

bool TimeoutSignalReady() {
  static const bool installed = [] {
    struct sigaction sa = {};
    sa.sa_handler = Nothing;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    return sigaction(TimeoutSignal(), &sa, nullptr) == 0;
  }();
  if (!installed) return false;
  sigset_t blocked;
  return pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, TimeoutSignal()) == 0;
}

void (*timedWaitPause)() = nullptr;

// After its first signal the timer keeps signalling this often: a thread
// kept from the wait past its time (a busy machine) would miss the first,
// and then wait on until the lock is let go.
constexpr long kRepeatNs = 10 * 1000000L;

}  // namespace

void SetTimedWaitPause(void (*pause)()) { timedWaitPause = pause; }

int LockRangeWaitFor(File& f, int64_t at, int64_t len, RangeLock kind, int64_t timeoutMs) {
  const short type = kind == RangeLock::Shared ? F_RDLCK : F_WRLCK;
  if (f.Fd() < 0) return -1;
  if (SetLock(f.Fd(), at, len, type, false)) return 1;
  if (errno != EAGAIN && errno != EACCES) return -1;
  if (timeoutMs <= 0) return 0;
  if (!TimeoutSignalReady()) return -1;
  struct sigevent ev = {};
  ev.sigev_notify = SIGEV_THREAD_ID;
  ev.sigev_signo = TimeoutSignal();
  ev._sigev_un._tid = gettid();
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0) return -1;
  struct itimerspec when = {};
  when.it_value.tv_sec = time_t(timeoutMs / 1000);
  when.it_value.tv_nsec = long(timeoutMs % 1000) * 1000000L;
  when.it_interval.tv_nsec = kRepeatNs;
  if (timer_settime(timer, 0, &when, nullptr) != 0) {
    timer_delete(timer);
    return -1;
  }
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(at);
  fl.l_len = off_t(len);
  if (timedWaitPause) timedWaitPause();
  const int r = fcntl(f.Fd(), F_OFD_SETLKW, &fl);
  const int err = errno;
  timer_delete(timer);  // a signal already sent finds the handler, which does nothing
  if (r == 0) return 1;
  return err == EINTR ? 0 : -1;
}

bool LockFdRange(int fd, int64_t at, int64_t len, RangeLock kind, bool wait) {
  return SetLock(fd, at, len, kind == RangeLock::Shared ? F_RDLCK : F_WRLCK, wait);
}

void UnlockFdRange(int fd, int64_t at, int64_t len) { SetLock(fd, at, len, F_UNLCK, false); }

bool TryLockRange(File& f, int64_t at, int64_t len, RangeLock kind) {
  return SetLock(f.Fd(), at, len, kind == RangeLock::Shared ? F_RDLCK : F_WRLCK, false);
}

bool LockRangeWait(File& f, int64_t at, int64_t len, RangeLock kind) {
  return SetLock(f.Fd(), at, len, kind == RangeLock::Shared ? F_RDLCK : F_WRLCK, true);
}

void UnlockRange(File& f, int64_t at, int64_t len) { SetLock(f.Fd(), at, len, F_UNLCK, false); }

std::vector<std::pair<int64_t, int64_t>> RangesHeldByOthers(const File& f, int64_t at, int64_t len) {
  std::vector<std::pair<int64_t, int64_t>> held;
  if (f.Fd() < 0 || len <= 0) return held;
  // The kernel names one conflicting lock per question; the parts of the
  // range on either side of it are asked again.
  std::vector<std::pair<int64_t, int64_t>> todo{{at, at + len}};
  while (!todo.empty()) {
    auto [from, to] = todo.back();
    todo.pop_back();
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(from);
    fl.l_len = off_t(to - from);
    if (fcntl(f.Fd(), F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) continue;
    const int64_t s = std::max<int64_t>(from, fl.l_start);
    const int64_t e = fl.l_len == 0 ? to : std::min<int64_t>(to, int64_t(fl.l_start) + fl.l_len);
    if (e <= s) continue;  // cannot happen; do not loop on it
    held.emplace_back(s, e - s);
    if (from < s) todo.emplace_back(from, s);
    if (e < to) todo.emplace_back(e, to);
  }
  return held;
}

}  // namespace plat
