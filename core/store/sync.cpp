// CSync: "sync", "access" and "exUser", the change sections and the mode
// switches. The invariants are listed in core/store/sync.h.
#include "core/store/sync.h"

#include "core/store/section.h"
#include "core/store/settle.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/store/durability.h"
#include "core/host/host.h"
#include "core/store/journal.h"
#include "core/store/kept_books.h"
#include "core/store/undo.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/recfile.h"
#include "core/store/context.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

constexpr const char* kUnsyncedDetail = "the disk did not confirm a change";
constexpr const char* kRefusedDetail = "the disk refused a write of a script's own change";
// A script's own section the disk refused a write was rolled back whole.
constexpr int kMsgWholeRolledBack = 65129;

int flushSuspend = 0;

// The owner hears of every outermost section's start (the account list
// reloads there when another computer changed it).
void SectionStarted() {
  if (StoreCtx().sectionStarted) StoreCtx().sectionStarted();
}

}  // namespace

int StoppedWriterReason(int id) {
  return id == int(SectionId::kScript) ? StoreContext::kRebuildCrashedBatch : StoreContext::kRebuildCrashedWriter;
}

std::string WriterDetail(const std::string& computer, int section) {
  char buf[256];
  snprintf(buf, sizeof buf, "computer [%s],  id [%d %s]", computer.c_str(), section, SectionName(section));
  return buf;
}

bool ReadWriterDetail(const std::string& detail, std::string& computer, int& section) {
  static const std::string kHead = "computer [", kId = "],  id [";
  const size_t id = detail.rfind(kId);
  if (detail.compare(0, kHead.size(), kHead) != 0 || id == std::string::npos || id < kHead.size()) return false;
  char* end = nullptr;
  const long n = std::strtol(detail.c_str() + id + kId.size(), &end, 10);
  if (end == detail.c_str() + id + kId.size() || *end != ' ') return false;
  computer = detail.substr(kHead.size(), id - kHead.size());
  section = int(n);
  return true;
}

void SyncRec::Decode(const uint8_t* p) {
  inSection = plat::GetI32(p, 0);
  computer = plat::GetStr(p, 4, 32);
  id = plat::GetI32(p, 36);
}

void SyncRec::Encode(uint8_t* p) const {
  plat::PutI32(p, 0, inSection);
  plat::PutStr(p, 4, 32, computer);
  plat::PutI32(p, 36, id);
}

void ExUserRec::Decode(const uint8_t* p) {
  flag = plat::GetI32(p, 0);
  computer = plat::GetStr(p, 4, 81);
  user = plat::GetStr(p, 85, 21);
}

void ExUserRec::Encode(uint8_t* p) const {
  plat::PutI32(p, 0, flag);
  plat::PutStr(p, 4, 81, computer);
  plat::PutStr(p, 85, 21, user);
}

CSync& Sync() {
  static CSync sync;
  return sync;
}

int StartRead() { return Sync().StartRead(); }
int EndRead() { return Sync().EndRead(); }

void FlushStream(plat::File& file) {
  if (flushSuspend == 0) SyncFile(file);
}

void SuspendFlush() { ++flushSuspend; }

void ResumeFlush() {
  if (flushSuspend > 0 && --flushSuspend == 0 && !StoreCtx().importing) SyncWrittenFiles();
}

bool FlushSuspended() { return flushSuspend > 0; }

std::string CSync::SyncPath() const { return plat::JoinPath(StoreCtx().CompanyPath(), "sync"); }
std::string CSync::ExUserPath() const { return plat::JoinPath(StoreCtx().CompanyPath(), "exUser"); }
std::string CSync::CommitsPath() const { return plat::JoinPath(StoreCtx().CompanyPath(), "commits"); }

bool CSync::SeeCommits(bool bump) {
  // An empty file is a counter of 0: a file just made by another program
  // must not be written over with zeros, which could bring back a value a
  // third program saw before.
  uint8_t b[4] = {};
  bool known = false;
  if (commits_.IsOpen()) {
    const size_t n = commits_.ReadAt(b, sizeof b, 0);
    known = n == sizeof b || (n == 0 && commits_.Size() == 0);
  }
  const uint32_t now = known ? plat::GetU32(b, 0) : 0;
  found_ = now;
  foundKnown_ = known;
  ++sectionNo_;
  // Another program's commits are followed through the journal where it
  // holds them all; else nothing read before is trusted.
  if ((!known || !commitsSeen_ || now != seenCommits_) &&
      !Journal().Follow(known && commitsSeen_, seenCommits_, known ? now : 0))
    ++epoch_;
  commitsSeen_ = known;
  seenCommits_ = now;
  // Without "sync" (a company being made) no other program has the company.
  if (!bump || !sync_.IsOpen()) return true;
  plat::PutU32(b, 0, now + 1);
  if (!commits_.IsOpen() || commits_.WriteAt(b, sizeof b, 0) != sizeof b) {
    commitsSeen_ = false;
    return false;
  }
  seenCommits_ = now + 1;
  return true;
}

uint64_t CSync::CacheEpoch() const {
  const bool reading = readDepth_ > 0 && (readLock_.IsOpen() || !StoreCtx().networkFlag);
  return writeDepth_ > 0 || reading || committing_ ? epoch_ : 0;
}

bool CSync::ReadRec(SyncRec& rec) {
  uint8_t buf[SyncRec::kSize] = {};
  if (sync_.ReadAt(buf, sizeof buf, 0) != sizeof buf) return false;
  rec.Decode(buf);
  return true;
}

bool CSync::WriteRec(const RecMark& mark) {
  me_.inSection = mark.inSection ? 1 : 0;
  me_.id = mark.id;
  uint8_t buf[SyncRec::kSize];
  me_.Encode(buf);
  if (sync_.WriteAt(buf, sizeof buf, 0) != sizeof buf) return false;
  return !mark.durable || SyncFile(sync_);
}

int CSync::Create() {
  sync_.Close();
  return CreateAt(SyncPath());
}

int CSync::CreateAt(const std::string& path) {
  plat::File f;
  if (!ShareOpen(f, path, kExclusiveCreate, true)) return 0;
  SyncRec rec;
  rec.computer = plat::ComputerName(31);
  uint8_t buf[SyncRec::kSize];
  rec.Encode(buf);
  bool ok = f.WriteAt(buf, sizeof buf, 0) == sizeof buf && SyncFile(f);
  f.Close();
  return ok ? 1 : 0;
}

int CSync::Open() {
  sync_.Close();
  readLock_.Close();
  writeLock_.Close();
  writeDepth_ = readDepth_ = 0;
  Hush(false);
  committing_ = false;
  accessPath_ = plat::JoinPath(StoreCtx().CompanyPath(), "access");
  qlockPath_ = plat::JoinPath(StoreCtx().CompanyPath(), "qlock");
  if (StoreCtx().FilesReadOnly()) return OpenReadOnly();
  // Without the queue (read-only media) "access" alone decides.
  queue_.Open(qlockPath_);
  {
    // Another computer holding "access" refuses this; that is fine.
    plat::File a;
    ShareOpen(a, accessPath_, kExclusiveCreate, true);
  }
  me_ = SyncRec{};
  me_.computer = plat::ComputerName(31);
  if (!TakeWriteLock()) return 0;
  if (!ShareOpen(sync_, SyncPath(), kShareUpdate, true)) {
    Create();
    if (!ShareOpen(sync_, SyncPath(), kShareUpdate, true)) {
      ReleaseWriteLock();
      return 0;
    }
  }
  // Commits a power failure took from the files come back from the journal
  // (in a company closed to writing, it is only read: Journal().Open).
  Journal().Open(StoreCtx().CompanyPath());
  // A writer stopped inside its section: its books are recovered before
  // anything reads them (the rebuild request says how it stopped).
  SyncRec rec;
  if (ReadRec(rec) && rec.inSection)
    StoreCtx().SetRebuild(StoppedWriterReason(rec.id), WriterDetail(rec.computer, rec.id));
  // A new view: nothing read before this open is trusted. Without the
  // commit counter this program's changes would go unseen by the others'
  // caches: the company cannot be had, as without "sync".
  commits_ = plat::OpenFile(CommitsPath(), plat::Access::ReadWrite, plat::Share::DenyNone,
                            plat::Disposition::OpenAlways);
  // The journal's open may have emptied it: the counter moves on, so that a
  // writer that appended before looks for the journal's end afresh instead
  // of appending after its own last record, past the journal's records.
  const bool counted = commits_.IsOpen() && SeeCommits(true);
  commitsSeen_ = false;
  ++epoch_;
  ReleaseWriteLock();
  if (!counted) {
    sync_.Close();
    return 0;
  }
  return 1;
}

// A company whose files are only read: nothing is made or written, not
// even the commit counter; the journal stays shut (its replay is a write),
// so a later commit of another program is never followed into the caches,
// only seen by its counter. A journal that holds what the files lack, or is
// damaged, asks for the rebuild, which such an open refuses. "sync" is read under the readers' lock, so its
// flag, seen set, belongs to a writer that stopped. The lock is taken on
// read-only media too: the same folder may be written through another
// mount of it. A copy of the books without the lock files (none made
// since: nobody could write it) has no flag to read and no lock to take.
int CSync::OpenReadOnly() {
  queue_.Close();
  Journal().Close();
  me_ = SyncRec{};
  me_.computer = plat::ComputerName(31);
  if (!TakeLock(readLock_, kReadDenyWrite)) return 0;
  plat::SysError err;
  if (!ShareOpen(sync_, SyncPath(), kShareRead, true, &err) && err.code != ENOENT) {
    ReleaseReadLock();
    return 0;
  }
  SyncRec rec;
  if (ReadRec(rec) && rec.inSection)
    StoreCtx().SetRebuild(StoppedWriterReason(rec.id), WriterDetail(rec.computer, rec.id));
  Journal().OpenToRead(StoreCtx().CompanyPath());
  Journal().Close();
  commits_ = plat::OpenFile(CommitsPath(), plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  SeeCommits(false);
  commitsSeen_ = false;
  ++epoch_;
  ReleaseReadLock();
  return 1;
}

int CSync::OpenLoop() {
  while (!Open()) {
    plat::File f = plat::OpenFile(ExUserPath(), plat::Access::Read, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    uint8_t buf[ExUserRec::kSize] = {};
    if (!f.IsOpen() || f.ReadAt(buf, sizeof buf, 0) != sizeof buf) {
      MsgBoxId(1361);
      return 0;
    }
    ExUserRec ex;
    ex.Decode(buf);
    if (ex.flag == 0) {
      MsgBoxId(1422, ex.user, ex.computer);
      return 0;
    }
    if (!MsgBoxIdYesNo(1286, ex.computer)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  return 1;
}

void CSync::CloseSync() {
  WriteBackAll();
  plat::CloseWriteMaps();
  // A section dropped here leaves its flag: what it lost is rebuilt.
  TakeLostHeldWrites();
  Journal().Close();
  sync_.Close();
  readLock_.Close();
  writeLock_.Close();
  queue_.Close();
  commits_.Close();
  commitsSeen_ = false;
  committing_ = false;  // a commit cut short by a fatal stop
  ++epoch_;
  // The sections dropped here take their suspension of flushing with them
  // (only this object's open sections suspend it).
  flushSuspend = 0;
  writeDepth_ = readDepth_ = 0;
  Hush(false);
  // What the sections dropped here kept is told; a box's failure stays here.
  try {
    TellKept();
  } catch (...) {
  }
  switched = false;
}

// A company whose files are only read writes nothing in its write
// sections: they hold the readers' lock, which keeps other programs' writers
// out and lets their readers in.
bool CSync::TakeWriteLock() {
  return TakeLock(writeLock_, StoreCtx().FilesReadOnly() ? kReadDenyWrite : kLockWrite);
}

bool CSync::TakeReadLock() { return TakeLock(readLock_, kReadDenyWrite); }

bool CSync::TakeLock(plat::File& lock, int mode) {
  const bool readOnly = StoreCtx().FilesReadOnly();
  if (!queue_.Enter(mode == kReadDenyWrite ? CTurnQueue::kRead : CTurnQueue::kWrite, accessPath_)) return false;
  plat::SysError err;
  if (ShareOpen(lock, accessPath_, mode, false, &err)) return true;
  queue_.Leave();
  // Only a program that can write makes "access": without one, no program
  // has taken this company's locks, and a reader that cannot make it goes on.
  return readOnly && err.code == ENOENT;
}

void CSync::ReleaseWriteLock() {
  writeLock_.Close();
  if (!readLock_.IsOpen()) queue_.Leave();
}

void CSync::ReleaseReadLock() {
  readLock_.Close();
  if (!writeLock_.IsOpen()) queue_.Leave();
}

void CSync::Hush(bool on) {
  if (on == quiet_) return;
  quiet_ = on;
  on ? EnterQuiet() : LeaveQuiet();
}

void CSync::CheckStoppedWriter() {
  SyncRec rec;
  if (!ReadRec(rec) || !rec.inSection) return;
  std::string detail = WriterDetail(rec.computer, rec.id);
  if (StoreCtx().rebuildRunning) {
    // The open's own section (and the rebuild's) must not stop, but a writer
    // that stopped after the open looked at "sync" would otherwise be
    // forgotten once this section writes its own mark over it.
    if (!StoreCtx().RebuildPending()) StoreCtx().SetRebuild(StoreContext::kRebuildCrashedWriter, detail);
    return;
  }
  // A section that keeps the books leaves them for the next open to put
  // back, whatever moment it stopped at, and any stop in a company whose
  // books come from its members is recovered so too: nothing is rebuilt
  // then, and the words say so.
  if (KeptBooks::KeepsBooks(rec.id) || (StoreCtx().booksPutBack && StoreCtx().booksPutBack()))
    FatalExit(FormatMsgId(kMsgStoppedBooksKept, detail));
  FatalExit("KORVO has abruptly exited from some other computer. The data needs to be re-built.\n\nDetails : " +
                 detail);
}

int CSync::StartCritical(SectionKey, int id) {
  if (++writeDepth_ > 1) return 1;
  outerId_ = id;
  refusedAtStart_ = RefusedWriteCount();
  if (StoreCtx().networkFlag) {
    // A read section of this program gives way to the write lock (a deny-all
    // open would be refused by our own deny-write open).
    bool hadRead = readLock_.IsOpen();
    ReleaseReadLock();
    // Nothing is held while the lock is taken: its "Data Locking" question
    // waits on nobody.
    Hush(false);
    if (!TakeWriteLock()) {
      if (hadRead) TakeReadLock();
      Hush(readDepth_ > 0);
      --writeDepth_;
      return 0;
    }
  }
  // From here until the lock goes, every other computer's write waits.
  Hush(true);
  // Our own read section never leaves the flag set, so a set flag here
  // belongs to a stopped writer.
  try {
    CheckStoppedWriter();
  } catch (...) {
    ReleaseWriteLock();
    Hush(readDepth_ > 0);
    --writeDepth_;
    throw;
  }
  // A company whose files are only read marks nothing and writes nothing:
  // the section only sees what other programs committed.
  const bool readOnly = StoreCtx().FilesReadOnly();
  if (readOnly) SeeCommits(false);
  // Without "sync" open (a company being created) there is no flag to set.
  // Without a durable flag a stopped writer would go unnoticed, and without
  // the commit counter moved on other programs would keep what they read
  // before this section's writes: nothing is written in this section. The
  // flag goes back to 0 where it can. A section whose stop the next open
  // keeps as far as it went (a script's own batch) empties the journal
  // first (invariant 10).
  if (!readOnly && ((UndoneWhole(id) && !Journal().Checkpoint()) ||
                    (sync_.IsOpen() && !WriteRec({.inSection = true, .id = id, .durable = true})) ||
                    !SeeCommits(true))) {
    WriteRec({.inSection = false, .durable = true});
    ReleaseWriteLock();
    if (StoreCtx().networkFlag && readDepth_ > 0) TakeReadLock();
    Hush(readDepth_ > 0);
    --writeDepth_;
    MsgBoxId(61255);
    return 0;
  }
  if (readDepth_ == 0) SectionStarted();
  if (StoreCtx().writeSectionStarted) StoreCtx().writeSectionStarted();
  SuspendFlush();
  Journal().BeginSection();
  SectionUndo().Begin(StoreCtx().CompanyPath(), UndoneWhole(id));
  // Under the write lock no other program cuts a file: a journaled section
  // writes the record files through maps, kept while the view goes on (a
  // followed commit only writes and appends).
  if (Journal().Journaling()) {
    plat::OpenWriteMaps(epoch_ != mapsEpoch_);
    mapsEpoch_ = epoch_;
  }
  return 1;
}

bool CSync::RollBackSection() {
  if (writeDepth_ != 1 || !SectionUndo().Undoable()) return false;
  WriteBackAll();
  TakeLostHeldWrites();
  const bool ok = SectionUndo().RollBack();
  // Caches of this view may hold what was put back, and the owner's lists
  // and counts what the section added: all are read again.
  ++epoch_;
  SectionStarted();
  refusedAtStart_ = RefusedWriteCount();
  if (StoreCtx().sectionRolledBack) StoreCtx().sectionRolledBack();
  return ok;
}

RefusedWrites UndoRefusedWrites(uint64_t before) {
  if (RefusedWriteCount() == before) return RefusedWrites::kNone;
  if (Sync().RollBackSection()) return RefusedWrites::kRolledBack;
  if (Sync().WholeSectionRefused()) return RefusedWrites::kWholeSection;
  return RefusedWrites::kNotUndone;
}

bool CSync::WholeSectionRefused() const {
  return writeDepth_ > 0 && UndoneWhole(outerId_) && RefusedWriteCount() != refusedAtStart_ &&
         SectionUndo().Undoable();
}

int CSync::EndCritical(SectionKey) {
  if (writeDepth_ <= 0) return 1;
  // Every release of the outermost section leaves the books whole on disk:
  // what its holder left unsettled (balances not forwarded) is settled
  // while the section is still held (core/store/settle.h).
  if (writeDepth_ == 1) SettleBooks();
  // A whole section the disk refused a write is not committed half: it is
  // rolled back, and the person told.
  bool refused = false;
  if (writeDepth_ == 1 && UndoneWhole(outerId_)) {
    WriteBackAll();
    if (WholeSectionRefused()) {
      refused = true;
      if (!RollBackSection()) {
        // Not undone after all: the books are rebuilt at the next open.
        refused = false;
        StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, kRefusedDetail);
        if (StoreCtx().keepRebuildRequest) StoreCtx().keepRebuildRequest();
      }
    }
  }
  if (--writeDepth_ > 0) return 1;
  // Commit point: the records held by write-back caches reach their files
  // (also while importing, when the sync is left out), then the section's
  // files reach the disk before the flag clears.
  // The lock is still held: what the write-back reads and writes is
  // still this section's view.
  committing_ = true;
  WriteBackAll();
  SectionUndo().End();
  // A section's writes are made durable by one journal record where they
  // can be, else file by file.
  const bool durable = StoreCtx().importing ? Journal().CommitUnsynced() : Journal().Commit();
  plat::CloseWriteMaps();
  committing_ = false;
  ResumeFlush();
  if (!durable) {
    // The disk did not confirm the change: it may not survive a power
    // failure. The books are rebuilt at the next open (the request is kept
    // in the company folder) and the section reports failure.
    StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, kUnsyncedDetail);
    if (StoreCtx().keepRebuildRequest) StoreCtx().keepRebuildRequest();
  }
  // What only a copy gives back after a stop is kept as this commit left
  // it before the mark goes: a stop in any later section puts back what
  // was committed, a stop in here loses only this section's change.
  if (durable && !StoreCtx().FilesReadOnly() && StoreCtx().booksCommitted) StoreCtx().booksCommitted(outerId_);
  WriteRec({.inSection = false, .durable = false});
  // The lock goes whatever the mode now is (a switch to exclusive use may
  // have happened inside the section). A read section around it keeps its
  // turn: no writer of this build comes in before the read lock is back.
  const bool reread = StoreCtx().networkFlag && readDepth_ > 0;
  if (reread) queue_.Downgrade();
  writeLock_.Close();
  Hush(false);
  // A program outside the turns may have slipped in before the read lock is back.
  if (reread && ShareOpen(readLock_, accessPath_, kReadDenyWrite, false)) SeeCommits(false);
  // The read section around it is quiet again, lock or not.
  Hush(readDepth_ > 0);
  if (!readLock_.IsOpen()) queue_.Leave();
  if (readDepth_ > 0 && !readLock_.IsOpen() && StoreCtx().networkFlag) ++epoch_;
  if (StoreCtx().sectionEnded) StoreCtx().sectionEnded();
  // Told once the lock is gone: no other computer waits on the box.
  if (!durable) MsgBoxId(61254);
  if (refused) MsgBoxIdWarn(kMsgWholeRolledBack);
  return durable && !refused ? 1 : 0;
}

int CSync::StartRead() {
  if (++readDepth_ > 1) return 1;
  if (writeDepth_ > 0) {
    // Inside our own write section: the write lock covers reading.
    SuspendFlush();
    return 1;
  }
  if (StoreCtx().networkFlag && !TakeReadLock()) {
    --readDepth_;
    return 0;
  }
  try {
    CheckStoppedWriter();
  } catch (...) {
    ReleaseReadLock();
    --readDepth_;
    throw;
  }
  SeeCommits(false);
  SectionStarted();
  SuspendFlush();
  // A read section keeps every other computer's write out as a write
  // section does: nothing waits on the person while it is held.
  Hush(true);
  return 1;
}

int CSync::EndRead() {
  if (readDepth_ <= 0) return 1;
  if (--readDepth_ > 0) return 1;
  ReleaseReadLock();
  ResumeFlush();
  if (writeDepth_ > 0) return 1;
  Hush(false);
  // What was kept while it was held is told now that no section is.
  TellKept();
  return 1;
}

int CSync::GoExclusive() {
  if (!StoreCtx().networkFlag) return 1;
  // A program that only reads the company's files never keeps the others
  // out (and could not say so in "exUser"): it stays shared.
  if (StoreCtx().FilesReadOnly()) return 0;
  sync_.Close();
  if (!ShareOpen(sync_, SyncPath(), kExclusiveUpdate, true)) {
    if (!ShareOpen(sync_, SyncPath(), kShareUpdate, true)) FatalExit("Could not open the sync file");
    return 0;
  }
  StoreCtx().networkFlag = 0;
  // Company-wide work may write outside sections: records another program
  // left (this one knows only its own) go before it.
  Journal().Checkpoint();
  ExUserRec ex;
  ex.flag = 0;
  ex.computer = plat::ComputerName(80);
  ex.user = StoreCtx().userName ? StoreCtx().userName() : std::string();
  uint8_t buf[ExUserRec::kSize];
  ex.Encode(buf);
  plat::File f = plat::OpenFile(ExUserPath(), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::CreateAlways);
  if (f.IsOpen()) f.WriteAt(buf, sizeof buf, 0);
  return 1;
}

void CSync::GoNetwork() {
  if (StoreCtx().networkFlag) return;
  sync_.Close();
  StoreCtx().networkFlag = 1;
  if (!ShareOpen(sync_, SyncPath(), kShareUpdate, true)) FatalExit("Could not open the sync file");
}

int CSync::BeginExclusive(ExclusiveFor use) {
  switched = false;
  if (use == ExclusiveFor::kWrite && RefuseIfBooksClosed()) return 0;
  if (!StoreCtx().networkFlag) return 1;
  // Work that only reads, where the files are only read, reads each part
  // under the readers' lock instead (GoExclusive).
  if (StoreCtx().FilesReadOnly() && use == ExclusiveFor::kRead) return 1;
  if (MsgBoxIdYesNo(1443)) {
    GoExclusive();
    if (!StoreCtx().networkFlag) {
      switched = true;
      // The lock and the rights as another computer may have saved them
      // before it closed: the work under exclusive use judges from them.
      if (StoreCtx().exclusiveStarted) StoreCtx().exclusiveStarted();
      return 1;
    }
  }
  MsgBoxId(57659);
  return 0;
}

void CSync::EndExclusive() {
  if (switched && MsgBoxIdYesNo(1186)) GoNetwork();
  switched = false;
}

void CSync::ClearFlag() { WriteRec({.inSection = false, .durable = true}); }

}  // namespace core
