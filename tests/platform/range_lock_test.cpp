// Byte-range locks: which conflict, what another open sees held, and that a
// holder's locks go with its open.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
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

// A timed wait: taken at once when free; ended by its time while another
// open holds the lock (and nothing taken); taken when the other lets go
// during the wait; refused without waiting where its timer signal is blocked.
TEST(RangeLock, TimedWaitTakesTheLockWhenLetGoOrEndsAtItsTime) {
  TempDir dir;
  File a = OpenShared(dir / "q"), b = OpenShared(dir / "q");
  ASSERT_TRUE(a.IsOpen() && b.IsOpen());
  EXPECT_EQ(LockRangeWaitFor(b, 9, 1, RangeLock::Exclusive, 1), 1);
  UnlockRange(b, 9, 1);

  ASSERT_TRUE(TryLockRange(a, 9, 1, RangeLock::Exclusive));
  EXPECT_EQ(LockRangeWaitFor(b, 9, 1, RangeLock::Shared, 20), 0);
  EXPECT_EQ(LockRangeWaitFor(b, 9, 1, RangeLock::Exclusive, 0), 0);
  EXPECT_TRUE(RangesHeldByOthers(a, 9, 1).empty());  // b holds nothing

  std::thread letGo([&a] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    UnlockRange(a, 9, 1);
  });
  EXPECT_EQ(LockRangeWaitFor(b, 9, 1, RangeLock::Exclusive, 60000), 1);
  letGo.join();
  EXPECT_FALSE(TryLockRange(a, 9, 1, RangeLock::Shared));  // b has it now
  UnlockRange(b, 9, 1);

  // A thread that blocks every signal could never be woken by its timer.
  ASSERT_TRUE(TryLockRange(a, 9, 1, RangeLock::Exclusive));
  int result = 2;
  std::thread blocked([&b, &result] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    result = LockRangeWaitFor(b, 9, 1, RangeLock::Exclusive, 60000);
  });
  blocked.join();
  EXPECT_EQ(result, -1);
  // A closed open has nothing to wait with.
  File closed;
  EXPECT_EQ(LockRangeWaitFor(closed, 9, 1, RangeLock::Exclusive, 1), -1);
}

// A thread kept from its timed wait until after its timer first went off
// (a busy machine) still has the wait cut short, instead of waiting until
// the holder lets go.
TEST(RangeLock, ATimedWaitEnteredLateStillEnds) {
  TempDir dir;
  File a = OpenShared(dir / "q"), b = OpenShared(dir / "q");
  ASSERT_TRUE(a.IsOpen() && b.IsOpen());
  ASSERT_TRUE(TryLockRange(a, 9, 1, RangeLock::Exclusive));
  SetTimedWaitPause([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
  std::promise<int> done;
  std::future<int> result = done.get_future();
  std::thread waiter([&] { done.set_value(LockRangeWaitFor(b, 9, 1, RangeLock::Exclusive, 5)); });
  // Only so that a wait that never ends lets the test end: the holder goes.
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) UnlockRange(a, 9, 1);
  waiter.join();
  SetTimedWaitPause(nullptr);
  EXPECT_EQ(result.get(), 0) << "the wait lasted until the holder let go";
}
