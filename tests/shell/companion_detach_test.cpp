// korvo started with a pipe on its standard output, from a program folder of
// its own: it starts the companion detached, and when korvo ends the pipe
// ends with it while the companion runs on.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/company/mgrlock.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Pids of the processes running `exe` (by their /proc link).
std::vector<pid_t> ProcessesOf(const std::string& exe) {
  std::vector<pid_t> pids;
  DIR* proc = opendir("/proc");
  if (!proc) return pids;
  while (dirent* e = readdir(proc)) {
    char* end;
    long pid = strtol(e->d_name, &end, 10);
    if (*end || pid <= 0) continue;
    std::error_code ec;
    fs::path target = fs::read_symlink(fs::path("/proc") / e->d_name / "exe", ec);
    if (!ec && target == exe) pids.push_back(pid_t(pid));
  }
  closedir(proc);
  return pids;
}

TEST(CompanionDetach, KorvosOutputPipeEndsWithKorvoWhileTheCompanionRunsOn) {
  testing_support::TempDir program;
  ASSERT_TRUE(testing_support::InstallProgram("korvo", program.path()));
  ASSERT_TRUE(testing_support::InstallProgram("tamsel", program.path()));
  ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string exe = program / "korvo";
  char* argv[] = {exe.data(), nullptr};
  pid_t korvo = 0;
  ASSERT_EQ(posix_spawn(&korvo, exe.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  // korvo waits at its opening screen once the companion holds its lock.
  bool companion = false;
  for (int i = 0; i < 300 && !companion; ++i) {
    companion = core::IsMgrRunning(program.path());
    if (!companion) usleep(100000);
  }
  const std::string tamsel = fs::canonical(program / "tamsel");
  if (!companion) kill(korvo, SIGKILL);
  ASSERT_TRUE(companion) << "korvo did not start its companion";

  kill(korvo, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(korvo, &status, 0), korvo);

  // Drain what korvo wrote; the end must come although the companion runs.
  bool ended = false;
  char buf[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) break;
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
  }
  close(out[0]);
  std::vector<pid_t> running = ProcessesOf(tamsel);
  for (pid_t pid : running) kill(pid, SIGKILL);
  EXPECT_TRUE(ended) << "the companion still holds korvo's standard output";
  EXPECT_FALSE(running.empty()) << "the companion should run on after korvo";
  // Wait for the killed companion to let go of its lock before the folder goes.
  for (int i = 0; i < 100 && core::IsMgrRunning(program.path()); ++i) usleep(50000);
}

}  // namespace
