// Jobwork line arithmetic; see jobfill.h.
#include "vouentry/jobwork/jobfill.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/store/recfile.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "vouentry/blankline.h"

namespace vouentry {

namespace {
// The store refuses a voucher holding kMaxISplit item lines.
constexpr int kJobFillItems = model::kMaxISplit - 1;

// Clears the slot just past the last line and returns it without counting it. Callers test the
// limit first, as the index is not checked here, and raise cISplit once the line is filled.
model::ISplit& NewLine(model::CVoucher& v) {
  ClearItemLine(v, v.hdr.cISplit);
  return v.items[size_t(v.hdr.cISplit)];
}
}  // namespace

double PendingOf(int type, const model::CVoucher& challan, int line) {
  const model::ISplit& l = challan.items[size_t(line)];
  // The mask has one bit per voucher type. A challan line of 10 with 4 adjusted gives 6, or -6
  // when the challan type's bit is set.
  const bool reverse = model::IsVouType(type) && ((model::kVouType[type].revCopyMask >> challan.hdr.type) & 1);
  return reverse ? l.adjQty - l.qty : l.qty - l.adjQty;
}

int AddConsumedLine(model::CVoucher& v, const model::CVoucher& challan, int32_t challanId, int line, double qty) {
  if (v.hdr.cISplit >= kJobFillItems) return 0;
  const model::ISplit& from = challan.items[size_t(line)];
  model::ISplit& l = NewLine(v);
  l.item = from.item;
  l.secUnit = from.secUnit;
  l.rate = from.rate;
  l.acc = from.acc;
  l.batchId = from.batchId;
  l.qty = qty;
  if (model::kVouType[v.hdr.type].classBits & model::kVcJobWork) l.adjQty = qty;
  // Scales the second quantity with the part taken: 5 out of 10 with a second quantity of 2 gives
  // 1. A zero source quantity would divide by zero, so qty is used as it is.
  l.secQty = core::AmtEq(from.qty, 0, 4) ? qty : qty * from.secQty / from.qty;
  l.basedOnVou = challanId;
  l.basedOnSplit = int16_t(line);
  // The rate applies to the second quantity, not to qty.
  l.amt = core::RoundProduct(l.secQty, l.rate, core::CompanyCtx().decimals);
  ++v.hdr.cISplit;
  return 1;
}

// The open challans come as rows in a temporary file. If the file cannot be opened the result is
// empty, a short read ends the list, and a challan that cannot be read is skipped. Lines still in
// v count against the challans, so a caller about to replace them must empty v first.
std::vector<PendingLine> PendingLines(model::CVoucher& v, model::CVoucher* stored, int party,
                                      const std::vector<int32_t>& items) {
  std::vector<PendingLine> out;
  plat::File file = core::OpenTempFile();
  if (!file.IsOpen()) return out;
  const int32_t mask = model::kVouType[v.hdr.type].baseMask;
  const int32_t rows = model::OsDoc().ListForParty(file, party, mask, v, stored);
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t rec[model::kOsDocRowSize];
    if (file.ReadAt(rec, sizeof rec, int64_t(r) * int64_t(sizeof rec)) != sizeof rec) break;
    const int32_t id = plat::GetI32(rec, 0);
    model::CVoucher challan;
    if (!model::VouList().Read(id, challan, model::kVpItems)) continue;
    // Must run before the lines are looked at, since the pending quantity is computed from their
    // adjusted quantity.
    model::COsDoc::ApplyPending(challan, id, v, stored);
    for (int i = 0; i < challan.hdr.cISplit; ++i) {
      const model::ISplit& l = challan.items[size_t(i)];
      if (core::AmtEq(l.qty, l.adjQty, 4)) continue;
      if (std::find(items.begin(), items.end(), l.item) == items.end()) continue;
      out.push_back({l.item, PendingOf(v.hdr.type, challan, i), id, i});
    }
  }
  return out;
}

// A consumed quantity of -10 over pending -4 and -8 gives lines of -4 and -6 and leaves -2
// pending. That remainder serves a later procedure line of the same item; a quantity the pending
// lines do not cover gets no line.
void FillFromProcedure(model::CVoucher& v, const std::vector<ProcLine>& proc, std::vector<PendingLine>& pending) {
  while (v.hdr.cISplit > 0) model::CVouList::RemoveISplit(v, v.hdr.cISplit - 1);
  for (const ProcLine& p : proc) {
    if (v.hdr.cISplit >= kJobFillItems) break;
    if (!core::AmtLt(p.qty, 0, 4)) {
      model::ISplit& l = NewLine(v);
      l.item = p.item;
      l.qty = l.secQty = p.qty;
      l.amt = core::RoundProduct(l.secQty, l.rate, core::CompanyCtx().decimals);
      ++v.hdr.cISplit;
      continue;
    }
    double rest = p.qty;
    for (PendingLine& q : pending) {
      if (core::AmtEq(rest, 0, 4) || v.hdr.cISplit >= kJobFillItems) break;
      if (q.item != p.item || core::AmtEq(q.pending, 0, 4)) continue;
      model::ISplit& l = NewLine(v);
      l.item = p.item;
      // Both are negative: the line takes the smaller amount.
      l.qty = q.pending < rest ? rest : q.pending;
      l.secQty = l.qty;
      l.basedOnVou = q.challan;
      l.basedOnSplit = int16_t(q.line);
      l.amt = core::RoundProduct(l.secQty, l.rate, core::CompanyCtx().decimals);
      rest -= l.qty;
      q.pending -= l.qty;
      ++v.hdr.cISplit;
    }
  }
}

void MirrorConsumed(model::CVoucher& v) {
  // Runs backwards because a removal shifts the lines after it.
  for (int i = v.hdr.cISplit - 1; i >= 0; --i)
    if (core::AmtGt(v.items[size_t(i)].qty, 0, 4)) model::CVouList::RemoveISplit(v, i);
  // The count is taken before appending, so the new positive lines are not visited themselves.
  const int count = v.hdr.cISplit;
  for (int i = 0; i < count && v.hdr.cISplit < kJobFillItems; ++i) {
    const model::ISplit from = v.items[size_t(i)];
    if (!core::AmtLt(from.qty, 0, 4)) continue;
    model::ISplit& l = NewLine(v);
    l.item = from.item;
    // A consumed line of -5 with amount -50 yields 5 and 50. Calling the function again drops
    // these lines and builds them afresh, so repeated calls do not pile up.
    l.qty = l.secQty = -from.qty;
    l.rate = from.rate;
    l.amt = -from.amt;
    ++v.hdr.cISplit;
  }
}

}  // namespace vouentry
