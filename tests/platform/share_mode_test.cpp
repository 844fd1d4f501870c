// Share-mode opens: conflicts between processes and within one process,
// truncating opens that are refused, and deletes of held files.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/support/name_swapper.h"
#include "tests/support/temp_dir.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

struct OpenSpec {
  Access access;
  Share share;
};

// Runs `body` in a child that holds `spec` open on `path` while the parent
// tests; the pipe pair synchronises: child signals "holding", parent signals "done".
class Holder {
 public:
  Holder(const std::string& path, OpenSpec spec) {
    int up[2], down[2];
    EXPECT_EQ(pipe(up), 0);
    EXPECT_EQ(pipe(down), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      File f = OpenFile(path, spec.access, spec.share, Disposition::OpenExisting);
      char ok = f.IsOpen() ? 1 : 0;
      (void)!write(up[1], &ok, 1);
      char c;
      (void)!read(down[0], &c, 1);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    toChild_ = down[1];
    char ok = 0;
    EXPECT_EQ(read(up[0], &ok, 1), 1);
    close(up[0]);
    holding_ = ok == 1;
  }
  ~Holder() {
    char c = 'x';
    (void)!write(toChild_, &c, 1);
    close(toChild_);
    int status;
    waitpid(pid_, &status, 0);
  }
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool holding_ = false;
};

struct ConflictCase {
  const char* name;
  OpenSpec held;
  OpenSpec wanted;
  bool allowed;
};

const ConflictCase kCases[] = {
    {"two shared readers", {Access::Read, Share::DenyNone}, {Access::Read, Share::DenyNone}, true},
    {"shared writers", {Access::ReadWrite, Share::DenyNone}, {Access::ReadWrite, Share::DenyNone}, true},
    {"deny-write refused while another reads and writes", {Access::ReadWrite, Share::DenyNone}, {Access::Read, Share::DenyWrite}, false},
    {"deny-write while another only reads", {Access::Read, Share::DenyNone}, {Access::Read, Share::DenyWrite}, true},
    {"two deny-write readers coexist", {Access::Read, Share::DenyWrite}, {Access::Read, Share::DenyWrite}, true},
    {"writer refused by a deny-write reader", {Access::Read, Share::DenyWrite}, {Access::ReadWrite, Share::DenyNone}, false},
    {"deny-all refused while another reads", {Access::Read, Share::DenyNone}, {Access::ReadWrite, Share::DenyAll}, false},
    {"reader refused by deny-all", {Access::ReadWrite, Share::DenyAll}, {Access::Read, Share::DenyNone}, false},
    {"deny-all readers exclude each other", {Access::Read, Share::DenyAll}, {Access::Read, Share::DenyAll}, false},
};

class ShareConflict : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ShareConflict, BetweenProcesses) {
  const auto& c = GetParam();
  TempDir dir;
  std::string path = dir / "table";
  WriteFileBytes(path, "content");
  Holder holder(path, c.held);
  ASSERT_TRUE(holder.holding());
  SysError err;
  File f = OpenFile(path, c.wanted.access, c.wanted.share, Disposition::OpenExisting, &err);
  EXPECT_EQ(f.IsOpen(), c.allowed) << c.name;
  if (!c.allowed) {
    EXPECT_TRUE(err.SharingViolation()) << err.message;
  }
}

TEST_P(ShareConflict, WithinOneProcess) {
  const auto& c = GetParam();
  TempDir dir;
  std::string path = dir / "table";
  WriteFileBytes(path, "content");
  File first = OpenFile(path, c.held.access, c.held.share, Disposition::OpenExisting);
  ASSERT_TRUE(first.IsOpen());
  File second = OpenFile(path, c.wanted.access, c.wanted.share, Disposition::OpenExisting);
  EXPECT_EQ(second.IsOpen(), c.allowed) << c.name;
}

// The same table where every reader holds a descriptor open for reading
// only, as one that may not write the file does (here: a file of a folder
// opened for reading only). Such a reader claimed nothing: a writer came in
// while it read, and it read while a writer denied everything.
TEST_P(ShareConflict, ReadersThatCannotWrite) {
  const auto& c = GetParam();
  TempDir dir;
  std::string path = dir / "access";
  WriteFileBytes(path, "");
  auto open = [&](OpenSpec spec, SysError* err) {
    if (spec.access == Access::Read) SetReadOnlyFolder(dir.path());
    File f = OpenFile(path, spec.access, spec.share, Disposition::OpenExisting, err);
    SetReadOnlyFolder("");
    return f;
  };
  File first = open(c.held, nullptr);
  ASSERT_TRUE(first.IsOpen());
  SysError err;
  File second = open(c.wanted, &err);
  EXPECT_EQ(second.IsOpen(), c.allowed) << c.name;
  if (!c.allowed) {
    EXPECT_TRUE(err.SharingViolation()) << err.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareConflict, ::testing::ValuesIn(kCases),
                         testing_support::NameBy(&ConflictCase::name));

TEST(ShareMode, RefusedTruncatingOpenLeavesContent) {
  TempDir dir;
  std::string path = dir / "sync";
  WriteFileBytes(path, "precious bytes");
  Holder holder(path, {Access::ReadWrite, Share::DenyAll});
  ASSERT_TRUE(holder.holding());
  File f = OpenFile(path, Access::ReadWrite, Share::DenyAll, Disposition::CreateAlways);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadFileBytes(path), "precious bytes");
}

TEST(ShareMode, LockReleasedWhenHolderCloses) {
  TempDir dir;
  std::string path = dir / "access";
  WriteFileBytes(path, "");
  {
    File held = OpenFile(path, Access::ReadWrite, Share::DenyAll, Disposition::OpenExisting);
    ASSERT_TRUE(held.IsOpen());
    EXPECT_TRUE(IsFileHeld(path));
  }
  EXPECT_FALSE(IsFileHeld(path));
  File again = OpenFile(path, Access::ReadWrite, Share::DenyAll, Disposition::OpenExisting);
  EXPECT_TRUE(again.IsOpen());
}

TEST(ShareMode, ReadSeesAnotherProcessWriteAtOnce) {
  TempDir dir;
  std::string path = dir / "accounts";
  WriteFileBytes(path, std::string(16, '\0'));
  File reader = OpenFile(path, Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  ASSERT_TRUE(reader.IsOpen());
  char before[4];
  ASSERT_EQ(reader.ReadAt(before, 4, 8), 4u);
  pid_t pid = fork();
  if (pid == 0) {
    File w = OpenFile(path, Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
    _exit(w.WriteAt("NEW!", 4, 8) == 4 && w.WriteAt("tail", 4, 16) == 4 ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  char after[4];
  ASSERT_EQ(reader.ReadAt(after, 4, 8), 4u);
  EXPECT_EQ(std::string(after, 4), "NEW!");
  EXPECT_EQ(reader.Size(), 20);
}

// Holds the share-mode mutex of a file, so that an open of it stops right
// after finding the file, until Release().
class OpenPause {
 public:
  explicit OpenPause(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_TRUE(Lock(F_WRLCK));
  }
  ~OpenPause() { Release(); }
  void Release() {
    if (fd_ < 0) return;
    Lock(F_UNLCK);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  bool Lock(short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kShareLockBase;
    fl.l_len = 1;
    return fcntl(fd_, F_OFD_SETLK, &fl) == 0;
  }
  int fd_;
};

bool SameFile(const File& f, const std::string& path) {
  struct stat held, named;
  return fstat(f.Fd(), &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// An open that found a file and then waited for its holder must not claim,
// or truncate, that file when the holder meanwhile renamed it away (a saved
// settings file) or deleted it (a released marker): the open takes whatever
// the name means now.
TEST(ShareMode, OpenFollowsTheNameWhenItsFileMovedAway) {
  struct Case {
    const char* name;
    bool rename;  // else the holder deletes it
  };
  for (const Case& c : {Case{"renamed over the live file", true}, Case{"deleted", false}}) {
    TempDir dir;
    std::string temp = dir / "korvo.cnf.$$$", live = dir / "korvo.cnf";
    WriteFileBytes(temp, "whole new settings");
    OpenPause pause(temp);
    File opened;
    std::thread opener(
        [&] { opened = OpenFile(temp, Access::ReadWrite, Share::DenyAll, Disposition::CreateAlways); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (c.rename) {
      ASSERT_EQ(std::rename(temp.c_str(), live.c_str()), 0);
    } else {
      ASSERT_EQ(::unlink(temp.c_str()), 0);
    }
    pause.Release();
    opener.join();
    ASSERT_TRUE(opened.IsOpen()) << c.name;
    EXPECT_TRUE(SameFile(opened, temp)) << c.name << ": the open holds a file no longer under its name";
    if (c.rename) {
      EXPECT_EQ(ReadFileBytes(live), "whole new settings") << c.name;
    }
  }
}

TEST(DeleteIfUnheld, RemovesOnlyMarkersNobodyHolds) {
  TempDir dir;
  for (const char* n : {"compopen.000", "compopen.001", "compopen.002"}) WriteFileBytes(dir / n, "");
  Holder holder(dir / "compopen.001", {Access::ReadWrite, Share::DenyAll});
  ASSERT_TRUE(holder.holding());
  for (const auto& name : ListFolder(dir.path(), "compopen.*")) DeleteIfUnheld(dir / name);
  EXPECT_FALSE(FileExists(dir / "compopen.000"));
  EXPECT_TRUE(FileExists(dir / "compopen.001"));
  EXPECT_FALSE(FileExists(dir / "compopen.002"));
}

TEST(DeleteIfUnheld, MissingFileCountsAsDeleted) {
  TempDir dir;
  EXPECT_TRUE(DeleteIfUnheld(dir / "nothing"));
}

}  // namespace

// A pipe or a folder planted in place of a file of a shared folder: the
// open took a pipe as a file, and the first read of the company's files
// then waited forever. Only a plain file opens, whatever the disposition.
TEST(ShareMode, PipeInPlaceOfAFileWasOpened) {
  TempDir dir;
  const std::string pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const std::string folder = dir / "folder";
  ASSERT_TRUE(MakePath(folder));
  for (const std::string& path : {pipe, folder}) {
    for (Access access : {Access::Read, Access::ReadWrite}) {
      for (Disposition disposition : {Disposition::OpenExisting, Disposition::OpenAlways, Disposition::CreateAlways}) {
        SCOPED_TRACE(path + " " + std::to_string(int(access)) + " " + std::to_string(int(disposition)));
        SysError err;
        File f = OpenFile(path, access, Share::DenyNone, disposition, &err);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_TRUE(err.NotPlainFile()) << err.message;
        EXPECT_EQ(err.message, "open " + path + ": not a plain file");
      }
    }
  }
  struct stat st;
  ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // left as it was
}

// A whole-file copy opened its ends with waiting opens: a pipe at the
// destination (or the source) held the copy for good. Each end is refused
// at once as not a plain file, and nothing is written through a link.
TEST(ShareMode, PipeAtACopysEndHeldTheCopy) {
  TempDir dir;
  WriteFileBytes(dir / "file", "the source");
  WriteFileBytes(dir / "other", "another user's file");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_TRUE(MakePath(dir / "folder"));
  ASSERT_EQ(symlink((dir / "other").c_str(), (dir / "link").c_str()), 0);
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"file", "pipe"}, {"file", "folder"}, {"file", "link"}, {"pipe", "copy"}, {"folder", "copy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    SysError err;
    EXPECT_FALSE(CopyWholeFile(dir / c.from, dir / c.to, true, &err));
    EXPECT_TRUE(err.NotPlainFile()) << err.message;
    EXPECT_NE(err.message.find(dir / (std::string(c.to) == "copy" ? c.from : c.to)), std::string::npos) << err.message;
  }
  EXPECT_EQ(ReadFileBytes(dir / "other"), "another user's file");
  EXPECT_TRUE(CopyWholeFile(dir / "link", dir / "copy", true));  // a chosen source may be a link
  EXPECT_EQ(ReadFileBytes(dir / "copy"), "another user's file");
}

// A file the program makes anew (a backup's archive in a company's folder,
// a copy's end, an entry unpacked) was cut by its open: a second name (a
// hard link) planted there of another company's book file cut that file.
// The cut now comes only once the file opened is known to have no other
// name, also when the name is made a second name and none again while the
// open runs; a file of its own name alone is cut as before.
TEST(ShareMode, ASecondNamePlantedWhereAFileIsMadeWasCut) {
  TempDir dir;
  WriteFileBytes(dir / "books", "another company's books");
  WriteFileBytes(dir / "source", "the archive");
  ASSERT_EQ(link((dir / "books").c_str(), (dir / "Sagar.bku").c_str()), 0);
  SysError err;
  EXPECT_EQ(OpenPlainFile(dir / "Sagar.bku", O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, &err), -1);
  EXPECT_TRUE(err.OtherNames()) << err.message;
  EXPECT_FALSE(CopyWholeFile(dir / "source", dir / "Sagar.bku", false, &err));
  EXPECT_TRUE(err.OtherNames()) << err.message;
  EXPECT_EQ(ReadFileBytes(dir / "books"), "another company's books");
  // Its own name alone: cut and written.
  ASSERT_EQ(unlink((dir / "Sagar.bku").c_str()), 0);
  WriteFileBytes(dir / "Sagar.bku", "an old archive, longer");
  EXPECT_TRUE(CopyWholeFile(dir / "source", dir / "Sagar.bku", false));
  EXPECT_EQ(ReadFileBytes(dir / "Sagar.bku"), "the archive");
  // The name made a second name of the books and none again, over and over.
  ASSERT_EQ(unlink((dir / "Sagar.bku").c_str()), 0);
  int through = 0;
  {
    testing_support::NameSwapper swapper(testing_support::NameSwapper::SecondName(dir / "books", dir / "Sagar.bku"));
    through = testing_support::TriesUntilThrough([&] {
      const int fd = OpenPlainFile(dir / "Sagar.bku", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
      if (fd >= 0) close(fd);
      return ReadFileBytes(dir / "books") == "another company's books";
    });
  }
  EXPECT_EQ(through, 0) << "the books were cut at try " << through;
}

// Inside a folder opened for reading only every open reads, whatever it
// asks, and nothing is made or cut there; a folder beside it whose name
// begins alike is not inside it.
TEST(ReadOnlyFolder, OpensForReadingAndMakesNothing) {
  TempDir dir;
  const std::string folder = dir / "Sagar.cmp", beside = dir / "Sagar.cmpx";
  ASSERT_TRUE(MakePath(folder));
  ASSERT_TRUE(MakePath(beside));
  WriteFileBytes(folder + "/accounts", "records");
  WriteFileBytes(beside + "/accounts", "records");
  const struct {
    const char* name;
    Disposition disposition;
    const char* file;
  } cases[] = {
      {"an existing table, asked read-write", Disposition::OpenExisting, "accounts"},
      {"a table kept, made when missing", Disposition::OpenAlways, "accounts"},
      {"a table truncated", Disposition::CreateAlways, "accounts"},
      {"a new file", Disposition::OpenAlways, "compopen.000"},
  };
  SetReadOnlyFolder(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SysError err;
    File f = OpenFile(folder + "/" + c.file, Access::ReadWrite, Share::DenyNone, c.disposition, &err);
    if (c.disposition == Disposition::OpenExisting) {
      ASSERT_TRUE(f.IsOpen()) << err.message;
      char b[7] = {};
      EXPECT_EQ(f.ReadAt(b, sizeof b, 0), sizeof b);
      EXPECT_EQ(f.WriteAt("changed", 7, 0), 0u);
    } else {
      EXPECT_FALSE(f.IsOpen());
      EXPECT_EQ(err.code, EROFS) << err.message;
    }
    File u = OpenUnshared(folder + "/accounts", Access::ReadWrite);
    EXPECT_EQ(u.WriteAt("changed", 7, 0), 0u);
  }
  File other = OpenFile(beside + "/accounts", Access::ReadWrite, Share::DenyNone, Disposition::OpenExisting);
  EXPECT_EQ(other.WriteAt("changed", 7, 0), 7u);
  SetReadOnlyFolder("");
  EXPECT_EQ(ReadFileBytes(folder + "/accounts"), "records");
  EXPECT_FALSE(FileExists(folder + "/compopen.000"));
  EXPECT_EQ(ReadFileBytes(beside + "/accounts"), "changed");
}
