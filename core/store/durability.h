// The registry of files written since the last commit point, and the syncs
// of the engine. Writes reach the file at once - by pwrite, or inside a
// journaled write section through the shared write maps of the record files
// (plat::OpenWriteMaps: the same page cache) - so every process sees them;
// they become durable (survive a power failure) only when synced. How a
// section is made durable: at the end of the outermost write section, one
// synced record of the commit journal holds every byte the section wrote
// (core/store/journal.h; the files are synced later at a checkpoint); where the
// journal cannot serve (a section that cuts or replaces a file, batch work,
// more than the journal's bound, no journal to be had), SyncWrittenFiles()
// syncs every file the section wrote, several at once (core/store/sync.h,
// invariant 3). Each open record file and text heap notes its first write
// here either way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace core {

// Tracks one open file handle. Written() lists it in the registry once; the
// handle stays listed until SyncWrittenFiles() or Sync() made it durable.
// The tracker must outlive its listing: Forget() (or the destructor) removes it.
class WriteTracker {
 public:
  explicit WriteTracker(plat::File* file) : file_(file) {}
  ~WriteTracker() { Forget(); }
  WriteTracker(const WriteTracker&) = delete;
  WriteTracker& operator=(const WriteTracker&) = delete;

  // Called after every write through the handle; cheap after the first.
  void Written() {
    if (!listed_) List();
  }
  bool Pending() const { return listed_; }
  // Syncs now when written since the last sync; true when durable.
  bool Sync();
  // Drops the listing without syncing (the handle is about to be replaced).
  void Forget();

 private:
  friend bool SyncWrittenFiles();
  friend std::vector<const plat::File*> WrittenFiles();
  friend void UnlistWritten(const plat::File* file);
  void List();
  plat::File* file_;
  bool listed_ = false;
};

// A write-back cache: holds records written inside a change section in
// memory and writes them to their files when asked. The owner enrolls it
// while its files are open; it must be empty outside write sections.
class WriteBack {
 public:
  virtual ~WriteBack() = default;
  // Writes every held record to its file (through the checked record
  // access) and forgets them; reads afterwards go to the files.
  virtual void WriteBackNow() = 0;
  // Another program's commit wrote `n` bytes at `at` of the file at `path`:
  // what the cache keeps of that file across sections takes them in.
  virtual void SeeOtherWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n) {
    (void)path, (void)at, (void)bytes, (void)n;
  }
};
void EnrollWriteBack(WriteBack* cache);
void WithdrawWriteBack(WriteBack* cache);
// Tells every enrolled cache, then the record files' blocks, of a write of
// another program's commit (core/store/journal.h), so that they follow it instead
// of being dropped.
void SeeOtherWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n);
// Writes back every enrolled cache: before the commit point of the
// outermost write section, and before anything reads the company's files
// other than through their owners.
void WriteBackAll();

// Writes back every enrolled cache, then syncs every file written since the
// last commit point and empties the registry. False when any sync failed
// (each file is still tried) or a held record write was refused at its
// write-back since the last commit point.
// The observer and the fault stand-in see every file, in the registry's
// order, before the first sync starts; the syncs then run side by side (the
// disk commits concurrent syncs together) and all end before it returns.
bool SyncWrittenFiles();

// Number of files waiting for the next commit point.
int WrittenFileCount();

// For the commit journal, which makes a section's writes durable by one
// synced record instead of a sync of every file: the files waiting for the
// next commit point, in the registry's order, and the unlisting of one whose
// writes the journal made durable.
std::vector<const plat::File*> WrittenFiles();
void UnlistWritten(const plat::File* file);

// Syncs the files at `paths` (opened afresh, without share modes), several
// at once; the observer and the fault stand-in see each first. False when
// any sync failed or a file could not be opened (a missing one counts as
// synced: there is nothing of it to keep).
bool SyncPaths(const std::vector<std::string>& paths);

// The fault stand-in's verdict on a sync of `path` (false without one).
bool SyncWouldFail(const std::string& path);

// Every sync the engine makes goes through these two, so that the order of
// syncs can be observed: a test stands in a power failure just before each.
bool SyncFile(plat::File& file);
bool SyncFolder(const std::string& folder);

// Called just before each sync with the file's path (folder = false) or the
// folder's path (folder = true). For tests; null (the default) = none.
using SyncObserver = std::function<void(const std::string& path, bool folder)>;
void SetSyncObserver(SyncObserver observer);

// For tests: a sync for which this returns true fails as on a failing disk
// (after the observer ran). Null (the default) = none fail.
using SyncFault = std::function<bool(const std::string& path, bool folder)>;
void SetSyncFault(SyncFault fault);

}  // namespace core
