// The turn queue of "access"; the scheme is described in core/store/sync_queue.h.
#include "core/store/sync_queue.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "core/host/host.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/range_lock.h"

namespace core {
namespace {

// Data: the next ticket, then one ticket per slot.
constexpr int64_t kNextAt = 0;
constexpr int64_t kSlotsAt = 64;
constexpr int kSlots = 256;
// Locks, on bytes past the data: the ticket mutex, the turn mark, the slots.
constexpr int64_t kLocksAt = 1 << 20;
constexpr int64_t kMutexByte = kLocksAt;
constexpr int64_t kMarkByte = kLocksAt + 1;
constexpr int64_t kSlotBytes = kLocksAt + 16;

// How often a waiter looks again. Each look costs a wake-up (tens of
// microseconds of processor on a busy machine), taken from the holder. The
// first in line waits for the mark in the kernel; only where no timed wait
// can be had does it look soon and then less often, up to once a
// millisecond (short sections are over before that; a write section's sync
// takes longer). The next one has a whole section before it, the others
// more.
constexpr auto kFirstPause = std::chrono::microseconds(100);
constexpr auto kFirstPauseMost = std::chrono::microseconds(1000);
constexpr auto kNextPause = std::chrono::milliseconds(2);
constexpr auto kLaterPause = std::chrono::milliseconds(5);
// How long the mark may lie free, while others are counted before us, before
// we take it ourselves: those others are not coming (their tickets damaged,
// or read stale from a shared disk, or the first in line held by a
// question). Far longer than any hand-over between two live waiters.
constexpr auto kGiveWay = std::chrono::milliseconds(50);
// The longest wait in the kernel for the slot before ours between two looks
// (the question and the giving way above are decided at the looks).
constexpr int64_t kSlotWaitMs = 10;

plat::RangeLock LockOf(CTurnQueue::Kind kind) {
  return kind == CTurnQueue::kWrite ? plat::RangeLock::Exclusive : plat::RangeLock::Shared;
}

}  // namespace

bool CTurnQueue::Open(const std::string& path) {
  Close();
  file_ = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
  return file_.IsOpen();
}

void CTurnQueue::Close() {
  file_.Close();  // lets go of every lock of this open
  held_ = false;
  slot_ = -1;
}

int CTurnQueue::Waiting() const {
  int n = 0;
  for (const auto& range : plat::RangesHeldByOthers(file_, kSlotBytes, kSlots)) n += int(range.second);
  return n;
}

bool CTurnQueue::AnyWaiting() const { return !plat::RangesHeldByOthers(file_, kSlotBytes, kSlots).empty(); }

bool CTurnQueue::MarkFree() const { return plat::RangesHeldByOthers(file_, kMarkByte, 1).empty(); }

int CTurnQueue::CountAhead(int* before) const {
  if (before) *before = -1;
  const auto held = plat::RangesHeldByOthers(file_, kSlotBytes, kSlots);
  if (held.empty()) return 0;
  // Slots past the end of the file were never written: 0, the smallest
  // ticket, until their holder writes its own.
  uint8_t tickets[kSlots * 8] = {};
  file_.ReadAt(tickets, sizeof tickets, kSlotsAt);
  int ahead = 0;
  uint64_t nearest = 0;
  for (const auto& [at, len] : held)
    for (int64_t s = at - kSlotBytes; s < at - kSlotBytes + len; ++s) {
      const uint64_t ticket = plat::GetU64(tickets, size_t(s) * 8);
      if (ticket >= ticket_) continue;
      ++ahead;
      if (before && (*before < 0 || ticket >= nearest)) {
        *before = int(s);
        nearest = ticket;
      }
    }
  return ahead;
}

bool CTurnQueue::TakeTicket() {
  if (!plat::LockRangeWait(file_, kMutexByte, 1, plat::RangeLock::Exclusive)) return false;
  uint8_t b[8] = {};
  file_.ReadAt(b, sizeof b, kNextAt);
  const uint64_t next = plat::GetU64(b, 0);
  for (int i = 0; i < kSlots && slot_ < 0; ++i) {
    const int s = int((next + uint64_t(i)) % kSlots);
    if (plat::TryLockRange(file_, kSlotBytes + s, 1, plat::RangeLock::Exclusive)) slot_ = s;
  }
  if (slot_ >= 0) {
    // A waiter that finds the slot's lock before this ticket is written
    // reads an older, smaller ticket and only waits a little longer.
    ticket_ = next;
    plat::PutU64(b, 0, next);
    file_.WriteAt(b, sizeof b, kSlotsAt + int64_t(slot_) * 8);
    plat::PutU64(b, 0, next + 1);
    file_.WriteAt(b, sizeof b, kNextAt);
  }
  plat::UnlockRange(file_, kMutexByte, 1);
  return slot_ >= 0;
}

void CTurnQueue::DropTicket() {
  if (slot_ < 0) return;
  plat::UnlockRange(file_, kSlotBytes + slot_, 1);
  slot_ = -1;
}

bool CTurnQueue::Enter(Kind kind, const std::string& lockPath) {
  if (!file_.IsOpen()) return true;
  if (held_) Leave();
  // Nobody waiting and the mark free: no ticket needed.
  if (!AnyWaiting() && plat::TryLockRange(file_, kMarkByte, 1, LockOf(kind))) {
    held_ = true;
    return true;
  }
  // Without a slot (every one taken) this program still waits for the mark,
  // only outside the order.
  const bool queued = TakeTicket();
  using Clock = std::chrono::steady_clock;
  const auto patience = std::chrono::milliseconds(int64_t(CSync::RetryTries()) * CSync::RetryPauseMs());
  auto progressed = Clock::now();
  int wasAhead = kSlots;
  std::optional<Clock::time_point> freeSince;
  auto firstPause = kFirstPause;
  bool canWait = true;  // the first in line can wait for the mark to be let go
  bool canWaitSlot = true;  // the others can wait for the slot before theirs
  for (;;) {
    // Once first, always first: those who come later hold larger tickets.
    // The first in line polls most often, so it looks at the mark alone.
    int before = -1;
    const int ahead = queued && wasAhead > 0 ? CountAhead(&before) : 0;
    bool first = ahead == 0;
    if (!first && MarkFree()) {
      // Every look since `freeSince` found the mark free.
      if (!freeSince) freeSince = Clock::now();
      first = Clock::now() - *freeSince >= kGiveWay;
    } else {
      freeSince.reset();
    }
    if (first && plat::TryLockRange(file_, kMarkByte, 1, LockOf(kind))) {
      held_ = true;
      DropTicket();
      return true;
    }
    // The queue moved when fewer wait before us; the first in line waits on
    // the holder alone.
    const auto now = Clock::now();
    if (ahead < wasAhead) {
      wasAhead = ahead;
      progressed = now;
    } else if (now - progressed >= patience) {
      if (!GetHost().RetryLocking(lockPath)) {
        DropTicket();
        return false;
      }
      progressed = Clock::now();
    }
    if (first && canWait) {
      // Waits in the kernel, which hands the mark over as it is let go, no
      // longer than until the question is due.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(progressed + patience - Clock::now());
      const int got = plat::LockRangeWaitFor(file_, kMarkByte, 1, LockOf(kind), std::max<int64_t>(left.count(), 1));
      if (got > 0) {
        held_ = true;
        DropTicket();
        return true;
      }
      canWait = got == 0;
    } else if (first) {
      std::this_thread::sleep_for(firstPause);
      firstPause = std::min(firstPause * 2, kFirstPauseMost);
    } else if (before >= 0 && canWaitSlot) {
      // Waits in the kernel until the waiter just before lets go of its
      // slot (it took the mark, gave up or stopped), so that it is first
      // in line, waiting for the mark, well before the holder lets go.
      // Shared, and let go at once: the slot stays free for others to take.
      const int got = plat::LockRangeWaitFor(file_, kSlotBytes + before, 1, plat::RangeLock::Shared, kSlotWaitMs);
      if (got > 0) plat::UnlockRange(file_, kSlotBytes + before, 1);
      canWaitSlot = got >= 0;
    } else {
      std::this_thread::sleep_for(ahead == 1 ? kNextPause : kLaterPause);
    }
  }
}

void CTurnQueue::Downgrade() {
  if (held_) plat::TryLockRange(file_, kMarkByte, 1, plat::RangeLock::Shared);
}

void CTurnQueue::Leave() {
  if (!held_) return;
  plat::UnlockRange(file_, kMarkByte, 1);
  held_ = false;
}

}  // namespace core
