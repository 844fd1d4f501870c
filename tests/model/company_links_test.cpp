// Company folders are shared by every user of a data folder: a link planted
// in one, in place of any file of the company or of the data root's own
// requests, or the company folder itself a link, must never have korvo write
// through it to a file or folder that is not the company's. The open and the
// close either refuse (the damage is reported) or leave the link alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "tests/support/run_tool.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunTool;
using testing_support::WriteFileBytes;

class CompanyLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b), 1);
    core::Company().Close(1);  // a close that leaves a backup request, as at exit
    dir = data / b.folder;
    pristine = outside / "pristine";
    Copy(dir, pristine);
  }
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::Company().readOnly = false;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  static void Copy(const std::string& from, const std::string& to) {
    ASSERT_TRUE(testing_support::CopyTree(from, to)) << from << " to " << to;
  }
  // Opens the company as Select Company does for its only user and closes
  // it with a backup request; a refusal is fine, a fatal stop is not.
  void OpenAndClose() {
    host.AllowMessage(1412);  // the company folder itself a link: damage
    host.AllowMessage(core::kMsgNotPlainFile);  // a link at a file of the company's own
    host.AllowMessage(1361);  // "sync" cannot be had
    host.AllowMessage(1422);  // nor the lock file "access": told as held
    host.AllowMessage(61270);  // a table file that exists but cannot be opened
    host.AllowMessage(1288);   // a record file whose size disagrees: a rebuild...
    host.AllowMessage(1443);   // ...which asks for exclusive access...
    host.AllowMessage(57659);  // ...and is refused it
    try {
      const int opened = core::Company().Open(b.folder, {.backupClosed = true});
      if (opened) core::Company().Close(1);
    } catch (const core::FatalStop& stop) {
      ADD_FAILURE() << "fatal stop: " << stop.what();
      core::Company().Close(0);
    }
  }
  // The open refuses the company with message `msg` naming `name`, and
  // neither stops the program nor opens it.
  void ExpectRefused(int msg, const std::string& name) {
    host.ExpectMessage(msg);
    try {
      EXPECT_EQ(core::Company().Open(b.folder, {.backupClosed = true}), 0);
    } catch (const core::FatalStop& stop) {
      ADD_FAILURE() << "fatal stop: " << stop.what();
    }
    EXPECT_FALSE(core::Company().isOpen);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_EQ(host.seen().back().text, core::FormatMsgId(msg, name));
  }
  // Names, kinds, sizes, modes, link targets and contents of every entry of
  // the folder (the lock files' times may move; their bytes may not; the
  // commit counter moves with any write section, so only its size counts).
  std::string Listing(const std::string& folder) { return testing_support::FolderListing(folder, "commits"); }

  testing_support::TempDir program, data, outside;
  testing_support::ScriptedHost host;
  bookgen::Books b;
  std::string dir, pristine;
};

// Each file of the company folder (and the names an open or a close makes
// there, and the data root's backup request) in turn is a link to a file of
// another user: after an open and a close, that file holds its own bytes.
TEST_F(CompanyLinksTest, LinkInTheCompanyFolderWasWrittenThrough) {
  std::set<std::string> names;
  for (const std::string& f : plat::ListFolder(dir, "*")) names.insert(f);
  for (const char* made : {"exUser", "audInfo", "stat", "sync", "access", "qlock", "company.$$$", "compopen.1"})
    names.insert(made);
  ASSERT_GT(names.count("company"), 0u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Copy(pristine, dir);
    const std::string victim = outside / ("victim of " + name);
    WriteFileBytes(victim, "another user's file");
    unlink((dir + "/" + name).c_str());
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/" + name).c_str()), 0);
    OpenAndClose();
    EXPECT_EQ(ReadFileBytes(victim), "another user's file");
    struct stat st;
    ASSERT_EQ(lstat((dir + "/" + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link was neither followed nor replaced silently by a write
  }
  // The request a close leaves in the data root, made as "<stem>.bk" and
  // renamed to "<stem>.bkr".
  const std::string stem = b.folder.substr(0, b.folder.rfind('.'));
  for (const std::string& name : {stem + ".bk", stem + ".bkr"}) {
    SCOPED_TRACE(name);
    Copy(pristine, dir);
    const std::string victim = outside / ("victim of " + name);
    WriteFileBytes(victim, "another user's file");
    unlink((data / name).c_str());
    ASSERT_EQ(symlink(victim.c_str(), (data / name).c_str()), 0);
    OpenAndClose();
    EXPECT_EQ(ReadFileBytes(victim), "another user's file");
    unlink((data / (stem + ".bk")).c_str());
    unlink((data / (stem + ".bkr")).c_str());
  }
}

// A link in place of a file that the open makes or takes itself ("audInfo"
// stopped the program, "access" was told as the company being in exclusive
// use elsewhere, then all were told as an internal error): the open names
// the file as not a plain file and nothing else, and the folder and the
// linked file stay as they were. (A table file that is a link fails its
// table's open, which names it as a file that does not open.)
TEST_F(CompanyLinksTest, LinkAtAFileTheOpenMakesWasNotReportedAsDamage) {
  const std::string victim = outside / "victim";
  for (const char* name : {"audInfo", "access", "exUser", "sync", "commits", "company", "qlock", "stat"}) {
    const int msg = name == std::string("stat") ? core::kMsgFileWontOpen : core::kMsgNotPlainFile;
    SCOPED_TRACE(name);
    Copy(pristine, dir);
    for (const char* target : {"file", "missing"}) {
      SCOPED_TRACE(target);
      WriteFileBytes(victim, "another user's file");
      const std::string link = dir + "/" + name;
      unlink(link.c_str());
      ASSERT_EQ(symlink(target == std::string("file") ? victim.c_str() : (outside / "nothing").c_str(), link.c_str()), 0);
      const std::string before = Listing(dir);
      ExpectRefused(msg, name);
      EXPECT_EQ(Listing(dir), before);
      EXPECT_EQ(ReadFileBytes(victim), "another user's file");
      EXPECT_FALSE(plat::FileExists(outside / "nothing"));
      core::Company().Close(0);
    }
  }
}

// A pipe or a folder in place of a file the open makes or takes itself: a
// pipe at "audInfo" or a folder there stopped the program ("Cannot create
// file"), at "access", "commits" or "sync" the company was told as held in
// exclusive use by a user, at "company" the open failed without a word. The
// open names the file as not a plain file, waits on no pipe, and changes
// nothing in the folder.
TEST_F(CompanyLinksTest, PipeOrFolderAtAFileTheOpenMakesStoppedOrMisledTheOpen) {
  for (const char* name : {"audInfo", "access", "commits", "sync", "exUser", "company", "qlock"}) {
    for (const char* kind : {"pipe", "folder"}) {
      SCOPED_TRACE(std::string(name) + " " + kind);
      Copy(pristine, dir);
      const std::string path = dir + "/" + name;
      unlink(path.c_str());
      if (kind == std::string("pipe")) {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      } else {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      }
      const std::string before = Listing(dir);
      ExpectRefused(core::kMsgNotPlainFile, name);
      EXPECT_EQ(Listing(dir), before);
      core::Company().Close(0);
      unlink(path.c_str());
      rmdir(path.c_str());
    }
  }
}

// The company folder itself a link to a folder elsewhere (here: a copy of a
// company): the open refuses it as damage and writes nothing there.
TEST_F(CompanyLinksTest, CompanyFolderThatIsALinkWasOpened) {
  std::string out;
  ASSERT_EQ(RunTool({"rm", "-rf", dir}, out), 0);
  const std::string elsewhere = outside / "elsewhere";
  Copy(pristine, elsewhere);
  ASSERT_EQ(symlink(elsewhere.c_str(), dir.c_str()), 0);
  std::string before;
  ASSERT_EQ(RunTool({"sh", "-c", "cd '" + elsewhere + "' && ls -la --time-style=+%s . && cksum *"}, before), 0);
  host.ExpectMessage(1412);
  EXPECT_EQ(core::Company().Open(b.folder, {.backupClosed = true}), 0);
  EXPECT_FALSE(core::Company().isOpen);
  std::string after;
  ASSERT_EQ(RunTool({"sh", "-c", "cd '" + elsewhere + "' && ls -la --time-style=+%s . && cksum *"}, after), 0);
  EXPECT_EQ(after, before);
}

}  // namespace
