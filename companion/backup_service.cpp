// The companion's backup service (rules in companion/backup_service.h).
#include "companion/backup_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "companion/mgr_log.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "exchange/stop_mark.h"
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

int ZipFolder(const std::string& archive, const std::string& folder, std::string& failure) {
  failure.clear();
  exchange::ZipWriter zip;
  if (!zip.Create(archive)) {
    failure = zip.FileError().message;
    return 0;
  }
  std::string failName;
  int ok = ZipAddTree(zip, folder, "", failName);
  // A write of the archive that failed (a full disk, the file size limit)
  // says so; otherwise the entry that could not be read is named.
  if (!ok) failure = zip.FileError().Ok() ? "cannot add '" + failName + "' to the archive" : zip.FileError().message;
  if (!zip.Close(true) && ok) {
    failure = zip.FileError().Ok() ? "cannot write " + archive : zip.FileError().message;
    ok = 0;
  }
  return ok;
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
    : BackupService(std::move(folder), RootsSource([roots = std::move(roots)] { return roots; }),
                    std::move(archiveRoot)) {}

BackupService::BackupService(std::string folder, RootsSource roots, std::string archiveRoot)
    : folder_(std::move(folder)), roots_(std::move(roots)), archiveRoot_(std::move(archiveRoot)) {}

std::string BackupService::ArchiveFolder(const std::string& root, const std::string& stem) const {
  const std::string kbk = stem + ".kbk";
  if (root == folder_) return plat::JoinPath(archiveRoot_, kbk);
  return plat::JoinPath(plat::JoinPath(archiveRoot_, kOtherFolders), ArchiveFolderName(root), kbk);
}

void BackupService::Log(const std::string& text) const { MgrLog(folder_, text); }

// Makes a folder of the companion's own (its parent exists); "" when it is a
// folder itself, else why not: a link planted there would have the archive
// written into another's folder.
static std::string MakeOwnFolder(std::string path) {
  // A closing slash would have lstat look through a link.
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  plat::SysError err;
  plat::MakePath(path, &err);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return err.message.empty() ? "cannot create " + path : err.message;
  if (S_ISLNK(st.st_mode)) return "'" + path + "' is a link, not a folder";
  if (!S_ISDIR(st.st_mode)) return "'" + path + "' is not a folder";
  return "";
}

std::string BackupService::MakeArchiveFolder(const std::string& dest) const {
  // The archive root and every folder below it down to `dest`, each in turn.
  std::string fault = MakeOwnFolder(archiveRoot_);
  std::string path = archiveRoot_;
  const std::string rest = dest.substr(std::min(dest.size(), archiveRoot_.size()));
  for (size_t start = rest.find_first_not_of('/'); fault.empty() && start < rest.size();) {
    const size_t slash = std::min(rest.find('/', start), rest.size());
    path = plat::JoinPath(path, rest.substr(start, slash - start));
    fault = MakeOwnFolder(path);
    start = slash + 1;
  }
  return fault;
}

BackupService::Result BackupService::BackupCompany(const std::string& root, const std::string& folder,
                                                   std::time_t now) {
  std::tm day{};
  localtime_r(&now, &day);
  const std::string comp = plat::JoinPath(root, folder);
  const std::string stem = StemOf(folder);
  const std::string syncPath = plat::JoinPath(comp, "sync");
  if (!plat::IsFolder(comp)) return kNoCompany;
  // A company folder the companion may not look into is no missing company:
  // its request is kept for the rights to come, and the log says why.
  struct stat st;
  if (lstat(syncPath.c_str(), &st) != 0) {
    if (errno == ENOENT) return kNoCompany;
    Log("backup of " + comp + " waits: the companion may not look into the company folder (" +
        std::strerror(errno) + "); the request is kept and tried again in a minute");
    return kFailed;
  }
  // A folder of the data root that is a link leads to another's files.
  if (!plat::IsRealFolder(comp)) {
    Log("backup of " + comp + " refused: the company folder is a link");
    return kNoCompany;
  }
  plat::File sync;
  plat::SysError err;
  if (!core::CSync::ShareOpen(sync, syncPath, core::CSync::kExclusiveUpdate, true, &err)) {
    if (err.SharingViolation()) return kBusy;
    // A link, pipe or folder at "sync" is no company in use.
    Log("backup of " + comp + " failed: " + err.message);
    return kFailed;
  }
  // A writer that stopped inside its section: the archive carries its mark
  // with the books it left (exchange/stop_mark.h), as korvo's backup does.
  if (!exchange::CarryStopMark(comp, sync)) {
    Log("backup of " + comp + " failed: the mark of a stopped program cannot be written into the company");
    return kFailed;
  }
  Result result = Backup(root, comp, stem, day);
  sync.Close();
  return result;
}

BackupService::Result BackupService::Backup(const std::string& root, const std::string& comp, const std::string& stem,
                                            const std::tm& day) {
  // Tell korvo who holds the company; a missing "exUser" is no reason to
  // stop, but something else in its place is a company to look at.
  core::ExUserRec ex;
  ex.flag = 1;
  ex.computer = plat::ComputerName(80);
  uint8_t rec[core::ExUserRec::kSize] = {};
  ex.Encode(rec);
  plat::SysError err;
  plat::File exUser = plat::OpenFile(plat::JoinPath(comp, "exUser"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                     plat::Disposition::CreateAlways, &err);
  if (exUser.IsOpen() && exUser.WriteAt(rec, sizeof rec, 0) == sizeof rec) exUser.Sync();
  exUser.Close();
  if (err.NotPlainFile()) {
    Log("backup of " + comp + " failed: " + err.message);
    return kFailed;
  }

  const std::string work = plat::JoinPath(folder_, "temp.$$$");
  const std::string working = plat::JoinPath(work, stem + ".zip");
  const std::string dest = ArchiveFolder(root, stem);
  const std::string day_archive = plat::JoinPath(dest, DayArchiveName(stem, day));
  std::string failure = MakeOwnFolder(work);
  if (failure.empty() && ZipFolder(working, comp, failure)) {
    failure = MakeArchiveFolder(dest);
    const std::string temp = day_archive + ".$$$";
    if (failure.empty() && !plat::CopyWholeFile(working, temp, true, &err)) {
      failure = err.message;
    } else if (failure.empty() && !plat::RenameFile(temp, day_archive, &err)) {
      failure = "cannot put the archive in place as " + day_archive + ": " + err.message;
    }
    if (failure.empty()) {
      plat::SyncFolder(dest);
      PruneArchives(dest, stem);
    } else {
      plat::RemoveFile(temp);
    }
  }
  plat::RemoveFile(working);
  if (failure.empty()) return kDone;
  Log("backup of " + comp + " failed: " + failure);
  return kFailed;
}

void BackupService::ScanBackupRequests(std::time_t now) {
  for (const std::string& root : roots_ ? roots_() : std::vector<std::string>{}) {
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

namespace {

// The default data folder, then the folders of entries 1 on of `cnf`.
std::vector<std::string> FoldersOf(const std::string& defaultFolder, const core::ProgCnf* cnf) {
  // Entry 0 of the list stands for the default folder, whatever it holds.
  std::vector<std::string> out = {defaultFolder};
  if (!cnf) return out;
  const int32_t count = std::min<int32_t>(cnf->DataFolderCount(), core::ProgCnf::kMaxDataFolders);
  for (int32_t i = 1; i < count; ++i) {
    const std::string f = cnf->DataFolder(i);
    if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

}  // namespace

std::vector<std::string> KorvoDataFolders(const std::string& programFolder) {
  core::ProgCnf cnf;
  plat::SysError err;
  const bool read = core::ReadCnf(plat::JoinPath(programFolder, "korvo.cnf"), cnf, &err, true) == 1;
  return FoldersOf(core::DefaultDataFolderOf(programFolder), read ? &cnf : nullptr);
}

bool KorvoFolders::Stamp::operator==(const Stamp& o) const {
  return present == o.present && dev == o.dev && ino == o.ino && mode == o.mode && size == o.size &&
         mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
         ctime.tv_nsec == o.ctime.tv_nsec;
}

KorvoFolders::KorvoFolders(std::string programFolder, std::string logFolder)
    : path_(plat::JoinPath(programFolder, "korvo.cnf")),
      default_(core::DefaultDataFolderOf(programFolder)),
      logFolder_(std::move(logFolder)),
      folders_{default_} {}

void KorvoFolders::Report(const std::string& fault) {
  if (!fault.empty() && fault != fault_) MgrLog(logFolder_, fault);
  fault_ = fault;
}

const std::vector<std::string>& KorvoFolders::Current() {
  Stamp now;
  struct stat st;
  if (lstat(path_.c_str(), &st) == 0) {
    now.present = true;
    now.dev = st.st_dev;
    now.ino = st.st_ino;
    now.mode = st.st_mode;
    now.size = st.st_size;
    now.mtime = st.st_mtim;
    now.ctime = st.st_ctim;
  }
  if (settled_ && now == stamp_) return folders_;
  core::ProgCnf cnf;
  plat::SysError err;
  const int read = core::ReadCnf(path_, cnf, &err, true);
  if (read == -1) {
    // Tried again at the next scan; korvo copies started before keep
    // leaving requests in the folders read last.
    settled_ = false;
    Report("korvo's settings file cannot be read (" + err.message + "); the data folders read last stay served");
    return folders_;
  }
  stamp_ = now;
  settled_ = true;
  Report(read == 1 || err.code == ENOENT
             ? ""
             : "korvo's settings file " + path_ + " is not one of this version; only the default data folder is served");
  std::vector<std::string> list = FoldersOf(default_, read == 1 ? &cnf : nullptr);
  if (list != folders_) {
    std::string names;
    for (const std::string& f : list) names += (names.empty() ? "" : ", ") + f;
    MgrLog(logFolder_, "data folders served: " + names);
    folders_ = std::move(list);
  }
  return folders_;
}

}  // namespace companion
