// The keep of the books (core::KeptBooks) across a power failure: a run
// keeps the books it finds, writes new ones and keeps those in their
// place; a committed change refreshes the keep, copying only what changed.
// A power failure just before any sync of either leaves a keep whose list
// names copies the disk holds whole, and putting it back gives the books
// before the change or after it, never a mix and never nothing. Without the
// sync of the copies before their list is written, a failure after the
// list left copies the disk did not hold: the last books were lost.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/store/durability.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "platform/sys/fs.h"
#include "tests/support/disk_model.h"
#include "tests/support/temp_dir.h"

namespace kept_books_powerloss_test {
namespace {

using Files = std::map<std::string, std::string>;

constexpr int kRecon = int(core::SectionId::kReconsolidate);

bool IsBooks(const std::string& name) { return name == "accounts" || name == "groups" || name.rfind("t00", 0) == 0; }

Files Books(const std::string& dir) {
  Files out;
  for (const std::string& name : plat::ListFolder(dir, "*"))
    if (IsBooks(name)) out[name] = testing_support::ReadFileBytes(plat::JoinPath(dir, name));
  return out;
}

// Writes `books` in place of the books of `dir` and makes them durable, as
// a section's commit does.
void WriteBooks(const std::string& dir, const Files& books) {
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : books) {
    testing_support::WriteFileBytes(plat::JoinPath(dir, name), bytes);
    paths.push_back(plat::JoinPath(dir, name));
  }
  ASSERT_TRUE(core::SyncPaths(paths));
}

// How the books change and are kept again.
enum class Change {
  kRun,      // a run keeps what it finds, writes, keeps what it made
  kRefresh,  // a change is committed, then the keep refreshed
};

class KeptBooksPowerLossTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetDiskSyncs(false); }
  void TearDown() override {
    core::SetSyncObserver(nullptr);
    plat::SetDiskSyncs(true);
  }
  void Check(const std::string& dir, Change change);
  testing_support::TempDir root;
};

TEST_F(KeptBooksPowerLossTest, APowerFailureNeverLeavesAListNamingCopiesTheDiskDoesNotHold) {
  const struct {
    const char* what;
    Change change;
  } cases[] = {{"a run", Change::kRun}, {"a refresh after a committed change", Change::kRefresh}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = root / (std::string("co-") + c.what);
    Check(dir, c.change);  // each case checked, whatever the one before found
  }
}

void KeptBooksPowerLossTest::Check(const std::string& dir, Change change) {
  ASSERT_TRUE(plat::MakePath(dir));
  // The last books, kept as they were left; another file beside them. The
  // groups do not change: their copy is kept as it is.
  const Files last = {{"accounts", std::string(3000, 'L')}, {"groups", "same groups"}, {"t0000", "last postings"}};
  const Files next = {{"accounts", std::string(5000, 'N')}, {"groups", "same groups"}, {"t0000", "next postings"}};
  testing_support::WriteFileBytes(plat::JoinPath(dir, "company"), "header");
  WriteBooks(dir, last);
  {
    core::KeptBooks kept;
    ASSERT_TRUE(kept.Keep(dir, kRecon, IsBooks));
    ASSERT_TRUE(kept.KeepResult());
  }
  ASSERT_TRUE(core::SyncFolder(dir));

  // The next run, each of its syncs preceded by what a power failure there
  // would leave.
  testing_support::DiskModel disk(dir);
  std::vector<std::string> images;
  core::SetSyncObserver([&](const std::string& path, bool isFolder) {
    images.push_back(dir + "-image" + std::to_string(images.size()));
    disk.WriteImage(images.back());
    disk.Synced(path, isFolder);
  });
  if (change == Change::kRun) {
    core::KeptBooks kept;
    ASSERT_TRUE(kept.Keep(dir, kRecon, IsBooks));
    WriteBooks(dir, next);
    ASSERT_TRUE(kept.KeepResult());
  } else {
    WriteBooks(dir, next);
    ASSERT_TRUE(core::KeptBooks::Refresh(dir, int(core::SectionId::kAccount), IsBooks));
  }
  core::SetSyncObserver(nullptr);
  images.push_back(dir + "-after");
  disk.WriteImage(images.back());
  ASSERT_GE(images.size(), change == Change::kRun ? 10u : 6u);

  int last_ = 0, next_ = 0;
  for (const std::string& image : images) {
    SCOPED_TRACE(image);
    ASSERT_TRUE(core::KeptBooks::IsKept(image)) << "the disk holds no whole keep: the last books are lost";
    // Whatever the failure left of the books, the keep gives back one
    // whole state of them.
    WriteBooks(image, {{"accounts", "spoilt by the run"}});
    ASSERT_EQ(core::KeptBooks::PutBackLast(image), core::KeptBooks::Found::kPutBack);
    const Files now = Books(image);
    EXPECT_TRUE(now == last || now == next) << "neither the books before the run nor after it";
    (now == last ? last_ : next_)++;
    EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(image, "company")), "header");
  }
  // Failures fell before the new keep and after it.
  EXPECT_GT(last_, 0);
  EXPECT_GT(next_, 0);
}

}  // namespace
}  // namespace kept_books_powerloss_test
