#include "tests/support/disk_model.h"

#include <gtest/gtest.h>

#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

DiskModel::DiskModel(const std::string& folder) : folder_(folder) {
  for (const auto& name : plat::ListFolder(folder_, "*")) {
    entries_.insert(name);
    content_[name] = ReadFileBytes(plat::JoinPath(folder_, name));
  }
}

void DiskModel::Synced(const std::string& path, bool isFolder) {
  if (isFolder) {
    if (path != folder_) return;
    entries_.clear();
    for (const auto& name : plat::ListFolder(folder_, "*")) entries_.insert(name);
  } else if (path.compare(0, folder_.size() + 1, folder_ + "/") == 0 && plat::FileExists(path)) {
    content_[path.substr(folder_.size() + 1)] = ReadFileBytes(path);
  }
}

void DiskModel::WriteImage(const std::string& to) const {
  ASSERT_TRUE(plat::MakePath(to));
  for (const auto& name : entries_) {
    auto it = content_.find(name);
    WriteFileBytes(plat::JoinPath(to, name), it == content_.end() ? std::string() : it->second);
  }
}

}  // namespace testing_support
