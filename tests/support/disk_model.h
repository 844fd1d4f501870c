// What a power failure leaves of a company folder: each file's bytes as of
// its last sync, the folder's names as of its last sync. A test follows the
// engine's syncs (core::SetSyncObserver) with Synced() and writes an image
// of the disk before each.
#pragma once

#include <map>
#include <set>
#include <string>

namespace testing_support {

class DiskModel {
 public:
  // The folder as it is now stands for what the disk holds.
  explicit DiskModel(const std::string& folder);
  // Just before the engine syncs `path` (a file, or the folder itself).
  void Synced(const std::string& path, bool isFolder);
  // Writes the files the disk would hold into a new folder `to`.
  void WriteImage(const std::string& to) const;

 private:
  std::string folder_;
  std::set<std::string> entries_;
  std::map<std::string, std::string> content_;
};

}  // namespace testing_support
