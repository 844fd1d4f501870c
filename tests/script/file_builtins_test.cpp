// The scripts' text files: lines with and without line ends, independent
// read handles, DeleteFile's results, auto-import names, the roots a
// script's paths may reach, and a company's own files refused with words
// naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "core/company/global.h"
#include "core/host/named_file_words.h"
#include "platform/sys/fs.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "tests/script/script_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_host.h"
#include "tests/support/second_mount.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ReadFileBytes;
using testing_support::ScriptedHost;
using testing_support::SecondMount;
using testing_support::WriteFileBytes;

constexpr const char* kSource = R"(
var file f, g;
var string p, line, a, b, c, d, name;
var boolean ok, r1, r2, r3;
var boolean del;
command write { ok = fileopenwrite(f, p); r1 = fileWriteStringLn(f, "one"); r2 = fileWriteString(f, "two"); fileclose(f); }
command read {
  ok = fileOpenRead(f, p);
  r1 = fileReadString(f, a); r2 = fileReadString(f, b); r3 = fileReadString(f, c);
  fileclose(f);
}
command two {
  ok = fileOpenRead(f, p); r1 = fileOpenRead(g, p);
  r2 = fileReadString(f, a); r3 = fileReadString(g, b); r3 = fileReadString(f, c);
  fileclose(f); fileclose(g);
}
command openwrite { ok = fileopenwrite(f, p); fileclose(f); }
command openread { ok = fileOpenRead(f, p); fileclose(f); }
command delete { del = DeleteFile(p); }
command mkdir { ok = MakeDir(p); }
command compname { name = GetCompFname(p); }
command autoimp { name = GetAutoImportFile(p); }
command closenone { ok = fileclose(g); }
)";

// Data root "data" with the open company "data/co", the program folder
// "prog" and a folder "out" outside every root.
class FileBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"data/co", "data/other/autoimp", "prog", "out"}) std::filesystem::create_directories(fx.dir / d);
    core::Global().SetDataPath(fx.dir / "data");
    core::Global().SetCompanyPath(fx.dir / "data/co");
    core::Global().SetProgramPath(fx.dir / "prog");
    SetBuiltinProvider(BuiltinFamily::kSystem, &SystemProvider());
    s = fx.Load(kSource);
    host.AllowMessage(core::kMsgCompanyOwnFile);
  }
  void TearDown() override {
    SetBuiltinProvider(BuiltinFamily::kSystem, nullptr);
    core::Global().SetDataPath("");
  }
  void Run(const char* cmd, const std::string& path) {
    s->SetVarText(s->FindVar("p"), path);
    s->RunCommand(cmd);
  }
  int32_t W(const char* v) { return s->VarWord(s->FindVar(v)); }
  // DeleteFile's own result word (a boolean variable would hold -1 as true).
  int32_t Delete(const std::string& path) {
    CallArgs a;
    a.count = 1;
    a.a[0].text = path;
    CallResult r;
    EXPECT_TRUE(SystemProvider().Run(*s, 75, a, r));
    return r.word;
  }
  std::string T(const char* v) { return s->VarText(s->FindVar(v)).value_or("<none>"); }
  // Whether a company's own file was refused with words naming `path`
  // since the last call.
  bool ToldOwnFile(const std::string& path) {
    bool told = false;
    for (size_t i = told_; i < host.seen().size(); ++i)
      told = told || (host.seen()[i].id == core::kMsgCompanyOwnFile && host.seen()[i].text.find(path) != std::string::npos);
    told_ = host.seen().size();
    return told;
  }
  size_t told_ = 0;

  ScriptFixture fx;
  ScriptedHost host;
  std::unique_ptr<CScript> s;
};

TEST_F(FileBuiltinsTest, ALastLineWithoutALineEndAndThenFalseWithAnEmptyLine) {
  const std::string path = fx.dir / "data/co/export.txt";
  Run("write", path);
  ASSERT_EQ(W("ok"), 1);
  EXPECT_EQ(W("r1"), 1);
  EXPECT_EQ(W("r2"), 1);
  EXPECT_EQ(ReadFileBytes(path), "one\ntwo");
  Run("read", path);
  EXPECT_EQ(T("a"), "one\n") << "the line end stays in the text";
  EXPECT_EQ(T("b"), "two");
  EXPECT_EQ(W("r2"), 1);
  EXPECT_EQ(T("c"), "");
  EXPECT_EQ(W("r3"), 0);
}

TEST_F(FileBuiltinsTest, TwoReadHandlesReadIndependently) {
  const std::string path = fx.dir / "data/co/in.txt";
  WriteFileBytes(path, "first\nsecond\n");
  Run("two", path);
  EXPECT_EQ(T("a"), "first\n");
  EXPECT_EQ(T("b"), "first\n");
  EXPECT_EQ(T("c"), "second\n");
  s->RunCommand("closenone");
  EXPECT_EQ(W("ok"), 1) << "closing an empty variable is true";
}

TEST_F(FileBuiltinsTest, DeleteFileGives0ThenMinus1) {
  const std::string path = fx.dir / "data/co/old.txt";
  WriteFileBytes(path, "x");
  EXPECT_EQ(Delete(path), 0);
  EXPECT_FALSE(plat::FileExists(path));
  EXPECT_EQ(Delete(path), -1);
  WriteFileBytes(path, "x");
  Run("delete", path);  // through a script as well
  EXPECT_FALSE(plat::FileExists(path));
}

TEST_F(FileBuiltinsTest, AutoImportGivesTheFirstFreeName) {
  WriteFileBytes(fx.dir / "data/other/autoimp/a00000.imp", "");
  WriteFileBytes(fx.dir / "data/other/autoimp/a00001.imp", "");
  Run("autoimp", "other");
  EXPECT_EQ(T("name"), fx.dir / "data/other/autoimp/a00002.imp");
  Run("autoimp", "../other");
  EXPECT_EQ(T("name"), "");
  // The name it gives may be written: the autoimp folders are a root.
  Run("openwrite", fx.dir / "data/other/autoimp/a00002.imp");
  EXPECT_EQ(W("ok"), 1);
}

TEST_F(FileBuiltinsTest, PathsOutsideTheRootsAreRefused) {
  std::filesystem::create_symlink(fx.dir / "out", fx.dir / "data/co/link");
  WriteFileBytes(fx.dir / "data/co/voulist", "records");
  WriteFileBytes(fx.dir / "prog/readme.txt", "program file");
  WriteFileBytes(fx.dir / "out/secret.txt", "outside");
  struct Case {
    const char* cmd;
    std::string path;
    const char* var;
    int32_t want;
    bool ownFile = false;  // refused as a company's own file, in words
  } cases[] = {
      {"openwrite", fx.dir / "data/co/../x", "ok", 0},
      {"openwrite", "../x", "ok", 0},
      {"openwrite", fx.dir / "out/x.txt", "ok", 0},
      {"openwrite", fx.dir / "data/co/link/x.txt", "ok", 0},  // a link out of the company folder
      {"openwrite", fx.dir / "data/co/voulist", "ok", 0, true},
      {"openwrite", fx.dir / "data/co/compopen.001", "ok", 0, true},
      {"openwrite", fx.dir / "prog/new.txt", "ok", 0},
      {"openread", fx.dir / "prog/readme.txt", "ok", 1},
      {"openread", fx.dir / "out/secret.txt", "ok", 0},
      {"openwrite", fx.dir / "data/co/report.txt", "ok", 1},
      {"mkdir", fx.dir / "out/made", "ok", 0},
      {"mkdir", fx.dir / "data/co/exports/2025", "ok", 1},
  };
  for (const Case& c : cases) {
    Run(c.cmd, c.path);
    EXPECT_EQ(W(c.var), c.want) << c.cmd << " " << c.path;
    EXPECT_EQ(ToldOwnFile(c.path), c.ownFile) << c.cmd << " " << c.path;
  }
  EXPECT_EQ(Delete(fx.dir / "data/co/voulist"), -1);
  EXPECT_TRUE(ToldOwnFile(fx.dir / "data/co/voulist"));
  EXPECT_EQ(Delete(fx.dir / "out/secret.txt"), -1);
  EXPECT_EQ(Delete(fx.dir / "data/co/link/../voulist"), -1);
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/co/voulist"), "records");
  EXPECT_TRUE(plat::FileExists(fx.dir / "out/secret.txt"));
  EXPECT_FALSE(plat::FileExists(fx.dir / "out/x.txt"));
  EXPECT_FALSE(plat::FileExists(fx.dir / "out/made"));

  // A path the user chose may be written, but never one of the company's files.
  SystemProvider().Guard().Chosen(fx.dir / "out/chosen.txt");
  SystemProvider().Guard().Chosen(fx.dir / "data/co/voulist");
  Run("openwrite", fx.dir / "out/chosen.txt");
  EXPECT_EQ(W("ok"), 1);
  Run("openwrite", fx.dir / "data/co/voulist");
  EXPECT_EQ(W("ok"), 0);
  SystemProvider().Guard().Forget();

  Run("compname", "notes.txt");
  EXPECT_EQ(T("name"), fx.dir / "data/co/notes.txt");
  Run("compname", "../x");
  EXPECT_EQ(T("name"), "");
}

// A link whose target does not exist yet resolves to itself, yet writing
// through it creates the target outside every root.
TEST_F(FileBuiltinsTest, DanglingLinkOutOfTheCompanyIsRefused) {
  std::filesystem::create_symlink(fx.dir / "out/made.txt", fx.dir / "data/co/dangling.txt");
  std::filesystem::create_symlink(fx.dir / "out/newdir", fx.dir / "data/co/dlink");
  Run("openwrite", fx.dir / "data/co/dangling.txt");
  EXPECT_EQ(W("ok"), 0);
  Run("mkdir", fx.dir / "data/co/dlink/sub");
  EXPECT_EQ(W("ok"), 0);
  EXPECT_FALSE(plat::FileExists(fx.dir / "out/made.txt"));
  EXPECT_FALSE(std::filesystem::exists(fx.dir / "out/newdir"));
}

// A book file the person picks through a second path to the data folder (a
// link to it, a second mount of it) was written and deleted: the guard
// judged the company folder by the text of its path. The folder is known by
// what it is: its own files are refused with words, its other files are
// the company folder's.
TEST_F(FileBuiltinsTest, ABookFilePickedThroughASecondPathToTheFolderWasWritten) {
  WriteFileBytes(fx.dir / "data/co/voulist", "records");
  WriteFileBytes(fx.dir / "data/co/groups", "tree");
  std::filesystem::create_symlink(fx.dir / "data", fx.dir / "out/linked");
  SecondMount mount(fx.dir / "data", fx.dir / "mounted");
  for (const char* second : {"out/linked", "mounted"}) {
    SCOPED_TRACE(second);
    if (std::string(second) == "mounted" && !mount.made()) {
      std::cout << "no second mount here, the link alone: " << mount.why() << "\n";
      continue;
    }
    const std::string co = fx.dir / (std::string(second) + "/co");
    SystemProvider().Guard().Chosen(co + "/voulist");
    SystemProvider().Guard().Chosen(co + "/groups");
    Run("write", co + "/voulist");
    EXPECT_EQ(W("ok"), 0);
    EXPECT_TRUE(ToldOwnFile(co + "/voulist"));
    EXPECT_EQ(Delete(co + "/groups"), -1);
    EXPECT_TRUE(ToldOwnFile(co + "/groups"));
    Run("write", co + "/report.txt");  // the company's folder, not a chosen file
    EXPECT_EQ(W("ok"), 1);
    SystemProvider().Guard().Forget();
  }
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/co/voulist"), "records");
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/co/groups"), "tree");
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/co/report.txt"), "one\ntwo");
}

// The flag and counter files of a table rewrite: a flag left set makes the
// next open copy the counter rewrite file over the table's counter file.
TEST_F(FileBuiltinsTest, TableRewriteFilesAreNotWritable) {
  for (const char* name : {"voulist.$$_", "voulist.$tr", "VOULIST.$TR", "accounts.ctr", "company.$$$", "sync",
                           "exUser", "access", "COMPOPEN.002"}) {
    Run("openwrite", fx.dir / (std::string("data/co/") + name));
    EXPECT_EQ(W("ok"), 0) << name;
    EXPECT_TRUE(ToldOwnFile(fx.dir / (std::string("data/co/") + name))) << name;
    EXPECT_FALSE(plat::FileExists(fx.dir / (std::string("data/co/") + name))) << name;
  }
}

// Another company of the data root keeps its files too, even on a path the
// user chose; its autoimp folder stays writable.
TEST_F(FileBuiltinsTest, AnotherCompanysFilesAreNotWritableEvenWhenChosen) {
  WriteFileBytes(fx.dir / "data/other/sync", "lock");
  SystemProvider().Guard().Chosen(fx.dir / "data/other/sync");
  Run("openwrite", fx.dir / "data/other/sync");
  EXPECT_EQ(W("ok"), 0);
  EXPECT_EQ(Delete(fx.dir / "data/other/sync"), -1);
  EXPECT_TRUE(ToldOwnFile(fx.dir / "data/other/sync"));
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/other/sync"), "lock");
  SystemProvider().Guard().Chosen(fx.dir / "data/other/notes.txt");
  Run("openwrite", fx.dir / "data/other/notes.txt");
  EXPECT_EQ(W("ok"), 1);
  SystemProvider().Guard().Forget();
}

// With the default layout (the data root inside the program folder) the
// program folder's read permission must not reach another company's folder,
// whose "company" header holds its users' password hashes.
TEST_F(FileBuiltinsTest, AnotherCompanysFilesAreNotReadableUnderTheProgramFolder) {
  core::Global().SetProgramPath(fx.dir.path());
  std::filesystem::create_directories(fx.dir / "elsewhere/third");
  WriteFileBytes(fx.dir / "data/other/company", "hashes");
  WriteFileBytes(fx.dir / "data/other/notes.txt", "notes");
  WriteFileBytes(fx.dir / "data/other/autoimp/a00000.imp", "imp");
  WriteFileBytes(fx.dir / "elsewhere/third/company", "hashes");  // a company outside the data root
  WriteFileBytes(fx.dir / "data/co/company", "own");
  WriteFileBytes(fx.dir / "prog/readme.txt", "program file");
  struct Case {
    std::string path;
    int32_t want;
  } cases[] = {
      {fx.dir / "data/other/company", 0},
      {fx.dir / "data/other/notes.txt", 0},
      {fx.dir / "elsewhere/third/company", 0},
      {fx.dir / "data/other/autoimp/a00000.imp", 1},
      {fx.dir / "data/co/company", 1},
      {fx.dir / "prog/readme.txt", 1},
  };
  for (const Case& c : cases) {
    Run("openread", c.path);
    EXPECT_EQ(W("ok"), c.want) << c.path;
  }
}

// Sub-folders without a dot in their name may be made in the company folder;
// the company's own files (those there and those it makes later) stay protected.
TEST_F(FileBuiltinsTest, MakeDirOfADotlessCompanySubFolder) {
  WriteFileBytes(fx.dir / "data/co/voulist", "records");
  struct Case {
    const char* cmd;
    const char* name;
    int32_t want;
  } cases[] = {
      {"mkdir", "exports", 1},     {"mkdir", "Backups", 1},    {"openwrite", "notes", 1},
      {"mkdir", "voulist", 0},     {"mkdir", "audInfo", 0},    {"mkdir", "t0013", 0},
      {"mkdir", "amat0002", 0},    {"openwrite", "exUser", 0}, {"openwrite", "T0001", 0},
      {"openwrite", "company", 0}, {"mkdir", "qlock", 0},
  };
  for (const Case& c : cases) {
    Run(c.cmd, fx.dir / (std::string("data/co/") + c.name));
    EXPECT_EQ(W("ok"), c.want) << c.cmd << " " << c.name;
    EXPECT_EQ(ToldOwnFile(fx.dir / (std::string("data/co/") + c.name)), c.want == 0) << c.cmd << " " << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(fx.dir / "data/co/exports"));
  EXPECT_FALSE(std::filesystem::exists(fx.dir / "data/co/t0013"));
  EXPECT_EQ(ReadFileBytes(fx.dir / "data/co/voulist"), "records");
}

// A write the disk refuses (a full disk) is false, not reported as done. A
// device is no file a script writes (not a plain file): the disk is full by
// a file-size limit of none.
TEST_F(FileBuiltinsTest, WriteToAFullDiskReportedSuccess) {
  const std::string path = fx.dir / "data/co/full.txt";
  {
    testing_support::FileSizeLimit full(0);
    Run("write", path);
  }
  ASSERT_EQ(W("ok"), 1);
  EXPECT_EQ(W("r1"), 0);
  EXPECT_EQ(W("r2"), 0);
}

}  // namespace
