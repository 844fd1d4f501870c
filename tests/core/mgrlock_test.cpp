// The companion's single-instance lock ("tamsel.lock"): held while a
// companion runs, free when it ends, refused to a second companion; korvo's
// start-up asks IsMgrRunning before it starts one.
#include <gtest/gtest.h>

#include "core/company/mgrlock.h"
#include "tests/support/temp_dir.h"

TEST(MgrLockTest, OneCompanionHoldsTheLockUntilItEnds) {
  testing_support::TempDir dir;
  EXPECT_EQ(core::MgrLockPath(dir.path()), dir / "tamsel.lock");
  EXPECT_FALSE(core::IsMgrRunning(dir.path()));  // no file: nobody runs
  {
    plat::File first = core::TakeMgrLock(dir.path());
    ASSERT_TRUE(first.IsOpen());
    EXPECT_TRUE(core::IsMgrRunning(dir.path()));
    plat::File second = core::TakeMgrLock(dir.path());
    EXPECT_FALSE(second.IsOpen());
  }
  // The file stays behind but nobody holds it: korvo starts a companion.
  EXPECT_TRUE(plat::FileExists(core::MgrLockPath(dir.path())));
  EXPECT_FALSE(core::IsMgrRunning(dir.path()));
  plat::File again = core::TakeMgrLock(dir.path());
  EXPECT_TRUE(again.IsOpen());
}
