// CBkup building blocks: writing the zip part of a backup, the trailer,
// extracting archives with every entry name checked, and removing trees
// without following links.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "exchange/bkup.h"
#include "exchange/restore_info.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

bool IsSkipped(const std::string& name, const std::string& skipName) {
  return core::EqualNoCase(name, "sync") || (!skipName.empty() && core::EqualNoCase(name, skipName));
}

// The name an entry takes in the folder: the name it stands for (no "."
// components), letters folded (two names that differ only in case are one
// file on the systems that share the company).
std::string PlacedName(const std::string& stored) { return core::FoldCase(PlainEntryName(stored)); }

// Adds to `folders` the folder `name` names (a folder entry) or lies in,
// with every folder above it; false once they are more than a company holds.
bool CountFolders(const std::string& name, bool folder, std::set<std::string>& folders) {
  for (size_t cut = folder ? name.size() : name.rfind('/'); cut != std::string::npos && cut > 0;
       cut = name.rfind('/', cut - 1)) {
    if (!folders.insert(name.substr(0, cut)).second) break;  // and those above it, already counted
    if (folders.size() > size_t(kMaxCompanyFolders)) return false;
  }
  return true;
}

}  // namespace

int CBkup::CheckEntries(const std::vector<ZipReader::Entry>& entries, const std::string& folder, bool companyOnly) {
  auto refuse = [this](const std::string& name) {
    failName = name.substr(0, 151);
    return 0;
  };
  std::set<std::string> placed, folders;
  uint64_t declared = 0;
  for (const ZipReader::Entry& e : entries) {
    // Nothing here decrypts: an entry flagged encrypted is refused even when
    // its bytes happen to be plain.
    if (e.link || e.encrypted || !IsSafeEntryName(e.name)) return refuse(e.name);
    const std::string name = PlacedName(e.name);
    if (name.empty()) return refuse(e.name);
    // A tree the backup would refuse to write again.
    if (EntryDepth(name, e.folder) > kMaxTreeDepth) return refuse(e.name);
    // A second entry of one name would overwrite the first after its checks;
    // "sync" is the lock file every open makes itself, never archived.
    if (!placed.insert(name).second || name == "sync") return refuse(e.name);
    if (companyOnly && !CountFolders(name, e.folder, folders)) {
      notOfCompany = true;
      return refuse(e.name);
    }
    declared += e.size;
  }
  // What the archive says it holds must fit, or the disk fills before the
  // restore fails. The check names the largest entry.
  const int64_t free = freeSpace ? freeSpace(folder) : plat::FreeSpace(folder);
  if (free >= 0 && declared > uint64_t(free)) {
    roomNeeded = declared;
    roomFree = free;
    const auto largest = std::max_element(entries.begin(), entries.end(),
                                          [](const auto& a, const auto& b) { return a.size < b.size; });
    return refuse(largest->name);
  }
  return 1;
}

CBkup& Bkup() {
  static CBkup bkup;
  return bkup;
}

std::string CBkup::Stem(const std::string& folder) { return folder.substr(0, folder.find('.')); }

std::string CBkup::RestoreFolderOf(const std::string& archive) {
  return archive.substr(0, archive.rfind('.')).substr(0, 8) + ".cmp";
}

std::string CBkup::BackupDest(const std::string& drive) { return plat::JoinPath(drive, kBackupFolder); }

int CBkup::MakeZip(const std::string& archive, const std::string& folder, const std::string& stem, bool fast) {
  const std::string skipName = stem + ".bku";
  ZipWriter zip;
  failName.clear();
  if (!zip.Create(archive, fast)) {
    failName = skipName;
    return 0;
  }
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Creating Backup File", CountFiles(folder, 0));
  count = 0;
  int result = ZipTree(zip, folder, "", skipName);
  progress.End();
  // Synced: the archive is the only copy once a restore swaps folders.
  if (!zip.Close(true) && result) {
    failName = skipName;
    result = 0;
  }
  return result;
}

int CBkup::ZipTree(ZipWriter& zip, const std::string& folder, const std::string& prefix,
                   const std::string& skipName) {
  std::string failed;
  auto skip = [&](const std::string& name) { return IsSkipped(name, skipName); };
  auto added = [this] { core::Global().progress.SetPos(++count); };
  if (ZipAddTree(zip, folder, prefix, skip, added, failed)) return 1;
  // The entry's own name, as the message shows it.
  failName = failed.substr(failed.rfind('/') + 1).substr(0, 151);
  return 0;
}

int CBkup::CountFiles(const std::string& folder, int n) {
  for (const DirEntry& e : ListEntries(folder)) {
    if (core::EqualNoCase(e.name, "sync")) continue;
    if (e.kind == DirEntry::kFolder)
      n = CountFiles(plat::JoinPath(folder, e.name), n);
    else
      ++n;
  }
  return n;
}

int CBkup::ReadCompInfo(const std::string& folderPath) {
  plat::File f = plat::OpenFile(plat::JoinPath(folderPath, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return 0;
  std::vector<uint8_t> hdr(core::CompHdr::kSize);
  if (f.ReadAt(hdr.data(), hdr.size(), 0) != hdr.size()) return 0;
  info = BkuInfo{};
  InfoFromHeader(hdr.data(), info);
  info.version = BkuInfo::kVersion;
  info.reserved = 0;
  info.backupTime = uint32_t(std::time(nullptr));
  info.magic = BkuInfo::kMagic;
  return 1;
}

int CBkup::AppendInfo(const std::string& archive) { return AppendBkuInfo(archive, info); }

int CBkup::UnzipAll(const std::string& archive, const std::string& folder, int showMsg, bool companyOnly) {
  failName.clear();
  roomNeeded = 0;
  roomFree = 0;
  notOfCompany = false;
  ZipReader zip;
  if (!zip.Open(archive)) {
    if (!showMsg) return 1;
    core::MsgBoxId(59150);
    return 0;
  }
  std::vector<ZipReader::Entry> entries;
  if (!zip.List(entries)) {
    if (!showMsg) return 1;
    core::MsgBoxId(59148);
    return 0;
  }
  // Every name is checked before the first byte is written.
  if (!CheckEntries(entries, folder, companyOnly)) return 0;
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Restoring data", int(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    // Where the checks placed it.
    const std::string target = plat::JoinPath(folder, PlainEntryName(entries[i].name));
    bool ok;
    if (entries[i].folder) {
      ok = plat::MakePath(target);
    } else {
      const size_t cut = target.rfind('/');
      ok = (cut == std::string::npos || plat::MakePath(target.substr(0, cut))) && zip.Extract(int64_t(i), target);
    }
    if (!ok) {
      progress.End();
      failName = entries[i].name.substr(0, 151);
      return 0;
    }
    progress.SetPos(int(i));
  }
  progress.End();
  return 1;
}

int CBkup::DeleteTree(const std::string& folder) {
  int result = 1;
  for (const DirEntry& e : ListEntries(folder)) {
    const std::string path = plat::JoinPath(folder, e.name);
    if (e.kind == DirEntry::kFolder) {
      if (!DeleteTree(path)) result = 0;
      if (rmdir(path.c_str()) != 0) result = 0;
    } else if (unlink(path.c_str()) != 0) {  // a link goes, never what it names
      result = 0;
    }
  }
  return result;
}

int CBkup::RemoveDir(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 1;
  if (!S_ISDIR(st.st_mode)) return 0;
  DeleteTree(path);
  return rmdir(path.c_str()) == 0 ? 1 : 0;
}

}  // namespace exchange
