// The commit journal: file "journal" in the company folder.
//
// A change section whose writes all went into files that were there before
// it is made durable at its commit point by one record appended to the
// journal and synced: the bytes of every range the section wrote (noted as
// they are written). The files themselves are synced later, all at once (a
// checkpoint), when the journal has grown past its bound, before a section
// cuts, removes, renames or replaces a file of the company, starts batch
// work or begins a script's own batch (a checkpoint empties the journal, so
// no record is ever written again over what such a section left; the next
// open keeps a script's batch cut short as far as it went), and when a
// section that syncs its own
// files commits. The open of the company writes every whole record again
// (after a power failure a file may lack what the journal holds), syncs
// those files and empties the journal. Inside a journaled section the
// record files are written through shared write maps (plat::OpenWriteMaps,
// core/store/sync.h invariant 7); the record holds those bytes all the same.
//
// Why it is sound: the in-section flag is still synced before any write of
// the section, so a section that did not reach its record is rebuilt; a
// record, once synced, holds every byte the section changed, so replaying
// the records in order brings every file to its last committed content.
// Only the program holding the write lock appends, checkpoints or replays.
// A write to a company file outside any section, or a cut, removal or
// rename of one (in exclusive use, where no other program appends), empties
// the journal, so that no record is written again over it once a sync made
// it durable.
//
// Layout: a head at 0 (u32 "KVJH", u32 0, u64 generation), records from
// byte 4096 on. Record: u32 "KVJ1", u32 payload
// length, u32 entry count, u64 generation, 16-byte BLAKE2b of those 20 bytes
// and the payload; payload: per entry u16 name length, the name (relative to
// the company folder), i64 offset, u32 length, the bytes; then u32 the
// section's commit (the commit counter as it moved it; 0 when the record
// does not hold every write of the section; absent in older records), by
// which other programs follow the commits into their caches. The records of the
// head's generation, one after another from 4096, are the journal: the first
// that is short, of another generation or whose hash differs ends it (a torn
// append, or what an earlier generation left); a program appends after the
// last whole one. Emptying the journal moves the generation on. The file
// keeps its length and is grown in whole megabytes of zeros, so an append
// writes over bytes already on the disk, in one place, and its sync need not
// wait for the file system's own journal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace core {

class CJournal {
 public:
  static constexpr const char* kFileName = "journal";
  // A section that wrote more than this syncs its files itself.
  static constexpr size_t kMaxSectionBytes = 8u << 20;
  // The journal is emptied by a checkpoint once it is past this.
  static constexpr int64_t kCheckpointBytes = 16 << 20;

  // At the company open, under the write lock: replays and empties a journal
  // left with records, then keeps it open (creating it). Without a journal
  // to be had (read-only media) every section syncs its own files. A record
  // that could not be written again asks for a rebuild.
  void Open(const std::string& companyPath);
  // A company closed to writing only reads its journal: it is never
  // replayed, emptied or cut there. A journal whose head is damaged, or
  // whose records hold committed bytes the files lack (a power failure
  // took them), needs the write-back or the rebuild of an open that can
  // write: the rebuild is asked for, which such an open refuses to make.
  // Records the files already hold (a writer killed, or still at work) are
  // only read.
  void OpenToRead(const std::string& companyPath);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // The outermost write section, once its flag is durable: its writes are
  // noted from here.
  void BeginSection();
  // Its commit point, after the write-back caches wrote their records: true
  // when every file written since the last commit point is durable.
  bool Commit();
  // The import's commit points, which leave the syncs to its end: true when
  // no held write was lost.
  bool CommitUnsynced();
  // The section syncs its own files from here (batch work begins, or a
  // company file is cut or replaced): the journal is emptied first.
  void SyncFilesItself();
  // The section's writes go into a record (it does not sync its files).
  bool Journaling() const { return capturing_ && !direct_; }

  // Empties the journal after syncing every file its records name; false
  // when a sync failed (the journal is then kept).
  bool Checkpoint();

  // Under a lock, when the commit counter moved from `from` (this program's
  // last view, `known` when it had one) to `to`: when the journal holds
  // every commit between, in order, each whole (a record names the commit of
  // its section when it holds every write of it), their writes go to the
  // caches (core::SeeOtherWrite) and it returns true: the view goes on.
  // Else the caller starts a new view. Either way the journal's end as of
  // `to` is known afterwards, so that following and appending read only
  // what comes after it.
  bool Follow(bool known, uint32_t from, uint32_t to);

  // What the commits did since the open (for the benches and tests).
  struct Counts {
    uint64_t journaled = 0, direct = 0, checkpoints = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  // A handle that wrote in the section, with the path it had then.
  struct Source {
    const plat::File* file;
    std::string path;
  };
  // One write: its bytes are bytes_[at, at + n).
  struct Range {
    uint32_t source;
    int64_t offset;
    size_t n;
    size_t at;
  };
  static void OnWrite(const plat::File& file, const void* data, int64_t offset, size_t n);
  uint32_t SourceOf(const plat::File& file);
  void Forget();
  static void OnChange(const std::string& path);
  bool InFolder(const std::string& path) const;
  bool CommitDirect();
  // The end of every commit of this program: the journal's end, known as
  // of the section's start, is known as of its commit now.
  void Committed();
  bool AppendRecord(const std::vector<std::string>& paths);
  // Walks the whole records from the start; `entry` gets each entry in
  // order.
  template <class Entry>
  void ForEachEntry(const Entry& entry);
  // The head: false when it cannot be read or is not one.
  bool ReadHead(uint64_t& generation);
  bool WriteHead(uint64_t generation);
  // The whole record of `generation` at `at` (its hash checked).
  bool ReadRecord(int64_t at, uint64_t generation, std::vector<uint8_t>& payload, uint32_t& count);
  // Where the next record of `generation` goes.
  int64_t FindEnd(uint64_t generation);
  // Empties the journal: a new generation, durable.
  bool Reset();
  // Zeros up to a whole megabyte past `end`.
  bool Grow(int64_t end);
  void Replay();
  // Whether the files hold every byte the records would write back, in
  // order (a later record over an earlier one).
  bool FilesHoldRecords();

  plat::File file_;
  std::string folder_;  // with a trailing '/'
  bool capturing_ = false;
  bool direct_ = false;
  bool busy_ = false;  // the journal's own file work
  bool torn_ = false;  // may hold a record that only a new generation ends
  bool readOnly_ = false;  // opened to read (OpenToRead): nothing is written to it
  std::vector<Source> sources_;
  std::vector<Range> ranges_;
  std::vector<uint8_t> bytes_;
  uint32_t lastSource_ = 0;
  std::vector<uint8_t> record_;
  // The journal's end as this program last saw it (its last append, walk
  // or reset): as of commit endCommit_ when endKnown_.
  int64_t end_ = 0;
  uint64_t endGeneration_ = 0;
  uint32_t endCommit_ = 0;
  bool endKnown_ = false;
  bool partial_ = false;  // the section wrote a file no record may name
  int64_t size_ = 0;          // the file's length, as far as known
  Counts counts_;
};

CJournal& Journal();

}  // namespace core
