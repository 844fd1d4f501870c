// CSync: keeps computers that share a company apart with share-mode opens of
// files in the company folder, and the share-mode open with retries and the
// "Data Locking" question used for every shared file.
//
// Invariants of the change sections (core/store/sync.cpp):
//  1. "sync" is held from company open to close: shared (network mode) or
//     denying everything (exclusive mode). "access" is the readers-writer
//     lock: the outermost write section holds it denying everything, the
//     outermost read section holds it denying writers. Lock order: "sync"
//     before "access".
//  2. Only the outermost write section takes the lock and writes SyncRec.
//     Its in-section flag is written and synced to disk before any write of
//     the section, so a stopped writer is always seen afterwards.
//  3. The end of the outermost write section is the commit point: what
//     its holder left unsettled (balances not forwarded, core/store/settle.h)
//     is settled first, then the write-back caches write their records to the files
//     (core::WriteBackAll), every file written in the section is made
//     durable - by one synced record of the commit journal where it can be
//     (core/store/journal.h), else by syncing each file (core::SyncWrittenFiles) -
//     then the flag is cleared, then the lock is released. Caches hold records only while a write section is open, when
//     no other program can read or write the company.
//  4. A set flag seen under either lock means that its writer stopped inside
//     its section (a live writer holds "access" while its flag is set). The
//     program's own flag is never taken for a stopped writer. Sections that
//     must not stop (the open's, the rebuild's) request the rebuild instead.
//  5. Read and write sections of one program do not lock each other out:
//     a read section inside a write section takes no lock; a write section
//     inside a read section gives up the read lock for the write lock and
//     takes the read lock back when it ends.
//  6. The commit counter (file "commits", one uint32) moves on at the start
//     of every outermost write section, under the write lock and before any
//     write of the section, and at every company open (whose journal replay
//     may write files and empty the journal), under the write lock. A program that finds it where it left it at the
//     start of an outermost section (under its lock) knows that no other
//     program wrote the company since, so what it read before still holds
//     (core::CSync::CacheEpoch). One that finds it moved keeps its view
//     when the commit journal holds every commit since, each whole and in
//     order: their writes are handed to the caches (CJournal::Follow). The counter need not survive a power
//     failure: no program keeps a cache across one.
//  7. Record files are written through shared maps (plat::OpenWriteMaps)
//     only inside an outermost write section that the journal records (not
//     one that syncs its own files), under the write lock, where no other
//     program cuts a file; the maps are dropped when a new view starts,
//     since another program may have cut a file.
//  8. Programs of this build take "access" in turn (core/store/sync_queue.h): the
//     turn mark is taken before "access" and given up after it, in the same
//     mode; waiters are served first come, first served, readers behind a
//     waiting writer. A read section that keeps going after a write section
//     inside it turns its mark to shared without giving it up.
//  9. A company whose files are only read (a read-only open where this
//     program cannot write, StoreContext::FilesReadOnly) writes no file of
//     it: "sync" is read, never marked; the commit counter is read, never
//     moved; the journal and the turn queue stay shut; a write section holds
//     "access" as a reader does (other programs' writers wait, their readers
//     go on) and commits nothing; exclusive use is never taken. A missing
//     "access" (no program has locked the company) is no lock to wait for.
//     Read-only media are no exception: the same folder may be written
//     through another mount of it.
// 10. A script's own batch (core::UndoneWhole) that the program stops
//     inside is kept by the next open as far as it went (the books are
//     rebuilt over it): its section empties the commit journal before its
//     flag is set, so that the open's replay writes no older record over
//     what the batch wrote (a counter put back behind the records the batch
//     appended would cut them away). A journal that cannot be emptied
//     refuses the section.
#pragma once

#include <cstdint>
#include <string>

#include "core/store/sync_queue.h"
#include "platform/sys/file.h"

namespace core {

// Another computer stopped inside a section that keeps the books
// (Reconsolidate): the next open puts back the last finished one's, where
// they are kept (the stopped writer's details).
constexpr int kMsgStoppedBooksKept = 65134;

class WriteSection;

// File "sync", 40 bytes.
struct SyncRec {
  static constexpr size_t kSize = 40;
  int32_t inSection = 0;   // 0
  std::string computer;    // 4, 32 bytes
  int32_t id = 0;          // 36

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

// The rebuild a writer stopped inside section `id` asks for: one stopped
// inside a script's own batch is said as such.
int StoppedWriterReason(int id);
// A stopped writer's crash report, as the rebuild request keeps it: the
// computer and its section, by number and name.
std::string WriterDetail(const std::string& computer, int section);
// The computer and section a crash report of WriterDetail names; false
// when `detail` is none.
bool ReadWriterDetail(const std::string& detail, std::string& computer, int& section);

// File "exUser", 106 bytes.
struct ExUserRec {
  static constexpr size_t kSize = 106;
  int32_t flag = 0;        // 0: held by a user of this program; else backed up by the companion
  std::string computer;    // 4, 81 bytes
  std::string user;        // 85, 21 bytes

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

class CSync {
 public:
  // Share modes of ShareOpen:
  //   0 read,        others may read and write
  //   1 read-write,  others may read and write
  //   2 read-write,  others may nothing
  //   3 read,        others may read only
  //   4 read-write,  others may nothing
  //   5 read,        others may nothing
  //   6 create/truncate read-write, others may nothing
  enum ShareMode { kShareRead = 0, kShareUpdate = 1, kExclusiveUpdate = 2, kReadDenyWrite = 3,
                   kLockWrite = 4, kExclusiveRead = 5, kExclusiveCreate = 6 };

  // Opens `path` in `mode`. Tries up to the retry count (500) with a pause
  // (20 ms) between tries while another holder refuses the open; with
  // `noWait` it tries once. After the tries are used up the host's "Data
  // Locking" question decides: retry starts another round, cancel gives up.
  // A failure other than a refusal (missing file, no permission) returns at
  // once. Returns &out (holding the open) or nullptr (out is then closed).
  // `err` (optional) receives the last failure.
  static plat::File* ShareOpen(plat::File& out, const std::string& path, int mode, bool noWait = false,
                               plat::SysError* err = nullptr);

  // Tries per round and pause between tries; tests shorten them.
  static void SetRetryPolicy(int tries, int pauseMs);
  static int RetryTries();
  static int RetryPauseMs();

  // Company creation: writes a fresh "sync". 0 when it cannot be created.
  int Create();
  // Writes a fresh "sync" at `path` (a company being made or restored).
  static int CreateAt(const std::string& path);
  // Company open: takes "sync" shared; a set in-section flag requests
  // rebuild reason 3 (how the books are recovered is the company's to
  // decide, core/company/company_recover.cpp). 0 when "sync" or the lock
  // cannot be had.
  int Open();
  // Open, explaining why the company cannot be had (1361, 1422, 1286).
  int OpenLoop();

  // Company close: releases every file.
  void CloseSync();

  int StartRead();
  int EndRead();

  // Mode switches (StoreCtx().networkFlag: 1 shared, 0 exclusive).
  int GoExclusive();
  void GoNetwork();
  // Around company-wide operations. One that writes the books is refused,
  // told, while the company is closed to writing (RefuseIfBooksClosed):
  // before the question, so that a reader switches nobody off and types
  // nothing the store would refuse. One that only reads (an export, a look
  // at the group list) is not.
  enum class ExclusiveFor { kWrite, kRead };
  int BeginExclusive(ExclusiveFor use = ExclusiveFor::kWrite);
  void EndExclusive();
  // Clears the in-section flag (after a rebuild).
  void ClearFlag();
  // In the outermost write section, after a write the disk refused: the
  // write-back caches write what they hold, then every company file the
  // section wrote is put back as it was when the section began
  // (core/store/undo.h), and what this program read in the section is read
  // again. False when the section cannot be undone (nested, or one that
  // cut a file, held batch work or wrote too much) or a write back failed.
  bool RollBackSection();

  // In a script's own (whole) section: the disk refused a write since it
  // began or was last rolled back. Its writes then stop at that write (the
  // undo keeps all before it); it is rolled back, not committed.
  bool WholeSectionRefused() const;

  int WriteDepth() const { return writeDepth_; }
  // The id of the outermost write section held (core::SectionId); 0 when
  // none is held.
  int OuterSectionId() const { return writeDepth_ > 0 ? outerId_ : 0; }
  // Names the view of the company that record caches may trust: 0 outside
  // sections (another program may write at any time); inside a section a
  // number that changes whenever another program may have written since the
  // view began (invariant 6), and at every outermost section when the
  // commit counter cannot be read. A read section whose lock could not be
  // had back after a write section inside it is no view: 0.
  uint64_t CacheEpoch() const;
  // The commit counter as this program's outermost write section moved it
  // (the section's commit), or as it last saw it; 0 when not known.
  uint32_t SectionCommit() const { return commitsSeen_ ? seenCommits_ : 0; }
  // The commit counter as the start of the latest outermost section found
  // it, before that section moved it on; 0 when not known.
  uint32_t CommitsFound() const { return foundKnown_ ? found_ : 0; }
  // Whether both counters above are known (a counter may be 0).
  bool CommitsKnown() const { return foundKnown_ && commitsSeen_; }
  // A new number at each outermost section (a write section inside a read
  // section counts as one): what a cache learnt in an earlier section is
  // looked at again once in this one.
  uint64_t SectionNumber() const { return sectionNo_; }
  int ReadDepth() const { return readDepth_; }
  bool IsOpen() const { return sync_.IsOpen(); }
  bool switched = false;

  // Write sections, entered and ended only by WriteSection, the one maker of
  // the key: every one is named from its table and ended on every return.
  class SectionKey {
    friend class WriteSection;
    SectionKey() = default;
  };
  int StartCritical(SectionKey, int id);
  int EndCritical(SectionKey);

 private:

  bool ReadRec(SyncRec& rec);
  // This program's record in "sync": whether a write section is running
  // (and the section's id), and whether the write waits for the disk.
  struct RecMark {
    bool inSection = false;
    int32_t id = 0;
    bool durable = false;
  };
  bool WriteRec(const RecMark& mark);
  // Enters (or leaves) the quiet span of the sections (core/host/quiet.h).
  void Hush(bool on);
  // The stopped-writer test; false after the fatal stop was refused (tests).
  void CheckStoppedWriter();
  // "access" after this program's turn in the queue (core/store/sync_queue.h);
  // the Release functions close "access" and then give the turn up.
  bool TakeWriteLock();
  bool TakeReadLock();
  // "access" opened in `mode` into `lock`, after the turn of its kind.
  bool TakeLock(plat::File& lock, int mode);
  // Open for a company whose files are only read (StoreContext::FilesReadOnly).
  int OpenReadOnly();
  void ReleaseWriteLock();
  void ReleaseReadLock();
  // Under the section's lock: starts a new view when another program
  // committed since ours (or when the counter cannot be read); `bump` moves
  // the counter on for this program's write section. False when a bump
  // could not be written.
  bool SeeCommits(bool bump);
  std::string CommitsPath() const;
  std::string SyncPath() const;
  std::string ExUserPath() const;

  SyncRec me_;
  plat::File sync_;
  plat::File readLock_;
  plat::File writeLock_;
  plat::File commits_;
  uint32_t seenCommits_ = 0;
  uint32_t found_ = 0;
  bool foundKnown_ = false;
  bool commitsSeen_ = false;  // seenCommits_ holds the counter of the current view
  std::string accessPath_;
  std::string qlockPath_;
  CTurnQueue queue_;
  int writeDepth_ = 0;
  int outerId_ = 0;  // the outermost write section's id while one is held
  uint64_t refusedAtStart_ = 0;  // the refused-write count as the outermost section began
  int readDepth_ = 0;
  uint64_t epoch_ = 0;
  uint64_t mapsEpoch_ = 0;  // the view the write maps were made in
  uint64_t sectionNo_ = 0;
  bool committing_ = false;  // the end of the outermost write section, before the lock goes
  bool quiet_ = false;       // this program's write sections are in the quiet span
};

// The process's CSync.
CSync& Sync();

// The read sections of the open company (on Sync()). Write sections are
// entered only through core::WriteSection (core/store/section.h).
int StartRead();
int EndRead();

// What became of a change inside a write section once the disk refused one
// of its writes since the refused-write count was `before`
// (core::RefusedWriteCount): kNone, none was refused; kRolledBack, the
// outermost section was put back as it began (CSync::RollBackSection) and
// goes on holding nothing of the change; kWholeSection, a script's own
// section holds it, which its end rolls back whole and tells once;
// kNotUndone, it cannot be undone here (a section inside another, or an
// undo that could not keep it): part of it may stand.
enum class RefusedWrites { kNone, kRolledBack, kWholeSection, kNotUndone };
RefusedWrites UndoRefusedWrites(uint64_t before);

// The flush pointer. Code that writes company files directly calls
// FlushStream after each write: outside any section it syncs the file at
// once; inside a section it does nothing (the end of the outermost section
// makes every file written in it durable: by one journal record, else by a
// sync of each, invariant 3). Suspend/Resume count the sections.
void FlushStream(plat::File& file);
void SuspendFlush();
void ResumeFlush();
bool FlushSuspended();

}  // namespace core
