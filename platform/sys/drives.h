// Drives as the pickers see them: the mounted file systems a user can write
// to or read from (mount points), with the kind of each.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class DriveType { kUnknown, kNoRoot, kRemovable, kFixed, kNetwork, kCdRom };

struct Drive {
  std::string path;  // the mount point
  DriveType type = DriveType::kUnknown;
};

// The mount points of real file systems (pseudo file systems such as proc,
// sysfs and cgroup left out), "/" first, then by path.
std::vector<Drive> ListDrives();
// The kind of the file system holding `path`; kNoRoot when it cannot be read.
DriveType DriveTypeOf(const std::string& path);

}  // namespace plat
