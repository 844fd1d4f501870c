// A folder closed to writing: every way this layer changes a file of it (an
// open that makes or cuts, a write or cut through a handle opened before,
// a copy, rename, removal, swap, a new file or folder) is refused, however
// the path names the folder, with the refusal's code and the observer told;
// what the owner's list allows, what lies outside and the crash recovery's
// pass go through.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"
#include "platform/sys/write_gate.h"
#include "tests/support/temp_dir.h"

namespace write_gate_test {

using namespace plat;
using testing_support::FolderListing;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// A company-like folder "co" with a file of the books, a lock file and a
// subfolder, closed to writing but for "sync" and names from "own"; a
// folder "out" beside it.
class WriteGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakePath(dir / "co/autoimp"));
    ASSERT_TRUE(MakePath(dir / "out"));
    WriteFileBytes(dir / "co/books", "old books");
    WriteFileBytes(dir / "co/sync", "s");
    WriteFileBytes(dir / "co/autoimp/a.imp", "waiting");
    WriteFileBytes(dir / "out/chosen", "from outside");
    ASSERT_EQ(symlink((dir / "co").c_str(), (dir / "out/link").c_str()), 0);
    previous_ = SetRefusalObserver([this](const std::string& path, const char* op) {
      heard.push_back(std::string(op) + " " + path);
    });
    CloseToWriting(dir / "co", [](const std::string& name) { return name == "sync" || name.rfind("own", 0) == 0; });
  }
  void TearDown() override {
    OpenToWriting();
    SetRefusalObserver(std::move(previous_));
  }

  TempDir dir;
  std::vector<std::string> heard;

 private:
  RefusalObserver previous_;
};

// One change of the closed folder; true when this layer says it was made.
// What it reports: the refusal's code in `err`, or (a handle's write or
// cut) errno EACCES, or (a bare yes or no) nothing.
struct Change {
  const char* name;
  bool (*make)(const TempDir& dir, SysError& err);
  int code = kClosedToWriting;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"OpenThatEmptiesAFile",
     [](const TempDir& d, SysError& e) {
       return OpenFile(d / "co/books", Access::ReadWrite, Share::DenyNone, Disposition::CreateAlways, &e).IsOpen();
     }},
    {"OpenThatMakesAFile",
     [](const TempDir& d, SysError& e) {
       return OpenFile(d / "co/new", Access::ReadWrite, Share::DenyNone, Disposition::OpenAlways, &e).IsOpen();
     }},
    {"WriteThroughAHandleOpenedToWrite",
     [](const TempDir& d, SysError& e) {
       File f = OpenFile(d / "co/books", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting, &e);
       if (!f.IsOpen()) return false;
       errno = 0;
       const bool wrote = f.WriteAt("NEW", 3, 0) == 3;
       e.code = errno;
       return wrote;
     },
     EACCES},
    {"CutThroughAHandle",
     [](const TempDir& d, SysError& e) {
       File f = OpenUnshared(d / "co/books", Access::ReadWrite, &e);
       if (!f.IsOpen()) return false;
       errno = 0;
       const bool cut = f.Truncate(2);
       e.code = errno;
       return cut;
     },
     EACCES},
    {"PlainOpenThatTruncates",
     [](const TempDir& d, SysError& e) {
       const int fd = OpenPlainFile(d / "co/books", O_RDWR | O_TRUNC, &e);
       if (fd >= 0) close(fd);
       return fd >= 0;
     }},
    {"CopyOverAFile",
     [](const TempDir& d, SysError& e) { return CopyWholeFile(d / "out/chosen", d / "co/books", false, &e); }},
    {"RenameAFileAway", [](const TempDir& d, SysError& e) { return RenameFile(d / "co/books", d / "out/taken", &e); }},
    {"RenameAFileIn", [](const TempDir& d, SysError& e) { return RenameFile(d / "out/chosen", d / "co/chosen", &e); }},
    {"RemoveAFile", [](const TempDir& d, SysError& e) { return RemoveFile(d / "co/books", &e); }},
    {"DeleteAnUnheldFile", [](const TempDir& d, SysError& e) { return DeleteIfUnheld(d / "co/books", &e); }},
    {"ReplaceAFileWhole",
     [](const TempDir& d, SysError& e) { return ReplaceFileContents(d / "co/books", "NEW", 3, &e); }},
    {"SwapAFileWithOneOutside",
     [](const TempDir& d, SysError& e) { return ExchangePaths(d / "co/books", d / "out/chosen", &e); }},
    {"MakeANewFile", [](const TempDir& d, SysError&) { return CreateNewFile(d / "co/new"); }, 0},
    {"MakeAFolder", [](const TempDir& d, SysError& e) { return MakePath(d / "co/autoimp/done", &e); }},
    {"RemoveASubfolder", [](const TempDir& d, SysError& e) { return RemoveTree(d / "co/autoimp", &e); }},
    {"RenameAFileOfASubfolder",
     [](const TempDir& d, SysError& e) { return RenameFile(d / "co/autoimp/a.imp", d / "co/autoimp/a.err", &e); }},
    {"RenameTheFolderItself", [](const TempDir& d, SysError& e) { return RenameFile(d / "co", d / "out/moved", &e); }},
    // The same folder however the path names it.
    {"PathThroughDotDot",
     [](const TempDir& d, SysError& e) {
       return OpenFile(d / "out/../co/./books", Access::ReadWrite, Share::DenyNone, Disposition::CreateAlways, &e)
           .IsOpen();
     }},
    {"PathWithDoubledSlashes", [](const TempDir& d, SysError& e) { return RemoveFile(d / "co//books", &e); }},
    {"PathThroughALinkToTheFolder",
     [](const TempDir& d, SysError& e) { return ReplaceFileContents(d / "out/link/books", "NEW", 3, &e); }},
    {"OwnNameBelowASubfolder",  // the list is asked by the name below the folder
     [](const TempDir& d, SysError& e) {
       return OpenFile(d / "co/autoimp/own", Access::ReadWrite, Share::DenyNone, Disposition::CreateAlways, &e)
           .IsOpen();
     }},
};

class RefusedChangeTest : public WriteGateTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RefusedChangeTest, RefusedWithItsCodeTheFolderUnchangedAndTheObserverTold) {
  const Change& c = GetParam();
  const std::string before = FolderListing(dir / "co");
  SysError err;
  EXPECT_FALSE(c.make(dir, err)) << c.name << " was made";
  EXPECT_EQ(err.code, c.code) << c.name << ": " << err.message;
  EXPECT_EQ(FolderListing(dir / "co"), before) << c.name << " changed the folder";
  EXPECT_EQ(heard.size(), 1u) << c.name << " was not told once to the observer";
  EXPECT_EQ(ReadFileBytes(dir / "out/chosen"), "from outside");
}

INSTANTIATE_TEST_SUITE_P(Changes, RefusedChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(WriteGateTest, TheListOutsideTheFolderAndTheRecoveryPassGoThrough) {
  // A lock file, a file the list names, a file outside.
  File lock = OpenFile(dir / "co/sync", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  ASSERT_TRUE(lock.IsOpen());
  EXPECT_EQ(lock.WriteAt("t", 1, 0), 1u);
  EXPECT_TRUE(ReplaceFileContents(dir / "co/own settings", "mine", 4));
  EXPECT_TRUE(RenameFile(dir / "out/chosen", dir / "out/kept"));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ReadFileBytes(dir / "co/own settings"), "mine");
  // The crash recovery writes the books while its pass is held, and only then.
  {
    WriteGatePass recovery;
    File books = OpenFile(dir / "co/books", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    EXPECT_EQ(books.WriteAt("NEW", 3, 0), 3u);
  }
  EXPECT_EQ(ReadFileBytes(dir / "co/books"), "NEW books");
  EXPECT_FALSE(RemoveFile(dir / "co/books"));
  EXPECT_EQ(heard.size(), 1u);
  // Asking is not refusing: nothing is told.
  EXPECT_TRUE(IsClosedToWriting(dir / "co/books"));
  EXPECT_FALSE(IsClosedToWriting(dir / "co/sync"));
  EXPECT_FALSE(IsClosedToWriting(dir / "out/kept"));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WriteGateTest, OpenedAgainTheFolderTakesEveryChange) {
  OpenToWriting();
  EXPECT_FALSE(AnyClosedToWriting());
  EXPECT_TRUE(ReplaceFileContents(dir / "co/books", "NEW", 3));
  EXPECT_TRUE(RemoveTree(dir / "co/autoimp"));
  EXPECT_TRUE(heard.empty());
  // A folder that is not there closes nothing.
  CloseToWriting(dir / "gone", nullptr);
  EXPECT_FALSE(AnyClosedToWriting());
  EXPECT_TRUE(RemoveFile(dir / "co/books"));
}

}  // namespace write_gate_test

namespace write_gate_review_test {

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// An export's file named by the person through a link elsewhere that points
// at a file of the closed folder: stdio follows the link, so the gate must
// judge the file the link names, not the link's own folder.
TEST(WriteGateReviewTest, NamedExportThroughALinkToAFileOfTheClosedFolderIsRefused) {
  TempDir dir;
  ASSERT_TRUE(MakePath(dir / "co"));
  ASSERT_TRUE(MakePath(dir / "out"));
  WriteFileBytes(dir / "co/books", "old books");
  ASSERT_EQ(symlink((dir / "co/books").c_str(), (dir / "out/report.htm").c_str()), 0);
  CloseToWriting(dir / "co", [](const std::string&) { return false; });
  std::FILE* f = OpenNamedToWrite(dir / "out/report.htm", "w");
  if (f) {
    std::fputs("<html>", f);
    std::fclose(f);
  }
  OpenToWriting();
  EXPECT_EQ(f, nullptr) << "an export through a link was let into the closed folder";
  EXPECT_EQ(ReadFileBytes(dir / "co/books"), "old books");
}

// A link to a file outside the closed folder is still followed, and a
// plain file there written.
TEST(WriteGateReviewTest, NamedExportThroughALinkOutsideTheClosedFolderIsWritten) {
  TempDir dir;
  ASSERT_TRUE(MakePath(dir / "co"));
  ASSERT_TRUE(MakePath(dir / "out"));
  WriteFileBytes(dir / "out/target.htm", "old");
  ASSERT_EQ(symlink((dir / "out/target.htm").c_str(), (dir / "out/report.htm").c_str()), 0);
  CloseToWriting(dir / "co", [](const std::string&) { return false; });
  for (const char* name : {"report.htm", "plain.htm"}) {
    std::FILE* f = OpenNamedToWrite(dir / (std::string("out/") + name), "w");
    EXPECT_NE(f, nullptr) << name;
    if (f) {
      std::fputs("<html>", f);
      std::fclose(f);
    }
  }
  OpenToWriting();
  EXPECT_EQ(ReadFileBytes(dir / "out/target.htm"), "<html>");
  EXPECT_EQ(ReadFileBytes(dir / "out/plain.htm"), "<html>");
}

}  // namespace write_gate_review_test
