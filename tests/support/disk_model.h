// What a power failure leaves of a company folder: each file's bytes as of
// its last sync, each folder's names (and sub-folders) as of its last sync,
// below the company folder too (the keep of the books, "books.kept"). A
// file renamed over another (a list put in place whole) is the file synced
// under its first name: a folder's names are followed to the files they
// name, so the renamed file brings the bytes synced before its rename. A
// test follows the engine's syncs (core::SetSyncObserver) with Synced() and
// writes an image of the disk before each.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testing_support {

class DiskModel {
 public:
  // The folder as it is now stands for what the disk holds.
  explicit DiskModel(const std::string& folder);
  // Just before the engine syncs `path` (a file, or a folder at or below
  // the company folder).
  void Synced(const std::string& path, bool isFolder);
  // Writes the files the disk would hold into a new folder `to`.
  void WriteImage(const std::string& to) const;

 private:
  struct Entry {
    bool folder = false;
    uint64_t inode = 0;
  };
  // `path` below the folder ("" the folder itself); false when it is not.
  bool Below(const std::string& path, std::string& rel) const;
  void TakeFolder(const std::string& rel);
  void TakeFile(const std::string& rel);
  void ForgetRemoved();
  void WriteFolder(const std::string& rel, const std::string& to) const;

  std::string folder_;
  std::map<std::string, std::map<std::string, Entry>> entries_;  // by folder below the company's
  std::map<std::string, std::string> content_;                   // by path, as last synced there
  std::map<uint64_t, std::string> byInode_;                      // the same by the file synced
};

}  // namespace testing_support
