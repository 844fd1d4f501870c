// The books a section keeps (core::KeptBooks): the keep is the last sound
// state of the books it chose, made when the section begins and made anew
// from what it leaves when it ends; an open puts a whole keep back, and
// only the files the keep lists (a user's own file, a script's values, the
// usage audit and a file the run made stay as they are); a keep cut short
// is trusted for nothing. A keep left by an exception puts back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "core/store/durability.h"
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

// The books here: two tables with a counter, and month postings.
bool IsBooks(const std::string& name) {
  return name == "accounts" || name == "accounts.ctr" || name == "groups" || name.rfind("t000", 0) == 0;
}

// The books as a section found them, and files that are not the books (the
// lock's record, a user's own settings, a script's saved values, the usage
// audit).
const Files kBefore = {{"accounts", "AAAA"},   {"accounts.ctr", "4"},   {"groups", "GG"},   {"t0000", "postings"},
                       {"sync", "flag"},       {"U01brw", "mine"},      {"stock.cnf", "n=1"}, {"audInfo", "audit"}};

// What the section did to the books before it stopped (a table rewritten,
// one cut, one removed); meanwhile others wrote their own files, and the
// section made a work file of its own.
const Files kOthersLater = {{"U01brw", "mine, later"}, {"stock.cnf", "n=2"}, {"audInfo", "audit, later"}};
void EmptyTheBooks(const std::string& dir) {
  Write(dir, {{"accounts", "emptied and refilled"}, {"groups", ""}, {"expacc0", "work rows"}});
  Write(dir, kOthersLater);
  plat::RemoveFile(dir + "/t0000");
}

Files Emptied() {
  Files f = kBefore;
  f["accounts"] = "emptied and refilled";
  f["groups"] = "";
  f["expacc0"] = "work rows";
  f.erase("t0000");
  for (const auto& [name, bytes] : kOthersLater) f[name] = bytes;
  return f;
}

// The books as they were; every other file as it is now.
Files PutBack() {
  Files f = Emptied();
  for (const char* name : {"accounts", "accounts.ctr", "groups", "t0000"}) f[name] = kBefore.at(name);
  return f;
}

class KeptBooksTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetDiskSyncs(false); }
  void TearDown() override { plat::SetDiskSyncs(true); }
  testing_support::TempDir root;
};

// What a stopped program left in the folder.
enum class Left {
  kWholeKeep,
  kNothing,
  kCopyCut,
  kListTorn,
  kListCutAtALineEnd,  // only its first line left
  kListEndGone,        // every line but the last
  kListNameChanged,    // a byte of a name changed, its length the same
  kCommittedRewrite
};

struct StopCase {
  const char* what;
  Left left;
  Found found;
  bool booksBack;
};

TEST_F(KeptBooksTest, TheNextOpenPutsBackAWholeKeepAndOnlyTheFilesItLists) {
  const StopCase cases[] = {
      {"stopped with its keep whole", Left::kWholeKeep, Found::kPutBack, true},
      {"stopped before it kept anything", Left::kNothing, Found::kNone, false},
      {"a copy cut short", Left::kCopyCut, Found::kNone, false},
      {"a list torn", Left::kListTorn, Found::kNone, false},
      // A list cut at a line's end reads line by line as one that lists
      // less: it proves itself whole by its end line.
      {"a list cut to its first line", Left::kListCutAtALineEnd, Found::kNone, false},
      {"a list without its end line", Left::kListEndGone, Found::kNone, false},
      {"a list with a name changed", Left::kListNameChanged, Found::kNone, false},
      // The run's rewrite of a table reached its commit flag: the table's
      // open would finish it over what comes back.
      {"a rewrite of a kept table left committed", Left::kCommittedRewrite, Found::kPutBack, true},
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
      if (c.left != Left::kNothing && !kept.Keep(dir, kRecon, IsBooks)) _exit(1);
      EmptyTheBooks(dir);
      if (c.left == Left::kCommittedRewrite)
        Write(dir, {{"accounts.$$$", "the run's table"}, {"accounts.$tr", "9"}, {"accounts.$$_", "\xff"}});
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string keep = dir + "/" + core::KeptBooks::kFolder;
    if (c.left == Left::kCopyCut) testing_support::WriteFileBytes(keep + "/0", "AA");
    const std::string list = testing_support::ReadFileBytes(keep + "/list");
    const auto cutTo = [&](size_t n) { testing_support::WriteFileBytes(keep + "/list", list.substr(0, n)); };
    if (c.left == Left::kListTorn) cutTo(list.size() - 3);
    if (c.left == Left::kListCutAtALineEnd) cutTo(list.find('\n') + 1);
    if (c.left == Left::kListEndGone) cutTo(list.rfind('\n', list.size() - 2) + 1);
    if (c.left == Left::kListNameChanged) {
      std::string changed = list;
      const size_t at = changed.find(" groups\n");
      ASSERT_NE(at, std::string::npos) << list;
      changed[at + 1] = 'x';  // "xroups": the copy of the groups would be written under another name
      testing_support::WriteFileBytes(keep + "/list", changed);
    }
    Files expected = c.booksBack ? PutBack() : Emptied();
    if (c.left == Left::kCommittedRewrite && !c.booksBack)
      expected.insert({{"accounts.$$$", "the run's table"}, {"accounts.$tr", "9"}, {"accounts.$$_", "\xff"}});

    EXPECT_EQ(core::KeptBooks::PutBackLast(dir), c.found);
    EXPECT_EQ(Read(dir), expected);
    // A whole keep stays: it is the last sound state, put back again by
    // any later recovery.
    EXPECT_EQ(core::KeptBooks::IsKept(dir), c.found == Found::kPutBack);
    if (c.found == Found::kPutBack) {
      Write(dir, {{"accounts", "spoilt again"}});
      EXPECT_EQ(core::KeptBooks::PutBackLast(dir), Found::kPutBack);
      EXPECT_EQ(Read(dir), expected);
    }
  }
}

TEST_F(KeptBooksTest, ARunThatEndsKeepsWhatItMadeAndOneLeftByAnExceptionPutsBack) {
  struct Case {
    const char* what;
    bool ended;
  } const cases[] = {{"ended: what it made is kept in place of what it found", true},
                     {"neither ended nor put back", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = root / ("run" + std::to_string(++n));
    ASSERT_TRUE(plat::MakePath(dir));
    Write(dir, kBefore);
    {
      core::KeptBooks kept;
      ASSERT_TRUE(kept.Keep(dir, kRecon, IsBooks));
      EmptyTheBooks(dir);
      if (c.ended) {
        EXPECT_TRUE(kept.KeepResult());
      }
    }
    const Files now = c.ended ? Emptied() : PutBack();
    EXPECT_EQ(Read(dir), now);
    // The keep holds what the books are now: a later recovery gives them
    // back, and the copies of what the run found are gone.
    ASSERT_TRUE(core::KeptBooks::IsKept(dir));
    Write(dir, {{"accounts", "spoilt"}, {"groups", "spoilt"}});
    EXPECT_EQ(core::KeptBooks::PutBackLast(dir), Found::kPutBack);
    EXPECT_EQ(Read(dir), now);
    const std::vector<std::string> copies = plat::ListFolder(dir + "/" + core::KeptBooks::kFolder, "*");
    EXPECT_EQ(copies.size(), c.ended ? 4u : 5u) << "copies of an older keep stay beside the list";
  }
}

// Two keeps one after the other take numbers the other does not use, so
// that the list in place always names copies that are there: a third run
// that stops while it copies leaves the second's keep whole.
TEST_F(KeptBooksTest, AKeepCutShortLeavesTheOneBeforeItWhole) {
  const std::string dir = root / "co";
  ASSERT_TRUE(plat::MakePath(dir));
  Write(dir, kBefore);
  for (const char* books : {"first", "second"}) {
    core::KeptBooks kept;
    ASSERT_TRUE(kept.Keep(dir, kRecon, IsBooks));
    Write(dir, {{"accounts", books}});
    ASSERT_TRUE(kept.KeepResult());
  }
  Write(dir, {{"accounts", "third"}});
  const pid_t pid = fork();
  if (pid == 0) {
    // Stops once it has copied the books it found, before they are synced.
    core::SetSyncObserver([](const std::string&, bool) { _exit(0); });
    core::KeptBooks kept;
    kept.Keep(dir, kRecon, IsBooks);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Write(dir, {{"accounts", "spoilt"}});
  EXPECT_EQ(core::KeptBooks::PutBackLast(dir), Found::kPutBack);
  EXPECT_EQ(testing_support::ReadFileBytes(dir + "/accounts"), "second");
}

}  // namespace
}  // namespace kept_books_test
