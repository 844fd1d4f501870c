// The companion's single-instance lock: held while a companion runs, free
// when it ends, refused to a second companion.
#include <gtest/gtest.h>

#include "platform/sys/instance_lock.h"
#include "tests/support/temp_dir.h"

TEST(InstanceLockTest, OneCompanionHoldsTheLockUntilItEnds) {
  testing_support::TempDir dir;
  std::string path = plat::CompanionLockPath(dir.path());
  EXPECT_EQ(path, dir / "tamsel.lck");
  EXPECT_FALSE(plat::InstanceLockHeld(path));  // no file: nobody runs
  {
    plat::InstanceLock first;
    ASSERT_TRUE(first.Acquire(path));
    EXPECT_TRUE(plat::InstanceLockHeld(path));
    plat::InstanceLock second;
    EXPECT_FALSE(second.Acquire(path));
    EXPECT_FALSE(second.Held());
    std::string pid = testing_support::ReadFileBytes(path);
    EXPECT_FALSE(pid.empty());
  }
  // The file stays behind but nobody holds it: korvo starts a companion.
  EXPECT_FALSE(plat::InstanceLockHeld(path));
  plat::InstanceLock again;
  EXPECT_TRUE(again.Acquire(path));
}
