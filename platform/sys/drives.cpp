// Mount points and their kinds, from the mount table and statfs.
#include "platform/sys/drives.h"

#include <linux/magic.h>
#include <mntent.h>
#include <sys/statfs.h>

#include <algorithm>
#include <set>

#include "platform/sys/fs.h"

namespace plat {

namespace {

bool IsPseudo(const std::string& type) {
  static const std::set<std::string> kPseudo = {
      "proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "mqueue", "securityfs", "debugfs", "tracefs",
      "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs",
      "nsfs", "overlay", "squashfs", "tmpfs", "ramfs"};
  return kPseudo.count(type) != 0;
}

}  // namespace

DriveType DriveTypeOf(const std::string& path) {
  struct statfs s;
  if (statfs(path.c_str(), &s) != 0) return DriveType::kNoRoot;
  if (IsNetworkPath(path)) return DriveType::kNetwork;
  if (static_cast<unsigned long>(s.f_type) == ISOFS_SUPER_MAGIC || static_cast<unsigned long>(s.f_type) == 0x15013346UL)
    return DriveType::kCdRom;  // ISO 9660 and UDF
  return DriveType::kFixed;
}

std::vector<Drive> ListDrives() {
  std::vector<Drive> drives;
  std::set<std::string> seen;
  if (FILE* table = setmntent("/proc/self/mounts", "r")) {
    while (mntent* m = getmntent(table)) {
      std::string dir = m->mnt_dir, type = m->mnt_type;
      if (IsPseudo(type) || !seen.insert(dir).second) continue;
      drives.push_back(Drive{dir, DriveTypeOf(dir)});
    }
    endmntent(table);
  }
  if (!seen.count("/")) drives.push_back(Drive{"/", DriveTypeOf("/")});
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
    if ((a.path == "/") != (b.path == "/")) return a.path == "/";
    return a.path < b.path;
  });
  return drives;
}

}  // namespace plat
