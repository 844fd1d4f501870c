// Folder listing, whole-file helpers, temporary files and processes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "tests/support/temp_dir.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

TEST(Wildcard, MatchesWithoutCase) {
  struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.ksb", "BROWSE.KSB", true}, {"*.ksb", "browse.ksb.bak", false}, {"t????", "t0012", true},
      {"t????", "t012", false},      {"compopen.*", "compopen.007", true}, {"*", "", true},
      {"a*b*c", "aXXbYYc", true},    {"a*b*c", "aXXbYY", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ListFolder, SortedByNameWithoutCaseFilesOnly) {
  TempDir dir;
  for (const char* n : {"b.ksb", "A.ksb", "c.KSB", "notes.txt"}) WriteFileBytes(dir / n, "x");
  MakePath(dir / "d.ksb");
  std::vector<std::string> want = {"A.ksb", "b.ksb", "c.KSB"};
  EXPECT_EQ(ListFolder(dir.path(), "*.ksb"), want);
  EXPECT_EQ(ListFolder(dir.path(), "*.ksb", true), std::vector<std::string>{"d.ksb"});
}

TEST(WholeFiles, CopyRenameRemoveTree) {
  TempDir dir;
  WriteFileBytes(dir / "src", std::string(100000, 'q'));
  ASSERT_TRUE(CopyWholeFile(dir / "src", dir / "dst", true));
  EXPECT_EQ(ReadFileBytes(dir / "dst"), std::string(100000, 'q'));
  ASSERT_TRUE(RenameFile(dir / "dst", dir / "moved"));
  EXPECT_FALSE(FileExists(dir / "dst"));
  EXPECT_EQ(FileSize(dir / "moved"), 100000);
  SysError err;
  EXPECT_FALSE(CopyWholeFile(dir / "missing", dir / "x", false, &err));
  EXPECT_NE(err.message.find("missing"), std::string::npos);
  ASSERT_TRUE(MakePath(dir / "a/b/c"));
  WriteFileBytes(dir / "a/b/c/f", "1");
  EXPECT_TRUE(RemoveTree(dir / "a"));
  EXPECT_FALSE(IsFolder(dir / "a"));
}

// The replacing file was made by mkstemp with mode 0600, so a values file
// rewritten by one user could no longer be read by the others sharing it.
TEST(WholeFiles, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const std::string fresh = dir / "fresh", shared = dir / "shared";
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_TRUE(ReplaceFileContents(fresh, "new", 3));
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);  // as any file the program creates
  WriteFileBytes(shared, "old");
  ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
  ASSERT_TRUE(ReplaceFileContents(shared, "newer", 5));
  ASSERT_EQ(stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(ReadFileBytes(shared), "newer");
}

TEST(TempFile, ReadWriteAndNoNameLeft) {
  File t = OpenTempFile();
  ASSERT_TRUE(t.IsOpen());
  EXPECT_EQ(t.WriteAt("rows", 4, 100), 4u);
  EXPECT_EQ(t.Size(), 104);
  char b[4];
  EXPECT_EQ(t.ReadAt(b, 4, 100), 4u);
  EXPECT_EQ(std::string(b, 4), "rows");
}

TEST(System, FreeSpaceComputerNameProgramFolder) {
  EXPECT_GT(FreeSpace("/tmp"), 0);
  EXPECT_FALSE(IsNetworkPath("/tmp"));
  std::string name = ComputerName(31);
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 31u);
  EXPECT_TRUE(IsFolder(ProgramFolder()));
}

TEST(Process, ArgumentsReachTheProgramUnchanged) {
  TempDir dir;
  // A shell metacharacter in an argument must arrive as plain text.
  std::string out = dir / "out; rm -rf nothing";
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", "a $b;c", out}), 0);
  EXPECT_EQ(ReadFileBytes(out), "a $b;c");
  EXPECT_EQ(RunAndWait({"/bin/false"}), 1);
  EXPECT_EQ(RunAndWait({"/no/such/program"}), -1);
  EXPECT_TRUE(StartDetached({"/bin/true"}));
  EXPECT_FALSE(StartDetached({"/no/such/program"}));
}
