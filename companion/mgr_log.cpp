// Appending to the companion's log.
#include "companion/mgr_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace companion {

std::string LogPath(const std::string& companionFolder) { return plat::JoinPath(companionFolder, "tamsel.log"); }

void MgrLog(const std::string& companionFolder, const std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  const std::string line = std::string(when) + " " + text + "\n";
  plat::SysError err;
  // The folder is a shared data root: never written through a link.
  const int fd = plat::OpenPlainFile(LogPath(companionFolder), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, &err);
  if (fd >= 0) {
    const ssize_t w = ::write(fd, line.data(), line.size());
    const bool written = w == ssize_t(line.size());
    if (!written) plat::Fail(&err, w < 0 ? errno : ENOSPC, "write", LogPath(companionFolder));
    ::close(fd);
    if (written) return;
  }
  // A log that cannot be written is no reason to stop a backup.
  std::fprintf(stderr, "tamsel: %s\ntamsel: %s", err.message.c_str(), line.c_str());
}

}  // namespace companion
