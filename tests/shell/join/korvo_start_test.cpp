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

// Ends a process the test started on every way out of it, a failed
// assertion included.
struct Ended {
  pid_t pid = 0;
  int signal = SIGTERM;
  ~Ended() { End(); }
  void End() {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
};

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

// What `xwininfo args` says of the display `display`; a server that hangs
// gives nothing after a few seconds.
std::string WindowInfo(int display, const std::string& args) {
  const std::string command = "DISPLAY=:" + std::to_string(display) + " timeout 5 xwininfo " + args + " 2>/dev/null";
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  return text;
}

// Whether a window whose line in the tree `windows` holds `caption` is
// shown (mapped and viewable), not only made.
bool Shown(int display, const std::string& windows, const std::string& caption) {
  size_t at = windows.find(caption);
  if (at == std::string::npos) return false;
  const size_t line = windows.rfind('\n', at) + 1;  // npos + 1 is 0
  const size_t id = windows.find("0x", line);
  if (id == std::string::npos || id > at) return false;
  const std::string window = windows.substr(id, windows.find(' ', id) - id);
  return WindowInfo(display, "-id " + window).find("Map State: IsViewable") != std::string::npos;
}

TEST(KorvoStartTest, KorvoComesUpToItsOpeningScreenWithNothingOnItsErrorOutput) {
  testing_support::TempDir program;
  ASSERT_TRUE(testing_support::InstallProgram("korvo", program.path()));
  ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
  // On a display of its own, where its windows are seen by their captions:
  // a start that is only slow is no proof that the main window was built.
  Ended server;
  const int display = StartDisplay(server.pid);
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
  const char* platform = getenv("QT_QPA_PLATFORM");
  const char* shownOn = getenv("DISPLAY");
  const std::string platformWas = platform ? platform : "", displayWas = shownOn ? shownOn : "";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
  std::string exe = program.path() + "/korvo";
  char* argv[] = {exe.data(), nullptr};
  Ended korvo{0, SIGKILL};
  const int spawned = posix_spawn(&korvo.pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The test program's own settings as they were.
  if (platform) setenv("QT_QPA_PLATFORM", platformWas.c_str(), 1);
  else unsetenv("QT_QPA_PLATFORM");
  if (shownOn) setenv("DISPLAY", displayWas.c_str(), 1);
  else unsetenv("DISPLAY");
  close(err[1]);
  ASSERT_EQ(spawned, 0);
  // Its main window built, by its caption, and the opening screen waiting
  // for a person: it runs on. One stopped by a fault has ended by then.
  int status = 0;
  pid_t ended = 0;
  std::string windows;
  bool built = false;
  for (int i = 0; i < 300 && ended == 0 && !built; ++i) {
    ended = waitpid(korvo.pid, &status, WNOHANG);
    windows = WindowInfo(display, "-root -tree");
    built = Shown(display, windows, "\"KORVO, Financial Accounting Software\"") &&
            Shown(display, windows, "\"KORVO\": (\"korvo\"");
    if (ended == 0 && !built) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // A second more: a fault just after the windows were shown ends it too.
  for (int i = 0; i < 10 && ended == 0; ++i) {
    ended = waitpid(korvo.pid, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended != 0) korvo.pid = 0;  // reaped
  korvo.End();
  server.End();
  const std::string said = Drain(err[0], 10);
  close(err[0]);
  EXPECT_TRUE(built) << "no main window and opening screen were seen; the windows:\n" << windows;
  EXPECT_EQ(ended, 0) << "korvo ended at its start: " << said;
  EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
}

}  // namespace korvo_start_test
