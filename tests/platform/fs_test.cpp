// Folder listing, whole-file helpers, temporary files and processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// A captured run is bounded by its time limit however the program behaves:
// one that closed its standard output and went on running was waited for
// without a limit once its output ended (a restore's check of a company
// runs this way, and a person waits on it).
TEST(Process, CapturedRunEndsAtItsLimit) {
  std::string out;
  EXPECT_EQ(RunCaptured({"/bin/sh", "-c", "printf 'one\ntwo'; exit 3"}, {"KORVO_X=1"}, 20, out), 3);
  EXPECT_EQ(out, "one\ntwo");
  EXPECT_EQ(RunCaptured({"/bin/sh", "-c", "printf %s \"$KORVO_X\""}, {"KORVO_X=given"}, 20, out), 0);
  EXPECT_EQ(out, "given");
  EXPECT_EQ(RunCaptured({"/no/such/program"}, {}, 20, out), 127);
  // Silent, then with its output closed: each killed at the limit.
  for (const char* script : {"exec sleep 60", "printf early; exec >&-; exec sleep 60"}) {
    SCOPED_TRACE(script);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCaptured({"/bin/sh", "-c", script}, {}, 1, out), -2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  }
}

// The pid of a process whose parent is `parent`, 0 when none (yet).
pid_t ChildOf(pid_t parent) {
  for (const std::string& name : ListFolder("/proc", "*", true)) {
    const pid_t pid = pid_t(std::atoi(name.c_str()));
    if (pid <= 0) continue;
    const std::string stat = ReadFileBytes("/proc/" + name + "/stat");
    const size_t close = stat.rfind(')');
    char state = 0;
    int ppid = 0;
    if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
        ppid == parent)
      return pid;
  }
  return 0;
}

// Whether `pid` still runs (neither gone nor ended and unreaped).
bool Runs(pid_t pid) {
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

// A restore killed while its check ran: the check's child ran on, holding
// its copy, and a restore started at once found the copy still in use.
// The captured program ends with the process that waits for it.
TEST(Process, CapturedRunEndsWhenItsCallerIsKilled) {
  const pid_t caller = fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    std::string out;
    RunCaptured({"/bin/sleep", "60"}, {}, 60, out);
    _exit(0);
  }
  pid_t captured = 0;
  for (int i = 0; i < 500 && !captured; ++i) {
    captured = ChildOf(caller);
    if (!captured) usleep(10000);
  }
  kill(caller, SIGKILL);
  waitpid(caller, nullptr, 0);
  ASSERT_NE(captured, 0) << "the captured program never started";
  bool runs = true;
  for (int i = 0; i < 500 && runs; ++i) {
    runs = Runs(captured);
    if (runs) usleep(10000);
  }
  if (runs) kill(captured, SIGKILL);
  EXPECT_FALSE(runs) << "the captured program outlived its caller";
}

// A program that ignores SIGXFSZ for itself (korvo does, so that a write past
// the file size limit fails instead of ending it) started printers and the
// companion with the signal ignored too: they wrote on past the limit with
// failing writes instead of stopping. Each started program gets the default.
TEST(Process, StartedProgramsInheritedTheIgnoredFileSizeSignal) {
  TempDir dir;
  IgnoreFileSizeSignal();
  // Ended by the signal it sends itself: a program killed by a signal is -1.
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -XFSZ $$; exit 0"}), -1);
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -XFSZ $$; exit 0"}, dir.path()), -1);
  // A detached program: its mask of ignored signals, SIGXFSZ not in it.
  const std::string ign = dir / "ign";
  ASSERT_TRUE(StartDetached({"/bin/sh", "-c", "grep SigIgn /proc/$$/status > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"", "sh", ign}));
  for (int i = 0; i < 500 && !FileExists(ign); ++i) usleep(10000);
  signal(SIGXFSZ, SIG_DFL);
  const std::string line = ReadFileBytes(ign);
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << line;
}

// A detached program must not keep its starter's descriptors: a reader of the
// starter's standard output (a pipe) sees its end when the starter exits, and
// a descriptor the starter left open (an inherited lock or file) is not held.
TEST(Process, DetachedProgramLetsGoOfItsStartersDescriptors) {
  TempDir dir;
  const std::string pidFile = dir / "pid";
  const std::string fdsFile = dir / "fds";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    close(out[0]);
    dup2(out[1], 1);
    dup2(out[1], 2);
    // out[1] stays open without close-on-exec, as a careless caller leaves it.
    bool ok = StartDetached({"/bin/sh", "-c", "ls /proc/$$/fd > \"$2\"; echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 30",
                             "sh", pidFile, fdsFile});
    _exit(ok ? 0 : 1);
  }
  close(out[1]);
  int status = 0;
  ASSERT_EQ(waitpid(starter, &status, 0), starter);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The pipe ends although the detached program runs on.
  pollfd p{out[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1) << "the detached program still holds the starter's standard output";
  char c;
  EXPECT_EQ(read(out[0], &c, 1), 0);
  close(out[0]);

  pid_t detached = 0;
  for (int i = 0; i < 200 && detached == 0; ++i) {
    std::string text = ReadFileBytes(pidFile);
    if (!text.empty()) detached = pid_t(std::stol(text));
    else usleep(50000);
  }
  ASSERT_GT(detached, 0);
  EXPECT_EQ(kill(detached, 0), 0) << "the detached program should run on";
  kill(detached, SIGKILL);
  // Only its standard streams were open in it (the listing adds one of its own).
  std::string fds = ReadFileBytes(fdsFile);
  int count = 0;
  for (char ch : fds) count += ch == '\n';
  EXPECT_LE(count, 4) << fds;
}

// The suite runs with the disk's syncs off (tests/support/test_main.cpp);
// this turns them on to see each reach the disk and a failed one reported.
TEST(DiskSyncs, EachReachesTheDiskAndAFailureIsReported) {
  struct SyncsOnForThisTest {
    SyncsOnForThisTest() { SetDiskSyncs(true); }
    ~SyncsOnForThisTest() { SetDiskSyncs(false); }
  } on;
  TempDir dir;
  WriteFileBytes(dir / "f", "bytes");
  const int file = open((dir / "f").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(file, 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  struct {
    const char* what;
    int fd;
    bool dataOnly, synced;
  } cases[] = {
      {"a file, whole", file, false, true},
      {"a file, its data", file, true, true},
      {"a pipe (no sync there)", pipeEnds[0], false, false},
      {"no descriptor", -1, false, false},
  };
  for (const auto& c : cases) {
    const uint64_t before = DiskSyncCount();
    EXPECT_EQ(SyncDescriptor(c.fd, c.dataOnly), c.synced) << c.what;
    EXPECT_EQ(DiskSyncCount(), before + (c.fd >= 0 ? 1 : 0)) << c.what;
  }
  EXPECT_TRUE(SyncFolder(dir.path()));
  close(file);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}
