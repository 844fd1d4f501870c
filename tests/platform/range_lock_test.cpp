// Byte-range locks: which conflict, what another open sees held, and that a
// holder's locks go with its open.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/sys/file.h"
#include "platform/sys/range_lock.h"
#include "tests/support/temp_dir.h"

using namespace plat;
using testing_support::TempDir;

namespace {

File OpenShared(const std::string& path) {
  return OpenFile(path, Access::ReadWrite, Share::DenyNone, Disposition::OpenAlways);
}

std::vector<std::pair<int64_t, int64_t>> Sorted(std::vector<std::pair<int64_t, int64_t>> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(RangeLock, ConflictsBetweenOpensAndConversion) {
  TempDir dir;
  File a = OpenShared(dir / "q"), b = OpenShared(dir / "q");
  ASSERT_TRUE(a.IsOpen() && b.IsOpen());
  ASSERT_TRUE(TryLockRange(a, 5, 1, RangeLock::Shared));
  EXPECT_TRUE(TryLockRange(b, 5, 1, RangeLock::Shared));      // readers share
  EXPECT_FALSE(TryLockRange(b, 5, 1, RangeLock::Exclusive));  // b cannot have it to itself
  UnlockRange(b, 5, 1);
  ASSERT_TRUE(TryLockRange(a, 5, 1, RangeLock::Exclusive));   // a's own lock converts
  EXPECT_FALSE(TryLockRange(b, 5, 1, RangeLock::Shared));
  ASSERT_TRUE(TryLockRange(a, 5, 1, RangeLock::Shared));      // and back, without a gap
  EXPECT_TRUE(TryLockRange(b, 5, 1, RangeLock::Shared));
  EXPECT_FALSE(TryLockRange(b, 5, 1, RangeLock::Exclusive));
  a.Close();  // a's locks go with its open
  EXPECT_TRUE(TryLockRange(b, 5, 1, RangeLock::Exclusive));
}

TEST(RangeLock, HeldByOthersListsEveryLockInTheRange) {
  TempDir dir;
  File a = OpenShared(dir / "q"), b = OpenShared(dir / "q"), c = OpenShared(dir / "q");
  ASSERT_TRUE(a.IsOpen() && b.IsOpen() && c.IsOpen());
  using Ranges = std::vector<std::pair<int64_t, int64_t>>;
  EXPECT_EQ(RangesHeldByOthers(b, 0, 100), Ranges{});
  ASSERT_TRUE(TryLockRange(a, 3, 1, RangeLock::Exclusive));
  ASSERT_TRUE(TryLockRange(c, 7, 1, RangeLock::Shared));
  ASSERT_TRUE(TryLockRange(a, 10, 3, RangeLock::Exclusive));
  ASSERT_TRUE(TryLockRange(c, 40, 5, RangeLock::Exclusive));  // runs past the range asked
  ASSERT_TRUE(TryLockRange(b, 20, 1, RangeLock::Exclusive));  // the asker's own
  EXPECT_EQ(Sorted(RangesHeldByOthers(b, 0, 42)), (Ranges{{3, 1}, {7, 1}, {10, 3}, {40, 2}}));
  EXPECT_EQ(Sorted(RangesHeldByOthers(b, 8, 4)), (Ranges{{10, 2}}));
  EXPECT_EQ(Sorted(RangesHeldByOthers(a, 0, 42)), (Ranges{{7, 1}, {20, 1}, {40, 2}}));
  c.Close();
  EXPECT_EQ(Sorted(RangesHeldByOthers(b, 0, 42)), (Ranges{{3, 1}, {10, 3}}));
}
