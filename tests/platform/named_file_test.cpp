// A file a person names (an export's, a script's) is judged by what it
// reaches, not by the text of its path: a company's own file is refused
// whether named in its folder, through a link to the folder or to the
// file, a second name, a dangling link, ".." after a link, below a folder
// of its own, in another company's folder, or through a second mount; a
// folder closed to writing takes no such file, whatever its list allows;
// what is refused is left as it was, what is not is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"
#include "platform/sys/write_gate.h"
#include "tests/support/second_mount.h"
#include "tests/support/temp_dir.h"

namespace named_file_test {

using namespace plat;
using testing_support::FolderListing;
using testing_support::ReadFileBytes;
using testing_support::SecondMount;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// The owner's judge: "voulist", "sync", "journal" and the folder "kept" are
// a company's own, in the owner's folder or in any folder holding a
// "company" file.
bool OwnName(const std::string& folder, bool inUse, const std::string& name) {
  const bool company = inUse || FileExists(JoinPath(folder, "company"));
  return company && (name == "voulist" || name == "sync" || name == "journal" || name == "kept");
}

// "data/co" the guarded company (its books, a lock file, a note, the
// folder "kept" of its own); "data/other" another company; "out" a folder
// of the person's with links and a second name into "co".
class NamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"data/co/kept", "data/other", "out"}) ASSERT_TRUE(MakePath(dir / d));
    WriteFileBytes(dir / "data/co/company", "header");
    WriteFileBytes(dir / "data/co/voulist", "records");
    WriteFileBytes(dir / "data/co/sync", "lock");
    WriteFileBytes(dir / "data/co/notes.txt", "note");
    WriteFileBytes(dir / "data/co/kept/list", "kept list");
    WriteFileBytes(dir / "data/other/company", "header");
    WriteFileBytes(dir / "data/other/voulist", "other records");
    WriteFileBytes(dir / "out/target.txt", "old");
    ASSERT_EQ(symlink((dir / "data/co").c_str(), (dir / "out/colink").c_str()), 0);
    ASSERT_EQ(symlink((dir / "data/co/voulist").c_str(), (dir / "out/tofile").c_str()), 0);
    ASSERT_EQ(symlink((dir / "data/co/journal").c_str(), (dir / "out/dangling").c_str()), 0);
    ASSERT_EQ(symlink((dir / "data/co/kept").c_str(), (dir / "out/sub").c_str()), 0);
    ASSERT_EQ(symlink((dir / "out/target.txt").c_str(), (dir / "out/outlink").c_str()), 0);
    ASSERT_EQ(link((dir / "data/co/voulist").c_str(), (dir / "out/hard").c_str()), 0);
    GuardOwnFiles([this] { return dir / "data/co"; }, OwnName);
  }
  void TearDown() override {
    GuardOwnFiles(nullptr, nullptr);
    OpenToWriting();
  }

  // Every file of both companies, to compare after a refused change.
  std::string Companies() const { return FolderListing(dir / "data"); }

  TempDir dir;
};

struct Named {
  const char* name;
  const char* path;  // below the test's folder
  int refusal;
};

void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

// clang-format off
const Named kNamed[] = {
    {"OwnFileInItsFolder", "data/co/voulist", kCompanyOwnFile},
    {"LinkToTheFolder", "out/colink/voulist", kCompanyOwnFile},
    {"LinkToTheFile", "out/tofile", kCompanyOwnFile},
    {"SecondNameOfTheFile", "out/hard", kCompanyOwnFile},
    {"DanglingLinkToAnOwnName", "out/dangling", kCompanyOwnFile},
    {"DotDotAfterALink", "out/sub/../sync", kCompanyOwnFile},
    {"BelowAFolderOfItsOwn", "data/co/kept/list", kCompanyOwnFile},
    {"AnotherCompanysFile", "data/other/voulist", kCompanyOwnFile},
    {"AnotherCompanyThroughDotDot", "data/co/../other/voulist", kCompanyOwnFile},
    {"PlainFileOfTheFolder", "data/co/notes.txt", 0},
    {"NewFileThroughTheLink", "out/colink/report.txt", 0},
    {"NewFolders", "data/co/exports/2025/report.txt", 0},
    {"FileOfThePerson", "out/report.txt", 0},
    {"LinkToAFileOfThePerson", "out/outlink", 0},
};
// clang-format on

class NamedRefusalTest : public NamedFileTest, public ::testing::WithParamInterface<Named> {};

TEST_P(NamedRefusalTest, JudgedByWhatThePathReaches) {
  const Named& n = GetParam();
  EXPECT_EQ(NamedChangeRefusal(dir / n.path), n.refusal) << n.path;
  if (!n.refusal) return;
  // Refused every way it may be changed, before anything is written.
  const std::string before = Companies();
  SysError err;
  std::FILE* f = OpenNamedToWrite(dir / n.path, "w", &err);
  if (f) std::fclose(f);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(err.code, n.refusal) << err.message;
  EXPECT_FALSE(RemoveNamedFile(dir / n.path));
  EXPECT_FALSE(MakeNamedFolder(dir / (std::string(n.path) + "/sub")));
  EXPECT_EQ(NamedWriteTarget(dir / n.path), "");
  EXPECT_EQ(Companies(), before) << n.path << " changed a company";
}

INSTANTIATE_TEST_SUITE_P(Paths, NamedRefusalTest, ::testing::ValuesIn(kNamed),
                         [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

TEST_F(NamedFileTest, WhatIsNotRefusedIsWrittenWhereTheLinksLead) {
  std::FILE* f = OpenNamedToWrite(dir / "out/outlink", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(ReadFileBytes(dir / "out/target.txt"), "new");
  f = OpenNamedToWrite(dir / "out/colink/report.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(FileExists(dir / "data/co/report.txt"));
  EXPECT_TRUE(MakeNamedFolder(dir / "data/co/exports/2025"));
  EXPECT_TRUE(IsFolder(dir / "data/co/exports/2025"));
  // A link named is deleted itself; its target stays.
  EXPECT_TRUE(RemoveNamedFile(dir / "out/outlink"));
  EXPECT_FALSE(FileExists(dir / "out/outlink"));
  EXPECT_EQ(ReadFileBytes(dir / "out/target.txt"), "new");
  EXPECT_FALSE(RemoveNamedFile(dir / "out/outlink")) << "a missing file is not deleted";
  // Nothing guarded: a company's name is a name like any other.
  GuardOwnFiles(nullptr, nullptr);
  EXPECT_EQ(NamedChangeRefusal(dir / "data/other/voulist"), 0);
}

// A folder closed to writing takes no file a person names, whatever its
// list lets the program write there; a company's own file is refused as
// such first.
TEST_F(NamedFileTest, AClosedFolderTakesNoNamedFileWhateverItsListAllows) {
  CloseToWriting(dir / "data/co", [](const std::string& name) { return name == "notes.txt" || name == "sync"; });
  const struct {
    const char* path;
    int refusal;
  } cases[] = {
      {"data/co/notes.txt", kClosedToWriting},
      {"out/colink/notes.txt", kClosedToWriting},
      {"out/colink/new.txt", kClosedToWriting},
      {"data/co/exports/x.txt", kClosedToWriting},
      {"data/co/sync", kCompanyOwnFile},
      {"out/report.txt", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NamedChangeRefusal(dir / c.path), c.refusal) << c.path;
  const std::string before = Companies();
  SysError err;
  EXPECT_EQ(OpenNamedToWrite(dir / "out/colink/notes.txt", "w", &err), nullptr);
  EXPECT_EQ(err.code, kClosedToWriting);
  EXPECT_FALSE(RemoveNamedFile(dir / "data/co/notes.txt"));
  EXPECT_FALSE(MakeNamedFolder(dir / "out/colink/exports"));
  EXPECT_EQ(Companies(), before);
  // The program's own write of a listed file still goes through.
  EXPECT_TRUE(ReplaceFileContents(dir / "data/co/notes.txt", "own", 3));
}

// A second mount of the data folder reaches the same company: its own
// files are refused there too, its other files are not.
TEST_F(NamedFileTest, ASecondMountOfTheFolderIsTheSameFolder) {
  SecondMount mount(dir / "data", dir / "mnt");
  if (!mount.made()) GTEST_SKIP() << "no second mount here: " << mount.why();
  ASSERT_EQ(ReadFileBytes(dir / "mnt/co/voulist"), "records");
  EXPECT_EQ(NamedChangeRefusal(dir / "mnt/co/voulist"), kCompanyOwnFile);
  EXPECT_EQ(NamedChangeRefusal(dir / "mnt/other/sync"), kCompanyOwnFile);
  EXPECT_EQ(NamedChangeRefusal(dir / "mnt/co/report.txt"), 0);
  EXPECT_EQ(OpenNamedToWrite(dir / "mnt/co/voulist", "w"), nullptr);
  EXPECT_FALSE(RemoveNamedFile(dir / "mnt/co/sync"));
  CloseToWriting(dir / "data/co", [](const std::string&) { return true; });
  EXPECT_EQ(NamedChangeRefusal(dir / "mnt/co/report.txt"), kClosedToWriting);
  EXPECT_EQ(ReadFileBytes(dir / "data/co/voulist"), "records");
  EXPECT_EQ(ReadFileBytes(dir / "data/co/sync"), "lock");
}

}  // namespace named_file_test
