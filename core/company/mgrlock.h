// The companion's single-instance lock: "tamsel.lock" in the program folder,
// held (denying everything) by the running companion for its whole run. korvo
// tests it at start-up; a second companion that cannot take it leaves
// "tamsel.show" for the first one, which then shows its window.
#pragma once

#include <string>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {

inline constexpr const char* kMgrLockName = "tamsel.lock";
inline constexpr const char* kMgrShowName = "tamsel.show";

inline std::string MgrLockPath(const std::string& programFolder) {
  return plat::JoinPath(programFolder, kMgrLockName);
}
inline std::string MgrShowPath(const std::string& programFolder) {
  return plat::JoinPath(programFolder, kMgrShowName);
}
// True while a companion runs from that program folder.
inline bool IsMgrRunning(const std::string& programFolder) { return plat::IsFileHeld(MgrLockPath(programFolder)); }
// Takes the lock; a closed File when another companion holds it (err:
// a sharing violation) or the lock cannot be had at all.
inline plat::File TakeMgrLock(const std::string& programFolder, plat::SysError* err = nullptr) {
  return plat::OpenFile(MgrLockPath(programFolder), plat::Access::ReadWrite, plat::Share::DenyAll,
                        plat::Disposition::OpenAlways, err);
}

}  // namespace core
