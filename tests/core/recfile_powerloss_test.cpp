// Record files under power failure: the folder is modelled as the disk would
// keep it (a file's content as of its last sync, a folder's entries as of its
// last sync) and a power failure is stood in just before every sync the
// engine makes. Each such image, opened, must hold the old or the new content.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/durability.h"
#include "core/recfile.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"

using namespace testing_support;

namespace {

using Image = std::map<std::string, std::string>;  // file name -> bytes

// What survives a power failure in one folder.
class DiskModel {
 public:
  explicit DiskModel(const std::string& folder) : folder_(folder) {
    for (const auto& name : plat::ListFolder(folder_, "*")) {
      entries_.insert(name);
      content_[name] = ReadFileBytes(plat::JoinPath(folder_, name));
    }
  }
  // A power failure now leaves this.
  Image Surviving() const {
    Image image;
    for (const auto& name : entries_) {
      auto it = content_.find(name);
      image[name] = it == content_.end() ? "" : it->second;
    }
    return image;
  }
  void Synced(const std::string& path, bool folder) {
    if (folder) {
      if (path != folder_) return;
      std::set<std::string> now;
      for (const auto& name : plat::ListFolder(folder_, "*")) now.insert(name);
      for (const auto& name : entries_)
        if (!now.count(name)) content_.erase(name);
      entries_ = now;
    } else if (plat::FileExists(path)) {
      content_[path.substr(path.rfind('/') + 1)] = ReadFileBytes(path);
    }
  }

 private:
  std::string folder_;
  std::set<std::string> entries_;
  Image content_;
};

struct PowerCase {
  const char* what;
  std::function<void(core::CRecFile&)> op;
  std::string oldData;
  std::string newData;
  bool prefixes;  // a state between the two (whole records) is also sound
  friend void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.what; }
};

const std::string kOld = TestRecords(1, 0, 5);

const PowerCase kCases[] = {
    {"whole-table rewrite",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       ASSERT_EQ(t.BeginRewrite(), 1);
       std::string recs = TestRecords(2, 0, 3);
       ASSERT_EQ(t.PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, 3, 0), 1);
       ASSERT_EQ(t.EndRewrite(), 1);
     },
     kOld, TestRecords(2, 0, 3), false},
    {"cut to 2 records",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       ASSERT_EQ(t.Truncate(2), 1);
     },
     kOld, TestRecords(1, 0, 2), false},
    {"appends made durable at the end of a change section",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       std::string recs = TestRecords(1, 5, 2);
       ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(recs.data()), 5, 0), 1);
       ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(recs.data()) + kTestRec, 6, 0), 1);
       ASSERT_TRUE(core::SyncWrittenFiles());
     },
     kOld, TestRecords(1, 0, 7), true},
};

class RecFilePowerLoss : public CompanyDirTest, public ::testing::WithParamInterface<PowerCase> {
 protected:
  void TearDown() override {
    core::SetSyncObserver(nullptr);
    CompanyDirTest::TearDown();
  }
};

TEST_P(RecFilePowerLoss, EveryImageOpensToOldOrNewContent) {
  const PowerCase& c = GetParam();
  const std::string live = Path("live");
  ASSERT_TRUE(plat::MakePath(live));
  core::Global().SetCompanyPath(live);
  {
    core::CRecFile t("t", kTestRec);
    ASSERT_EQ(t.Create(), 1);
    ASSERT_EQ(t.Open(), 1);
    ASSERT_EQ(t.PutN(reinterpret_cast<const uint8_t*>(c.oldData.data()), 0, 5, 0), 1);
  }
  DiskModel disk(live);
  std::vector<Image> images;
  core::SetSyncObserver([&](const std::string& path, bool folder) {
    images.push_back(disk.Surviving());
    disk.Synced(path, folder);
  });
  {
    core::CRecFile t("t", kTestRec);
    c.op(t);
  }
  core::SetSyncObserver(nullptr);
  images.push_back(disk.Surviving());
  ASSERT_GE(images.size(), 3u) << c.what;

  bool reachedNew = false;
  for (size_t k = 0; k < images.size(); ++k) {
    const std::string folder = Path("image" + std::to_string(k));
    ASSERT_TRUE(plat::MakePath(folder));
    for (const auto& [name, bytes] : images[k]) WriteFileBytes(plat::JoinPath(folder, name), bytes);
    core::Global().SetCompanyPath(folder);
    core::CRecFile t("t", kTestRec);
    ASSERT_EQ(t.Open(), 1) << c.what << ", power failure before sync " << k;
    std::string data = ReadFileBytes(plat::JoinPath(folder, "t"));
    EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "t.ctr")), CounterBytes(t.GetCount())) << c.what << ", " << k;
    bool isOld = data == c.oldData, isNew = data == c.newData;
    bool between = c.prefixes && data.size() % kTestRec == 0 && c.newData.compare(0, data.size(), data) == 0 &&
                   data.size() >= c.oldData.size();
    EXPECT_TRUE(isOld || isNew || between) << c.what << ": a mix after a power failure before sync " << k;
    EXPECT_FALSE(reachedNew && !isNew) << c.what << ": the old content came back at sync " << k;
    reachedNew = reachedNew || isNew;
  }
  EXPECT_TRUE(reachedNew) << c.what << ": the completed operation is not durable";
}

INSTANTIATE_TEST_SUITE_P(Operations, RecFilePowerLoss, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PowerCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
