// The companion's backup service: requests become dated archives, a company
// in use keeps its request, failures keep the old archives, ten are kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "companion/backup_service.h"
#include "core/company/settings.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/support/reader_user.h"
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
  // The log as written (nothing while something else is planted there).
  std::string Log() const {
    struct stat st;
    return lstat((dir / "tamsel.log").c_str(), &st) == 0 && S_ISREG(st.st_mode) ? ReadFileBytes(dir / "tamsel.log") : "";
  }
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

// A company folder the companion may not look into (its folder's modes):
// the request was dropped as one that "names no company", never tried
// again, the cause not named. It is kept, the log says why, and once the
// rights are there the next try backs the company up. The companion runs
// as another user (as root the test drops to nobody; root reads any folder).
TEST_F(BackupServiceTest, CompanyFolderItMayNotReadKeepsItsRequestAndSaysWhy) {
  testing_support::ReaderUser companion(dir.path());
  ASSERT_FALSE(companion.Home().empty());
  const std::string home = companion.Home(), log = home + "/tamsel.log";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // requests the companion may take
  const bool other = testing_support::ReaderUser::Dropped();
  ASSERT_EQ(::chmod(comp.c_str(), other ? 0700 : 0), 0);
  auto serve = [&](std::time_t when) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!testing_support::ReaderUser::Become(home)) _exit(2);
      BackupService as(home, {dir.path()}, home + "/kbk");
      as.ScanBackupRequests(when);
      _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(serve(now), 0);
  EXPECT_TRUE(plat::FileExists(dir / "ABCDE.bkr")) << "the request was dropped";
  const std::string said = plat::FileExists(log) ? ReadFileBytes(log) : "";
  EXPECT_EQ(said.find("names no company"), std::string::npos) << said;
  EXPECT_NE(said.find(comp + " waits: the companion may not look into the company folder (Permission denied)"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("the request is kept"), std::string::npos) << said;

  // The rights given: the next try serves it.
  std::string out;
  if (other) {
    ASSERT_EQ(RunTool({"chown", "-R", std::to_string(testing_support::ReaderUser::kNobody), comp}, out), 0) << out;
  }
  ASSERT_EQ(::chmod(comp.c_str(), 0755), 0);
  ASSERT_EQ(serve(now + BackupService::kRetrySeconds), 0);
  EXPECT_FALSE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_EQ(plat::ListFolder(home + "/kbk/folders", "*", true).size(), 1u) << ReadFileBytes(log);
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
    // A service of its own: one that had failed before would wait a minute.
    BackupService fresh{dir.path(), {dir.path()}, dir / "kbk"};
    for (int tick = 0; tick < 2; ++tick) fresh.ScanBackupRequests(now + tick);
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

// An archive root written with a closing slash ("arch/" in tamsel.cnf) that
// is a link was followed: the slash had the check look at the link's target.
TEST_F(BackupServiceTest, LinkedArchiveRootWithAClosingSlashWasFollowed) {
  const std::string outside = dir / "outside";
  ASSERT_TRUE(plat::MakePath(outside));
  ASSERT_EQ(symlink(outside.c_str(), (dir / "arch").c_str()), 0);
  BackupService service{dir.path(), {dir.path()}, dir / "arch/"};
  service.ScanBackupRequests(now);
  EXPECT_TRUE(plat::ListFolder(outside, "*", true).empty() && plat::ListFolder(outside, "*").empty());
  EXPECT_TRUE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_NE(Log().find("is a link, not a folder"), std::string::npos) << Log();
}

// A pipe, folder or link planted at a file the service opens (or a pipe,
// file or link at a folder it makes): a pipe once held the service's only
// thread in its open for good, so that no later request was served. Each is
// refused at once and named in the log (the log itself on standard error),
// another company's request is served meanwhile unless the plant stands in
// the way of every backup, and once it is gone the company is backed up.
TEST_F(BackupServiceTest, PlantedFileFrozeTheCompanion) {
  std::tm tm{};
  localtime_r(&now, &tm);
  const std::string day = "kbk/ABCDE.kbk/" + companion::DayArchiveName("ABCDE", tm);
  enum Plant { kPipe, kFolder, kFile, kLink };
  struct Case {
    std::string path;   // relative to the companion's folder
    Plant plant;
    std::string said;   // what the log says of it
    bool everyBackup;   // it stands in the way of the other company's backup too
  };
  const std::string notPlain = "not a plain file", notFolder = "is not a folder", link = "is a link, not a folder";
  std::vector<Case> cases;
  for (Plant p : {kPipe, kFolder, kLink}) {
    cases.push_back({"ABCDE.cmp/sync", p, notPlain, false});
    cases.push_back({"ABCDE.cmp/exUser", p, notPlain, false});
    cases.push_back({"temp.$$$/ABCDE.zip", p, notPlain, false});
    cases.push_back({day + ".$$$", p, notPlain, false});
    cases.push_back({"tamsel.log", p, notPlain, false});
  }
  for (Plant p : {kPipe, kFile, kLink}) {
    const std::string said = p == kLink ? link : notFolder;
    cases.push_back({"temp.$$$", p, said, true});
    cases.push_back({"kbk", p, said, true});
    cases.push_back({"kbk/ABCDE.kbk", p, said, false});
  }
  cases.push_back({day, kFolder, "Is a directory", false});
  plat::MakePath(dir / "B.cmp");
  const std::string outside = dir / "outside";
  for (const Case& c : cases) {
    const std::string planted = dir / c.path;
    SCOPED_TRACE(c.path + " planted as kind " + std::to_string(int(c.plant)));
    std::string out;
    for (const std::string& gone : {dir / "temp.$$$", dir / "kbk", dir / "tamsel.log", outside, comp + "/exUser"})
      std::filesystem::remove_all(gone);
    plat::MakePath(outside + "/folder");
    WriteFileBytes(outside + "/file", "another user's file");
    WriteFileBytes(comp + "/sync", std::string(40, '\0'));
    WriteFileBytes(dir / "B.cmp/sync", std::string(40, '\0'));
    WriteFileBytes(dir / "ABCDE.bkr", "");
    WriteFileBytes(dir / "B.bkr", "");
    WriteFileBytes(dir / "GHOST.bkr", "");  // a request that is logged
    plat::MakePath(planted.substr(0, planted.rfind('/')));
    std::filesystem::remove_all(planted);
    switch (c.plant) {
      case kPipe: ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0); break;
      case kFolder: ASSERT_TRUE(plat::MakePath(planted)); break;
      case kFile: WriteFileBytes(planted, "a file"); break;
      case kLink: {
        const bool folder = c.path == "temp.$$$" || c.path == "kbk" || c.path == "kbk/ABCDE.kbk";
        ASSERT_EQ(symlink((outside + (folder ? "/folder" : "/file")).c_str(), planted.c_str()), 0);
        break;
      }
    }
    // Three ticks (ABCDE, B, GHOST) on a thread of their own: a planted pipe
    // that holds one is opened from the other end, so the test ends and says so.
    BackupService fresh{dir.path(), {dir.path()}, dir / "kbk"};
    testing::internal::CaptureStderr();
    std::promise<void> done;
    std::thread ticks([&] {
      for (int tick = 0; tick < 3; ++tick) fresh.ScanBackupRequests(now);
      done.set_value();
    });
    const bool blocked = done.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (blocked) {
      const int fd = open(planted.c_str(), O_RDWR | O_NONBLOCK);
      ticks.join();
      if (fd >= 0) close(fd);
    } else {
      ticks.join();
    }
    const std::string said = testing::internal::GetCapturedStderr() + Log();
    EXPECT_FALSE(blocked) << "the service waited on " << c.path;
    // Without its log the service goes on.
    EXPECT_EQ(plat::FileExists(dir / "ABCDE.bkr"), c.path != "tamsel.log");
    EXPECT_FALSE(plat::FileExists(dir / "GHOST.bkr"));
    EXPECT_NE(said.find(planted), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(plat::FileExists(dir / "B.bkr"), c.everyBackup);
    // Nothing was written through a link.
    EXPECT_EQ(ReadFileBytes(outside + "/file"), "another user's file");
    EXPECT_TRUE(plat::ListFolder(outside + "/folder", "*").empty() &&
                plat::ListFolder(outside + "/folder", "*", true).empty());

    std::filesystem::remove_all(planted);
    WriteFileBytes(comp + "/sync", std::string(40, '\0'));
    fresh.ScanBackupRequests(now + BackupService::kRetrySeconds);
    if (c.everyBackup) fresh.ScanBackupRequests(now + BackupService::kRetrySeconds);
    EXPECT_FALSE(plat::FileExists(dir / "ABCDE.bkr"));
    EXPECT_FALSE(plat::FileExists(dir / "B.bkr"));
    EXPECT_EQ(RunTool({"unzip", "-t", today}, out), 0) << out;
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

// korvo's default data folder ("data" beside the program, entry 0 of the
// list) was left out: its companies were never backed up. It comes first,
// with korvo.cnf or without, and a later entry naming it again adds nothing.
TEST(KorvoDataFolders, DefaultDataFolderWasLeftOut) {
  testing_support::TempDir dir;
  const std::string data = dir / "data";
  EXPECT_EQ(companion::KorvoDataFolders(dir.path()), std::vector<std::string>{data});
  core::ProgCnf cnf = core::ProgCnf::Defaults();
  cnf.SetDataFolderCount(4);
  cnf.SetDataFolder(0, dir.path());
  cnf.SetDataFolder(1, "/srv/books/a");
  cnf.SetDataFolder(2, "/srv/books/b");
  cnf.SetDataFolder(3, data);
  auto image = cnf.ToFile();
  WriteFileBytes(dir / "korvo.cnf", std::string(image.begin(), image.end()));
  EXPECT_EQ(companion::KorvoDataFolders(dir.path()), (std::vector<std::string>{data, "/srv/books/a", "/srv/books/b"}));
}

// korvo.cnf was read once, at start: a data folder added later was never
// served, and a link, pipe or folder in its place dropped every listed
// folder without a word. The list follows the file as it stands; a file
// that cannot be read is logged once (never followed, never waited on)
// and the folders read last stay served until it reads again.
TEST(KorvoFolders, SettingsAreFollowedAndAnUnreadableFileIsLogged) {
  testing_support::TempDir dir;
  const std::string cnfPath = dir / "korvo.cnf", log = dir / "tamsel.log", data = dir / "data";
  const std::string outside = dir / "outside.cnf";
  // Saved as korvo saves it: written aside, renamed over the old file.
  auto save = [&](const std::vector<std::string>& folders) {
    core::ProgCnf cnf = core::ProgCnf::Defaults();
    cnf.SetDataFolderCount(int32_t(folders.size()) + 1);
    cnf.SetDataFolder(0, data);
    for (size_t i = 0; i < folders.size(); ++i) cnf.SetDataFolder(int32_t(i) + 1, folders[i]);
    auto image = cnf.ToFile();
    WriteFileBytes(cnfPath + ".$$$", std::string(image.begin(), image.end()));
    ASSERT_TRUE(plat::RenameFile(cnfPath + ".$$$", cnfPath));
  };
  auto lines = [&](const std::string& text) {
    const std::string all = ReadFileBytes(log);
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  };
  using List = std::vector<std::string>;
  companion::KorvoFolders folders(dir.path(), dir.path());
  EXPECT_EQ(folders.Current(), List{data});  // no korvo.cnf: the default folder
  EXPECT_EQ(lines("cannot be read"), 0u);

  save({"/srv/books/a"});
  EXPECT_EQ(folders.Current(), (List{data, "/srv/books/a"}));
  save({"/srv/books/a", "/srv/books/b"});
  EXPECT_EQ(folders.Current(), (List{data, "/srv/books/a", "/srv/books/b"})) << "a folder added later was not seen";

  // Something else where the file belongs; a good file behind the link is
  // never read through it.
  {
    core::ProgCnf other = core::ProgCnf::Defaults();
    other.SetDataFolderCount(2);
    other.SetDataFolder(1, "/elsewhere");
    auto image = other.ToFile();
    WriteFileBytes(outside, std::string(image.begin(), image.end()));
  }
  struct Planted {
    const char* what;
    std::function<bool()> plant;
  };
  const Planted planted[] = {
      {"link", [&] { return symlink(outside.c_str(), cnfPath.c_str()) == 0; }},
      {"pipe", [&] { return mkfifo(cnfPath.c_str(), 0600) == 0; }},
      {"folder", [&] { return plat::MakePath(cnfPath); }},
  };
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.what);
    ASSERT_TRUE(plat::RemoveFile(cnfPath));
    ASSERT_TRUE(p.plant());
    const size_t before = lines("cannot be read");
    for (int scan = 0; scan < 3; ++scan)
      EXPECT_EQ(folders.Current(), (List{data, "/srv/books/a", "/srv/books/b"}));
    EXPECT_EQ(lines("cannot be read"), before + 1) << ReadFileBytes(log);
    EXPECT_EQ(lines("not a plain file"), before + 1) << ReadFileBytes(log);
    if (std::string(p.what) == "folder") ASSERT_EQ(rmdir(cnfPath.c_str()), 0);
    else ASSERT_TRUE(plat::RemoveFile(cnfPath));
    // Read again once it is a settings file.
    save({"/srv/books/c"});
    EXPECT_EQ(folders.Current(), (List{data, "/srv/books/c"}));
    save({"/srv/books/a", "/srv/books/b"});
    EXPECT_EQ(folders.Current(), (List{data, "/srv/books/a", "/srv/books/b"}));
  }
  EXPECT_EQ(lines("/elsewhere"), 0u);

  // A file of another kind is korvo's defaults: the default folder only.
  WriteFileBytes(cnfPath, "not a settings file");
  EXPECT_EQ(folders.Current(), List{data});
  EXPECT_EQ(lines("is not one of this version"), 1u);
  // Empty: korvo's defaults. A huge sparse file whose start is a settings
  // file is read as korvo reads it, its settings only, without a hang.
  save({"/srv/books/a"});
  EXPECT_EQ(folders.Current(), (List{data, "/srv/books/a"}));
  WriteFileBytes(cnfPath, "");
  EXPECT_EQ(folders.Current(), List{data});
  EXPECT_EQ(lines("is not one of this version"), 2u);
  save({"/srv/books/d"});
  ASSERT_EQ(truncate(cnfPath.c_str(), off_t(8) << 30), 0);
  EXPECT_EQ(folders.Current(), (List{data, "/srv/books/d"}));
  EXPECT_EQ(lines("is not one of this version"), 2u);
  // Gone: korvo's default set-up.
  ASSERT_TRUE(plat::RemoveFile(cnfPath));
  EXPECT_EQ(folders.Current(), List{data});
}

TEST(CmpNameDesc, NewestFirstWithoutCase) {
  std::vector<std::string> v = {"abcde_091231.zip", "ABCDE_100101.zip", "Abcde_091230.zip"};
  std::sort(v.begin(), v.end(), companion::CmpNameDesc);
  EXPECT_EQ(v, (std::vector<std::string>{"ABCDE_100101.zip", "abcde_091231.zip", "Abcde_091230.zip"}));
}

}  // namespace
