// The write-back cache of posting rows: inside a write section every row
// read or written stays in memory, and is written to its "t%04d" file when
// the outermost section reaches its commit point (core::WriteBackAll, before
// the sync of the section's files) or when a pass reads the files whole.
//
// Invariants:
//  1. Rows are taken in only inside a write section; no other program can
//     read or write the company then, so the cache is the only copy that
//     differs from the files.
//  2. Every read of a row looks in the cache first, so the section sees its
//     own writes.
//  3. Write-back leaves the files as an uncached run does: whole rows that
//     were written whole (only their bytes that differ from a run held of
//     the file, outside batch work), only the 8-byte opening of rows that
//     were only forwarded. A write-back the disk refuses (a full disk, the file
//     size limit) is a lost held write (core::NoteLostHeldWrite): the rest
//     are still written, the rows leave the cache, the section's commit
//     point fails and the next open rebuilds the postings. The operation
//     that posted learns it from the refused-write count when it writes
//     back before its own last check (model::CVouList).
//  4. Inside a section (a write section only with the cache on), the runs of
//     rows read (ViewRow) are kept while the company's view lasts, from one
//     section to the next while no other program commits; the write-back
//     writes its rows into the runs it holds as well, and any other write of
//     this program to a posting file forgets them; another program's commit
//     that this program follows through the journal writes its rows into
//     them too (core::SeeOtherWrite). Rows held in the cache are looked
//     up before the runs, so a run's stale copy of one is never seen. A
//     report walking the accounts in row order reads each file a run at a
//     time; so does a batch or a rebuild taking rows into the cache. In batch
//     work (core::IsNoFlush) a run read for one row brings the rows of it the
//     cache lacks into the cache unwritten, so that a batch posting to rows
//     in any order reads each run once. The runs' buffers are reused, not
//     given back: fresh memory costs more to touch than the reads it saves.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/accstore.h"
#include "model/books_env.h"
#include "platform/sys/codec.h"
#include "platform/sys/hugemem.h"

namespace model {

bool CAccList::CacheOn() const { return useCache_ && core::Sync().WriteDepth() > 0; }

size_t CAccList::CachedRowCount() const { return rowIndex_.size() + store_->CachedCounts(); }

void CAccList::UseWriteBackCache(bool on) {
  WriteBackNow();
  useCache_ = on;
  store_->useCache = on;
}

void CAccList::Enroll() {
  if (enrolled_) return;
  core::EnrollWriteBack(this);
  enrolled_ = true;
}

void CAccList::Withdraw() {
  if (!enrolled_) return;
  core::WithdrawWriteBack(this);
  enrolled_ = false;
}

namespace {
int64_t RunKey(int month, int32_t block) { return (int64_t(month) << 32) | uint32_t(block); }
}  // namespace

CAccList::CachedRow* CAccList::FindCached(int month, int account) {
  if (rowIndex_.empty()) return nullptr;
  auto it = rowIndex_.find(RowKey(month, account));
  return it == rowIndex_.end() ? nullptr : &rowSlab_[it->second];
}

CAccList::CachedRow& CAccList::HoldRow(int month, int account, const PostRow& row) {
  // A full cache goes to the files first: memory stays bounded whatever the
  // number of accounts and months a section touches.
  if (rowIndex_.size() >= kMaxCachedRows) WriteBackRows();
  if (rowSlab_.capacity() < kMaxCachedRows) {
    rowSlab_.reserve(kMaxCachedRows);
    rowIndex_.reserve(kMaxCachedRows);
  }
  const auto [it, fresh] = rowIndex_.try_emplace(RowKey(month, account), uint32_t(rowSlab_.size()));
  if (fresh) rowSlab_.emplace_back();
  CachedRow& c = rowSlab_[it->second];
  c.row = row;
  return c;
}

void CAccList::WriteBackNow() {
  WriteBackRows();
  store_->WriteBackCounts();
}

void CAccList::WriteBackRows() {
  if (rowIndex_.empty()) return;
  std::vector<std::pair<int64_t, uint32_t>> keys;
  keys.reserve(rowIndex_.size());
  for (const auto& [key, at] : rowIndex_)
    if (rowSlab_[at].whole || rowSlab_[at].opening) keys.emplace_back(key, at);
  // File by file, in row order; neighbouring whole rows of one file go in
  // one write, except where the file's row is held in a run: there only
  // the bytes that changed are written (a section posts a few amounts into
  // rows of hundreds of bytes, and every byte written is kept for the undo,
  // journaled and hashed).
  std::sort(keys.begin(), keys.end());
  const bool trim = !core::IsNoFlush();
  std::vector<uint8_t> run;
  for (size_t k = 0; k < keys.size();) {
    const int64_t key = keys[k].first;
    const CachedRow& c = rowSlab_[keys[k].second];
    const int month = int(key / kMaxAccs), account = int(key % kMaxAccs);
    TrackedFile* f = MonthFile(month);
    if (!f) {  // the month left the books inside the section
      ++k;
      continue;
    }
    const int64_t at = int64_t(account) * int64_t(kPostRowSize);
    size_t end = k + 1;
    bool ok = true;
    // Only a row the file already holds whole (inside its write map, which
    // never reaches past the end): a row past the end is written whole so
    // the file grows by whole rows.
    const bool inFile = c.whole && trim && f->file.MapHolds(at, kPostRowSize);
    if (const uint8_t* was = inFile ? HeldFileRow(month, account) : nullptr) {
      uint8_t row[kPostRowSize];
      EncodePostRow(c.row, row);
      size_t from = 0, to = kPostRowSize;
      while (from < to && row[from] == was[from]) ++from;
      while (to > from && row[to - 1] == was[to - 1]) --to;
      if (from < to) {
        ok = f->file.WriteAt(row + from, to - from, at + int64_t(from)) == to - from;
        if (ok) PatchViewRuns(month, at + int64_t(from), row + from, to - from);
      }
    } else if (c.whole) {
      while (end < keys.size() && keys[end].first == key + int64_t(end - k) && keys[end].first / kMaxAccs == month &&
             rowSlab_[keys[end].second].whole)
        ++end;
      run.resize(kPostRowSize * (end - k));
      for (size_t i = k; i < end; ++i) EncodePostRow(rowSlab_[keys[i].second].row, run.data() + kPostRowSize * (i - k));
      ok = f->file.WriteAt(run.data(), run.size(), at) == run.size();
      if (ok) PatchViewRuns(month, at, run.data(), run.size());
    } else {
      uint8_t b[8];
      plat::PutF64(b, 0, c.row.opening);
      ok = f->file.WriteAt(b, 8, at + int64_t(kPostOpeningOffset)) == 8;
      if (ok) PatchViewRuns(month, at + int64_t(kPostOpeningOffset), b, 8);
    }
    f->mark.Written();
    if (!ok) {
      // Part of the run may have landed: the runs read before no longer
      // show the file.
      PostFilesWritten();
      core::NoteLostHeldWrite();
    }
    k = end;
  }
  ClearRows();
}

const uint8_t* CAccList::HeldFileRow(int month, int account) const {
  const ViewRows& v = viewRows_;
  if (v.slots.empty() || v.epoch == 0 || v.epoch != core::Sync().CacheEpoch() || v.writes != postWrites_ ||
      v.books != env::BooksCount())
    return nullptr;
  auto it = v.slots.find(RunKey(month, account / kRowsPerRun));
  return it == v.slots.end() ? nullptr
                             : v.slab + size_t(it->second) * kRunBytes + size_t(account % kRowsPerRun) * kPostRowSize;
}

void CAccList::ClearRows() {
  rowIndex_.clear();
  rowSlab_.clear();  // the reserved room stays
}

CAccList::ViewRows::~ViewRows() { plat::UnmapHuge(slab, size_t(kMaxViewRuns) * kRunBytes); }

uint8_t* CAccList::ViewRows::Run(int month, int32_t block) {
  auto it = slots.find(RunKey(month, block));
  return it == slots.end() ? nullptr : slab + size_t(it->second) * kRunBytes;
}

bool CAccList::ViewRow(int month, int account, TrackedFile& f, uint8_t* out, bool* fresh) {
  core::CSync& sync = core::Sync();
  const uint64_t epoch = sync.CacheEpoch();
  // Inside a write section the runs serve only while the write-back cache
  // holds this program's writes; every other write drops them.
  if (epoch == 0 || (sync.WriteDepth() > 0 && !CacheOn()) || !f.IsOpen()) return false;
  ViewRows& v = viewRows_;
  if (v.epoch != epoch || v.writes != postWrites_ || v.books != env::BooksCount()) {
    v.slots.clear();
    v.used = 0;
    v.epoch = epoch;
    v.writes = postWrites_;
    v.books = env::BooksCount();
  }
  if (!v.slab && !(v.slab = plat::MapHuge(size_t(kMaxViewRuns) * kRunBytes))) return false;
  const int32_t block = account / kRowsPerRun;
  uint8_t* run = v.Run(month, block);
  if (!run) {
    if (v.used == kMaxViewRuns) {
      v.slots.clear();
      v.used = 0;
    }
    run = v.slab + size_t(v.used) * kRunBytes;
    // Bytes past the file's end read as zero, as a single row's read leaves them.
    const size_t got = f.file.ReadAt(run, kRunBytes, int64_t(block) * int64_t(kRunBytes));
    std::memset(run + got, 0, kRunBytes - got);
    v.slots.emplace(RunKey(month, block), v.used++);
    if (fresh) *fresh = true;
  }
  std::memcpy(out, run + size_t(account % kRowsPerRun) * kPostRowSize, kPostRowSize);
  return true;
}

void CAccList::PatchViewRuns(int month, int64_t at, const uint8_t* bytes, size_t n) {
  if (viewRows_.slots.empty()) return;
  const int64_t end = at + int64_t(n);
  for (int64_t block = at / int64_t(kRunBytes); block * int64_t(kRunBytes) < end; ++block) {
    uint8_t* run = viewRows_.Run(month, int32_t(block));
    if (!run) continue;
    const int64_t start = block * int64_t(kRunBytes);
    const int64_t from = std::max(at, start), to = std::min(end, start + int64_t(kRunBytes));
    std::memcpy(run + (from - start), bytes + (from - at), size_t(to - from));
  }
}

void CAccList::SeeOtherWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n) {
  // Posting files are named "t%04d".
  if (viewRows_.slots.empty() || path.size() < 5 || path[path.size() - 5] != 't') return;
  int month = 0;
  for (size_t i = path.size() - 4; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return;
    month = month * 10 + (path[i] - '0');
  }
  if (path == PostFileName(month)) PatchViewRuns(month, at, bytes, n);
}

void CAccList::HoldViewRun(int month, int account) {
  // Only with room for the whole run: a write-back in the middle would
  // leave the run older than the rows it wrote.
  if (!core::IsNoFlush() || rowIndex_.size() + size_t(kRowsPerRun) >= kMaxCachedRows) return;
  const uint8_t* run = viewRows_.Run(month, account / kRowsPerRun);
  if (!run) return;
  const int first = account / kRowsPerRun * kRowsPerRun;
  for (int i = 0; i < kRowsPerRun && first + i < kMaxAccs; ++i) {
    // Rows the cache holds are newer than the file.
    if (first + i == account || FindCached(month, first + i)) continue;
    HoldRow(month, first + i, DecodePostRow(run + size_t(i) * kPostRowSize));
  }
}

}  // namespace model
