// Fixture of the notes and watches tests: a fresh company folder (the data
// root is its parent, so per-user file names land in it), books starting
// last calendar year so that today is a valid date, and a second process
// that can hold a file while the test runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace notes_test {

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().ClearRebuild();
    savedData = core::Global().DataPath();
    core::Global().SetCompanyPath(dir.path());
    size_t slash = dir.path().find_last_of('/');
    core::Global().SetDataPath(dir.path().substr(0, slash));
    savedHdr = core::Company().hdr;
    savedCtx = core::CompanyCtx();
    savedUser = core::Company().curUser;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    thisYear = tm.tm_year + 1900;
    core::CCompany& co = core::Company();
    co.hdr.folder = dir.path().substr(slash + 1);
    co.hdr.bookStart = thisYear - 1;
    co.hdr.firstMonth = 12;  // this calendar year
    co.hdr.booksCount = 0;
    co.hdr.digits = 2;
    co.curUser = 0;
    co.UpdateContext();
  }
  void TearDown() override {
    core::Company().hdr = savedHdr;
    core::Company().curUser = savedUser;
    core::CompanyCtx() = savedCtx;
    core::Global().SetCompanyPath("");
    core::Global().SetDataPath(savedData);
    core::Global().ClearRebuild();
  }

  // Runs `hold` in a child process, which then keeps what it opened until
  // the returned function is called (that ends the child). `hold` returns
  // whether it got what it wanted; the parent asserts it.
  std::function<void()> HoldInOtherProcess(const std::function<bool()>& hold) {
    int up[2], down[2];
    EXPECT_EQ(pipe(up), 0);
    EXPECT_EQ(pipe(down), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(up[0]);
      close(down[1]);
      char ok = hold() ? '1' : '0';
      if (write(up[1], &ok, 1) != 1) _exit(2);
      char c;
      if (read(down[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    char ok = 0;
    EXPECT_EQ(read(up[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1') << "the other process could not take the file";
    close(up[0]);
    int w = down[1];
    return [pid, w] {
      char c = 'x';
      if (write(w, &c, 1) != 1) {}
      close(w);
      int status = 0;
      waitpid(pid, &status, 0);
    };
  }

  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  core::CompHdr savedHdr;
  core::CompanyContext savedCtx;
  std::string savedData;
  int savedUser = 0;
  int thisYear = 0;
};

}  // namespace notes_test
