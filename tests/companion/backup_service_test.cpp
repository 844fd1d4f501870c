// The companion's backup service: requests become dated archives, a company
// in use keeps its request, failures keep the old archives, ten are kept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>

#include "companion/backup_service.h"
#include "core/settings.h"
#include "core/sync.h"
#include "core/textutil.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using companion::BackupService;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

using testing_support::RunTool;

// Holds a file in another process (as korvo holds "sync" of an open
// company) until Release.
class OtherProcessHold {
 public:
  explicit OtherProcessHold(const std::string& path) {
    if (pipe(ready_) != 0 || pipe(done_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                    plat::Disposition::OpenExisting);
      char c = f.IsOpen() ? 'y' : 'n';
      (void)!write(ready_[1], &c, 1);
      (void)!read(done_[0], &c, 1);
      _exit(0);
    }
    char c = 0;
    held_ = read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  ~OtherProcessHold() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    (void)!write(done_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    for (int fd : {ready_[0], ready_[1], done_[0], done_[1]}) close(fd);
    pid_ = -1;
  }

 private:
  int ready_[2]{-1, -1}, done_[2]{-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

class BackupServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    comp = dir / "ABCDE.cmp";
    plat::MakePath(comp + "/autoimp");
    WriteFileBytes(comp + "/company", std::string(1000, 'c'));
    WriteFileBytes(comp + "/sync", std::string(40, '\0'));
    WriteFileBytes(comp + "/autoimp/x.imp", "x");
    WriteFileBytes(comp + "/autoimp/sync", "s");
    WriteFileBytes(dir / "ABCDE.bkr", "");
    now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    today = archives + "/" + companion::DayArchiveName("ABCDE", tm);
  }
  std::string Log() const { return ReadFileBytes(dir / "tamsel.log"); }
  std::vector<std::string> Archives() const { return plat::ListFolder(archives, "*"); }

  testing_support::TempDir dir;
  std::string comp, today;
  std::string archives = dir / "kbk/ABCDE.kbk";
  std::time_t now = 0;
  BackupService service{dir.path(), {dir.path()}, dir / "kbk"};
};

TEST_F(BackupServiceTest, CompanyInUseKeepsItsRequestUntilReleased) {
  OtherProcessHold hold(comp + "/sync");
  ASSERT_TRUE(hold.held());
  int busyCalls = 0;
  service.onBusy = [&](bool) { ++busyCalls; };
  service.ScanBackupRequests(now);
  EXPECT_TRUE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_FALSE(plat::FileExists(archives));
  EXPECT_NE(Log().find("in use"), std::string::npos);
  hold.Release();
  service.ScanBackupRequests(now + 30);  // not yet a minute
  EXPECT_TRUE(plat::FileExists(dir / "ABCDE.bkr"));
  service.ScanBackupRequests(now + 61);
  EXPECT_FALSE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_EQ(Archives(), std::vector<std::string>{today.substr(today.rfind('/') + 1)});
  EXPECT_EQ(busyCalls, 4);  // on and off around both tries
  std::string out;
  EXPECT_EQ(RunTool({"unzip", "-t", today}, out), 0) << out;
  ASSERT_EQ(RunTool({"unzip", "-Z1", today}, out), 0);
  EXPECT_EQ(out, "autoimp/\nautoimp/x.imp\ncompany\nexUser\n");
  // korvo learns from "exUser" who held the company.
  const std::string ex = ReadFileBytes(comp + "/exUser");
  ASSERT_EQ(ex.size(), core::ExUserRec::kSize);
  core::ExUserRec rec;
  rec.Decode(reinterpret_cast<const uint8_t*>(ex.data()));
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(rec.computer, plat::ComputerName(80));
  EXPECT_EQ(rec.user, "");
}

TEST_F(BackupServiceTest, TwelveArchivesBecomeTen) {
  plat::MakePath(archives);
  std::vector<std::string> old;
  for (int d = 1; d <= 12; ++d) {
    char name[32];
    std::snprintf(name, sizeof name, "ABCDE_2001%02d.zip", d);
    WriteFileBytes(archives + "/" + name, "old");
    old.push_back(name);
  }
  WriteFileBytes(archives + "/OTHER_200101.zip", "another company");
  service.ScanBackupRequests(now);
  std::vector<std::string> want(old.begin() + 3, old.end());  // the nine newest earlier ones
  want.push_back(today.substr(today.rfind('/') + 1));
  want.push_back("OTHER_200101.zip");
  std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
    return core::FoldCase(a) < core::FoldCase(b);
  });
  EXPECT_EQ(Archives(), want);
}

TEST_F(BackupServiceTest, EntryThatCannotBeAddedKeepsRequestAndArchives) {
  plat::MakePath(archives);
  WriteFileBytes(today, "this morning's archive");
  for (int d = 1; d <= 10; ++d) WriteFileBytes(archives + "/ABCDE_0001" + (d < 10 ? "0" : "") + std::to_string(d) + ".zip", "old");
  ASSERT_EQ(symlink("/nonexistent/target", (comp + "/autoimp/dangling").c_str()), 0);
  const auto before = Archives();
  service.ScanBackupRequests(now);
  EXPECT_TRUE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_EQ(Archives(), before);
  EXPECT_EQ(ReadFileBytes(today), "this morning's archive");
  EXPECT_NE(Log().find("autoimp/dangling"), std::string::npos) << Log();
  // The lock ended with the failed backup.
  plat::File f = plat::OpenFile(comp + "/sync", plat::Access::ReadWrite, plat::Share::DenyAll,
                                plat::Disposition::OpenExisting);
  EXPECT_TRUE(f.IsOpen());
}

TEST_F(BackupServiceTest, SecondBackupOfTheDayReplacesTheDayArchive) {
  service.ScanBackupRequests(now);
  ASSERT_TRUE(plat::FileExists(today));
  WriteFileBytes(comp + "/added", "later that day");
  WriteFileBytes(dir / "ABCDE.bkr", "");
  service.ScanBackupRequests(now + 1);
  std::string out;
  ASSERT_EQ(RunTool({"unzip", "-Z1", today}, out), 0);
  EXPECT_NE(out.find("added"), std::string::npos);
  EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(BackupServiceTest, RequestsAreServedOnePerTickAndOrphansDropped) {
  WriteFileBytes(dir / "GHOST.bkr", "");
  plat::MakePath(dir / "B.cmp");
  WriteFileBytes(dir / "B.cmp/sync", "");
  WriteFileBytes(dir / "B.bkr", "");
  service.ScanBackupRequests(now);  // ABCDE first by name
  EXPECT_FALSE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_TRUE(plat::FileExists(dir / "B.bkr"));
  service.ScanBackupRequests(now);
  EXPECT_FALSE(plat::FileExists(dir / "B.bkr"));
  EXPECT_TRUE(plat::FileExists(dir / "GHOST.bkr"));
  service.ScanBackupRequests(now);
  EXPECT_FALSE(plat::FileExists(dir / "GHOST.bkr"));
  EXPECT_NE(Log().find("GHOST.bkr names no company"), std::string::npos);
  EXPECT_TRUE(plat::FileExists(dir / "kbk/B.kbk"));
}

// Every file and folder the service writes, in turn a link planted by a user
// of the shared folder to another user's file or folder: nothing is written
// through it (the backup fails and is logged, or the link is replaced).
TEST_F(BackupServiceTest, LinkInASharedFolderWasWrittenThrough) {
  std::tm tm{};
  localtime_r(&now, &tm);
  const std::string day = companion::DayArchiveName("ABCDE", tm);
  const std::string outside = dir / "outside";
  struct Case {
    std::string link;  // relative to the companion's folder
    bool folder;       // the link names a folder
  };
  const Case cases[] = {{"ABCDE.cmp/exUser", false},          {"temp.$$$", true},
                        {"temp.$$$/ABCDE.zip", false},        {"tamsel.log", false},
                        {"kbk/ABCDE.kbk", true},              {"kbk/ABCDE.kbk/" + day + ".$$$", false},
                        {"kbk/ABCDE.kbk/" + day, false},      {"kbk", true},
                        {"ABCDE.cmp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::string out;
    ASSERT_EQ(RunTool({"rm", "-rf", dir / "temp.$$$", dir / "kbk", dir / "tamsel.log", outside}, out), 0);
    plat::MakePath(outside);
    plat::MakePath(dir / "kbk/ABCDE.kbk");
    WriteFileBytes(dir / "ABCDE.bkr", "");
    WriteFileBytes(dir / "GHOST.bkr", "");  // a request that is logged
    const std::string target = outside + (c.folder ? "/folder" : "/file");
    if (c.folder) {
      // A folder of another user's: for the company folder, a company too.
      ASSERT_EQ(RunTool({"cp", "-a", comp, target}, out), 0) << out;
    } else {
      WriteFileBytes(target, "another user's file");
    }
    const std::string link = dir / c.link;
    plat::MakePath(link.substr(0, link.rfind('/')));
    const std::string aside = dir / "aside";
    const bool companyFolder = c.link == "ABCDE.cmp";
    if (companyFolder) {
      ASSERT_EQ(rename(comp.c_str(), aside.c_str()), 0);
    }
    ASSERT_EQ(RunTool({"rm", "-rf", link}, out), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::string before;
    ASSERT_EQ(RunTool({"sh", "-c", "cd '" + outside + "' && find . -exec ls -ld --time-style=+%s {} + && find . -type f -exec cksum {} +"}, before), 0);
    for (int tick = 0; tick < 2; ++tick) service.ScanBackupRequests(now + tick);
    std::string after;
    ASSERT_EQ(RunTool({"sh", "-c", "cd '" + outside + "' && find . -exec ls -ld --time-style=+%s {} + && find . -type f -exec cksum {} +"}, after), 0);
    EXPECT_EQ(after, before);
    if (companyFolder) {
      unlink(link.c_str());
      ASSERT_EQ(rename(aside.c_str(), comp.c_str()), 0);
    }
    unlink(link.c_str());
  }
}

// The companion serves the data folders of korvo.cnf as well as its own: a
// company "ABCDE.cmp" in each of two data folders once shared "ABCDE.kbk",
// one day's archive replacing the other's and pruning keeping ten across
// both. Each keeps its own ten now, and the companion's own folder keeps
// the place it always had.
TEST(BackupServiceRoots, TwoDataFoldersShareTheirArchivesOfOneName) {
  testing_support::TempDir prog, a, b;
  const std::vector<std::string> roots = {prog.path(), a.path(), b.path()};
  for (const std::string& root : roots) {
    plat::MakePath(root + "/ABCDE.cmp");
    WriteFileBytes(root + "/ABCDE.cmp/sync", std::string(40, '\0'));
  }
  BackupService service(prog.path(), roots, prog / "kbk");
  std::tm base{};
  base.tm_year = 120;
  base.tm_mon = 0;
  base.tm_mday = 1;
  base.tm_hour = 12;
  base.tm_isdst = -1;
  const std::time_t start = mktime(&base);
  std::vector<std::string> days;
  for (int d = 0; d < 12; ++d) {
    const std::time_t when = start + std::time_t(d) * 86400;
    std::tm tm{};
    localtime_r(&when, &tm);
    days.push_back(companion::DayArchiveName("ABCDE", tm));
    for (const std::string& root : roots) {
      WriteFileBytes(root + "/ABCDE.cmp/company", root + " day " + std::to_string(d));
      WriteFileBytes(root + "/ABCDE.bkr", "");
    }
    for (size_t tick = 0; tick < roots.size(); ++tick) service.ScanBackupRequests(when);
    for (const std::string& root : roots) ASSERT_FALSE(plat::FileExists(root + "/ABCDE.bkr")) << root << " day " << d;
  }
  const std::vector<std::string> newestTen(days.begin() + 2, days.end());
  std::set<std::string> folders;
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    const std::string folder = service.ArchiveFolder(root, "ABCDE");
    folders.insert(folder);
    EXPECT_EQ(plat::ListFolder(folder, "*"), newestTen);
    std::string out;
    ASSERT_EQ(RunTool({"unzip", "-p", folder + "/" + days.back(), "company"}, out), 0);
    EXPECT_EQ(out, root + " day 11");
  }
  EXPECT_EQ(folders.size(), roots.size());
  EXPECT_EQ(service.ArchiveFolder(prog.path(), "ABCDE"), prog / "kbk/ABCDE.kbk");
}

TEST(KorvoDataFolders, TheFoldersOfKorvoCnfBesideTheProgramFolder) {
  testing_support::TempDir dir;
  EXPECT_TRUE(companion::KorvoDataFolders(dir.path()).empty());
  core::ProgCnf cnf = core::ProgCnf::Defaults();
  cnf.SetDataFolderCount(3);
  cnf.SetDataFolder(0, dir.path());
  cnf.SetDataFolder(1, "/srv/books/a");
  cnf.SetDataFolder(2, "/srv/books/b");
  auto image = cnf.ToFile();
  WriteFileBytes(dir / "korvo.cnf", std::string(image.begin(), image.end()));
  EXPECT_EQ(companion::KorvoDataFolders(dir.path()), (std::vector<std::string>{"/srv/books/a", "/srv/books/b"}));
}

TEST(CmpNameDesc, NewestFirstWithoutCase) {
  std::vector<std::string> v = {"abcde_091231.zip", "ABCDE_100101.zip", "Abcde_091230.zip"};
  std::sort(v.begin(), v.end(), companion::CmpNameDesc);
  EXPECT_EQ(v, (std::vector<std::string>{"ABCDE_100101.zip", "abcde_091231.zip", "Abcde_091230.zip"}));
}

}  // namespace
