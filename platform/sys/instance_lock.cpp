// The companion's single-instance lock over an OFD write lock.
#include "platform/sys/instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/sys/fs.h"

namespace plat {

namespace {
// Guards single running through a write lock on byte 0 of a file, tied to the open description
// that fd_ keeps. Acquire takes it without waiting, Release drops it by closing, and
// InstanceLockHeld only asks about it. The structure is zeroed because the OFD commands demand an
// l_pid of 0.
struct flock ByteZero(short type) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return fl;
}
}  // namespace

std::string CompanionLockPath(const std::string& programFolder) { return JoinPath(programFolder, kCompanionLockName); }

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& path) {
  Release();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct flock fl = ByteZero(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    ::close(fd);
    return false;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  // Written only once the lock is held, so a losing process never overwrites the holder's id.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor of the description drops the lock
  fd_ = -1;
}

bool InstanceLockHeld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock fl = ByteZero(F_WRLCK);
  // F_OFD_GETLK takes nothing: it sets l_type to F_UNLCK when the lock could be placed.
  bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace plat
