// The companion's single-instance lock, shared by korvo and tamsel.
//
// Protocol: the file "tamsel.lck" in the program folder. A running tamsel
// holds an exclusive open-file-description write lock (fcntl F_OFD_SETLK) on
// its byte 0 for as long as it runs, and writes its process id as text into
// the file. The lock dies with the process, so a crashed companion never
// leaves a stale lock. korvo asks CompanionRunning() at start-up: it probes
// the lock without taking it and starts tamsel only when nobody holds it.
// A second tamsel that cannot take the lock ends at once.
#pragma once

#include <string>

namespace plat {

constexpr const char* kCompanionLockName = "tamsel.lck";

// The lock file's path in a program folder.
std::string CompanionLockPath(const std::string& programFolder);

// Held by the companion while it runs. Acquire returns false when another
// process holds the lock (or the file cannot be opened).
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Acquire(const std::string& path);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when a process holds the lock at `path` (a missing file: false).
bool InstanceLockHeld(const std::string& path);

}  // namespace plat
