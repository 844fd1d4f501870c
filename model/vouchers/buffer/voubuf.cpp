// Voucher buffer operations that touch no file.
#include "model/vouchers/buffer/voubuf.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {

// Sets up, clears, resizes, edits and compares voucher buffers held in memory. A voucher is a
// header plus parallel vectors, where index n of each item vector or each account-line vector
// belongs to the same line, and `hdr.cISplit` and `hdr.cASplit` say how many entries are in use.
// Buffers start at full size, ShrinkVoucher cuts them to the used entries, and RegrowVoucher must
// restore the room before a line is opened again. The remaining functions only read the buffer, to
// compare it or to judge its state.
CVoucher::CVoucher(int32_t date)
    : items(kMaxISplit),
      lines(kMaxASplit),
      costSplits(kMaxASplit),
      osbSplits(kMaxASplit),
      marks(kMaxISplit),
      lineCusData(kMaxASplit),
      itemCusData(kMaxISplit),
      lineDescr(kMaxASplit),
      itemDescr(kMaxISplit),
      newBatch(kMaxISplit),
      batches(kMaxISplit) {
  InitVoucher(*this, date);
}

CVoucher::CVoucher() : CVoucher(core::CompanyCtx().curDate) {}

void InitISplit(ISplit& line) { line = ISplit{}; }

void InitASplit(ASplit& line) { line = ASplit{}; }

void InitCSplit(CSplit& split) { split = CSplit{}; }

namespace {

// The first n entries of a buffer's per-line vector (all of them when n is
// larger, none when it is negative).
template <class T>
std::span<T> First(std::vector<T>& vec, int32_t n) {
  // Clamping both ways lets a reset run on a shrunk buffer: n = -1 gives an empty span, and n = 50
  // on a vector of 3 gives those 3.
  return std::span<T>(vec).first(std::min(size_t(std::max(n, 0)), vec.size()));
}

}  // namespace

void InitVoucher(CVoucher& v, int32_t date) { ResetVoucher(v, date, kMaxISplit, kMaxASplit); }

// Only the first `items` and `lines` entries are cleared, so a caller passing less than the full
// size must know that the entries beyond are blank already. Vector sizes do not change, so a
// shrunk buffer stays shrunk.
void ResetVoucher(CVoucher& v, int32_t date, int32_t items, int32_t lines) {
  v.hdr = VouHdr{};
  v.hdr.date = date;
  v.picks.clear();
  for (auto& l : First(v.items, items)) InitISplit(l);
  // A blank batch row is not all zero: it takes the voucher's date as manufacturing date, and -1
  // for the item and the open slot.
  for (auto& b : First(v.batches, items)) b = FreshBatchRec(date);
  for (auto& m : First(v.marks, items)) m = 0;
  for (auto& m : First(v.newBatch, items)) m = 0;
  for (auto& s : First(v.itemCusData, items)) s.clear();
  for (auto& s : First(v.itemDescr, items)) s.clear();
  for (auto& l : First(v.lines, lines)) InitASplit(l);
  for (auto& s : First(v.costSplits, lines)) s.clear();
  for (auto& s : First(v.osbSplits, lines)) s.clear();
  for (auto& s : First(v.lineCusData, lines)) s.clear();
  for (auto& s : First(v.lineDescr, lines)) s.clear();
  v.remark.clear();
  v.note.clear();
  v.cusData.clear();
  v.addInfo.clear();
}

namespace {

// The used entries of a per-line vector, the room of the rest given back.
template <class T>
void KeepFirst(std::vector<T>& vec, int32_t n) {
  // The minimum keeps the resize from growing a vector when the header count exceeds its size.
  vec.resize(std::min(size_t(std::max(n, 0)), vec.size()));
  vec.shrink_to_fit();
}

template <class T>
void GrowTo(std::vector<T>& vec, int32_t n, const T& blank) {
  // Only the tail is added: entries already there keep their content, and a vector that is long
  // enough is left alone.
  if (vec.size() < size_t(n)) vec.resize(size_t(n), blank);
}

}  // namespace

// Afterwards the vectors have no entry past the used lines, so OpenASplit, which writes one entry
// beyond the count, must not run until RegrowVoucher has.
void ShrinkVoucher(CVoucher& v) {
  const int32_t items = v.hdr.cISplit, lines = v.hdr.cASplit;
  KeepFirst(v.items, items);
  KeepFirst(v.batches, items);
  KeepFirst(v.marks, items);
  KeepFirst(v.newBatch, items);
  KeepFirst(v.itemCusData, items);
  KeepFirst(v.itemDescr, items);
  KeepFirst(v.lines, lines);
  KeepFirst(v.costSplits, lines);
  KeepFirst(v.osbSplits, lines);
  KeepFirst(v.lineCusData, lines);
  KeepFirst(v.lineDescr, lines);
}

void RegrowVoucher(CVoucher& v) {
  ISplit item;
  InitISplit(item);
  ASplit line;
  InitASplit(line);
  GrowTo(v.items, kMaxISplit, item);
  // The added batch rows take the header's date, as they do in a reset, so the header must be
  // filled in before regrowing.
  GrowTo(v.batches, kMaxISplit, FreshBatchRec(v.hdr.date));
  GrowTo(v.marks, kMaxISplit, uint8_t(0));
  GrowTo(v.newBatch, kMaxISplit, uint8_t(0));
  GrowTo(v.itemCusData, kMaxISplit, std::string());
  GrowTo(v.itemDescr, kMaxISplit, std::string());
  GrowTo(v.lines, kMaxASplit, line);
  GrowTo(v.costSplits, kMaxASplit, std::vector<CSplit>());
  GrowTo(v.osbSplits, kMaxASplit, std::vector<OsbSplit>());
  GrowTo(v.lineCusData, kMaxASplit, std::string());
  GrowTo(v.lineDescr, kMaxASplit, std::string());
}

// Empties the variable-length parts of all entries, used or not. The header, the item and account
// lines with their amounts, the batches, the remark and the note stay, and the per-line vectors
// keep their sizes.
void FreeParts(CVoucher& v) {
  for (auto& s : v.costSplits) s.clear();
  for (auto& s : v.osbSplits) s.clear();
  for (auto& s : v.lineCusData) s.clear();
  for (auto& s : v.itemCusData) s.clear();
  for (auto& s : v.lineDescr) s.clear();
  for (auto& s : v.itemDescr) s.clear();
  v.cusData.clear();
  v.addInfo.clear();
}

int RemoveISplit(CVoucher& v, int n) {
  const int count = v.hdr.cISplit;
  if (n < 0 || n >= count) return 0;
  auto shift = [&](auto& vec, auto blank) {
    // With 4 lines and n = 1, entries 2 and 3 move to 1 and 2, and entry 3 is then blanked because
    // a moved-from string has no defined content. For the last line the range is empty and only
    // the blanking happens.
    std::move(vec.begin() + n + 1, vec.begin() + count, vec.begin() + n);
    vec[count - 1] = blank;
  };
  ISplit blankLine;
  InitISplit(blankLine);
  shift(v.items, blankLine);
  shift(v.itemCusData, std::string());
  shift(v.itemDescr, std::string());
  shift(v.newBatch, uint8_t(0));
  shift(v.batches, FreshBatchRec(v.hdr.date));
  v.hdr.cISplit = count - 1;
  return 1;
}

namespace {

// `shift` applied to each per-line vector of the account lines with the
// value a cleared line holds there: one list of the parts a line carries.
template <typename Shift>
void ForEachLinePart(CVoucher& v, Shift shift) {
  // RemoveASplit and OpenASplit both go through this list, so a per-line vector added here is
  // shifted by both. The constructor, ResetVoucher, ShrinkVoucher, RegrowVoucher and FreeParts
  // name their vectors themselves and need the addition too.
  ASplit blankLine;
  InitASplit(blankLine);
  shift(v.lines, blankLine);
  shift(v.costSplits, std::vector<CSplit>());
  shift(v.osbSplits, std::vector<OsbSplit>());
  shift(v.lineCusData, std::string());
  shift(v.lineDescr, std::string());
}

}  // namespace

int RemoveASplit(CVoucher& v, int n) {
  const int count = v.hdr.cASplit;
  if (n < 0 || n >= count) return 0;
  ForEachLinePart(v, [&](auto& vec, auto blank) {
    std::move(vec.begin() + n + 1, vec.begin() + count, vec.begin() + n);
    vec[size_t(count - 1)] = std::move(blank);
  });
  v.hdr.cASplit = count - 1;
  return 1;
}

// Checks nothing itself: `at` must be within 0 to the count, and each vector must hold at least
// count + 1 entries. InsertAccLine makes the range and limit checks before calling it.
void OpenASplit(CVoucher& v, int at) {
  const int count = v.hdr.cASplit;
  ForEachLinePart(v, [&](auto& vec, auto blank) {
    // The ranges overlap towards the end, so the move has to run backward: with 3 lines and at =
    // 1, entry 2 goes to 3, then 1 to 2, and entry 1 is blanked.
    std::move_backward(vec.begin() + at, vec.begin() + count, vec.begin() + count + 1);
    vec[size_t(at)] = std::move(blank);
  });
  v.hdr.cASplit = count + 1;
}

namespace {


}  // namespace

int IsSame(const CVoucher& a, const CVoucher& b) {
  const int dec = core::CompanyCtx().decimals;
  const VouHdr& ha = a.hdr;
  const VouHdr& hb = b.hdr;
  if (!core::EqualNoCase(ha.ref, hb.ref) || !core::EqualNoCase(ha.vNum, hb.vNum)) return 0;
  // Equal counts are settled here, so the loops below can index both vouchers with the bounds of
  // `a`.
  if (ha.type != hb.type || ha.flags != hb.flags || ha.date != hb.date ||
      ha.reConDate != hb.reConDate || ha.cISplit != hb.cISplit || ha.cASplit != hb.cASplit)
    return 0;
  if (!core::EqualNoCase(a.remark, b.remark) || !core::EqualNoCase(a.note, b.note)) return 0;
  if (a.cusData != b.cusData) return 0;
  for (int n = 0; n < ha.cASplit && n < kMaxASplit; ++n) {
    const ASplit& x = a.lines[n];
    const ASplit& y = b.lines[n];
    if (x.acc != y.acc || !core::AmtEq(x.amt, y.amt, dec)) return 0;
    if (a.costSplits[n].size() != b.costSplits[n].size() ||
        a.osbSplits[n].size() != b.osbSplits[n].size())
      return 0;
    if (a.lineDescr[n] != b.lineDescr[n] || a.lineCusData[n] != b.lineCusData[n]) return 0;
    for (size_t j = 0; j < a.costSplits[n].size(); ++j) {
      const CSplit& p = a.costSplits[n][j];
      const CSplit& q = b.costSplits[n][j];
      // Split amounts must match exactly, unlike the line amounts, which are compared to the
      // company's decimals.
      if (p.amt != q.amt || p.cost != q.cost) return 0;
    }
    for (size_t j = 0; j < a.osbSplits[n].size(); ++j) {
      const OsbSplit& p = a.osbSplits[n][j];
      const OsbSplit& q = b.osbSplits[n][j];
      if (p.amt != q.amt || p.bill != q.bill) return 0;
    }
  }
  for (int n = 0; n < ha.cISplit && n < kMaxISplit; ++n) {
    const ISplit& x = a.items[n];
    const ISplit& y = b.items[n];
    // The test is not symmetric: a line of `b` marked as a new batch makes the vouchers differ,
    // while the marks of `a` are not looked at.
    if (x.acc != y.acc || x.item != y.item || !core::AmtEq(x.qty, y.qty, dec) ||
        !core::AmtEq(x.rate, y.rate, dec) || !core::AmtEq(x.amt, y.amt, dec) ||
        !core::AmtEq(x.secQty, y.secQty, dec) || x.secUnit != y.secUnit ||
        x.basedOnVou != y.basedOnVou || x.basedOnSplit != y.basedOnSplit ||
        x.batchId != y.batchId || b.newBatch[n] != 0)
      return 0;
    if (a.itemDescr[n] != b.itemDescr[n] || a.itemCusData[n] != b.itemCusData[n]) return 0;
  }
  return 1;
}

int32_t GetStatus(const VouHdr& h) {
  // Translates three header flags into status bits; other flags are dropped, and a voucher with
  // none of the three gives 0.
  int32_t s = 0;
  if (h.flags & kVfAudited) s |= kVsAudited;
  if (h.flags & kVfCanceled) s |= kVsCanceled;
  if (h.flags & kVfNoPost) s |= kVsNoPost;
  return s;
}

int IsBlank(const CVoucher& v) {
  if (!v.hdr.ref.empty() || !v.remark.empty() || !v.note.empty()) return 0;
  const VouType* t = GetVouType(v.hdr.type);
  // GetVouType can give null, so an unknown type takes mode -1 here.
  const int32_t mode = t ? t->uiMode : -1;
  if (v.hdr.cISplit > 0 && !(mode == kUiPackage && v.hdr.cISplit <= 1)) return 0;
  // One account line in sales or purchase mode still counts as blank, as one item line does in
  // package mode; a second line makes the voucher non-blank.
  if (v.hdr.cASplit > 0 && !(mode == kUiSalesPurc && v.hdr.cASplit <= 1)) return 0;
  return 1;
}

int LinesBalance(const CVoucher& v, int decimals) {
  double sum = 0;
  for (int n = 0; n < std::clamp(v.hdr.cASplit, 0, int(v.lines.size())); ++n) sum += v.lines[size_t(n)].amt;
  // An infinite or NaN amount makes the sum non-finite and counts as unbalanced, before AmtEq sees
  // it. A voucher without lines sums to 0 and balances; 100.10, -60.05 and -40.05 balance at 2
  // decimals even if the sum is off by a tiny binary remainder.
  if (!std::isfinite(sum)) return 0;
  return core::AmtEq(sum, 0, decimals);
}

}  // namespace model
