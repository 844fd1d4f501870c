// CTurnQueue: the order in which the programs sharing a company take the
// readers-writer lock "access", kept in the company file "qlock".
//
// A share-mode open can only be polled, and polling favours whoever just let
// go: with several writers some wait for ever. So the programs of this build
// first take their turn here, then open "access" as before:
//  - The turn mark (a lock on one byte of "qlock") is held beside "access":
//    shared by a read section, exclusive by a write section. Taken before
//    "access" is opened and let go after it is closed, so whoever has the
//    mark finds "access" free of every other program of this build.
//  - A program that cannot have the mark at once takes a ticket (a counter
//    in the file, moved on under a short mutex lock) and marks a slot as its
//    own (a lock on the slot's byte; the ticket is written in the slot). It
//    may take the mark only when no live slot holds a smaller ticket: first
//    come, first served, for readers and writers alike, so readers in tight
//    loops queue behind a waiting writer. It drops its slot once it has the
//    mark.
//  - Locks vanish with their process: a waiter or holder that stopped at any
//    point blocks nobody. A slot's ticket is only believed while its lock is
//    held.
//  - A waiter asks the host's "Data Locking" question only when the queue
//    has not moved for the whole retry time (tries x pause of
//    CSync::ShareOpen): nobody before it was served, or, first in line, the
//    holder did not let go. Never while the others are only busy.
//  - The order only ever delays: a waiter that finds the mark left free for
//    a while, though it counts others before it, takes it. Tickets read
//    damaged or stale could otherwise have two waiters wait on each other.
//  - Nothing is written to the file while nobody waits.
//  - The first in line waits for the mark in the kernel (a blocking lock
//    wait, cut short when the question is due), so it has the mark as soon
//    as the holder lets go. Each other waiter waits in the kernel for the
//    slot of the one just before it (a shared lock, let go at once, waited
//    for a few milliseconds at a time), so that it is first in line as soon
//    as that one has the mark, a whole turn before its own comes; where no
//    timed wait can be had, they look again now and then.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/file.h"

namespace core {

class CTurnQueue {
 public:
  enum Kind { kRead, kWrite };

  // Opens (creating) the queue file. Without it (read-only media) Enter
  // grants at once and "access" alone decides, as before.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // Waits for this program's turn and takes the mark. False when the user
  // gave up at the "Data Locking" question (asked for `lockPath`).
  bool Enter(Kind kind, const std::string& lockPath);
  // From a write turn to a read turn without letting another writer in.
  void Downgrade();
  void Leave();
  bool Held() const { return held_; }
  // How many other opens of the queue wait with a ticket.
  int Waiting() const;

 private:
  bool TakeTicket();
  void DropTicket();
  // How many live slots of other programs hold a smaller ticket than ours;
  // `before` (optional) gets the slot of the nearest of them, or -1.
  int CountAhead(int* before = nullptr) const;
  bool AnyWaiting() const;
  bool MarkFree() const;

  plat::File file_;
  bool held_ = false;
  int slot_ = -1;
  uint64_t ticket_ = 0;
};

}  // namespace core
