// The binary voucher dump: header, texts in fixed fields, line records with
// their custom values, splits and adjustments, each count and length
// checked on reading so that a damaged dump cannot write past a buffer.
#include <cstring>
#include <vector>

#include "core/values/date.h"
#include "core/host/host.h"
#include "exchange/voutools.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"
#include "platform/sys/named_file.h"

namespace exchange {

using model::CVoucher;

namespace {

// Writes vouchers to a binary file and reads them back into the store as new ones; a separate
// check scans the stored headers for a reserved word. DumpVouchers sends each voucher of the
// current year through DumpVoucher, and ReadVoucherDump calls ReadDumpVoucher until it returns 0.
// Records carry no marks or total length, so writer and reader must keep exactly the same field
// order. The line counts come from the header, which therefore goes first.
constexpr size_t kRemarkField = 501, kNoteField = 2001;
// The extra 1 is for the ending zero, which PutText includes in the stored length.
constexpr int32_t kMaxText = model::kMaxCusValues + 1;
// Bounds the split counts on reading, before a resize allocates memory for them.
constexpr int32_t kMaxSplits = model::CAccList::kMaxAccs;

bool PutI32(FILE* f, int32_t v) {
  uint8_t b[4];
  plat::PutI32(b, 0, v);
  return fwrite(b, 1, 4, f) == 4;
}
bool GetI32(FILE* f, int32_t& v) {
  uint8_t b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  v = plat::GetI32(b, 0);
  return true;
}
bool PutText(FILE* f, const std::string& s) {
  // An empty text is the length 0 alone; "abc" is the length 4, its three characters and a zero.
  if (s.empty()) return PutI32(f, 0);
  return PutI32(f, int32_t(s.size() + 1)) && fwrite(s.c_str(), 1, s.size() + 1, f) == s.size() + 1;
}
bool GetText(FILE* f, std::string& s) {
  int32_t n;
  // The length is checked before the buffer is made, so a damaged one cannot ask for a negative or
  // huge size.
  if (!GetI32(f, n) || n < 0 || n > kMaxText) return false;
  std::string buf(size_t(n), '\0');
  if (n && fread(buf.data(), 1, size_t(n), f) != size_t(n)) return false;
  // Copying from c_str() stops at the first zero and so drops the stored one. If the file lacks
  // it, the string's own terminator ends the text.
  s.assign(buf.c_str());
  return true;
}
template <typename R, size_t kSize>
bool PutRec(FILE* f, const R& r) {
  // Zeroed first, so that any byte Store does not set is written as 0 and not as leftover stack
  // contents.
  uint8_t b[kSize] = {};
  r.Store(b);
  return fwrite(b, 1, kSize, f) == kSize;
}
template <typename R, size_t kSize>
bool GetRec(FILE* f, R& r) {
  uint8_t b[kSize];
  if (fread(b, 1, kSize, f) != kSize) return false;
  r.Load(b);
  return true;
}

}  // namespace

int DumpVoucher(FILE* f, const model::LeavingVou& leaving) {
  const CVoucher& v = *leaving;
  // Once ok is false, each later && skips its write, so the loops run on without adding to the
  // file.
  bool ok = PutRec<model::VouHdr, model::kVouHdrSize>(f, v.hdr);
  // The two texts always take 501 + 2001 = 2502 bytes, the remark at offset 0 and the note at 501.
  uint8_t texts[kRemarkField + kNoteField] = {};
  plat::PutStr(texts, 0, kRemarkField, v.remark);
  plat::PutStr(texts, kRemarkField, kNoteField, v.note);
  ok = ok && fwrite(texts, 1, sizeof texts, f) == sizeof texts && PutText(f, v.cusData);
  // The clamp only keeps the indexes in range. The header has gone out with its own count, and the
  // reader refuses a record whose count lies outside these limits.
  const int na = std::clamp(v.hdr.cASplit, 0, model::kMaxASplit);
  for (int i = 0; i < na; ++i) ok = ok && PutRec<model::ASplit, model::kASplitSize>(f, v.lines[size_t(i)]);
  for (int i = 0; i < na; ++i) {
    // Each count must match the records the loop after it writes, as the reader takes exactly that
    // many.
    ok = ok && PutText(f, v.lineCusData[size_t(i)]) && PutI32(f, v.CostCount(i));
    for (const model::CSplit& s : v.costSplits[size_t(i)]) ok = ok && PutRec<model::CSplit, model::kCSplitSize>(f, s);
    ok = ok && PutI32(f, v.OsbCount(i));
    for (const model::OsbSplit& s : v.osbSplits[size_t(i)])
      ok = ok && PutRec<model::OsbSplit, model::kOsbSplitSize>(f, s);
  }
  const int ni = std::clamp(v.hdr.cISplit, 0, model::kMaxISplit);
  for (int i = 0; i < ni; ++i) ok = ok && PutRec<model::ISplit, model::kISplitSize>(f, v.items[size_t(i)]);
  for (int i = 0; i < ni; ++i) {
    ok = ok && PutText(f, v.itemCusData[size_t(i)]);
    // Four flag bytes from this line's (those past the buffer's lines are 0).
    uint8_t flags[4] = {};
    for (int k = 0; k < 4; ++k)
      if (i + k < model::kMaxISplit) flags[k] = v.newBatch[size_t(i + k)];
    ok = ok && fwrite(flags, 1, 4, f) == 4;
  }
  return ok ? 1 : 0;
}

int ReadDumpVoucher(FILE* f, CVoucher& v) {
  model::CVouList::InitVoucher(v);
  // The normal end of the file shows here as a short read and gives the same 0 as a damaged
  // record.
  if (!GetRec<model::VouHdr, model::kVouHdrSize>(f, v.hdr)) return 0;
  uint8_t texts[kRemarkField + kNoteField];
  if (fread(texts, 1, sizeof texts, f) != sizeof texts) return 0;
  v.remark = plat::GetStr(texts, 0, kRemarkField);
  v.note = plat::GetStr(texts, kRemarkField, kNoteField);
  if (!GetText(f, v.cusData)) return 0;
  const int na = v.hdr.cASplit, ni = v.hdr.cISplit;
  // Both counts index the line arrays below, so they are checked before any line is read.
  if (na < 0 || na > model::kMaxASplit || ni < 0 || ni > model::kMaxISplit) return 0;
  for (int i = 0; i < na; ++i)
    if (!GetRec<model::ASplit, model::kASplitSize>(f, v.lines[size_t(i)])) return 0;
  for (int i = 0; i < na; ++i) {
    int32_t n;
    if (!GetText(f, v.lineCusData[size_t(i)]) || !GetI32(f, n) || n < 0 || n > kMaxSplits) return 0;
    v.costSplits[size_t(i)].resize(size_t(n));
    for (auto& s : v.costSplits[size_t(i)])
      if (!GetRec<model::CSplit, model::kCSplitSize>(f, s)) return 0;
    if (!GetI32(f, n) || n < 0 || n > kMaxSplits) return 0;
    v.osbSplits[size_t(i)].resize(size_t(n));
    for (auto& s : v.osbSplits[size_t(i)])
      if (!GetRec<model::OsbSplit, model::kOsbSplitSize>(f, s)) return 0;
  }
  for (int i = 0; i < ni; ++i)
    if (!GetRec<model::ISplit, model::kISplitSize>(f, v.items[size_t(i)])) return 0;
  for (int i = 0; i < ni; ++i) {
    uint8_t flags[4];
    if (!GetText(f, v.itemCusData[size_t(i)]) || fread(flags, 1, 4, f) != 4) return 0;
    // The other three bytes belong to the following lines, each of which takes its flag from its
    // own entry.
    v.newBatch[size_t(i)] = flags[0];
  }
  return 1;
}

int DumpVouchers(const std::string& path) {
  FILE* f = plat::OpenNamedToWrite(path, "wb");
  if (!f) return -1;
  core::DateRange year;
  core::CurYearRange(year);
  model::VouIter it;
  CVoucher v(0);
  model::VouLeaving leaving;
  model::VouList().IterStart(it, year, -1, -1, model::kVpAll, 0);
  // A write refused (a full disk) ends the dump: the file then holds a
  // record cut short, and the writes still buffered are only tried at the
  // close, so the close is checked too.
  int n = 0;
  bool ok = true;
  while (ok) {
    const auto out = leaving.IterNext(it, v);
    if (!out) break;
    ok = DumpVoucher(f, *out) != 0;
    n += ok ? 1 : 0;
  }
  // fclose stands first in the expression, so the file is closed even when ok is already false.
  ok = fclose(f) == 0 && ok;
  if (!ok) return -1;
  model::TellVouchersLeftOut(leaving.LeftOut(), model::LeftOutOf::kAll);
  return n;
}

int ReadVoucherDump(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return -1;
  CVoucher v(0);
  // The first unreadable record ends the loop; vouchers added before it stay in the store.
  int n = 0;
  while (ReadDumpVoucher(f, v)) n += model::VouList().Add(v);
  fclose(f);
  return n;
}

int32_t CheckTodel() {
  model::CVouList& list = model::VouList();
  list.RefreshCounts();
  for (int32_t id = 0; id < list.VouCount(); ++id) {
    model::VouHdr h;
    // A header that cannot be read is passed over, not reported.
    if (!list.GetHdr(id, h) || h.todel2 == -1) continue;
    char text[100];
    snprintf(text, sizeof text, "Failed at voucher %d (todel2:%x)", id, unsigned(h.todel2));
    core::GetHost().Message(0, text, core::kMbOk);
    return id;
  }
  return -1;
}

}  // namespace exchange
