// The places the drive pickers offer, from a mount table.
#include <gtest/gtest.h>

#include "platform/sys/drives.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

std::vector<std::string> Paths(const std::vector<plat::Drive>& drives) {
  std::vector<std::string> out;
  for (const plat::Drive& d : drives) out.push_back(d.path);
  return out;
}

// A machine with one disk offered only "/", where a user who is not root
// cannot make "/KORVO901.BKU": the home folder is offered, after any
// removable media and before "/"; pseudo file systems stay out.
TEST(ListDrives, OneDiskMachineOfferedOnlyTheRoot) {
  TempDir dir;
  const std::string home = dir / "anna";
  const std::string table = dir / "mounts";
  ASSERT_TRUE(plat::MakePath(home));
  struct Case {
    const char* what;
    std::string mounts;
    std::string home;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"one disk",
       "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\ntmpfs /dev/shm tmpfs rw 0 0\n",
       home,
       {home, "/"}},
      {"home given with a closing slash", "/dev/sda1 / ext4 rw 0 0\n", home + "/", {home, "/"}},
      {"no home folder", "/dev/sda1 / ext4 rw 0 0\n", "", {"/"}},
      {"home is the root", "/dev/sda1 / ext4 rw 0 0\n", "/", {"/"}},
      // nobody's home: offered first, it said "has no root directory".
      {"home folder missing", "/dev/sda1 / ext4 rw 0 0\n", dir / "nonexistent", {"/"}},
      {"home is a file", "/dev/sda1 / ext4 rw 0 0\n", table, {"/"}},
      {"sticks and a second disk",
       "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /srv ext4 rw 0 0\n/dev/sdc1 /media/anna/STICK vfat rw 0 0\n"
       "/dev/sdd1 /run/media/anna/CARD exfat rw 0 0\n",
       home,
       {"/media/anna/STICK", "/run/media/anna/CARD", home, "/", "/srv"}},
      {"home on a disk of its own", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + home + " ext4 rw 0 0\n", home,
       {home, "/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(table, c.mounts);
    EXPECT_EQ(Paths(plat::ListDrivesFrom(table, c.home)), c.paths);
  }
  // The home folder is a fixed place; a missing mount point has no root.
  WriteFileBytes(table, "/dev/sda1 / ext4 rw 0 0\n");
  const std::vector<plat::Drive> drives = plat::ListDrivesFrom(table, dir.path());
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].type, plat::DriveType::kFixed);
  EXPECT_TRUE(plat::IsRemovableMount("/media/anna/STICK"));
  EXPECT_TRUE(plat::IsRemovableMount("/run/media/anna/CARD"));
  EXPECT_FALSE(plat::IsRemovableMount("/media"));
  EXPECT_FALSE(plat::IsRemovableMount("/mediaeval"));
  EXPECT_FALSE(plat::IsRemovableMount("/srv"));
}

}  // namespace
