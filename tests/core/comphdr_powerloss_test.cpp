// The header save under power failure: the company folder as the disk would
// keep it (files as of their last sync, entries as of the folder's last
// sync), stood in just before every sync of the save. Every image must open
// to the whole old or the whole new header.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <set>

#include "core/company/company.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

using Image = std::map<std::string, std::string>;

// Names and contents that survive a power failure in one folder: a name
// counts once the folder was synced, a file's bytes once the file was synced
// (kept by inode, so a renamed file takes its synced bytes along; a file
// never synced survives empty).
class DiskModel {
 public:
  explicit DiskModel(const std::string& folder) : folder_(folder) {
    for (const auto& name : plat::ListFolder(folder_, "*")) {
      std::string bytes = ReadFileBytes(folder_ + "/" + name);
      synced_[Inode(folder_ + "/" + name)] = bytes;
      names_[name] = bytes;
    }
  }
  Image Surviving() const { return names_; }
  void Synced(const std::string& path, bool folder) {
    if (folder) {
      if (path != folder_) return;
      Image now;
      for (const auto& name : plat::ListFolder(folder_, "*")) {
        auto it = synced_.find(Inode(folder_ + "/" + name));
        now[name] = it != synced_.end() ? it->second : std::string();
      }
      names_ = now;
    } else if (plat::FileExists(path)) {
      synced_[Inode(path)] = ReadFileBytes(path);
    }
  }

 private:
  static ino_t Inode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
  }
  std::string folder_;
  Image names_;
  std::map<ino_t, std::string> synced_;
};

}  // namespace

TEST(HeaderSave, EveryPowerFailureImageOpensToOldOrNew) {
  testing_support::ScriptedHost host;
  TempDir root;
  Global().SetDataPath(root.path());
  CompHdr h;
  InitCompHdr(h, 2025, 6);
  h.name = "Old Name";
  ASSERT_EQ(Company().Create(h), 1);
  std::string live = root / h.folder;
  // Edit and save outside an open company (the header save alone).
  Company().hdr = h;
  Company().hdr.name = "New Name";
  Company().hdr.note = std::string(1500, 'n');
  DiskModel disk(live);
  std::vector<Image> images;
  SetSyncObserver([&](const std::string& path, bool folder) {
    images.push_back(disk.Surviving());
    disk.Synced(path, folder);
  });
  ASSERT_EQ(Company().SaveHdr(), 1);
  SetSyncObserver(nullptr);
  images.push_back(disk.Surviving());
  ASSERT_GE(images.size(), 3u);
  bool reachedNew = false;
  for (size_t k = 0; k < images.size(); ++k) {
    std::string folder = "img" + std::to_string(k) + ".cmp";
    ASSERT_TRUE(plat::MakePath(root / folder));
    for (const auto& [name, bytes] : images[k]) WriteFileBytes(root / folder + "/" + name, bytes);
    ASSERT_EQ(CCompany::CheckHdrFile(root.path(), folder), 1) << "power failure before sync " << k;
    std::string b = ReadFileBytes(root / folder + "/company");
    CompHdr back;
    back.Decode(reinterpret_cast<const uint8_t*>(b.data()));
    bool isOld = back.name == "Old Name" && back.note.empty();
    bool isNew = back.name == "New Name" && back.note == std::string(1500, 'n');
    EXPECT_TRUE(isOld || isNew) << "image " << k;
    EXPECT_FALSE(reachedNew && isOld) << "went back to the old header at image " << k;
    reachedNew = reachedNew || isNew;
    EXPECT_FALSE(plat::FileExists(root / folder + "/company.$$$")) << k;
  }
  EXPECT_TRUE(reachedNew);
  Company().hdr = CompHdr{};
  Global().SetCompanyPath("");
}
