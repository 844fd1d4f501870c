// CSync::ShareOpen: the mode table, waiting, no-wait and the "Data Locking" question.
#include <gtest/gtest.h>

#include "core/store/sync.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using core::CSync;
using testing_support::ScriptedHost;
using testing_support::TempDir;

namespace {

struct RetryPolicyGuard {
  RetryPolicyGuard(int tries, int pause) : tries_(CSync::RetryTries()), pause_(CSync::RetryPauseMs()) {
    CSync::SetRetryPolicy(tries, pause);
  }
  ~RetryPolicyGuard() { CSync::SetRetryPolicy(tries_, pause_); }
  int tries_, pause_;
};

}  // namespace

// Which second open (no wait) succeeds while a first open holds the file.
TEST(ShareOpen, ModeConflictTable) {
  TempDir dir;
  std::string path = dir / "access";
  testing_support::WriteFileBytes(path, "");
  struct Case {
    int held, second;
    bool ok;
  } cases[] = {
      {0, 0, true},  {0, 1, true},  {0, 3, true},  {0, 4, false}, {0, 5, false},
      {1, 1, true},  {1, 3, false}, {1, 4, false}, {3, 3, true},  {3, 0, true},
      {3, 1, false}, {3, 4, false}, {4, 0, false}, {4, 3, false}, {4, 4, false},
      {2, 0, false}, {5, 0, false}, {6, 0, false},
  };
  for (const Case& c : cases) {
    plat::File first, second;
    ASSERT_TRUE(CSync::ShareOpen(first, path, c.held, true)) << c.held;
    EXPECT_EQ(CSync::ShareOpen(second, path, c.second, true) != nullptr, c.ok)
        << "held " << c.held << " then " << c.second;
    EXPECT_EQ(second.IsOpen(), c.ok);
  }
}

TEST(ShareOpen, CreateModeMakesAndEmptiesTheFile) {
  TempDir dir;
  std::string path = dir / "sync";
  plat::File f;
  ASSERT_EQ(CSync::ShareOpen(f, path, 6, true), &f);
  EXPECT_EQ(f.WriteAt("abc", 3, 0), 3u);
  f.Close();
  ASSERT_TRUE(CSync::ShareOpen(f, path, 6, true));
  EXPECT_EQ(f.Size(), 0);
}

TEST(ShareOpen, MissingFileFailsAtOnceWithoutAsking) {
  ScriptedHost host;  // any question would fail the test
  TempDir dir;
  plat::File f;
  plat::SysError err;
  EXPECT_EQ(CSync::ShareOpen(f, dir / "nothing", 1, false, &err), nullptr);
  EXPECT_FALSE(err.SharingViolation());
  EXPECT_FALSE(f.IsOpen());
}

TEST(ShareOpen, HeldFileAsksDataLockingAndRetriesUntilCancel) {
  RetryPolicyGuard policy(3, 1);
  ScriptedHost host;
  TempDir dir;
  std::string path = dir / "access";
  testing_support::WriteFileBytes(path, "");
  plat::File holder, f;
  ASSERT_TRUE(CSync::ShareOpen(holder, path, 4, true));
  host.ExpectRetry(true);
  host.ExpectRetry(false);
  plat::SysError err;
  EXPECT_EQ(CSync::ShareOpen(f, path, 3, false, &err), nullptr);
  EXPECT_TRUE(err.SharingViolation());
  ASSERT_EQ(host.seen().size(), 2u);
  EXPECT_EQ(host.seen()[0].kind, "retry");
  EXPECT_EQ(host.seen()[0].text, path);
}

// The holder lets go while the question is up: the next round succeeds.
TEST(ShareOpen, RetryAfterHolderLetsGoSucceeds) {
  RetryPolicyGuard policy(2, 1);
  TempDir dir;
  std::string path = dir / "access";
  testing_support::WriteFileBytes(path, "");
  plat::File holder, f;
  ASSERT_TRUE(CSync::ShareOpen(holder, path, 4, true));
  struct ReleasingHost : ScriptedHost {
    plat::File* holder = nullptr;
    int asked = 0;
    bool RetryLocking(const std::string&) override {
      ++asked;
      holder->Close();
      return true;
    }
  } host;
  host.holder = &holder;
  EXPECT_EQ(CSync::ShareOpen(f, path, 4, false), &f);
  EXPECT_EQ(host.asked, 1);
}
