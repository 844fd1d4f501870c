// Posting and unposting of a stored voucher (vouposting.h): posting files and
// posting counts, stock (with batches), the base documents' adjusted
// quantities, the voucher's own pending-document or open-bill entry, the bills
// it adjusts, "regTot", "stat" and the use counts of other tables. Unpost
// takes back exactly what Post did; both run inside the caller's change section.
//
// Invariants:
//  1. Post followed by Unpost of the same buffer leaves every derived file
//     as it was (amounts are added and subtracted in the same order).
//  2. Only documents (class bit 0x8) ever get an "osDoclst" row; a base of
//     another type keeps its bill-or-document record untouched.
//  3. A line whose base line is not a line of its base changes nothing.
//  4. Bill adjustments naming a pending document change nothing: only
//     vouchers of other types ever get an "osblist" row.
//  5. Whether a voucher has a row in either list is decided by the one rule
//     of listing.h, at every step that may change it; a voucher that does
//     not post (canceled, not posted) has none.
#include "model/vouchers/posting/vouposting.h"

#include <algorithm>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/posting/listing.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/posting/stockpost.h"
#include "model/vouchers/records/voufiles.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

bool InCurYear(int32_t month) {
  const int32_t f = core::CompanyCtx().firstMonth;
  return month >= f && month <= f + 11;
}

}  // namespace

void VouPosting::CountItemAccs(const CVoucher& v, int up) {
  CAccList& acc = AccList();
  for (int n = 0; n < v.hdr.cISplit; ++n)
    if (v.items[n].acc != -1) acc.AdjPostingCount(v.items[n].acc, up);
}

void VouPosting::CountLines(const CVoucher& v, const VouCountAsk& ask) {
  CAccList& acc = AccList();
  const int up = ask.up ? 1 : 0;
  if (ask.items)
    for (int n = 0; n < v.hdr.cISplit; ++n)
      if (v.items[n].item != -1) acc.AdjPostingCount(v.items[n].item, up);
  if (ask.lines)
    for (int n = 0; n < v.hdr.cASplit; ++n) {
      acc.AdjPostingCount(v.lines[n].acc, up);
      for (const CSplit& c : v.costSplits[n]) acc.AdjPostingCount(c.cost, up);
    }
}

int VouPosting::PostBases(CVoucher& v, double sign) {
  const VouType& vt = kVouType[v.hdr.type];
  std::fill(v.marks.begin(), v.marks.begin() + std::clamp(v.hdr.cISplit, 0, kMaxISplit), 0);
  for (int b = 0; b < v.hdr.cISplit; ++b) {
    const int32_t e = v.items[b].basedOnVou;
    if (v.marks[b] || e == -1) continue;
    if (!baseBuf_) baseBuf_ = std::make_unique<CVoucher>(0);
    CVoucher& base = *baseBuf_;
    if (!files_.Read(e, base, kVpItems)) continue;
    const bool sub = (vt.adjSubMask >> base.hdr.type) & 1;
    for (int a = b; a < v.hdr.cISplit; ++a) {
      const ISplit& l = v.items[a];
      if (v.marks[a] || l.basedOnVou != e) continue;
      v.marks[a] = 1;
      if (l.basedOnSplit < 0 || l.basedOnSplit >= base.hdr.cISplit) continue;
      base.items[l.basedOnSplit].adjQty += sign * (sub ? -l.qty : l.qty);
    }
    PutBaseItems(e, base);
  }
  return 1;
}

int VouPosting::Post(CVoucher& v, int32_t id, const VouPostAsk& ask) {
  if (files_.recountDue) {
    files_.CountYear();
    files_.recountDue = false;
  }
  VouHdr& h = v.hdr;
  if (!IsVouType(h.type)) return 0;
  const VouType& vt = kVouType[h.type];
  CAccList& acc = AccList();
  acc.PostVoucher(h.date);
  VNum().Extend(h.date);
  if ((h.flags & kVfCusVou) && files_.hooks.cusVouUse) files_.hooks.cusVouUse(h.cusVouId, 1);
  if ((h.flags & kVfCcVou) && files_.hooks.ccUse) files_.hooks.ccUse(h.cusVouId, 1);
  // An item line's own account (a sale or purchase account no account line
  // names) counts on every branch, so it cannot be deleted under the voucher.
  CountItemAccs(v, 1);
  if (h.flags & (kVfCanceled | kVfNoPost)) {
    CountLines(v, {.items = true, .lines = true, .up = true});
    return 1;
  }
  if (!ask.importing) PostBases(v, 1);

  if (PostsStock(vt, h)) {
    for (int n = 0; n < h.cISplit; ++n) {
      const ISplit& l = v.items[n];
      if (l.item == -1) continue;
      // A line the type's sign rule skips gets no posting count; its use
      // count keeps the item from being deleted under the voucher.
      if (!LinePosts(vt, l)) acc.AdjUseCount(l.item, 1);
      else acc.PostAmount(h.date, l.item, l.qty, l.batchId, l.qty);
    }
  } else {
    CountLines(v, {.items = true, .up = true});
  }

  if (IsDocListed(v)) {
    if (h.billRec == -1) h.billRec = DocRows().Add(id, h.party, h.type);
    h.flags &= ~uint32_t(kVfAllAdjusted);
    files_.SetDocState(id, h.billRec, h.flags);
  } else if ((vt.classBits & kVcPending) && h.billRec == -1 && !(h.flags & kVfAllAdjusted)) {
    // Not listed, so marked fully adjusted, as the rebuild leaves it: the
    // buffer's flags may come from before the stored version was unposted
    // (an edit that lowered the quantities to what was taken up).
    h.flags |= kVfAllAdjusted;
    files_.SetDocState(id, h.billRec, h.flags);
  }

  double debit = 0;
  if (vt.classBits & kVcPostAcc) {
    for (int n = 0; n < h.cASplit; ++n) {
      acc.PostAmount(h.date, v.lines[n].acc, v.lines[n].amt, -1, 0);
      if (v.lines[n].amt > 0) debit += v.lines[n].amt;
    }
    for (int n = 0; n < h.cASplit; ++n)
      for (const CSplit& c : v.costSplits[n]) acc.PostAmount(h.date, c.cost, c.amt, -1, 0);
  } else {
    CountLines(v, {.lines = true, .up = true});
  }
  if (h.billRec == -1 && IsBillListed(h)) {
    h.billRec = AddBillRow(id, h);
    files_.SetBillId(id, h.billRec);
  }
  if (vt.classBits & kVcPostAcc) {
    if (!ask.importing)
      for (int n = 0; n < h.cASplit; ++n)
        for (int j = 0; j < v.OsbCount(n); ++j)
          AdjustBill(v.osbSplits[n][j].bill, v.osbSplits[n][j].amt, 1, v.lines[n].firstOsb + j);
  }

  AddRegTot(h.date, h.type, debit, 1);
  if ((vt.classBits & kVcPackage) && h.cISplit > 0 && files_.hooks.packUse) files_.hooks.packUse(v.items[0].item, 1);
  StatAdd(h.date, 1);
  core::CompHdr& ch = core::Company().hdr;
  if (h.date > ch.lastVouDate) ch.lastVouDate = h.date;
  return 1;
}

int VouPosting::Unpost(CVoucher& v, int32_t id) {
  VouHdr& h = v.hdr;
  if (!IsVouType(h.type)) return 0;
  const VouType& vt = kVouType[h.type];
  CAccList& acc = AccList();
  if ((h.flags & kVfCusVou) && files_.hooks.cusVouUse) files_.hooks.cusVouUse(h.cusVouId, 0);
  if ((h.flags & kVfCcVou) && files_.hooks.ccUse) files_.hooks.ccUse(h.cusVouId, 0);
  CountItemAccs(v, 0);
  if (h.flags & (kVfCanceled | kVfNoPost)) {
    CountLines(v, {.items = true, .lines = true});
    return 1;
  }
  PostBases(v, -1);

  if (PostsStock(vt, h)) {
    for (int n = 0; n < h.cISplit; ++n) {
      const ISplit& l = v.items[n];
      if (l.item == -1) continue;
      if (!LinePosts(vt, l)) acc.AdjUseCount(l.item, 0);
      else acc.UnpostAmount(h.date, l.item, l.qty, l.batchId, l.qty);
    }
  } else {
    CountLines(v, {.items = true});
  }

  if ((vt.classBits & kVcPending) && h.billRec != -1) {
    DocRows().Remove(h.billRec);
    h.billRec = -1;
    h.flags |= kVfAllAdjusted;
    files_.SetDocState(id, -1, h.flags);
  }

  double debit = 0;
  if (vt.classBits & kVcPostAcc) {
    for (int n = 0; n < h.cASplit; ++n) {
      acc.UnpostAmount(h.date, v.lines[n].acc, v.lines[n].amt, -1, 0);
      if (v.lines[n].amt > 0) debit += v.lines[n].amt;
    }
    for (int n = 0; n < h.cASplit; ++n)
      for (const CSplit& c : v.costSplits[n]) acc.UnpostAmount(h.date, c.cost, c.amt, -1, 0);
  } else {
    CountLines(v, {.lines = true});
  }
  if (!(vt.classBits & kVcPending) && h.billRec != -1) {
    BillRows().Remove(h.billRec);
    h.billRec = -1;
    files_.SetBillId(id, -1);
  }
  if (vt.classBits & kVcPostAcc)
    for (int n = 0; n < h.cASplit; ++n)
      for (int j = 0; j < v.OsbCount(n); ++j)
        AdjustBill(v.osbSplits[n][j].bill, -v.osbSplits[n][j].amt, 0, v.lines[n].firstOsb + j);
  // Taking back an adjustment against its own bill (the bills dialog lists
  // it) lists the voucher again: that row goes too.
  VouHdr now;
  if (!(vt.classBits & kVcPending) && files_.GetHdr(id, now) && now.billRec != -1) {
    BillRows().Remove(now.billRec);
    files_.SetBillId(id, -1);
  }

  AddRegTot(h.date, h.type, -debit, -1);
  if ((vt.classBits & kVcPackage) && h.cISplit > 0 && files_.hooks.packUse) files_.hooks.packUse(v.items[0].item, 0);
  StatAdd(h.date, -1);
  return 1;
}

int32_t VouPosting::AddBillRow(int32_t id, const VouHdr& h) {
  const int dec = core::CompanyCtx().decimals;
  return BillRows().Add(id, h.party, core::AmtLt(h.amtParty + h.osbAmt, 0, dec) ? 1 : 0);
}

int VouPosting::AdjustBill(int32_t bill, double amount, int link, int32_t n) {
  VouHdr h;
  if (bill < 0 || bill >= files_.HdrCount() || !files_.GetHdr(bill, h) || (h.flags & kVfDeleted)) return 0;
  // A pending document's record is an "osDoclst" row (invariant 2): it is
  // never adjusted as a bill, on posting and unposting alike.
  if (!IsVouType(h.type) || IsDocType(h.type)) return 0;
  // A bill that does not post keeps the adjustment (its chain and osbAmt)
  // but no row: it is listed once it posts again.
  h.osbAmt += amount;
  const bool listed = IsBillListed(h);
  if (listed && h.billRec == -1) {
    h.billRec = AddBillRow(bill, h);
  } else if (!listed && h.billRec != -1) {
    BillRows().Remove(h.billRec);
    h.billRec = -1;
  } else if (listed) {
    // An adjustment that carries the remaining amount across zero moves the
    // row to the other side, as the rebuild would list it (the freed record
    // is taken again at once).
    OsListRec row;
    const int side = core::AmtLt(h.amtParty + h.osbAmt, 0, core::CompanyCtx().decimals) ? 1 : 0;
    if (BillRows().Get(h.billRec, row) && row.kind != side) {
      BillRows().Remove(h.billRec);
      h.billRec = AddBillRow(bill, h);
    }
  }
  if (link) {
    files_.SetOsbNext(n, h.adjHead);
    h.adjHead = n;
  } else if (h.adjHead == n) {
    h.adjHead = files_.GetOsbNext(n);
    files_.SetOsbNext(n, -1);
  } else {
    // Walk to n's predecessor; a chain that does not hold n stays as it is.
    int32_t prev = h.adjHead;
    for (int32_t steps = 0; prev != -1 && steps <= files_.osb_.GetCount(); ++steps) {
      const int32_t next = files_.GetOsbNext(prev);
      if (next == n) {
        files_.SetOsbNext(prev, files_.GetOsbNext(n));
        files_.SetOsbNext(n, -1);
        break;
      }
      prev = next;
    }
  }
  return files_.PutHdr(bill, h);
}

int VouPosting::PutBaseItems(int32_t baseId, CVoucher& base) {
  VouHdr& h = base.hdr;
  if (h.cISplit > 0 && h.firstISplit != -1) {
    std::vector<uint8_t> buf(kISplitSize * size_t(h.cISplit));
    for (int n = 0; n < h.cISplit; ++n) base.items[n].Store(buf.data() + kISplitSize * size_t(n));
    files_.isplit_.PutN(buf.data(), h.firstISplit, h.cISplit, h.type);
  }
  // Only pending documents have an "osDoclst" row; the record of any other
  // base (a bill named as the base of a return) is an "osblist" row.
  if (!IsDocType(h.type)) return 1;
  const bool full = IsFullyAdjusted(base);
  const bool listed = IsDocListed(base);
  if (listed && h.billRec == -1) {
    h.billRec = DocRows().Add(baseId, h.party, h.type);
  } else if (!listed && h.billRec != -1) {
    DocRows().Remove(h.billRec);
    h.billRec = -1;
  }
  // The flag follows the quantities, listed or not (a document that does
  // not post keeps it too, for the day it posts again).
  if (full)
    h.flags |= kVfAllAdjusted;
  else
    h.flags &= ~uint32_t(kVfAllAdjusted);
  // Only the header words this step owns are written: the rest of the
  // stored header may have changed since the base was read.
  return files_.SetDocState(baseId, h.billRec, h.flags);
}

int VouPosting::AddRegTot(int32_t date, int type, double amount, int count) {
  const int32_t d = DayNumber(date);
  if (d < 0 || type < 0 || type >= kVouTypeCount) return 0;
  if (files_.heldRegTot_.on) {
    if (d >= files_.heldRegTot_.Count()) {
      files_.heldRegTot_.Extend(d + 1);
      files_.regTotCount_ = d + 1;
    }
    uint8_t* slot = files_.heldRegTot_.Rec(d) + RegTotRec::kSlotSize * size_t(type);
    plat::PutF64(slot, 0, plat::GetF64(slot, 0) + amount);
    plat::PutI32(slot, 8, plat::GetI32(slot, 8) + count);
    return 1;
  }
  const int32_t have = files_.regTot_.GetCount();
  if (d >= have) {
    uint8_t zero[kRegTotRecSize] = {};
    if (!files_.regTot_.InitData(zero, have, d + 1 - have)) return 0;
    files_.regTotCount_ = d + 1;
  }
  uint8_t slot[RegTotRec::kSlotSize];
  const int32_t off = int32_t(RegTotRec::kSlotSize) * type;
  if (!files_.regTot_.GetP(slot, d, 0, int32_t(sizeof slot), off)) return 0;
  plat::PutF64(slot, 0, plat::GetF64(slot, 0) + amount);
  plat::PutI32(slot, 8, plat::GetI32(slot, 8) + count);
  return files_.regTot_.PutP(slot, d, 0, int32_t(sizeof slot), off);
}

namespace {

// A month's count after a change; a damaged count (the rebuild sets it right)
// stays within 0 and the largest count, never wraps.
int32_t AddCount(int32_t count, int32_t delta) {
  return int32_t(std::clamp<int64_t>(int64_t(count) + delta, 0, INT32_MAX));
}

}  // namespace

int VouPosting::StatAdd(int32_t date, int32_t delta) {
  const int32_t m = core::MonthOf(date);
  if (delta > 0 && !files_.ExtendStat(m)) return 0;
  if (files_.heldStat_.on) {
    if (m < 0 || m >= files_.heldStat_.Count()) return 0;
    uint8_t* rec = files_.heldStat_.Rec(m);
    plat::PutI32(rec, 0, AddCount(plat::GetI32(rec, 0), delta));
    if (InCurYear(m)) files_.curYearCount += delta;
    return 1;
  }
  if (m < 0 || m >= files_.stat_.GetCount()) return 0;
  uint8_t b[kStatRecSize];
  if (!files_.stat_.Get(b, m, 0)) return 0;
  plat::PutI32(b, 0, AddCount(plat::GetI32(b, 0), delta));
  if (!files_.stat_.Put(b, m, 0)) return 0;
  if (InCurYear(m)) files_.curYearCount += delta;
  return 1;
}

}  // namespace model
