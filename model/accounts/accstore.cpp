// "accounts": the record file of CAccList, its validator and the bulk
// operations on rows.
#include "model/accounts/accstore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/store/sync.h"
#include "model/books_env.h"
#include "model/groups/grp.h"
#include "platform/sys/codec.h"

namespace model {

// Keeps the account rows in a file of fixed-size records and holds their two counts in memory
// while a write section is open. Whole rows pass through the row codec and are judged by
// ValidateRow, while links, flags and counts are written in place as four bytes. GetCount and
// AddCount fill counts_ inside a write section, Read and ReadAll lay those values over the bytes
// from disk, and WriteBackCounts stores the changed ones. Anything that replaces the open file or
// rewrites its rows has to write the held counts back first.
CAccList::Store::Store() { file.Init("accounts", int32_t(kAccRecSize), &Store::ValidateRec); }

int CAccList::Store::ValidateRec(const uint8_t* rec, int32_t index, int32_t value, int) {
  return ValidateRow(rec, index, value, [](int g) { return GrpList().IsInUse(g); });
}

// A field-only write is accepted before anything is read, because its buffer holds four bytes and
// not a row. A deleted row has to carry the fixed deleted name and its parent is not looked at; a
// live row needs a parent slot that is in range and in use.
int CAccList::Store::ValidateRow(const uint8_t* rec, int32_t index, int32_t value,
                                 const std::function<bool(int)>& groupInUse) {
  if (value == kAccFieldOnly) return 1;
  uint32_t flags = plat::GetU32(rec, kAccFlagsOffset);
  std::string name = plat::GetStr(rec, 0, kAccNameWidth);
  if (flags & kAccDeleted) {
    if (name != kDeletedAccName) return env::ValidateFail("Uninit Del (%d %s).", index, name.c_str());
    return 1;
  }
  int32_t parent = plat::GetI32(rec, 228);
  if (parent < 0 || parent >= kGrpSlots) return env::ValidateFail("%s OOR (%d).", "acountParent", parent);
  if (!groupInUse(parent)) return env::ValidateFail("%s Deleted (%d).", "acountParent", parent);
  return 1;
}

// The folder's groups are read first, since the parent rule depends on them. The lookup treats a
// group beyond the end of inUse as not in use, so a short groups file makes its accounts fail
// instead of being read out of bounds.
core::FileFault CAccList::CheckFolder(const std::string& folder) {
  std::vector<bool> inUse;
  CGrpList::CheckFolder(folder, &inUse);
  const auto groupInUse = [&](int g) { return g >= 0 && g < int(inUse.size()) && inUse[size_t(g)]; };
  return core::CheckRecordFile(folder, "accounts", int32_t(kAccRecSize), 0, [&](const uint8_t* rec, int32_t i) {
    return Store::ValidateRow(rec, i, kAccWholeRow, groupInUse) != 0;
  });
}

// The callback accepts each row whatever it holds, so bad content does not end the walk and the
// result gets one entry per visited row.
std::vector<bool> CAccList::LiveInFolder(const std::string& folder) {
  std::vector<bool> live;
  core::CheckRecordFile(folder, "accounts", int32_t(kAccRecSize), 0, [&](const uint8_t* rec, int32_t) {
    live.push_back((plat::GetU32(rec, kAccFlagsOffset) & kAccDeleted) == 0);
    return true;
  });
  return live;
}

// Held counts are keyed by row alone, so they must reach the present file before another takes its
// place; later they would land in the new file's rows.
int CAccList::Store::Create() {
  WriteBackCounts();
  return file.Create();
}

int CAccList::Store::Open(CAccList&) {
  WriteBackCounts();
  return file.Open();
}

void CAccList::Store::Close() {
  WriteBackCounts();
  file.Close();
}

// Clean and changed counts are both copied in, and just the caller's buffer changes. Without this
// a row read inside a write section would show the older counts from disk.
void CAccList::Store::OverlayCount(int index, uint8_t* rec) const {
  if (counts_.empty()) return;
  for (Count which : {kPosting, kUse}) {
    auto it = counts_.find(CountKey(index, which));
    if (it != counts_.end()) plat::PutI32(rec, size_t(CountOffset(which)), it->second.value);
  }
}

// The key packs row and count together: row 7's use count has key 7 * 2 + 1 = 15, and 15 / 2 = 7
// and 15 % 2 = 1 give them back. The entry is forgotten even when it is clean or the write fails.
void CAccList::Store::WriteBackCount(int64_t key) {
  auto it = counts_.find(key);
  if (it == counts_.end()) return;
  CachedCount c = it->second;
  counts_.erase(it);
  if (!c.dirty) return;
  uint8_t b[4];
  plat::PutI32(b, 0, c.value);
  // A count the disk refused is lost as a refused posting row is: the
  // commit point fails and the rebuild counts again.
  if (!file.PutP(b, int32_t(key / 2), kAccFieldOnly, 4, CountOffset(Count(key % 2)))) core::NoteLostHeldWrite();
}

void CAccList::Store::WriteBackCount(int index) {
  WriteBackCount(CountKey(index, kPosting));
  WriteBackCount(CountKey(index, kUse));
}

// The keys are collected before any write because WriteBackCount erases from the map, which would
// upset a loop over it. Sorting makes the writes run up the file row by row, posting count before
// use count, and the final clear drops the clean entries.
void CAccList::Store::WriteBackCounts() {
  if (counts_.empty()) return;
  std::vector<int64_t> keys;
  keys.reserve(counts_.size());
  for (const auto& [key, c] : counts_)
    if (c.dirty) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  for (int64_t key : keys) WriteBackCount(key);
  counts_.clear();
}

// With 1,200 rows the blocks start at 0, 512 and 1024 and hold 512, 512 and 176 rows. A block that
// cannot be read ends the walk without a report, after the earlier rows have been visited.
void CAccList::Store::ReadAll(const std::function<void(int, const AccRec&)>& visit) {
  int32_t count = file.GetCount();
  if (count > kMaxAccs) count = kMaxAccs;
  constexpr int32_t kBlock = 512;
  std::vector<uint8_t> buf(size_t(kBlock) * kAccRecSize);
  for (int32_t at = 0; at < count; at += kBlock) {
    int32_t n = std::min(kBlock, count - at);
    if (!file.GetN(buf.data(), at, n, kAccWholeRow)) return;
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* rec = buf.data() + size_t(i) * kAccRecSize;
      OverlayCount(at + i, rec);
      visit(at + i, DecodeAccRec(rec));
    }
  }
}

int CAccList::Store::Read(int index, AccRec& out) {
  uint8_t b[kAccRecSize];
  if (!ReadBytes(index, b)) return 0;
  OverlayCount(index, b);
  DecodeAccRec(b, out);
  return 1;
}

int CAccList::Store::ReadBytes(int index, uint8_t* row) {
  return index >= 0 && index < file.GetCount() && file.Get(row, index, kAccWholeRow);
}

int CAccList::Store::Write(int index, const AccRec& rec) {
  uint8_t b[kAccRecSize];
  EncodeAccRec(rec, b);
  // The row carries its own count: the cached one goes first, as it went
  // first without the cache.
  WriteBackCount(index);
  return file.Put(b, index, kAccWholeRow);
}

// Replaces four bytes inside the row and leaves its other fields and the held counts alone.
int CAccList::Store::WriteLink(int index, size_t offset, int32_t value) {
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  plat::PutI32(b, 0, value);
  return file.PutP(b, index, kAccFieldOnly, 4, int32_t(offset));
}

int CAccList::Store::WriteFlags(int index, uint32_t flags) {
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  plat::PutU32(b, 0, flags);
  return file.PutP(b, index, kAccFieldOnly, 4, int32_t(kAccFlagsOffset));
}

// The cache is asked before the file, as a changed count there is newer than the one on disk. A
// row out of range and a failed read both give 0, which looks the same as a stored 0.
int CAccList::Store::GetCount(int index, Count which) {
  const int64_t key = CountKey(index, which);
  if (!counts_.empty()) {
    auto it = counts_.find(key);
    if (it != counts_.end()) return it->second.value;
  }
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  if (!file.GetP(b, index, kAccFieldOnly, 4, CountOffset(which))) return 0;
  const int32_t value = plat::GetI32(b, 0);
  // Counts are held just while a write section is open. The entry starts clean, so reading a count
  // does not cause a write later.
  if (useCache && core::Sync().WriteDepth() > 0) counts_[key] = CachedCount{value, false};
  return value;
}

// Inside a write section repeated changes cost one write: a stored 5 changed by +1, -1 and +1 is
// held as 6, 5 and 6, and 6 is written back. Outside a section the sum goes straight to the file.
void CAccList::Store::AddCount(int index, Count which, int delta) {
  const int64_t key = CountKey(index, which);
  if (!counts_.empty()) {
    auto it = counts_.find(key);
    if (it != counts_.end()) {
      it->second.value += delta;
      it->second.dirty = true;
      return;
    }
  }
  if (index < 0 || index >= file.GetCount()) return;
  uint8_t b[4];
  if (!file.GetP(b, index, kAccFieldOnly, 4, CountOffset(which))) return;
  const int32_t value = plat::GetI32(b, 0) + delta;
  if (useCache && core::Sync().WriteDepth() > 0) {
    counts_[key] = CachedCount{value, true};
    return;
  }
  plat::PutI32(b, 0, value);
  file.PutP(b, index, kAccFieldOnly, 4, CountOffset(which));
}

// Rows deleted under another name would fail ValidateRow, so the file is reopened with no
// validator while they are renamed. Held counts go out first because file.Close is called directly
// here, past the write-back in Store::Close.
void CAccList::Store::UpgradeDeletedRows(CAccList&) {
  WriteBackCounts();
  if (!env::BeginExclusive()) return;
  file.Close();
  file.Init("accounts", int32_t(kAccRecSize), nullptr);
  if (file.Open()) {
    uint8_t b[kAccRecSize];
    for (int32_t i = 0; i < file.GetCount(); ++i) {
      if (!file.Get(b, i, kAccWholeRow)) break;
      if (!(plat::GetU32(b, kAccFlagsOffset) & kAccDeleted)) continue;
      plat::PutStr(b, 0, kAccNameWidth, kDeletedAccName);
      file.Put(b, i, kAccWholeRow);
    }
    file.Close();
  }
  // This runs even if the open without a validator failed, so the store gets its usual validator
  // back before the exclusive section ends.
  file.Init("accounts", int32_t(kAccRecSize), &Store::ValidateRec);
  file.Open();
  env::EndExclusive();
}

// The held counts are written back first; left in memory, they could later overwrite the zeros
// stored here.
void CAccList::Store::ResetRowsAfterRebuild(const CAccList& list) {
  WriteBackCounts();
  uint8_t b[kAccRecSize];
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    if (!file.Get(b, i, kAccWholeRow)) break;
    if (list.IsUnder(i, kGrpDebtors) || list.IsUnder(i, kGrpCreditors)) {
      // The last byte of each text field is set to zero, so a reader stops inside the field. For k
      // = 3 these are bytes 447, 531 and 735, and the first two lie just before the next area, at
      // 448 and 532.
      for (size_t k = 0; k < 4; ++k) {
        b[248 + 50 * k + 49] = 0;  // address lines
        b[448 + 21 * k + 20] = 0;  // phones
        b[532 + 51 * k + 50] = 0;  // e-mail, CST, SST, PAN
      }
    }
    plat::PutI32(b, kAccPostCountOffset, 0);
    plat::PutI32(b, kAccUseCountOffset, 0);
    file.Put(b, i, kAccWholeRow);
  }
}

}  // namespace model
