// Advisory locks on byte ranges of an open file. They are open-file-
// description locks: they belong to one open, conflict between two opens
// even in one process, and vanish when the open closes or its process dies,
// so a holder that stopped never keeps a lock. They do not stop reads or
// writes of the bytes; they only mean what their users agree on.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sys/file.h"

namespace plat {

enum class RangeLock { Shared, Exclusive };

// Takes (or converts this open's lock to) `kind` on [at, at+len) without
// waiting; false when another open holds a conflicting lock.
bool TryLockRange(File& f, int64_t at, int64_t len, RangeLock kind);
// The same, waiting for the other holders; meant for locks held briefly.
bool LockRangeWait(File& f, int64_t at, int64_t len, RangeLock kind);
void UnlockRange(File& f, int64_t at, int64_t len);
// The same, waiting at most `timeoutMs` (the calling thread's wait is cut
// short by a timer signal of its own). 1: taken; 0: the time ran out (or
// another signal came); -1: no timed wait can be had here (the signal is
// blocked in this thread, no timer) or the lock cannot be had at all.
int LockRangeWaitFor(File& f, int64_t at, int64_t len, RangeLock kind, int64_t timeoutMs);
// Tests: run by a timed wait between the start of its timer and the wait
// itself (where a busy machine may keep the thread past its time).
void SetTimedWaitPause(void (*pause)());
// The same over a descriptor, for an open not yet held by a File.
bool LockFdRange(int fd, int64_t at, int64_t len, RangeLock kind, bool wait);
void UnlockFdRange(int fd, int64_t at, int64_t len);
// The locks other opens hold inside [at, at+len), as {start, length} cut to
// the range, in no particular order.
std::vector<std::pair<int64_t, int64_t>> RangesHeldByOthers(const File& f, int64_t at, int64_t len);

}  // namespace plat
