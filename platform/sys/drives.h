// Drives as the pickers see them: the places a user can write to or read
// from (mount points and the home folder), with the kind of each.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class DriveType { kUnknown, kNoRoot, kRemovable, kFixed, kNetwork, kCdRom };

struct Drive {
  std::string path;  // the mount point, or the home folder
  DriveType type = DriveType::kUnknown;
};

// The places offered: mounted removable media first, then the user's home
// folder (where a user who may not write to "/" can keep a backup), then
// "/" and the other mount points of real file systems (pseudo file systems
// such as proc, sysfs and cgroup left out), each group by path.
std::vector<Drive> ListDrives();
// The same from the mount table at `mountTable` (as /proc/self/mounts
// holds it) and the home folder `home` ("" or "/" for none).
std::vector<Drive> ListDrivesFrom(const std::string& mountTable, const std::string& home);
// The kind of the file system holding `path`; kNoRoot when it cannot be read.
DriveType DriveTypeOf(const std::string& path);
// True for a mount point where the desktop mounts removable media
// (below /media or /run/media).
bool IsRemovableMount(const std::string& mountPoint);
// The user's home folder ($HOME, else the password database); "" when none.
std::string HomeFolder();

}  // namespace plat
