// Programs, folders, disk space.
#include "core/company/sysutil.h"

#include "core/company/global.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"

namespace core {

// Wraps the platform calls for processes, folders and disk space, turning their results into 1 or
// 0, or into an assumed size when the free space is not known.
int RunProgram(const std::vector<std::string>& argv, const std::string& workDir, int showMode, int wait) {
  (void)showMode;
  if (argv.empty()) return 0;
  // The program's own result is dropped: 0 and above all give 1.
  if (wait) return plat::RunAndWait(argv, workDir) >= 0 ? 1 : 0;
  return plat::StartDetached(argv, workDir) ? 1 : 0;
}

int MakePath(const std::string& path) {
  plat::MakePath(path);
  return 1;
}

int EnsureDir(const std::string& path) { return plat::IsFolder(path) || plat::MakePath(path) ? 1 : 0; }

int64_t DiskFreeSpace(const std::string& path) {
  if (!Global().serverComputer) return kAssumedFreeSpace;
  int64_t free = plat::FreeSpace(path);
  return free < 0 ? kAssumedFreeSpace : free;
}

}  // namespace core
