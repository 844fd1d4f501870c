// Pending documents (quotations, orders, challans), open batches and the
// stock projection from pending orders.
#include <algorithm>
#include <cmath>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include "core/values/amount.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/bills/batch.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

// ListDocs leaves the ids in a temporary file as 4-byte integers and returns their count, so they
// are read back here in one block: a count of 3 reads 12 bytes, with ids at offsets 0, 4 and 8. If
// the file does not open or the read is short, the list is empty, and the callers then give no
// document rows and report no error.
std::vector<int32_t> OpenDocs() {
  std::vector<int32_t> ids;
  plat::File f = plat::OpenTempFile();
  if (!f.IsOpen()) return ids;
  const int32_t n = model::OsDoc().ListDocs(f);
  // A negative count is taken as zero; cast to size_t unchecked, it would ask for an enormous
  // buffer.
  std::vector<uint8_t> bytes(size_t(n > 0 ? n : 0) * 4);
  if (f.ReadAt(bytes.data(), bytes.size(), 0) != bytes.size()) return ids;
  for (int32_t i = 0; i < n; ++i) ids.push_back(plat::GetI32(bytes.data(), size_t(i) * 4));
  return ids;
}

// Compares at four decimals and looks at difference only, not direction: 10 against 4 is pending,
// 10 against 10 is not, and a line adjusted by more than its quantity, 10 against 12, is pending
// too.
bool Pending(const model::ISplit& l) { return !core::AmtEq(l.qty, l.adjQty, 4); }

}  // namespace

// Only the end of the period limits the list: a document dated before p.from still shows, since it
// is still open. For type and party, -1 means no filter.
void BrProcPendingDocs(BrRun& run, int type, int party, bool itemLines) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  model::CVoucher v(0);
  for (int32_t id : OpenDocs()) {
    if (!model::VouList().Read(id, v, model::kVpAll)) continue;  // a deleted document gives no row
    const model::VouHdr& h = v.hdr;
    if (h.date > p.to || (type != -1 && h.type != type)) continue;
    // The party filter goes by the account of the first line, while the party column shows
    // h.party. A voucher without account lines gets -1 and so shows only when no party is asked
    // for.
    const int first = h.cASplit > 0 ? v.lines[0].acc : -1;
    if (party != -1 && first != party) continue;
    const model::VouType* t = model::GetVouType(h.type);
    const std::string typeName = t ? t->name : "";
    const std::array<int32_t, 4> cand{h.party, -1, -1, -1};
    if (!itemLines) {
      SetCellInt(run, 0, 0, id);
      SetCellInt(run, 1, 0, model::CVouList::GetStatus(v));
      SetCellInt(run, 2, 0, h.date);
      SetCellText(run, 3, 0, h.vNum);
      SetCellText(run, 4, 0, typeName);
      SetCellInt(run, 5, 0, h.party);
      SetCellAmt(run, 6, 0, h.amtParty);
      SetCellText(run, 7, 0, h.ref);
      // RowSource holds pointers into v, so the row has to be added before v is read again or its
      // parts are freed.
      BrAddRowCus(1, run, RowSource{&h, nullptr, nullptr, cand});
    } else {
      bool firstRow = true;
      for (int i = 0; i < h.cISplit; ++i) {
        const model::ISplit& l = v.items[size_t(i)];
        if (!Pending(l)) continue;
        // The document's own cells are filled on the further rows as well, only flagged blank, so
        // each row still holds its values.
        const uint32_t later = firstRow ? 0u : uint32_t(kCellBlank);
        SetCellInt(run, 0, firstRow ? 0u : uint32_t(kCellCont), id);
        SetCellInt(run, 1, 0, model::CVouList::GetStatus(v));
        SetCellInt(run, 2, later, h.date);
        SetCellText(run, 3, later, h.vNum);
        SetCellText(run, 4, later, typeName);
        SetCellInt(run, 5, later, h.party);
        SetCellInt(run, 6, kCellIndent, l.item);
        SetCellAmt(run, 7, 0, l.qty);
        // The open part beside the full quantity: 10 ordered with 4 adjusted gives 10 and 6.
        SetCellAmt(run, 8, 0, l.qty - l.adjQty);
        SetCellAmt(run, 9, later, h.amtParty);
        SetCellText(run, 10, later, h.ref);
        BrAddRowCus(firstRow ? 1 : 0, run, RowSource{&h, &l, nullptr, cand});
        firstRow = false;
      }
    }
    model::CVouList::FreeParts(v);
  }
}

void BrProcBatches(BrRun& run) {
  model::CBatchList& bl = model::BatchList();
  for (int32_t slot = 1; slot < bl.GetOsCount(); ++slot) {
    model::BatchOsRec os;
    model::BatchRec b;
    // The order of the tests matters: os is filled by GetOsRec before its fields are looked at,
    // and os.batch is known not to be negative before it is used to fetch the batch.
    if (!bl.GetOsRec(slot, os) || os.item == -1 || os.batch < 0 || !bl.GetBatch(os.batch, b)) continue;
    // The day of manufacture counts as the first day: 30 days from 1 June end on 30 June, not 1
    // July. Without a number of days the expiry column repeats the manufacturing date.
    const int32_t expiry = b.nDays > 0 ? core::AddDays(b.mfgDate, b.nDays - 1) : b.mfgDate;
    SetCellText(run, 0, 0, b.name);
    SetCellInt(run, 1, 0, b.item);
    SetCellInt(run, 2, 0, b.mfgDate);
    SetCellInt(run, 3, 0, expiry);
    SetCellInt(run, 4, 0, b.nDays);
    SetCellAmt(run, 5, 0, b.balance);
    BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {b.item, -1, -1, -1}});
  }
}

void BrProcStockProjection(BrRun& run) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  // The accumulators belong to the shared account list and may hold another report's figures. Here
  // the first collects the open kVtPOIn quantities and the second the open kVtPOOut ones.
  model::AccList().ClearAccum();
  model::AccList().ClearAccum2();
  model::CVoucher v(0);
  for (int32_t id : OpenDocs()) {
    if (!model::VouList().Read(id, v, model::kVpItems)) continue;
    if (v.hdr.date > p.to || (v.hdr.type != model::kVtPOIn && v.hdr.type != model::kVtPOOut)) continue;
    for (int i = 0; i < v.hdr.cISplit; ++i) {
      const model::ISplit& l = v.items[size_t(i)];
      if (!Pending(l) || !model::AccList().IsLive(l.item)) continue;
      // The two types are subtracted in opposite order: a kVtPOIn line with quantity -10 and
      // adjusted -4 adds 6 to the first accumulator, a kVtPOOut line with 10 and 4 adds 6 to the
      // second.
      if (v.hdr.type == model::kVtPOIn) model::AccList().AddAccum(l.item, l.adjQty - l.qty);
      else model::AccList().AddAccum2(l.item, l.qty - l.adjQty);
    }
  }
  model::AccList().FilterByKind(1);
  core::ListboxServer& names = model::AccList().NameIndex();
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int item = names.IdAt(vis);
    // An item whose only open quantity is in the second accumulator gives no row, as only the
    // first is tested.
    if (!model::AccList().IsLive(item) || model::AccList().GetAccum(item) == 0) continue;
    model::AccRec rec;
    if (!model::AccList().GetAcc(item, rec)) continue;
    const model::ItemInfo info = rec.Item();
    const double closing = model::AccList().GetPeriodBal(item, p.to, p.yearStart);
    // With 50 and 20 accumulated, a closing stock of 15 and a minimum of 5, the need is 50 - 20 -
    // 15 + 5 = 20. With a closing stock of 40 it would be -5, which the next line turns into 0.
    double need = model::AccList().GetAccum(item) - model::AccList().GetAccum2(item) - closing + info.minQty;
    // The item's unit sets the precision of the comparison; its digits are held within 0 to 4
    // first.
    if (core::AmtLt(need, 0, std::clamp(info.unit[0].digits, 0, 4))) need = 0;
    SetCellInt(run, 0, 0, item);
    SetCellAmt(run, 1, 0, model::AccList().GetAccum(item));
    SetCellAmt(run, 2, 0, model::AccList().GetAccum2(item));
    SetCellAmt(run, 3, 0, info.minQty);
    SetCellAmt(run, 4, 0, closing);
    SetCellAmt(run, 5, 0, need);
    BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {item, -1, -1, -1}});
  }
}

}  // namespace browsers
