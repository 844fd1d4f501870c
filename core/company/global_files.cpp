// Small file helpers of the global object: the debug log, wildcard delete,
// folder checks.
#include <cstdio>
#include <ctime>

#include "core/company/global.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {

void DebugLog(const std::string& text) {
  const std::string& path = Global().DebugLogPath();
  if (path.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  if (!ctime_r(&now, stamp)) stamp[0] = 0;
  std::string line(stamp, 24 < std::char_traits<char>::length(stamp) ? 24 : std::char_traits<char>::length(stamp));
  line += ' ';
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

int IsFolderWritable(const std::string& folder) {
  const std::string probe = plat::JoinPath(folder, "$$tt$$.tmp");
  plat::File f = plat::OpenFile(probe, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return 0;
  f.Close();
  plat::RemoveFile(probe);
  return 1;
}

int IsDataPathOk(const std::string& folder) {
  // No drive letters here: an absolute path to a folder we can write in.
  if (folder.empty() || folder[0] != '/' || !plat::IsFolder(folder)) return 0;
  return IsFolderWritable(folder);
}

}  // namespace core
