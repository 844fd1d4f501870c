// The built korvo started from a program folder of its own, as a person
// starts it: its main window and its opening screen are shown (seen by
// their captions on a display of the test's own) and it stays there, saying
// nothing on its error output (under the sanitizers a report stops it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// An X display of its own (Xvfb) for the started program: its number, or
// -1 when none starts. `server` is its process.
int StartDisplay(pid_t& server) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fd[0]);
  std::string fdArg = std::to_string(fd[1]);
  char xvfb[] = "Xvfb", displayfd[] = "-displayfd", screen[] = "-screen", zero[] = "0", size[] = "1024x768x24";
  char* argv[] = {xvfb, displayfd, fdArg.data(), screen, zero, size, nullptr};
  const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fd[1]);
  const std::string number = spawned == 0 ? Drain(fd[0], 10) : std::string();
  close(fd[0]);
  if (spawned != 0) server = 0;
  return number.empty() ? -1 : std::atoi(number.c_str());
}

// The captions of the top-level windows on the display `display`.
std::string WindowCaptions(int display) {
  const std::string command = "DISPLAY=:" + std::to_string(display) + " xwininfo -root -tree 2>/dev/null";
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  return text;
}

TEST(KorvoStartTest, KorvoComesUpToItsOpeningScreenWithNothingOnItsErrorOutput) {
  testing_support::TempDir program;
  ASSERT_TRUE(testing_support::InstallProgram("korvo", program.path()));
  ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
  // On a display of its own, where its windows are seen by their captions:
  // a start that is only slow is no proof that the main window was built.
  pid_t server = 0;
  const int display = StartDisplay(server);
  ASSERT_GE(display, 0) << "no X display: the test needs Xvfb and xwininfo (xvfb, x11-utils)";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addclose(&actions, err[1]);
  const std::string platform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
  std::string exe = program.path() + "/korvo";
  char* argv[] = {exe.data(), nullptr};
  pid_t korvo = 0;
  ASSERT_EQ(posix_spawn(&korvo, exe.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  unsetenv("DISPLAY");
  close(err[1]);
  // Its main window built, by its caption, and the opening screen waiting
  // for a person: it runs on. One stopped by a fault has ended by then.
  int status = 0;
  pid_t ended = 0;
  std::string windows;
  bool built = false;
  for (int i = 0; i < 300 && ended == 0 && !built; ++i) {
    ended = waitpid(korvo, &status, WNOHANG);
    windows = WindowCaptions(display);
    built = windows.find("\"KORVO, Financial Accounting Software\"") != std::string::npos &&
            windows.find("\"KORVO\": (\"korvo\"") != std::string::npos;
    if (ended == 0 && !built) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // A second more: a fault just after the windows were shown ends it too.
  for (int i = 0; i < 10 && ended == 0; ++i) {
    ended = waitpid(korvo, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended == 0) {
    kill(korvo, SIGKILL);
    waitpid(korvo, &status, 0);
  }
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  const std::string said = Drain(err[0], 10);
  close(err[0]);
  EXPECT_TRUE(built) << "no main window and opening screen were seen; the windows:\n" << windows;
  EXPECT_EQ(ended, 0) << "korvo ended at its start: " << said;
  EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
}

}  // namespace korvo_start_test
