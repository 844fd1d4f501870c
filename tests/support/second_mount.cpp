// A second mount of a folder in the calling thread's own mount namespace.
#include "tests/support/second_mount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace testing_support {

SecondMount::SecondMount(const std::string& folder, const std::string& at) : at_(at) {
  // Once per thread: its mounts made private, so nothing reaches the host.
  thread_local bool own = false;
  if (!own && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
    why_ = std::string("no mount namespace of its own: ") + std::strerror(errno);
    return;
  }
  own = true;
  std::error_code ec;
  std::filesystem::create_directories(at, ec);
  if (::mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    why_ = "mount --bind " + folder + " " + at + ": " + std::strerror(errno);
    return;
  }
  made_ = true;
}

SecondMount::~SecondMount() {
  if (made_) ::umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace testing_support
