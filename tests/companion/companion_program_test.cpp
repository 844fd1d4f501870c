// tamsel as a program: installed in a program folder of its own and started
// from it as korvo starts it, serving the backup requests of korvo's default
// data folder and going on when a write meets the file size limit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <random>

#include "testdata/books_gen.h"
#include "companion/backup_service.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/mgrlock.h"
#include "platform/sys/fs.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// tamsel installed in `program` and started there (its output in
// "tamsel.out"), optionally under a file size limit with SIGXFSZ as a shell
// leaves it; stopped at the end.
class RunningCompanion {
 public:
  explicit RunningCompanion(const std::string& program, rlim_t fileSizeLimit = RLIM_INFINITY) : program_(program) {
    if (!testing_support::InstallProgram("tamsel", program)) return;
    const std::string exe = program + "/tamsel", out = program + "/tamsel.out";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_ = fork();
    if (pid_ == 0) {
      if (fileSizeLimit != RLIM_INFINITY) {
        rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      signal(SIGXFSZ, SIG_DFL);
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      if (chdir(program.c_str()) != 0) _exit(126);
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningCompanion() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // Its lock goes with it before the folder does.
    for (int i = 0; i < 100 && core::IsMgrRunning(program_); ++i) usleep(50000);
  }
  bool Started() const { return pid_ > 0; }
  // True while the process runs; else its end is in `ended`.
  bool Running(std::string& ended) {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    exited_ = true;
    pid_ = -1;
    ended = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exit code " + std::to_string(WEXITSTATUS(status));
    return false;
  }

 private:
  std::string program_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

bool WaitUntil(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    usleep(100000);
  }
  return done();
}

std::string TodaysArchive(const std::string& program, const std::string& stem) {
  const std::string data = core::DefaultDataFolderOf(program);
  companion::BackupService where(program, {program, data}, program + "/KORVO901.KBK");
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return where.ArchiveFolder(data, stem) + "/" + companion::DayArchiveName(stem, tm);
}

// korvo's default set-up: no korvo.cnf, the data folder "data" beside the
// program. A company there, closed with its backup flag as korvo closes it,
// left its request; the companion served only its own folder and those of
// korvo.cnf from the second entry on, so the request stayed for good.
TEST(CompanionProgram, DefaultDataFolderRequestWasNeverServed) {
  TempDir program;
  const std::string data = core::DefaultDataFolderOf(program.path());
  ASSERT_TRUE(plat::MakePath(data));
  core::Global().SetProgramPath(program.path());
  bookgen::Books books;
  ASSERT_EQ(bookgen::MakeCompany(data, 5, 2, books), 1);
  core::Company().Close(1);
  core::Company().ClearTables();
  core::Company().hdr = core::CompHdr{};
  core::CAudit::Reset();
  core::Global().SetProgramPath("");
  core::Global().SetDataPath("");
  const std::string stem = books.folder.substr(0, books.folder.rfind('.'));
  const std::string request = data + "/" + stem + ".bkr";
  ASSERT_TRUE(plat::FileExists(request));

  // A company of the same name in the program folder keeps archives of its own.
  const std::string own = program / (stem + ".cmp");
  ASSERT_TRUE(plat::MakePath(own));
  WriteFileBytes(own + "/sync", std::string(40, '\0'));
  WriteFileBytes(own + "/company", "the program folder's books");
  WriteFileBytes(program / (stem + ".bkr"), "");

  RunningCompanion companion(program.path());
  ASSERT_TRUE(companion.Started());
  const std::string archive = TodaysArchive(program.path(), stem);
  std::tm tm{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &tm);
  const std::string ownArchive = program / ("KORVO901.KBK/" + stem + ".kbk/" + companion::DayArchiveName(stem, tm));
  std::string ended;
  const bool served = WaitUntil([&] { return !plat::FileExists(request) && plat::FileExists(archive); }, 20);
  EXPECT_TRUE(served) << ReadFileBytes(program / "tamsel.log") << ReadFileBytes(program / "tamsel.out");
  EXPECT_TRUE(companion.Running(ended)) << ended;
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"unzip", "-Z1", archive}, out), 0) << out;
  EXPECT_NE(out.find("company\n"), std::string::npos) << out;
  EXPECT_NE(out.find("accounts\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("sync\n"), std::string::npos) << out;
  EXPECT_EQ(testing_support::RunTool({"unzip", "-t", archive}, out), 0) << out;
  ASSERT_TRUE(WaitUntil([&] { return !plat::FileExists(program / (stem + ".bkr")); }, 20));
  EXPECT_NE(archive, ownArchive);
  ASSERT_EQ(testing_support::RunTool({"unzip", "-p", ownArchive, "company"}, out), 0) << out;
  EXPECT_EQ(out, "the program folder's books");
  ASSERT_EQ(testing_support::RunTool({"unzip", "-Z1", ownArchive}, out), 0) << out;
  EXPECT_EQ(out.find("accounts\n"), std::string::npos) << out;
}

// korvo.cnf was read only when the companion started: a data folder added
// to korvo's settings while it ran was never served (no log line) until a
// restart, and a korvo.cnf that was a pipe, link or folder dropped every
// listed folder without a word. Running, the companion logs the pipe
// without waiting on it and goes on serving; once korvo's settings list a
// new folder, a company closed there with its backup flag is served.
TEST(CompanionProgram, DataFolderAddedWhileRunningWasNeverServed) {
  TempDir program, books;
  const std::string data = core::DefaultDataFolderOf(program.path());
  const std::string cnfPath = program / "korvo.cnf";
  ASSERT_EQ(mkfifo(cnfPath.c_str(), 0600), 0);
  // A company of the default folder asks for its backup meanwhile.
  ASSERT_TRUE(plat::MakePath(data + "/FIRST.cmp"));
  WriteFileBytes(data + "/FIRST.cmp/sync", std::string(40, '\0'));
  WriteFileBytes(data + "/FIRST.cmp/company", "first books");
  WriteFileBytes(data + "/FIRST.bkr", "");

  RunningCompanion companion(program.path());
  ASSERT_TRUE(companion.Started());
  std::string ended;
  EXPECT_TRUE(WaitUntil([&] { return !plat::FileExists(data + "/FIRST.bkr"); }, 20))
      << ReadFileBytes(program / "tamsel.log") << ReadFileBytes(program / "tamsel.out");
  EXPECT_TRUE(plat::FileExists(TodaysArchive(program.path(), "FIRST")));
  const std::string log = ReadFileBytes(program / "tamsel.log");
  EXPECT_NE(log.find("korvo's settings file cannot be read (open " + cnfPath + ": not a plain file)"),
            std::string::npos)
      << log;
  ASSERT_TRUE(companion.Running(ended)) << ended;

  // korvo's settings now list a second data folder, saved as korvo saves them.
  ASSERT_TRUE(plat::RemoveFile(cnfPath));
  core::ProgCnf cnf = core::ProgCnf::Defaults();
  cnf.SetDataFolderCount(2);
  cnf.SetDataFolder(0, data);
  cnf.SetDataFolder(1, books.path());
  const auto image = cnf.ToFile();
  WriteFileBytes(cnfPath + ".$$$", std::string(image.begin(), image.end()));
  ASSERT_TRUE(plat::RenameFile(cnfPath + ".$$$", cnfPath));

  // A company there, closed with its backup flag as korvo closes it.
  core::Global().SetProgramPath(program.path());
  bookgen::Books made;
  ASSERT_EQ(bookgen::MakeCompany(books.path(), 5, 2, made), 1);
  core::Company().Close(1);
  core::Company().ClearTables();
  core::Company().hdr = core::CompHdr{};
  core::CAudit::Reset();
  core::Global().SetProgramPath("");
  core::Global().SetDataPath("");
  const std::string stem = made.folder.substr(0, made.folder.rfind('.'));
  const std::string request = books / (stem + ".bkr");
  ASSERT_TRUE(plat::FileExists(request));

  companion::BackupService where(program.path(), {program.path(), data, books.path()}, program / "KORVO901.KBK");
  std::tm tm{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &tm);
  const std::string archive = where.ArchiveFolder(books.path(), stem) + "/" + companion::DayArchiveName(stem, tm);
  EXPECT_TRUE(WaitUntil([&] { return !plat::FileExists(request) && plat::FileExists(archive); }, 20))
      << ReadFileBytes(program / "tamsel.log") << ReadFileBytes(program / "tamsel.out");
  EXPECT_TRUE(companion.Running(ended)) << ended;
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"unzip", "-Z1", archive}, out), 0) << out;
  EXPECT_NE(out.find("accounts\n"), std::string::npos) << out;
  EXPECT_NE(ReadFileBytes(program / "tamsel.log").find("data folders served: " + data + ", " + books.path()),
            std::string::npos);
}

// A write past the file size limit (ulimit -f) ended the companion with
// SIGXFSZ in the middle of a backup, and with it every later backup. The
// write now fails as on a full disk: that backup is refused and logged, the
// next company is served and the companion runs on.
TEST(CompanionProgram, FileSizeLimitEndedTheCompanion) {
  TempDir program;
  const std::string data = core::DefaultDataFolderOf(program.path());
  std::mt19937 random(55);
  std::string noise(2 << 20, '\0');
  for (char& c : noise) c = char(random());
  for (const std::string stem : {"BIG", "SMALL"}) {
    ASSERT_TRUE(plat::MakePath(data + "/" + stem + ".cmp"));
    WriteFileBytes(data + "/" + stem + ".cmp/sync", std::string(40, '\0'));
    WriteFileBytes(data + "/" + stem + ".cmp/company", stem == "BIG" ? noise : "small books");
    WriteFileBytes(data + "/" + stem + ".bkr", "");
  }
  RunningCompanion companion(program.path(), 512 * 1024);
  ASSERT_TRUE(companion.Started());
  std::string ended;
  const bool served = WaitUntil([&] { return !plat::FileExists(data + "/SMALL.bkr"); }, 20);
  EXPECT_TRUE(served) << ReadFileBytes(program / "tamsel.log") << ReadFileBytes(program / "tamsel.out");
  EXPECT_TRUE(companion.Running(ended)) << ended;
  EXPECT_TRUE(plat::FileExists(TodaysArchive(program.path(), "SMALL")));
  EXPECT_TRUE(plat::FileExists(data + "/BIG.bkr"));  // tried again later
  EXPECT_FALSE(plat::FileExists(TodaysArchive(program.path(), "BIG")));
  const std::string log = ReadFileBytes(program / "tamsel.log");
  EXPECT_NE(log.find("BIG.cmp failed: write " + program / "temp.$$$/BIG.zip: File too large"), std::string::npos)
      << log;
}

}  // namespace
