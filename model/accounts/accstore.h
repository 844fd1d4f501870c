// The storage behind CAccList: the record file "accounts" and the row
// codec, with the validator. Private to the account list's sources.
#pragma once

#include <functional>
#include <unordered_map>

#include "core/store/recfile.h"
#include "model/accounts/acc.h"

namespace model {

// Caller values of the "accounts" file: a whole row, or a single field
// written in place (not a row the validator can read).
constexpr int32_t kAccWholeRow = 0;
constexpr int32_t kAccFieldOnly = 1;

struct CAccList::Store {
  core::CRecFile file;

  Store();
  int Create();
  int Open(CAccList& list);
  void Close();
  // Rows 0..count-1 in order, read in blocks.
  void ReadAll(const std::function<void(int, const AccRec&)>& visit);
  // Row `index` decoded into `out` (untouched when it cannot be read).
  int Read(int index, AccRec& out);
  // The row's bytes as stored, without the cached counts.
  int ReadBytes(int index, uint8_t* row);
  int Write(int index, const AccRec& rec);
  int WriteLink(int index, size_t offset, int32_t value);
  int WriteFlags(int index, uint32_t flags);
  // The two counts of a row (posting count, use count): inside a write
  // section read and changed in memory (the write-back cache of CAccList),
  // written by WriteBackCounts.
  enum Count { kPosting = 0, kUse = 1 };
  int GetCount(int index, Count which);
  void AddCount(int index, Count which, int delta);
  int PostCount(int index) { return GetCount(index, kPosting); }
  void AddPostCount(int index, int delta) { AddCount(index, kPosting, delta); }
  void WriteBackCounts();
  size_t CachedCounts() const { return counts_.size(); }
  bool useCache = true;
  void UpgradeDeletedRows(CAccList& list);
  // The rebuild's last step: both counts 0, party texts terminated.
  void ResetRowsAfterRebuild(const CAccList& list);

  static int ValidateRec(const uint8_t* rec, int32_t index, int32_t value, int mode);
  // The validator's rule, with the groups in use given: the open company's
  // (ValidateRec) or those of a company folder being checked.
  static int ValidateRow(const uint8_t* rec, int32_t index, int32_t value, const std::function<bool(int)>& groupInUse);

 private:
  struct CachedCount {
    int32_t value = 0;
    bool dirty = false;
  };
  static int64_t CountKey(int index, Count which) { return int64_t(index) * 2 + which; }
  static int32_t CountOffset(Count which) {
    return int32_t(which == kPosting ? kAccPostCountOffset : kAccUseCountOffset);
  }
  std::unordered_map<int64_t, CachedCount> counts_;
  // Shows the cached counts in a row read from the file.
  void OverlayCount(int index, uint8_t* rec) const;
  // Writes one row's cached counts and forgets them.
  void WriteBackCount(int index);
  void WriteBackCount(int64_t key);
};

}  // namespace model
