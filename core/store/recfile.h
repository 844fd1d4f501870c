// CRecFile: a table of fixed-size records in one file of the company folder,
// with its counter file and the rewrite files that make a whole-table
// replacement safe against a crash. Every access is checked against the file
// size and passed through the table's validator; a failed check ends the
// program through RecFileError after writing an error report.
// File layouts and the commit protocol: docs/recfile.md.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <utility>

#include "core/store/durability.h"
#include "core/host/errinfo.h"
#include "platform/sys/file.h"

namespace core {

// The counter file's only record: how many records the program last declared.
struct CtrRec {
  static constexpr size_t kSize = 6;
  static constexpr uint8_t kMarkBegin = 0x55;
  static constexpr uint8_t kMarkEnd = 0xAA;
  static constexpr size_t kOffBegin = 0, kOffCount = 1, kOffEnd = 5;

  uint8_t begin = kMarkBegin;
  int32_t count = 0;
  uint8_t end = kMarkEnd;

  bool IsValid() const { return begin == kMarkBegin && end == kMarkEnd; }
  void Encode(uint8_t* p) const;
  static CtrRec Decode(const uint8_t* p);
};

// What an open does to a table's counter before the table is used (the
// check of a folder that is not open asks the same): nothing when a valid
// counter agrees with the records of the data file; the data file cut to a
// smaller count, or the count raised to the records (both request a
// rebuild); the counter made afresh when it could not be read or is damaged.
enum class CountAction { kNone, kCut, kRaise, kRecreate };
CountAction CountActionAtOpen(bool counterRead, const CtrRec& rec, int32_t sizeCount);

// Validator: nonzero when the record is acceptable. `mode` is 1 on writes
// and on reads while strict reading is on, else 0. `value` is the caller
// value given to Get/Put; the table's owner gives it meaning. A validator
// that refuses describes the fault with SetErrInfo first.
using RecValidator = int (*)(const uint8_t* rec, int32_t index, int32_t value, int mode);

using SrcLoc = std::source_location;

class CRecFile {
 public:
  static constexpr size_t kMaxName = 15;

  // Record size -1, no name: Init must follow.
  CRecFile();
  // recSize 0 makes a raw table: only opened and handed out (GetFile).
  CRecFile(const std::string& name, int32_t recSize, RecValidator validator = nullptr);
  ~CRecFile();
  CRecFile(const CRecFile&) = delete;
  CRecFile& operator=(const CRecFile&) = delete;

  void Init(const std::string& name, int32_t recSize, RecValidator validator = nullptr);

  // Files as a whole. Create leaves the table closed.
  int Create();
  int Open();
  int OpenExcl();  // the data file denies every other open
  int Close();
  int32_t GetCount() const;
  int IsSizeWhole() const;
  bool IsOpen() const { return data_.IsOpen(); }
  // A table saved only by whole rewrites (formats, remarks): no stopped
  // writer leaves its counter unlike its data, so where nothing may be
  // brought into line (a company closed to writing, files only read) such
  // a counter is damage its owner reads as it likes (CountDisagreed), never
  // a cause to rebuild the books. Elsewhere the open settles it as any.
  void SetSavedWhole() { savedWhole_ = true; }
  // The last open left a counter unlike the data as it found it (where
  // nothing may be brought into line, or not yet).
  bool CountDisagreed() const { return countDisagreed_; }

  // Counters an open found unlike their data while the company was not yet
  // its alone (StoreContext::countsWait): each open table so found waits,
  // its rebuild asked for, until the rebuild holds the company for
  // exclusive use and brings them into line here. False when one could not
  // be brought into line (the disk refused).
  static bool CountsWaiting();
  static bool SettleWaitingCounts();
  // Forgets them (the open that found them gave up).
  static void ForgetWaitingCounts();

  // Whole-table replacement: BeginRewrite, Put/PutN from index 0, EndRewrite.
  // Both leave the table closed. After a failed BeginRewrite or a refused
  // write EndRewrite keeps the old table and returns 0.
  int BeginRewrite();
  int EndRewrite();
  // Keeps only the first n records; leaves the table closed.
  int Truncate(int32_t n);

  // The data file itself (raw tables are read and written by their owner).
  // The table's lengths are measured at every access from then on.
  plat::File& GetFile();

  // Record access: 1 on success, 0 on a short read or write. An index
  // outside the file or a refused record does not return (RecFileError).
  int Get(uint8_t* buf, int32_t index, int32_t value, SrcLoc loc = SrcLoc::current());
  int GetN(uint8_t* buf, int32_t index, int32_t count, int32_t value, SrcLoc loc = SrcLoc::current());
  int GetPBeg(uint8_t* buf, int32_t index, int32_t value, int32_t length, SrcLoc loc = SrcLoc::current());
  int GetP(uint8_t* buf, int32_t index, int32_t value, int32_t length, int32_t offset,
           SrcLoc loc = SrcLoc::current());
  int Put(const uint8_t* buf, int32_t index, int32_t value, SrcLoc loc = SrcLoc::current());
  int PutN(const uint8_t* buf, int32_t index, int32_t count, int32_t value, SrcLoc loc = SrcLoc::current());
  int PutPBeg(const uint8_t* buf, int32_t index, int32_t value, int32_t length, SrcLoc loc = SrcLoc::current());
  int PutP(const uint8_t* buf, int32_t index, int32_t value, int32_t length, int32_t offset,
           SrcLoc loc = SrcLoc::current());
  int InitData(const uint8_t* rec, int32_t index, int32_t count, SrcLoc loc = SrcLoc::current());

  // Unchecked access: no size check, validation, counter update or flush.
  int GetRaw(uint8_t* buf, int32_t index);
  int GetNRaw(uint8_t* buf, int32_t index, int32_t count);
  int PutRaw(const uint8_t* buf, int32_t index);

  const std::string& Name() const { return name_; }
  int32_t RecSize() const { return recSize_; }

  // Paths of the table's files in the company folder.
  std::string DataPath() const;
  std::string FilePath(const char* ext) const;  // name + ext

 private:
  int OpenShared(plat::Share share);
  int Recover();
  // A reader of a left rewrite's new files goes back to the table's own
  // files once a program that can write has finished the rewrite (the flag
  // no longer 0xFF, or the new data file gone or replaced): checked once a
  // section, so the owner's later commits are seen.
  void FollowRewrite() const;
  int CheckCount(plat::Share share);
  // Cuts, raises or makes the counter as `action` says; the data file is open.
  int BringCountInLine(CountAction action, const CtrRec& rec, plat::Share share);
  bool ReadCount(CtrRec* rec);
  bool WriteCount(int32_t count);
  bool OpenData(plat::Share share);
  bool OpenCounter();
  bool CreateCounter(int32_t count);
  // Size checks; both return the byte offset of the access.
  int64_t CheckSize(int32_t index, int32_t count, int32_t extendTo, const char* op, const SrcLoc& loc);
  int64_t CheckSizeP(int32_t index, int32_t count, int32_t offset, int32_t length, const char* op,
                     const SrcLoc& loc);
  void Validate(const uint8_t* rec, int32_t index, int32_t value, int mode, const char* op, const SrcLoc& loc);
  void Written() { dataMark_.Written(); }
  // The data file's length and bytes (recfile_cache.cpp): measured and read,
  // or known under the company's current view. ReadData answers the number
  // of bytes read, as plat::File::ReadAt. Wrote() keeps what is known in step
  // with a write of `bytes` from `src` at `at` (ok = all written).
  int64_t Length() const;
  size_t ReadData(uint8_t* buf, size_t n, int64_t at) const;
  void Wrote(int64_t at, const void* src, size_t bytes, bool ok);
  void LearnFileKey();
  // Writes `bytes` from `src` at `at`: held in memory during batch work in
  // a write section, else written at once. True when held or all written.
  bool WriteData(const void* src, size_t bytes, int64_t at);
  // True (told, counted as refused) when the table lies in a company closed
  // to writing and its list does not name it.
  bool WriteClosed();
  bool HoldWrite(const void* src, size_t bytes, int64_t at);
  // The counter raised to `count`: held like the records, or written.
  void RaiseCount(int32_t count);
  friend struct HeldWriteAccess;

  plat::File data_;
  plat::File ctr_;
  RecValidator validator_ = nullptr;
  int32_t recSize_ = -1;
  std::string name_;
  uint64_t fileDev_ = 0, fileIno_ = 0;  // identity of the open data file
  WriteTracker dataMark_{&data_};
  WriteTracker ctrMark_{&ctr_};
  // The current rewrite did not begin whole or a write of it came up short:
  // EndRewrite commits nothing.
  bool rewriteRefused_ = false;
  int32_t heldCount_ = -1;  // a counter write held in memory, or -1
  // The files are only read and a committed rewrite was left unfinished:
  // the table is its new files (Recover).
  bool readsNewFiles_ = false;
  bool savedWhole_ = false;
  bool countDisagreed_ = false;
  // While it reads the new files: the share they were opened with, and the
  // section whose start last found them still the table's (FollowRewrite).
  plat::Share newFilesShare_ = plat::Share::DenyNone;
  uint64_t newFilesSeenIn_ = 0;
};

// The process-wide flags, all off at start.
// Recovery: error reports go to "postBld" instead of "postInfo".
void EndPostBld();
bool IsPostBld();
// Strict reading: reads validate with mode 1 (around the rebuild).
void BeginStrictRead();
void EndStrictRead();
bool IsStrictRead();
// No flush: batch work. Inside a write section record and counter writes
// are then held in memory and written back in file order (at the commit
// point, when held bytes pass a bound, and before a file is handed out,
// closed, cut or replaced); outside one they reach the file at once.
// The pairs nest: batch work that calls batch work stays batch work.
void BeginNoFlush();
void EndNoFlush();
bool IsNoFlush();
// Refused writes: every record, counter or text write that the disk cut
// short (a full disk, a file-size limit) is counted, so that an operation
// can tell whether all of its writes landed, those made for it by other
// owners (postings, bill lists, write-back caches) included.
void NoteRefusedWrite();
uint64_t RefusedWriteCount();

// The error report of a failed record-file check: appends to "postInfo"
// (or "postBld" while recovering) in the company folder, shows message 1411
// and ends the program (exit code 1; tests catch core::FatalStop).
[[noreturn]] void RecFileError(const CRecFile& table, const SrcLoc& loc, int32_t index, const char* op,
                               const char* format, ...) __attribute__((format(printf, 5, 6)));

// Where the error report gets the activity trail: a function returning the
// printed trail (newest entry first, each line ending in "%0d%0A\n").
// Null (the default) prints nothing.
void SetActivityTrailPrinter(std::function<std::string()> printer);

// At company open, before anything is read: deals with an error report left
// in the folder. 1 = go on (a rebuild may now be pending), 0 = the report
// came from a rebuild of this build and the open must be refused (1412).
// `noteRequest` (optional) makes the requested rebuild durable; it runs
// before the report is deleted, so that a power failure never loses both.
int CheckPostInfo(const std::string& companyFolder, const std::function<void()>& noteRequest = nullptr);
// Whether an error report ("postInfo" or "postBld") waits in the folder for
// the next open; only looks.
bool ErrorReportWaits(const std::string& companyFolder);

// Copies a whole file over another, in place (the destination keeps its
// inode, so other opens see the new content), and syncs the destination.
// 1 only when the whole content was copied and made durable.
int CopyFileBin(const std::string& source, const std::string& destination);

// Forgets every record-file length and block this program knows: after a
// file is opened, closed, cut or replaced other than by record access.
// Held writes are written back first.
void ForgetKnownLengths();
// Another program's commit wrote `n` bytes at `at` of the file at `path`:
// its cached blocks and known length take them in (core::SeeOtherWrite).
void SeeOtherRecordWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n);

// Writes every held record and counter write to its file, in file order;
// a write the disk cuts short is counted as a refused write (and refuses
// the rewrite it belonged to). Called last by core::WriteBackAll.
void WriteBackHeldRecords();
// True when a held write was refused at its write-back since the last call:
// the caller that wrote it was told it succeeded, so the section's changes
// are not all on disk. Asked (and cleared) at the commit point.
bool TakeLostHeldWrites();
// For write-back caches outside the record layer: a held write the disk
// refused at its write-back. Counted as a refused write, and the commit
// point fails as for a held record write.
void NoteLostHeldWrite();

// A new temporary file, read-write, deleted when closed; closed on failure.
plat::File OpenTempFile();

// What a check of a company folder that is not open found at one of its
// files: missing, there but not a plain file, or not a file of its kind.
struct FileFault {
  // kPending: a rewrite the open would settle (finish or drop) is there;
  // kCounter: the open would cut the table, raise or remake its counter.
  // kOpened: the open of the whole company said something (`detail`);
  // kRepaired: the rebuild of its books would repair it (`detail`).
  enum Kind { kNone, kMissing, kNotPlain, kDamaged, kPending, kCounter, kOpened, kRepaired };
  FileFault() = default;
  FileFault(Kind k, std::string f, std::string d = std::string())
      : kind(k), file(std::move(f)), detail(std::move(d)) {}
  Kind kind = kNone;
  std::string file;
  std::string detail;
  explicit operator bool() const { return kind != kNone; }
};
// The file `name` of the company folder `folder` is there and a plain file.
FileFault CheckPlainFile(const std::string& folder, const std::string& name);
// The table `name` of `folder` opens as it is and reads as a record file of
// its kind: the open would settle no rewrite and leave its counter as it is
// (a plain file whose valid count agrees with the data file), and its data
// file is a plain file of at least `minCount` records of `recSize` bytes,
// each of which `accept` (when given) takes with its index. Only reads; the
// folder's company need not be open, and the open company is not touched.
// With `counterToOpen` a counter the open would settle is left to it.
FileFault CheckRecordFile(const std::string& folder, const std::string& name, int32_t recSize, int32_t minCount = 0,
                          const std::function<bool(const uint8_t* rec, int32_t index)>& accept = nullptr,
                          bool counterToOpen = false);

// Typed record access for records with Load/Store codecs of `Size` bytes.
// GetRecord answers 0 for an index outside the table instead of reaching the
// fatal size check, for callers whose indexes come from other records.
template <size_t Size, class Rec>
int GetRecord(CRecFile& table, int32_t index, Rec& out) {
  if (index < 0 || index >= table.GetCount()) return 0;
  uint8_t b[Size];
  if (!table.Get(b, index, 0)) return 0;
  out.Load(b);
  return 1;
}
template <size_t Size, class Rec>
int PutRecord(CRecFile& table, int32_t index, const Rec& rec) {
  uint8_t b[Size];
  rec.Store(b);
  return table.Put(b, index, 0);
}

}  // namespace core
