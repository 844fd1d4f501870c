// The main of every test program: pins the time zone and locale, runs
// windowing tests on the offscreen platform, however the program is started,
// and gives the program a temporary folder of its own, removed at its end, so
// a test run leaves the system's temporary folder as it found it.
// Anything that waits on a person inside a write section fails the running
// test (core/host/quiet.h). Windowing test programs add support/gui/modal_guard.cpp, whose default
// answers end any modal loop no test announced and fail that test.
#include <gtest/gtest.h>
#include "core/host/child_task.h"
#include "core/host/quiet.h"
#include "platform/sys/fs.h"
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The program's own temporary folder (TMPDIR for it and everything it starts).
class OwnTempFolder {
 public:
  OwnTempFolder() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvo-tests-XXXXXX";
    if (mkdtemp(tmpl.data())) {
      path_ = tmpl;
      setenv("TMPDIR", path_.c_str(), 1);
    }
  }
  ~OwnTempFolder() {
    if (path_.empty() || getpid() != owner_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
  pid_t owner_ = getpid();
};

}  // namespace

int main(int argc, char** argv) {
  setenv("TZ", "Asia/Kolkata", 1);
  setenv("LANG", "C", 1);
  setenv("LC_ALL", "C", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tzset();
  // A test program started again by the code under test for a task.
  if (const int task = core::RunChildTaskIfAsked(argc, argv); task >= 0) return task;
  ::testing::InitGoogleTest(&argc, argv);
  // A question, a box or a script handler while a write section is held
  // fails the test that met it, whatever host or dialog it came through.
  core::SetQuietBreach([](const std::string& what) { ADD_FAILURE() << what; });
  // No test proves what survives a power loss through the disk itself: the
  // crash tests model the disk from the engine's sync points (SetSyncObserver,
  // SetSyncFault), which are still called. Waiting on the disk's syncs was
  // most of the suite's time on a slow disk.
  plat::SetDiskSyncs(false);
  OwnTempFolder temp;
  return RUN_ALL_TESTS();
}
