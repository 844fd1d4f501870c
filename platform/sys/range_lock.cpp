// Byte-range locks over fcntl(F_OFD_*); see range_lock.h.
#include "platform/sys/range_lock.h"

#include <fcntl.h>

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

}  // namespace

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
