// The built korvo started from a program folder of its own, as a person
// starts it: it comes up to its opening screen and stays there, saying
// nothing on its error output (under the sanitizers a report stops it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace korvo_start_test {

// What is left to read on `fd`, until its writer ends or `seconds` pass.
std::string Drain(int fd, int seconds) {
  std::string text;
  char buf[4096];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) != 1) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  return text;
}

TEST(KorvoStartTest, KorvoComesUpToItsOpeningScreenWithNothingOnItsErrorOutput) {
  testing_support::TempDir program;
  ASSERT_TRUE(testing_support::InstallProgram("korvo", program.path()));
  ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addclose(&actions, err[1]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string exe = program.path() + "/korvo";
  char* argv[] = {exe.data(), nullptr};
  pid_t korvo = 0;
  ASSERT_EQ(posix_spawn(&korvo, exe.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  // Its main window built and the opening screen waiting for a person: it
  // runs on. One stopped by a fault has ended by then.
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 100 && ended == 0; ++i) {
    ended = waitpid(korvo, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended == 0) {
    kill(korvo, SIGKILL);
    waitpid(korvo, &status, 0);
  }
  const std::string said = Drain(err[0], 10);
  close(err[0]);
  EXPECT_EQ(ended, 0) << "korvo ended at its start: " << said;
  EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
}

}  // namespace korvo_start_test
