/*
 * Models which names and bytes would survive a power failure. Names are recorded per folder when
 * that folder is synced, bytes per file when that file is synced, and the two are joined when an
 * image is written. The constructor takes everything below the folder as already synced; after
 * that each Synced() call refreshes one folder or one file from the live disk, once the bytes of
 * vanished files are dropped. A new file whose folder was not synced since is therefore missing
 * from the image, even if its own bytes were synced.
 */
#include "tests/support/disk_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>

#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

uint64_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
}

std::string Join(const std::string& rel, const std::string& name) { return rel.empty() ? name : rel + "/" + name; }

}  // namespace

DiskModel::DiskModel(const std::string& folder) : folder_(folder) {
  const std::function<void(const std::string&)> walk = [&](const std::string& rel) {
    TakeFolder(rel);
    // The recursion adds to entries_ while this loop runs over one of its elements; that works
    // because std::map keeps references valid on insertion.
    for (const auto& [name, entry] : entries_[rel]) {
      if (entry.folder)
        walk(Join(rel, name));
      else
        TakeFile(Join(rel, name));
    }
  };
  walk("");
}

bool DiskModel::Below(const std::string& path, std::string& rel) const {
  if (path == folder_) {
    rel.clear();
    return true;
  }
  // The slash is compared too, so that a sibling with the same prefix is refused: with folder_
  // "/d/co", "/d/co/x/y" gives "x/y" but "/d/co2" gives false.
  if (path.compare(0, folder_.size() + 1, folder_ + "/") != 0) return false;
  rel = path.substr(folder_.size() + 1);
  return true;
}

void DiskModel::TakeFolder(const std::string& rel) {
  const std::string path = rel.empty() ? folder_ : plat::JoinPath(folder_, rel);
  std::map<std::string, Entry>& names = entries_[rel];
  // Names removed or renamed away since the last sync go; the lists of sub-folders stay until
  // those are synced themselves.
  names.clear();
  for (const std::string& name : plat::ListFolder(path, "*"))
    names[name] = Entry{false, InodeOf(plat::JoinPath(path, name))};
  for (const std::string& name : plat::ListFolder(path, "*", true)) names[name] = Entry{true, 0};
}

void DiskModel::ForgetRemoved() {
  // A file removed, whose name the disk no longer holds either, holds no
  // bytes: its number may be given to a file made later.
  std::set<uint64_t> live;
  // A number that a synced folder still lists stays live even when its file is gone from the disk,
  // since an image must bring that file back.
  for (const auto& [dir, names] : entries_)
    for (const auto& [name, entry] : names) live.insert(entry.inode);
  const std::function<void(const std::string&)> walk = [&](const std::string& path) {
    for (const std::string& name : plat::ListFolder(path, "*")) live.insert(InodeOf(plat::JoinPath(path, name)));
    for (const std::string& name : plat::ListFolder(path, "*", true)) walk(plat::JoinPath(path, name));
  };
  walk(folder_);
  for (auto it = byInode_.begin(); it != byInode_.end();) it = live.count(it->first) ? std::next(it) : byInode_.erase(it);
}

void DiskModel::TakeFile(const std::string& rel) {
  const std::string path = plat::JoinPath(folder_, rel);
  if (!plat::FileExists(path)) return;
  const std::string bytes = ReadFileBytes(path);
  content_[rel] = bytes;
  byInode_[InodeOf(path)] = bytes;
}

void DiskModel::Synced(const std::string& path, bool isFolder) {
  std::string rel;
  if (!Below(path, rel)) return;
  ForgetRemoved();
  if (isFolder)
    TakeFolder(rel);
  else
    TakeFile(rel);
}

void DiskModel::WriteFolder(const std::string& rel, const std::string& to) const {
  ASSERT_TRUE(plat::MakePath(to));
  const auto names = entries_.find(rel);
  // A sub-folder whose name was synced, but not its own list, comes out empty.
  if (names == entries_.end()) return;
  for (const auto& [name, entry] : names->second) {
    const std::string at = plat::JoinPath(to, name);
    if (entry.folder) {
      WriteFolder(Join(rel, name), at);
      continue;
    }
    // The bytes synced as the file the name stands for; else those synced
    // under the name (a file written over in place keeps its number).
    const auto synced = byInode_.find(entry.inode);
    const auto named = content_.find(Join(rel, name));
    WriteFileBytes(at, synced != byInode_.end() ? synced->second
                       : named != content_.end() ? named->second
                                                 : std::string());
  }
}

void DiskModel::WriteImage(const std::string& to) const { WriteFolder("", to); }

}  // namespace testing_support
