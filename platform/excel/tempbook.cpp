// Workbooks made to be shown: unique files in the user's own temporary folder.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/excel/xlsx.h"

namespace xl {

std::string UserTempFolder() {
  const char* base = std::getenv("TMPDIR");
  const std::string root = base && *base ? base : "/tmp";
  const std::string folder = root + "/korvo-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  // Another user's folder (or a link planted in a shared /tmp) is never used.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return "";
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return "";
  return folder;
}

std::string NewTempWorkbookPath(const std::string& base) {
  const std::string folder = UserTempFolder();
  if (folder.empty()) return "";
  std::string name = base.empty() ? "book" : base;
  for (char& c : name)
    if (c == '/') c = '_';
  std::string path = folder + "/" + name + "-XXXXXX.xlsx";
  const int fd = mkstemps(path.data(), 5);
  if (fd < 0) return "";
  close(fd);
  return path;
}

}  // namespace xl
