// Record files under power failure: the folder is modelled as the disk would
// keep it (a file's content as of its last sync, a folder's entries as of its
// last sync; for the commit protocols also unsynced in-place writes kept in
// full or torn) and a power failure is stood in just before every sync the
// engine makes. Each such image, opened, must hold the old or the new content.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <map>
#include <set>

#include "core/store/durability.h"
#include "core/store/recfile.h"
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
  // A power failure now leaves one of these. The first loses every unsynced
  // write; with `torn` the others keep, file by file, none, the first half
  // (by 512-byte sectors, the rest as last synced) or all of the unsynced
  // writes: a disk may persist part of a write and not a later one.
  std::vector<Image> Surviving(bool torn) const {
    std::vector<Image> out(1);
    std::vector<std::string> pending;
    for (const auto& name : entries_) {
      out[0][name] = Synced(name);
      const std::string path = plat::JoinPath(folder_, name);
      if (torn && plat::FileExists(path) && ReadFileBytes(path) != Synced(name)) pending.push_back(name);
    }
    if (pending.empty() || pending.size() > 4) return out;
    size_t combos = 1;
    for (size_t i = 0; i < pending.size(); ++i) combos *= 3;
    for (size_t c = 1; c < combos; ++c) {
      Image image = out[0];
      size_t k = c;
      for (const auto& name : pending) {
        const std::string now = ReadFileBytes(plat::JoinPath(folder_, name));
        switch (k % 3) {
          case 1: image[name] = Torn(Synced(name), now); break;
          case 2: image[name] = now; break;
          default: break;
        }
        k /= 3;
      }
      out.push_back(image);
    }
    return out;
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
  std::string Synced(const std::string& name) const {
    auto it = content_.find(name);
    return it == content_.end() ? "" : it->second;
  }
  // The new length; the first half of the sectors new, the rest as synced
  // (zeros past the synced end).
  static std::string Torn(const std::string& old, const std::string& now) {
    constexpr size_t kSector = 512;
    std::string out = now;
    const size_t sectors = (now.size() + kSector - 1) / kSector;
    for (size_t i = (sectors + 1) / 2 * kSector; i < out.size(); ++i) out[i] = i < old.size() ? old[i] : '\0';
    return out;
  }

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
  bool torn;      // unsynced writes may also survive, in part (the commit protocols)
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
     kOld, TestRecords(2, 0, 3), false, true},
    {"rewrite that grows the table",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       ASSERT_EQ(t.BeginRewrite(), 1);
       std::string recs = TestRecords(3, 0, 9);
       ASSERT_EQ(t.PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, 9, 0), 1);
       ASSERT_EQ(t.EndRewrite(), 1);
     },
     kOld, TestRecords(3, 0, 9), false, true},
    {"cut to 2 records",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       ASSERT_EQ(t.Truncate(2), 1);
     },
     kOld, TestRecords(1, 0, 2), false, true},
    {"appends made durable at the end of a change section",
     [](core::CRecFile& t) {
       ASSERT_EQ(t.Open(), 1);
       std::string recs = TestRecords(1, 5, 2);
       ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(recs.data()), 5, 0), 1);
       ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(recs.data()) + kTestRec, 6, 0), 1);
       ASSERT_TRUE(core::SyncWrittenFiles());
     },
     kOld, TestRecords(1, 0, 7), true, false},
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
  // Per sync point, the images a power failure just before it may leave;
  // the first of each loses every unsynced write.
  std::vector<std::vector<Image>> points;
  core::SetSyncObserver([&](const std::string& path, bool folder) {
    points.push_back(disk.Surviving(c.torn));
    disk.Synced(path, folder);
  });
  {
    core::CRecFile t("t", kTestRec);
    c.op(t);
  }
  core::SetSyncObserver(nullptr);
  points.push_back(disk.Surviving(false));
  ASSERT_GE(points.size(), 3u) << c.what;
  size_t tornImages = 0;
  for (const auto& p : points) tornImages += p.size() - 1;
  if (c.torn) {
    EXPECT_GT(tornImages, 0u) << c.what << ": no unsynced write to keep";
  }

  // The images where every unsynced write is lost, in order: the old content
  // until the commit, the new one after it.
  std::vector<Image> images;
  for (const auto& p : points) images.push_back(p.front());
  // Partly kept writes: each image opens to the old or the new content.
  for (size_t k = 0; k < points.size(); ++k)
    for (size_t v = 1; v < points[k].size(); ++v) {
      const std::string folder = Path("torn" + std::to_string(k) + "_" + std::to_string(v));
      ASSERT_TRUE(plat::MakePath(folder));
      for (const auto& [name, bytes] : points[k][v]) WriteFileBytes(plat::JoinPath(folder, name), bytes);
      core::Global().SetCompanyPath(folder);
      core::CRecFile t("t", kTestRec);
      ASSERT_EQ(t.Open(), 1) << c.what << ", writes kept in part before sync " << k << " (" << v << ")";
      const std::string data = ReadFileBytes(plat::JoinPath(folder, "t"));
      EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "t.ctr")), CounterBytes(t.GetCount())) << c.what << ", " << k;
      EXPECT_TRUE(data == c.oldData || data == c.newData)
          << c.what << ": a mix after a power failure that kept writes in part before sync " << k << " (" << v << ")";
    }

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
