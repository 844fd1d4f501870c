// What an open does when the kept books cannot all be put back (a file of
// the books that cannot be written): the copies are the only record of the
// last finished consolidation, and stay for an open that can put them
// back, instead of going before the rebuild derives the consolidated
// balances afresh (to nothing: a consolidated company has no vouchers of
// its own).
#include <gtest/gtest.h>

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace kept_books_review_test {
namespace {

constexpr int kReconId = int(core::SectionId::kReconsolidate);

class KeptBooksReviewTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetDiskSyncs(false); }
  void TearDown() override { plat::SetDiskSyncs(true); }
  testing_support::TempDir root;
};

TEST_F(KeptBooksReviewTest, AFailedPutBackDiscardsTheOnlyCopyOfTheLastConsolidation) {
  const std::string dir = root / "co";
  ASSERT_TRUE(plat::MakePath(dir));
  testing_support::WriteFileBytes(dir + "/accounts", "last consolidation");
  testing_support::WriteFileBytes(dir + "/groups", "GG");
  const pid_t pid = fork();
  if (pid == 0) {
    core::KeptBooks kept;
    if (!kept.Keep(dir, kReconId, [](const std::string&) { return true; })) _exit(1);
    testing_support::WriteFileBytes(dir + "/accounts", "");  // emptied, then stopped
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A file of the books cannot be written back at this open.
  std::filesystem::remove(dir + "/groups");
  std::filesystem::create_directory(dir + "/groups");

  core::KeptBooks::Blocked blocked;
  EXPECT_EQ(core::KeptBooks::PutBackLast(dir, &blocked), core::KeptBooks::Found::kFailed);
  EXPECT_EQ(blocked.name, "groups");
  EXPECT_EQ(blocked.code, EISDIR) << "the cause went unsaid";
  const std::string keep = dir + "/" + core::KeptBooks::kFolder;
  EXPECT_TRUE(plat::FileExists(keep + "/list")) << "the copies went although nothing put them back";
  // Once the fault is mended an open puts the last consolidation back.
  std::filesystem::remove(dir + "/groups");
  EXPECT_EQ(core::KeptBooks::PutBackLast(dir), core::KeptBooks::Found::kPutBack);
  EXPECT_EQ(testing_support::ReadFileBytes(dir + "/accounts"), "last consolidation");
  EXPECT_EQ(testing_support::ReadFileBytes(dir + "/groups"), "GG");
}

}  // namespace
}  // namespace kept_books_review_test
