// The companion's backup service (rules in companion/backup_service.h).
#include "companion/backup_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/global.h"
#include "core/sync.h"
#include "core/textutil.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace companion {
namespace {

constexpr size_t kMaxListed = 55;

std::string StemOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool CmpNameDesc(const std::string& a, const std::string& b) { return core::FoldCase(a) > core::FoldCase(b); }

int ZipAddTree(exchange::ZipWriter& zip, const std::string& folder, const std::string& prefix,
               std::string& failName) {
  auto skip = [](const std::string& name) { return core::EqualNoCase(name, "sync"); };
  return exchange::ZipAddTree(zip, folder, prefix, skip, nullptr, failName) ? 1 : 0;
}

int ZipFolder(const std::string& archive, const std::string& folder, std::string& failName) {
  failName.clear();
  exchange::ZipWriter zip;
  if (!zip.Create(archive)) {
    failName = archive;
    return 0;
  }
  const int ok = ZipAddTree(zip, folder, "", failName);
  return zip.Close(true) && ok ? 1 : 0;
}

void PruneArchives(const std::string& folder, const std::string& stem) {
  std::vector<std::string> names = plat::ListFolder(folder, stem + "_??????.zip");
  if (names.size() > kMaxListed) names.resize(kMaxListed);
  if (names.size() <= size_t(BackupService::kKeep)) return;
  std::sort(names.begin(), names.end(), CmpNameDesc);
  for (size_t i = size_t(BackupService::kKeep); i < names.size(); ++i)
    plat::RemoveFile(plat::JoinPath(folder, names[i]));
}

std::string DayArchiveName(const std::string& stem, const std::tm& day) {
  char s[32];
  std::snprintf(s, sizeof s, "_%02d%02d%02d.zip", day.tm_year % 100, day.tm_mon + 1, day.tm_mday);
  return stem + s;
}

std::string ArchiveFolderName(const std::string& root) {
  // FNV-1a over the whole path: a fixed-length tag no other folder meets.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : root) hash = (hash ^ c) * 1099511628211ull;
  std::string tail = root;
  while (tail.size() > 1 && tail.back() == '/') tail.pop_back();
  tail = tail.substr(tail.rfind('/') + 1);
  std::string name;
  for (char c : tail.substr(0, 40)) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  char tag[24];
  std::snprintf(tag, sizeof tag, "_%016llx", static_cast<unsigned long long>(hash));
  return name + tag;
}

BackupService::BackupService(std::string folder, std::vector<std::string> roots, std::string archiveRoot)
    : folder_(std::move(folder)), roots_(std::move(roots)), archiveRoot_(std::move(archiveRoot)) {}

std::string BackupService::LogPath() const { return plat::JoinPath(folder_, "tamsel.log"); }

std::string BackupService::ArchiveFolder(const std::string& root, const std::string& stem) const {
  const std::string kbk = stem + ".kbk";
  if (root == folder_) return plat::JoinPath(archiveRoot_, kbk);
  return plat::JoinPath(plat::JoinPath(archiveRoot_, kOtherFolders), ArchiveFolderName(root), kbk);
}

void BackupService::Log(const std::string& text) const {
  // Appended without following a link: the folder is a shared data root.
  const int fd = ::open(LogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  const std::string line = std::string(when) + " " + text + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  ::close(fd);
  (void)written;  // a log that cannot be written is no reason to stop a backup
}

BackupService::Result BackupService::BackupCompany(const std::string& root, const std::string& folder,
                                                   std::time_t now) {
  std::tm day{};
  localtime_r(&now, &day);
  const std::string comp = plat::JoinPath(root, folder);
  const std::string stem = StemOf(folder);
  const std::string syncPath = plat::JoinPath(comp, "sync");
  if (!plat::IsFolder(comp) || !plat::FileExists(syncPath)) return kNoCompany;
  // A folder of the data root that is a link leads to another's files.
  if (!plat::IsRealFolder(comp)) {
    Log("backup of " + comp + " refused: the company folder is a link");
    return kNoCompany;
  }
  plat::File sync;
  if (!core::CSync::ShareOpen(sync, syncPath, core::CSync::kExclusiveUpdate, true)) return kBusy;

  // Tell korvo who holds the company; a missing "exUser" is no reason to stop.
  core::ExUserRec ex;
  ex.flag = 1;
  ex.computer = plat::ComputerName(80);
  uint8_t rec[core::ExUserRec::kSize] = {};
  ex.Encode(rec);
  {
    plat::File f = plat::OpenFile(plat::JoinPath(comp, "exUser"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    if (f.IsOpen() && f.WriteAt(rec, sizeof rec, 0) == sizeof rec) f.Sync();
  }

  const std::string work = plat::JoinPath(folder_, "temp.$$$");
  const std::string working = plat::JoinPath(work, stem + ".zip");
  const std::string dest = ArchiveFolder(root, stem);
  const std::string day_archive = plat::JoinPath(dest, DayArchiveName(stem, day));
  std::string failName;
  Result result = kFailed;
  if (!plat::MakePath(work) || !plat::IsRealFolder(work)) {
    Log("backup of " + comp + " failed: cannot create " + work);
  } else if (!ZipFolder(working, comp, failName)) {
    Log("backup of " + comp + " failed: cannot add '" + failName + "' to the archive");
  } else if (!plat::MakePath(dest) || !plat::IsRealFolder(dest)) {
    Log("backup of " + comp + " failed: cannot create " + dest);
  } else {
    const std::string temp = day_archive + ".$$$";
    plat::SysError err;
    if (plat::CopyWholeFile(working, temp, true, &err) && plat::RenameFile(temp, day_archive, &err)) {
      plat::SyncFolder(dest);
      PruneArchives(dest, stem);
      result = kDone;
    } else {
      plat::RemoveFile(temp);
      Log("backup of " + comp + " failed: " + err.message);
    }
  }
  plat::RemoveFile(working);
  sync.Close();
  return result;
}

void BackupService::ScanBackupRequests(std::time_t now) {
  for (const std::string& root : roots_) {
    for (const std::string& name : plat::ListFolder(root, "*.bkr")) {
      const std::string request = plat::JoinPath(root, name);
      auto wait = notBefore_.find(request);
      if (wait != notBefore_.end() && now < wait->second) continue;
      const std::string folder = StemOf(name) + ".cmp";
      if (onBusy) onBusy(true);
      const Result r = BackupCompany(root, folder, now);
      if (onBusy) onBusy(false);
      switch (r) {
        case kDone:
        case kNoCompany:
          if (r == kNoCompany) Log("request " + request + " names no company; dropped");
          notBefore_.erase(request);
          // A request that stays (no right to delete it) must not be served every second.
          if (!plat::RemoveFile(request)) {
            Log("cannot delete request " + request);
            notBefore_[request] = now + kRetrySeconds;
          }
          break;
        case kBusy:
          Log("company of " + request + " is in use; tried again in a minute");
          notBefore_[request] = now + kRetrySeconds;
          break;
        case kFailed:
          notBefore_[request] = now + kRetrySeconds;
          break;
      }
      return;  // one request per tick
    }
  }
}

std::vector<std::string> KorvoDataFolders(const std::string& programFolder) {
  std::vector<std::string> out;
  core::ProgCnf cnf;
  if (core::ReadCnf(plat::JoinPath(programFolder, "korvo.cnf"), cnf) != 1) return out;
  const int32_t count = std::min<int32_t>(cnf.DataFolderCount(), core::ProgCnf::kMaxDataFolders);
  for (int32_t i = 1; i < count; ++i) {
    const std::string f = cnf.DataFolder(i);
    if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

}  // namespace companion
