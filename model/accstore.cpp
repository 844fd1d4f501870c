// "accounts": the record file of CAccList, its validator and the bulk
// operations on rows.
#include "model/accstore.h"

#include <cstring>
#include <vector>

#include "model/books_env.h"
#include "model/grp.h"
#include "platform/sys/codec.h"

namespace model {

CAccList::Store::Store() { file.Init("accounts", int32_t(kAccRecSize), &Store::ValidateRec); }

int CAccList::Store::ValidateRec(const uint8_t* rec, int32_t index, int32_t value, int) {
  // A field-only access brings a few bytes rather than a row, so there is no name, flag or parent
  // here to judge.
  if (value == kAccFieldOnly) return 1;
  uint32_t flags = plat::GetU32(rec, kAccFlagsOffset);
  std::string name = plat::GetStr(rec, 0, kAccNameWidth);
  // A deleted row has to carry the fixed deleted name. Its parent is not looked at, so a deleted
  // master may name a group that is gone.
  if (flags & kAccDeleted) {
    if (name != kDeletedAccName) return env::ValidateFail("Uninit Del (%d %s).", index, name.c_str());
    return 1;
  }
  int32_t parent = plat::GetI32(rec, 228);
  // The range comes first, so the group list is asked only about slots 0 to kGrpSlots - 1.
  if (parent < 0 || parent >= kGrpSlots) return env::ValidateFail("%s OOR (%d).", "acountParent", parent);
  if (!GrpList().IsInUse(parent)) return env::ValidateFail("%s Deleted (%d).", "acountParent", parent);
  return 1;
}

int CAccList::Store::Create() { return file.Create(); }

int CAccList::Store::Open(CAccList&) { return file.Open(); }

void CAccList::Store::Close() { file.Close(); }

void CAccList::Store::ReadAll(const std::function<void(int, const AccRec&)>& visit) {
  int32_t count = file.GetCount();
  if (count > kMaxAccs) count = kMaxAccs;
  constexpr int32_t kBlock = 512;
  std::vector<uint8_t> buf(size_t(kBlock) * kAccRecSize);
  for (int32_t at = 0; at < count; at += kBlock) {
    // The last block may be short: 1100 rows are read as 512, 512 and 76.
    int32_t n = std::min(kBlock, count - at);
    // A block that fails to read ends the walk without a word to the caller; the rows before it
    // have been visited already.
    if (!file.GetN(buf.data(), at, n, kAccWholeRow)) return;
    for (int32_t i = 0; i < n; ++i) visit(at + i, DecodeAccRec(buf.data() + size_t(i) * kAccRecSize));
  }
}

int CAccList::Store::Read(int index, AccRec& out) {
  uint8_t b[kAccRecSize];
  if (index < 0 || index >= file.GetCount() || !file.Get(b, index, kAccWholeRow)) return 0;
  out = DecodeAccRec(b);
  return 1;
}

int CAccList::Store::Write(int index, const AccRec& rec) {
  uint8_t b[kAccRecSize];
  EncodeAccRec(rec, b);
  return file.Put(b, index, kAccWholeRow);
}

int CAccList::Store::WriteLink(int index, size_t offset, int32_t value) {
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  plat::PutI32(b, 0, value);
  // kAccFieldOnly matters here: as a whole row, these four bytes would be judged by ValidateRec.
  return file.PutP(b, index, kAccFieldOnly, 4, int32_t(offset));
}

int CAccList::Store::WriteFlags(int index, uint32_t flags) {
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  plat::PutU32(b, 0, flags);
  return file.PutP(b, index, kAccFieldOnly, 4, int32_t(kAccFlagsOffset));
}

int CAccList::Store::PostCount(int index) {
  if (index < 0 || index >= file.GetCount()) return 0;
  uint8_t b[4];
  // A failed read gives 0, the same answer as a master without postings.
  if (!file.GetP(b, index, kAccFieldOnly, 4, int32_t(kAccPostCountOffset))) return 0;
  return plat::GetI32(b, 0);
}

void CAccList::Store::AddPostCount(int index, int delta) {
  if (index < 0 || index >= file.GetCount()) return;
  uint8_t b[4];
  // The new count is built on the stored one, so a failed read must leave before the write. A
  // negative delta takes postings away.
  if (!file.GetP(b, index, kAccFieldOnly, 4, int32_t(kAccPostCountOffset))) return;
  plat::PutI32(b, 0, plat::GetI32(b, 0) + delta);
  file.PutP(b, index, kAccFieldOnly, 4, int32_t(kAccPostCountOffset));
}

// ValidateRec refuses a deleted row under any other name, so such rows can be neither read nor
// mended through it. The file is therefore reopened without a validator, each deleted row gets the
// fixed name, and the validator is put back before the file opens for normal use.
void CAccList::Store::UpgradeDeletedRows(CAccList&) {
  // Without exclusive use nothing is touched and the file stays open as it was.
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
  file.Init("accounts", int32_t(kAccRecSize), &Store::ValidateRec);
  file.Open();
  env::EndExclusive();
}

void CAccList::Store::ResetRowsAfterRebuild(const CAccList& list) {
  uint8_t b[kAccRecSize];
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    if (!file.Get(b, i, kAccWholeRow)) break;
    if (list.IsUnder(i, kGrpDebtors) || list.IsUnder(i, kGrpCreditors)) {
      for (size_t k = 0; k < 4; ++k) {
        // Zeroes the last byte of each fixed-width text, so one that fills its field ends inside
        // it: the first address line covers bytes 248 to 297, and byte 297 becomes its end.
        b[248 + 50 * k + 49] = 0;  // address lines
        b[448 + 21 * k + 20] = 0;  // phones
        b[532 + 51 * k + 50] = 0;  // e-mail, CST, SST, PAN
      }
    }
    // Done for every row, not just the debtors and creditors above.
    plat::PutI32(b, kAccPostCountOffset, 0);
    file.Put(b, i, kAccWholeRow);
  }
}

}  // namespace model
