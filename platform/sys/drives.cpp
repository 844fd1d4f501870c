// Mount points and their kinds, from the mount table and statfs.
#include "platform/sys/drives.h"

#include <linux/magic.h>
#include <mntent.h>
#include <pwd.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/sys/fs.h"

namespace plat {

namespace {

// Mounts of these types are left out of the list. The match is on the exact type name.
bool IsPseudo(const std::string& type) {
  static const std::set<std::string> kPseudo = {
      "proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "mqueue", "securityfs", "debugfs", "tracefs",
      "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs",
      "nsfs", "overlay", "squashfs", "tmpfs", "ramfs"};
  return kPseudo.count(type) != 0;
}

// The slash test keeps whole path components: "/media/usb" is below "/media", but "/media" itself
// and "/media2" are not.
bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The order of the list: removable media, the home folder, "/", the rest.
int Rank(const Drive& d, const std::string& home) {
  // The path counts as well as the type, so a network or optical mount below /media also sorts
  // first.
  if (d.type == DriveType::kRemovable || IsRemovableMount(d.path)) return 0;
  if (d.path == home) return 1;
  if (d.path == "/") return 2;
  return 3;
}

}  // namespace

bool IsRemovableMount(const std::string& mountPoint) {
  return Below(mountPoint, "/media") || Below(mountPoint, "/run/media");
}

DriveType DriveTypeOf(const std::string& path) {
  struct statfs s;
  // This test comes first, so a network path that cannot be queried is reported as kNoRoot, not
  // kNetwork. kRemovable is never returned here; ListDrivesFrom derives it from the path.
  if (statfs(path.c_str(), &s) != 0) return DriveType::kNoRoot;
  if (IsNetworkPath(path)) return DriveType::kNetwork;
  if (static_cast<unsigned long>(s.f_type) == ISOFS_SUPER_MAGIC || static_cast<unsigned long>(s.f_type) == 0x15013346UL)
    return DriveType::kCdRom;  // ISO 9660 and UDF
  return DriveType::kFixed;
}

std::string HomeFolder() {
  if (const char* home = getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::vector<Drive> ListDrivesFrom(const std::string& mountTable, const std::string& homeIn) {
  std::vector<Drive> drives;
  std::set<std::string> seen;
  // A table that cannot be opened is no error: the list then holds just "/" and the home folder,
  // if that exists.
  if (FILE* table = setmntent(mountTable.c_str(), "r")) {
    while (mntent* m = getmntent(table)) {
      std::string dir = m->mnt_dir, type = m->mnt_type;
      // A pseudo mount is skipped before it reaches `seen`. A root on overlay therefore stays
      // unseen and is added after the loop. A mount point repeated in the table is listed once.
      if (IsPseudo(type) || !seen.insert(dir).second) continue;
      DriveType kind = DriveTypeOf(dir);
      // Only kFixed is changed, so optical, network and unreachable mounts keep their own kind.
      if (kind == DriveType::kFixed && IsRemovableMount(dir)) kind = DriveType::kRemovable;
      drives.push_back(Drive{dir, kind});
    }
    endmntent(table);
  }
  if (!seen.count("/")) drives.push_back(Drive{"/", DriveTypeOf("/")});
  // Trailing slashes are stripped so that "/home/u/" equals the table's "/home/u", both in `seen`
  // and in Rank.
  std::string home = homeIn;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // A home folder that is not there (nobody's "/nonexistent", a stale
  // $HOME) is no place to keep a backup: it would be the one chosen first.
  if (!home.empty() && home != "/" && !seen.count(home) && IsFolder(home))
    drives.push_back(Drive{home, DriveTypeOf(home)});
  // Paths are unique by now, so rank and then path give one fixed order.
  std::sort(drives.begin(), drives.end(), [&](const Drive& a, const Drive& b) {
    const int ra = Rank(a, home), rb = Rank(b, home);
    return ra != rb ? ra < rb : a.path < b.path;
  });
  return drives;
}

std::vector<Drive> ListDrives() { return ListDrivesFrom("/proc/self/mounts", HomeFolder()); }

}  // namespace plat
