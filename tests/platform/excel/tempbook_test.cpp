// Temporary workbooks: unique files in the user's own folder, never in a
// folder planted under the user's name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/excel/xlsx.h"
#include "tests/support/temp_dir.h"

namespace {

// Points TMPDIR at a fresh folder for each test, so the per-user folder starts out absent and the
// real one is untouched.
class TempBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    old_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (old_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old_.c_str(), 1);
  }
  testing_support::TempDir dir;
  // Must be declared after dir, since its initializer reads dir; for uid 1000 it ends in
  // "korvo-1000".
  const std::string own = dir / ("korvo-" + std::to_string(getuid()));

 private:
  std::string old_;
};

TEST_F(TempBookTest, UniqueFilesInAFolderOfTheUserAlone) {
  const std::string a = xl::NewTempWorkbookPath("Debtors"), b = xl::NewTempWorkbookPath("Debtors");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(own + "/Debtors-", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 5), ".xlsx");
  struct stat st {};
  ASSERT_EQ(stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A slash in the name becomes an underscore, so it cannot add a folder level.
  EXPECT_EQ(xl::NewTempWorkbookPath("a/b").rfind(own + "/a_b-", 0), 0u);
}

TEST_F(TempBookTest, APlantedLinkIsNeverUsed) {
  const std::string elsewhere = dir / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0777), 0);
  // The target exists, so the refusal below cannot come from a dangling link.
  ASSERT_EQ(symlink(elsewhere.c_str(), own.c_str()), 0);
  EXPECT_EQ(xl::UserTempFolder(), "");
  EXPECT_EQ(xl::NewTempWorkbookPath("x"), "");
}

}  // namespace
