// The books a section keeps before it empties them (core::KeptBooks), and
// what the next open makes of what a stopped program left: the stopped
// section's own whole list puts its books back; no list, or a list a
// finished section or another section's stop left, puts nothing back; a
// copy cut short is trusted for nothing. In the program itself, a keep that
// was neither dropped nor put back (a run left by an exception) puts back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace kept_books_test {
namespace {

using Found = core::KeptBooks::Found;
using Files = std::map<std::string, std::string>;

constexpr int kRecon = int(core::SectionId::kReconsolidate);

// The plain files of `dir` (the keep's folder is none of them).
Files Read(const std::string& dir) {
  Files out;
  for (const std::string& name : plat::ListFolder(dir, "*")) out[name] = testing_support::ReadFileBytes(dir + "/" + name);
  return out;
}

void Write(const std::string& dir, const Files& files) {
  for (const auto& [name, bytes] : files) testing_support::WriteFileBytes(dir + "/" + name, bytes);
}

bool IsExport(const std::string& name) { return name.rfind("expacc", 0) == 0; }

// The books as a section found them: tables, a posting file, and files that
// are not the books (the lock's record, a user's own settings, the run's
// work file).
const Files kBefore = {{"accounts", "AAAA"}, {"groups", "GG"},  {"t0000", "postings"},
                       {"sync", "flag"},     {"U01brw", "mine"}, {"expacc0", "rows"}};

// What the section did to them before it stopped: a table rewritten, one
// cut, one removed, one made; meanwhile the user's own file changed.
void EmptyTheBooks(const std::string& dir) {
  Write(dir, {{"accounts", "emptied and refilled"}, {"groups", ""}, {"fresh", "made by the run"},
              {"U01brw", "mine, later"}});
  plat::RemoveFile(dir + "/t0000");
}

Files Emptied() {
  Files f = kBefore;
  f["accounts"] = "emptied and refilled";
  f["groups"] = "";
  f["fresh"] = "made by the run";
  f["U01brw"] = "mine, later";
  f.erase("t0000");
  return f;
}

// The books as they were, the user's file as it is now, the run's work file gone.
Files PutBack() {
  Files f = kBefore;
  f["U01brw"] = "mine, later";
  f.erase("expacc0");
  return f;
}

class KeptBooksTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetDiskSyncs(false); }
  void TearDown() override { plat::SetDiskSyncs(true); }
  testing_support::TempDir root;
};

enum class Left { kWholeList, kNoList, kNothing, kCopyCut };

struct StopCase {
  const char* what;
  int stoppedSection;  // the "sync" record's, 0: no stopped writer
  Left left;
  Found found;
  bool booksBack;
};

TEST_F(KeptBooksTest, TheNextOpenPutsBackOnlyTheStoppedSectionsOwnWholeKeep) {
  const StopCase cases[] = {
      {"stopped with its list whole", kRecon, Left::kWholeList, Found::kPutBack, true},
      {"stopped before its list was whole", kRecon, Left::kNoList, Found::kNothingWritten, false},
      {"stopped before it kept anything, or after it dropped all", kRecon, Left::kNothing, Found::kNothingWritten,
       false},
      {"a list left by a section that ended", 0, Left::kWholeList, Found::kNone, false},
      {"a list under another section's stop", int(core::SectionId::kAddVoucher), Left::kWholeList, Found::kNone,
       false},
      {"a copy cut short", kRecon, Left::kCopyCut, Found::kDamaged, false},
  };
  int n = 0;
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = root / ("case" + std::to_string(++n));
    ASSERT_TRUE(plat::MakePath(dir));
    Write(dir, kBefore);
    // The program stops inside its section: nothing of it ends.
    const pid_t pid = fork();
    if (pid == 0) {
      core::KeptBooks kept;
      if (c.left != Left::kNothing && !kept.Keep(dir, kRecon, IsExport)) _exit(1);
      EmptyTheBooks(dir);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string keep = dir + "/" + core::KeptBooks::kFolder;
    if (c.left == Left::kNoList) {
      ASSERT_TRUE(plat::RemoveFile(keep + "/list"));
    }
    if (c.left == Left::kCopyCut) testing_support::WriteFileBytes(keep + "/0", "AA");
    ASSERT_EQ(plat::FileExists(keep), c.left != Left::kNothing);

    EXPECT_EQ(core::KeptBooks::Recover(dir, c.stoppedSection), c.found);
    EXPECT_EQ(Read(dir), c.booksBack ? PutBack() : Emptied());
    EXPECT_FALSE(plat::FileExists(keep)) << "the keep stays for a later open";
  }
}

TEST_F(KeptBooksTest, ARunThatEndsDropsItsKeepAndOneLeftByAnExceptionPutsBack) {
  struct Case {
    const char* what;
    bool dropped;
  } const cases[] = {{"dropped at the run's end: the books as they stand", true},
                     {"neither dropped nor put back", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = root / ("run" + std::to_string(++n));
    ASSERT_TRUE(plat::MakePath(dir));
    Write(dir, kBefore);
    {
      core::KeptBooks kept;
      ASSERT_TRUE(kept.Keep(dir, kRecon, IsExport));
      EmptyTheBooks(dir);
      if (c.dropped) {
        EXPECT_TRUE(kept.Drop());
      }
    }
    EXPECT_EQ(Read(dir), c.dropped ? Emptied() : PutBack());
    EXPECT_FALSE(plat::FileExists(dir + "/" + core::KeptBooks::kFolder));
    // Nothing is left for the next open to put back.
    EXPECT_EQ(core::KeptBooks::Recover(dir, kRecon), Found::kNothingWritten);
    EXPECT_EQ(Read(dir), c.dropped ? Emptied() : PutBack());
  }
}

}  // namespace
}  // namespace kept_books_test
