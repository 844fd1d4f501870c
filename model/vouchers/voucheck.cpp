// The two voucher passes of the rebuild of books: "Scanning Vouchers" checks
// and repairs every stored voucher (CheckVoucher, each finding written to
// "rebuild.log") and resets what posting derives; "Posting Vouchers" posts
// every valid voucher again in id order, relinking the day chains.
//
// Invariants:
//  1. CheckVoucher reads and writes raw (no record validator may stop the
//     rebuild); every repair or removal it makes is logged.
//  2. The line rules are those the store applies before writing
//     (model/vouchers/vourules.h), so a voucher Add accepted is never removed here.
//  3. After PostAll every day's chain is in id order.
//  4. PostAll holds the day table, the register totals, the month counts
//     and the bill and document lists in memory and writes each whole after
//     the pass (the headers are held by the record layer's batch work): it
//     runs inside the rebuild's exclusive section, where nothing else reads
//     or writes them, and the files end byte for byte as record-by-record
//     posting leaves them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/amount.h"
#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/host.h"
#include "model/accounts/acc.h"
#include "model/vouchers/cusheap.h"
#include "model/bills/osb.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/vourules.h"
#include "model/vouchers/voutype.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

bool SameRef(const std::string& ref) { return ref == kDeletedRef; }

}  // namespace

bool CVouList::BillDeleted(int32_t bill) {
  uint8_t rec[kVouHdrSize];
  return voulist_.GetRaw(rec, bill) && (plat::GetU32(rec, VouHdr::kFlagsOff) & kVfDeleted);
}

bool CVouList::CheckVoucher(int32_t id) {
  uint8_t rec[kVouHdrSize];
  if (!voulist_.GetRaw(rec, id)) return false;
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  CVoucher& v = *scratch_;
  VouHdr& h = v.hdr;
  h.Load(rec);
  core::CCompany& co = core::Company();
  std::string desc;
  // Logs one finding: `format`'s last %s is the description of the voucher
  // as it stands now.
  auto log = [&](const char* format, auto... args) {
    Describe(v, id, desc);
    co.RebuildLog(format, args..., desc.c_str());
  };
  auto putHdr = [&] {
    h.Store(rec);
    voulist_.PutRaw(rec, id);
  };

  if (h.flags & kVfDeleted) {
    if (!SameRef(h.ref)) {
      h.ref = kDeletedRef;
      putHdr();
    }
    return false;
  }
  bool del = false, hdrMark = false, itemsMark = false, linesMark = false;
  if (!IsVouType(h.type)) {
    log("Bad Voucher Type.\nVoucher Deleted.\n%s");
    del = true;
  }
  if (!del) {
    const LineRule rule = LineRuleOf(h.type);
    if (!rule.accAllowed && h.cASplit != 0) {
      log("Unexpected entries.\nEntries removed.\n%s");
      h.cASplit = 0;
      h.firstASplit = -1;
      hdrMark = true;
    } else if (h.cASplit < rule.minAcc) {
      log("Invalid number of entries.\nVoucher Deleted.\n%s");
      del = true;
    }
    if (!del) {
      if (!rule.itemsAllowed && h.cISplit != 0) {
        log("Unexpected item entries.\nItem entries removed.\n%s");
        h.cISplit = 0;
        h.firstISplit = -1;
        hdrMark = true;
      } else if (h.cISplit < rule.minItem) {
        log("Invalid number of item entries.\nVoucher Deleted.\n%s");
        del = true;
      }
    }
  }
  // The header's amounts: the record check of every later read refuses a
  // bad one, which would end the rebuild. The adjusted sum is derived and
  // recomputed by posting; the party's amount is the voucher's own.
  if (!del && !core::CheckAmt(h.amtParty, "VouHdr amtParty")) {
    log("Bad Party Amount in Voucher.\nVoucher Deleted.\n%s");
    del = true;
  }
  if (!del && !core::CheckAmt(h.osbAmt, "VouHdr osbAmt")) {
    h.osbAmt = 0;
    hdrMark = true;
    log("Bad Adjusted Amount in Voucher.\nAdjusted Amount reset to zero.\n%s");
  }
  if (!del && !IsValidDate(h.date)) {
    const int32_t last = core::Company().hdr.booksCount - 1;
    h.date = core::MakeDate(last, core::DaysInMonth(last));
    hdrMark = true;
    const std::string when = core::DateText(h.date);
    log("Bad Voucher Date.\nVoucher shifted to date %s.\n%s", when.c_str());
  }
  if (!del && h.reConDate != -1 && !IsValidDate(h.reConDate)) {
    h.reConDate = -1;
    hdrMark = true;
    log("Bad Reconsiliation Date.\nVoucher is now not reconsiled.\n%s");
  }
  std::string text;
  if (!del && !ReadText(h.note, text, kMaxNote)) {
    h.note = -1;
    hdrMark = true;
    log("Bad Voucher Note.\nNote Deleted.\n%s");
  }
  if (!del && !ReadText(h.rem, text, kMaxRemark)) {
    h.rem = -1;
    hdrMark = true;
    log("Bad Voucher Remark.\nRemark Deleted.\n%s");
  }
  if (!del && cusHeap_ && !cusHeap_->GetValues(h.lfaCusData, text)) {
    h.lfaCusData = -1;
    hdrMark = true;
    log("Bad Custom Fields for Voucher.\nCustom Fields Deleted.\n%s");
  }
  if (!del && !ReadAddInfo(h.addInfo, text)) {
    h.addInfo = -1;
    hdrMark = true;
    log("Bad Party Info.\nParty Info. Deleted.\n%s");
  }

  CAccList& acc = AccList();
  // Item lines.
  if (!del && (h.cISplit < 0 || h.cISplit > kMaxISplit || (h.cISplit > 0 && h.firstISplit < 0) ||
               int64_t(h.firstISplit) + h.cISplit > iSplitCount)) {
    log("Invalid Item Entries.\nVoucher Deleted.\n%s");
    del = true;
  }
  for (int n = 0; !del && n < h.cISplit; ++n) {
    uint8_t b[kISplitSize];
    if (!isplit_.GetRaw(b, h.firstISplit + n)) {
      log("Invalid Item Entries.\nVoucher Deleted.\n%s");
      del = true;
      break;
    }
    ISplit& l = v.items[n];
    l.Load(b);
    if (l.item != -1 && !acc.IsLive(l.item)) {
      log("Invalid Item number %d in iten entry %d.\nVoucher Deleted.\n%s", l.item, n);
      del = true;
      break;
    }
    // The line's sale or purchase account (job-work lines have none): a
    // dead one would stop the rebuild in the record check of the next read.
    const bool job = IsJobType(h.type);
    if (job ? l.acc != -1 : !acc.IsLive(l.acc)) {
      log("Invalid Account number %d in item entry %d.\nVoucher Deleted.\n%s", l.acc, n);
      del = true;
      break;
    }
    if (l.item != -1) {
      AccRec item;
      if (l.secUnit != 0 && acc.GetAcc(l.item, item) && l.secUnit > item.Item().secUnitCount) {
        l.secUnit = 0;
        itemsMark = true;
        log("Bad Unit for Item entry %d in Voucher.\nItem Entry unit changed to Primary Unit.\n%s", n);
      }
    }
    {
      // Checked on every line, with or without an item, and the rate too:
      // the record check of the line refuses each of them on every read.
      const char* bad = !core::CheckAmt(l.adjQty, "Item entry Adj Qty")
                            ? "Bad Adjusted Qty for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                        : !core::CheckAmt(l.qty, "Item entry Quantity")
                            ? "Bad Quantity for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                        : !core::CheckAmt(l.secQty, "Item entry Sec. Quantity")
                            ? "Bad Sec. Quantity for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                        : !core::CheckAmt(l.rate, "Item entry Rate")
                            ? "Bad Rate for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                            : nullptr;
      if (bad) {
        log(bad, n);
        del = true;
        break;
      }
    }
    // A base link outside the books is dropped on every line (the store
    // refuses such links, so only damaged data has them).
    if (l.basedOnVou < -1 || l.basedOnVou >= vouCount_) {
      l.basedOnVou = -1;
      itemsMark = true;
    }
    if (n == 0 && l.basedOnVou != -1) {
      VouHdr base;
      if (!GetHdr(l.basedOnVou, base) || (base.flags & kVfDeleted)) {
        l.basedOnVou = -1;
        itemsMark = hdrMark = true;
        log("Vouched %s based on BAD BASE VOUCHER. Link removed.\n\n");
      } else if (BaseMovedStock(base.type) && (h.flags & kVfPostItems)) {
        h.flags &= ~uint32_t(kVfPostItems);
        hdrMark = true;
        log("Post item flag turned OFF in Voucher %s\n\n");
      } else if (!BaseMovedStock(base.type) && !(h.flags & kVfPostItems)) {
        h.flags |= kVfPostItems;
        hdrMark = true;
        log("Post item flag turned ON in Voucher %s\n\n");
      }
    }
    if (!core::CheckAmt(l.amt, "Item entry Amount")) {
      log("Bad Amount for Item entry %d in Voucher.\nVoucher Deleted.\n%s", n);
      del = true;
      break;
    }
    if (cusHeap_ && !cusHeap_->GetValues(l.cusData, text)) {
      l.cusData = -1;
      itemsMark = true;
      log("Bad Custom Fields for Item entry %d in Voucher.\nItem Entry Custom Fields Deleted.\n%s", n);
    }
    if (!ReadDescr(l.descr, text)) {
      l.descr = -1;
      itemsMark = true;
      log("Bad Description for Item Entry %d in voucher.\nDescription Deleted.\n%s", n);
    }
  }
  if (!del && itemsMark) {
    for (int n = 0; n < h.cISplit; ++n) {
      uint8_t b[kISplitSize];
      v.items[n].Store(b);
      isplit_.PutRaw(b, h.firstISplit + n);
    }
  }

  // Account lines.
  if (!del && (h.cASplit < 0 || h.cASplit > kMaxASplit || (h.cASplit > 0 && h.firstASplit < 0) ||
               int64_t(h.firstASplit) + h.cASplit > aSplitCount)) {
    log("Invalid Voucher Entries.\nVoucher Deleted.\n%s");
    del = true;
  }
  for (int n = 0; !del && n < h.cASplit; ++n) {
    uint8_t b[kASplitSize];
    if (!asplit_.GetRaw(b, h.firstASplit + n)) {
      log("Invalid Voucher Entries.\nVoucher Deleted.\n%s");
      del = true;
      break;
    }
    ASplit& l = v.lines[n];
    l.Load(b);
    if (!acc.IsLive(l.acc)) {
      log("Invalid Account number %d in voucher entry %d.\nVoucher Deleted.\n%s", l.acc, n);
      del = true;
      break;
    }
    if (!core::CheckAmt(l.amt, "Voucher entry Amount")) {
      log("Bad Amount for Voucher entry %d in Voucher.\nVoucher Deleted.\n%s", n);
      del = true;
      break;
    }
    if (l.nCostSplit < 0) {
      log("Invalid Cost center count %d for Voucher Entry %d.\nCostcenter info. deleted.\n%s", l.nCostSplit, n);
      l.nCostSplit = 0;
      linesMark = true;
    }
    if (l.nCostSplit > 0) {
      std::vector<uint8_t> run(kCSplitSize * size_t(l.nCostSplit));
      if (l.firstCSplit < 0 || int64_t(l.firstCSplit) + l.nCostSplit > csplit_.GetCount() ||
          !csplit_.GetNRaw(run.data(), l.firstCSplit, l.nCostSplit)) {
        l.nCostSplit = 0;
        linesMark = true;
        log("Bad Cost center info. for Voucher entry %d.\nCost center info. deleted.\n%s", n);
      } else {
        std::vector<CSplit> keep;
        for (int j = 0; j < l.nCostSplit; ++j) {
          CSplit c;
          c.Load(run.data() + kCSplitSize * size_t(j));
          if (!core::CheckAmt(c.amt, "Cost center Amount")) {
            log("Bad Cost center Amount for Voucher entry %d (%d) in Voucher.\nCost center info. deleted.\n%s", n, j);
          } else if (!acc.IsLive(c.cost)) {
            log("Bad Cost center for Voucher entry %d (%d).\nCost center info. deleted.\n%s", n, j);
          } else {
            keep.push_back(c);
            continue;
          }
        }
        if (int32_t(keep.size()) != l.nCostSplit) {
          l.nCostSplit = int32_t(keep.size());
          linesMark = true;
          for (size_t j = 0; j < keep.size(); ++j) {
            uint8_t cb[kCSplitSize];
            keep[j].Store(cb);
            csplit_.PutRaw(cb, l.firstCSplit + int32_t(j));
          }
          if (keep.empty()) l.firstCSplit = -1;
        }
      }
    }
    // A negative adjustment count is a damaged run like an unreadable one.
    if (l.nOsbSplit != 0) {
      std::vector<uint8_t> run(kOsbSplitSize * size_t(std::max(l.nOsbSplit, 1)));
      if (l.nOsbSplit < 0 || l.firstOsb < 0 || int64_t(l.firstOsb) + l.nOsbSplit > osb_.GetCount() ||
          !osb_.GetNRaw(run.data(), l.firstOsb, l.nOsbSplit)) {
        l.nOsbSplit = 0;
        l.firstOsb = -1;
        linesMark = true;
        log("Bad Adjusted data for Voucher entry %d.\nAdjustment deleted.\n%s", n);
      } else {
        std::vector<OsbSplit> keep;
        for (int j = 0; j < l.nOsbSplit; ++j) {
          OsbSplit a;
          a.Load(run.data() + kOsbSplitSize * size_t(j));
          if (!core::CheckAmt(a.amt, "Adjusted entry Amount")) {
            log("Bad Adjusted Amount for Voucher entry %d (%d) in Voucher.\nAdjustment deleted.\n%s", n, j);
          } else if (a.bill < 0 || a.bill >= vouCount_) {
            // A negative bill id is as impossible as one past the end.
            log("Bad Adjusted Bill Number %d for Voucher entry %d in Voucher.\nAdjustment deleted.\n%s", a.bill, n);
          } else if (BillDeleted(a.bill)) {
            // Posting skips it, so it would stay as an amount against no
            // bill, which an export drops.
            log("Adjusted Bill %d for Voucher entry %d in Voucher is deleted.\nAdjustment deleted.\n%s", a.bill, n);
          } else {
            keep.push_back(a);
          }
        }
        if (int32_t(keep.size()) != l.nOsbSplit) {
          l.nOsbSplit = int32_t(keep.size());
          linesMark = true;
          for (size_t j = 0; j < keep.size(); ++j) {
            uint8_t ob[kOsbSplitSize];
            keep[j].Store(ob);
            osb_.PutRaw(ob, l.firstOsb + int32_t(j));
          }
          if (keep.empty()) l.firstOsb = -1;
        }
      }
    }
    if (cusHeap_ && !cusHeap_->GetValues(l.cusData, text)) {
      l.cusData = -1;
      linesMark = true;
      log("Bad Custom Fields for voucher entry %d in Voucher.\nVoucher Entry Custom Fields Deleted.\n%s", n);
    }
    if (!ReadDescr(l.descr, text)) {
      l.descr = -1;
      linesMark = true;
      log("Bad Description for Voucher Entry %d in voucher.\nDescription Deleted.\n%s", n);
    }
  }
  if (!del && linesMark) {
    for (int n = 0; n < h.cASplit; ++n) {
      uint8_t b[kASplitSize];
      v.lines[n].Store(b);
      asplit_.PutRaw(b, h.firstASplit + n);
    }
  }
  if (!del && h.cASplit == 0 && h.cISplit == 0) {
    log("No Voucher Entries.\nVoucher Deleted.\n%s");
    del = true;
  }
  // What the posting pass would refuse (lines that do not balance, a line
  // count at the limit) is deleted here, where vouchers adjusting it or
  // based on it are still repaired (ScanAll). Its adjustments and cost
  // splits were checked above.
  if (!del) {
    for (int n = 0; n < std::clamp(h.cASplit, 0, kMaxASplit); ++n) {
      v.costSplits[size_t(n)].clear();
      v.osbSplits[size_t(n)].clear();
    }
    if (!Validate(v, 0)) {
      log("Invalid voucher.\nVoucher Deleted.\n%s");
      del = true;
    }
  }
  if (del) {
    h.flags |= kVfDeleted;
    h.ref = kDeletedRef;
    putHdr();
  } else if (hdrMark) {
    putHdr();
  }
  return del;
}

int CVouList::ScanAll() {
  prboes_.Close();
  if (!prboes_.Create() || !prboes_.Open()) return 0;
  regTot_.Close();
  if (!regTot_.Create() || !regTot_.Open()) return 0;
  curYearCount = 0;
  RefreshCounts();
  iSplitCount = isplit_.GetCount();
  aSplitCount = asplit_.GetCount();
  core::Host& host = core::GetHost();
  host.ProgressPush("Scanning Vouchers");
  int32_t deletedUpTo = -1;  // the highest id this scan deleted
  for (int32_t id = 0; id < vouCount_; ++id) {
    if (CheckVoucher(id)) deletedUpTo = id;
    host.ProgressStep(id + 1, vouCount_);
  }
  // A voucher deleted here may be the bill or the base of one scanned
  // before it: those are scanned again, which drops the adjustment or the
  // link (and deletes no voucher that was kept, but to be sure, again until
  // none is).
  while (deletedUpTo > 0) {
    const int32_t upTo = deletedUpTo;
    deletedUpTo = -1;
    for (int32_t id = 0; id < upTo; ++id)
      if (CheckVoucher(id)) deletedUpTo = id;
  }
  host.ProgressPop();

  // What posting derives is reset a run of headers at a time: each run is
  // read and written whole, each voucher's item lines with it.
  const int dec = core::CompanyCtx().decimals;
  const int32_t count = std::min(vouCount_, voulist_.GetCount());
  constexpr int32_t kRun = 4096;
  std::vector<uint8_t> run, items, stored;
  for (int32_t from = 0; from < count; from += kRun) {
    const int32_t n = std::min(kRun, count - from);
    run.resize(kVouHdrSize * size_t(n));
    if (!voulist_.GetN(run.data(), from, n, 0)) return 0;
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* rec = run.data() + kVouHdrSize * size_t(i);
      VouHdr h;
      h.Load(rec);
      if (h.flags & kVfDeleted) continue;
      if (h.cISplit < 0 || h.cISplit > kMaxISplit || h.cASplit < 0 || h.cASplit > kMaxASplit) continue;
      if (h.cISplit > 0) {
        items = RunBuffer(h.firstISplit, h.cISplit, isplit_.GetCount(), kISplitSize);
        if (!isplit_.GetN(items.data(), h.firstISplit, h.cISplit, h.type)) continue;
        const bool job = (kVouType[h.type].classBits & kVcJobWork) != 0;
        h.flags |= kVfAllAdjusted;
        stored = items;
        for (int k = 0; k < h.cISplit; ++k) {
          ISplit l;
          l.Load(items.data() + kISplitSize * size_t(k));
          l.adjQty = job && l.basedOnVou != -1 ? l.qty : 0;
          if (!core::AmtEq(l.qty, l.adjQty, dec)) h.flags &= ~uint32_t(kVfAllAdjusted);
          l.Store(items.data() + kISplitSize * size_t(k));
        }
        // Lines already as they must be are not written again.
        if (items != stored) isplit_.PutN(items.data(), h.firstISplit, h.cISplit, h.type);
      }
      h.osbAmt = 0;
      h.billRec = -1;
      h.adjHead = -1;
      h.Store(rec);
    }
    voulist_.PutN(run.data(), from, n, 0);
  }

  // Every adjustment leaves its bill's chain; posting links them again. An
  // adjustment already unlinked is not written again.
  const int32_t nOsb = osb_.GetCount();
  std::vector<uint8_t> adj;
  for (int32_t from = 0; from < nOsb; from += kRun) {
    const int32_t n = std::min(kRun, nOsb - from);
    adj.resize(kOsbSplitSize * size_t(n));
    const bool whole = osb_.GetNRaw(adj.data(), from, n);
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* b = adj.data() + kOsbSplitSize * size_t(i);
      if (!whole && !osb_.GetRaw(b, from + i)) continue;
      if (plat::GetI32(b, OsbSplit::kNextOff) == -1) continue;
      plat::PutI32(b, OsbSplit::kNextOff, -1);
      osb_.PutRaw(b, from + i);
    }
  }

  stat_.Close();
  if (!stat_.Create() || !stat_.Open()) return 0;
  const uint8_t zero[kStatRecSize] = {};
  return stat_.InitData(zero, 0, core::Company().hdr.booksCount + 1);
}

int CVouList::PostAll() {
  RefreshCounts();
  core::Host& host = core::GetHost();
  host.ProgressPush("Posting Vouchers");
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  CVoucher& v = *scratch_;
  const int32_t total = vouCount_;
  // The day chains are built here and written once after the pass: nothing
  // posting does reads them, and a chain in id order is each day's posted
  // vouchers in the order of this pass. next[id] is the same-day link to
  // write, kKeep for a header whose link stays as it is.
  constexpr int32_t kKeep = -2;
  std::vector<int32_t> next(size_t(total), kKeep);
  std::vector<DayRec> days;
  if (!ReadDays(days)) return 0;
  const size_t daysRead = days.size();
  // Every voucher adds to its day's register totals and its month's count:
  // these tables are held in memory for the pass and written whole after
  // it. The headers, read and written again and again, are held by the
  // record layer (batch work), whose memory is already in use.
  heldRegTot_.recSize = kRegTotRecSize;
  heldStat_.recSize = kStatRecSize;
  if (!Hold(regTot_, heldRegTot_) || !Hold(stat_, heldStat_)) {
    heldRegTot_ = {};
    heldStat_ = {};
    return 0;
  }
  // So are the bill and document lists, which most vouchers join or leave.
  const int listsHeld = Osb().Hold() & OsDoc().Hold();
  for (int32_t id = 0; id < total; ++id) {
    if (Read(id, v, kVpItems | kVpLines | kVpSplits)) {
      if (Validate(v, 0)) {
        v.hdr.next = -1;
        next[size_t(id)] = -1;
        const int32_t dn = DayNumber(v.hdr.date);
        if (dn >= 0) {
          if (size_t(dn) >= days.size()) days.resize(size_t(dn) + 1);
          DayRec& day = days[size_t(dn)];
          if (day.last >= 0 && day.last < total) next[size_t(day.last)] = id;
          if (day.first == -1) day.first = id;
          day.last = id;
        }
        Post(v, id);
      } else {
        // Nothing leaves the books without a line in the rebuild log.
        std::string desc;
        Describe(v, id, desc);
        core::Company().RebuildLog("Invalid voucher.\nVoucher Deleted.\n%s", desc.c_str());
        // Vouchers posted before it (lower ids) may have listed it already,
        // as a bill they adjust or a document they are based on.
        if (v.hdr.billRec != -1) {
          if (kVouType[v.hdr.type].classBits & kVcPending)
            OsDoc().RemoveDoc(v.hdr.billRec);
          else
            Osb().RemoveBill(v.hdr.billRec);
          v.hdr.billRec = -1;
        }
        v.hdr.flags |= kVfDeleted;
        v.hdr.ref = kDeletedRef;
        PutHdr(id, v.hdr);
      }
    }
    host.ProgressStep(id + 1, total);
  }
  host.ProgressPop();
  for (int32_t id = 0; id < total; ++id)
    if (next[size_t(id)] != kKeep) SetNext(id, next[size_t(id)]);
  const int lists = Osb().Release() & OsDoc().Release() & listsHeld;
  const int totals = WriteHeld(regTot_, heldRegTot_) & WriteHeld(stat_, heldStat_);
  return WriteDays(days, daysRead) && totals && lists;
}

int CVouList::Hold(core::CRecFile& table, HeldTable& held) {
  const int32_t count = table.GetCount();
  held.bytes.assign(held.recSize * size_t(count), 0);
  if (count > 0 && !table.GetN(held.bytes.data(), 0, count, 0)) return 0;
  held.on = true;
  return 1;
}

int CVouList::WriteHeld(core::CRecFile& table, HeldTable& held) {
  held.on = false;
  const int ok = held.Count() == 0 || table.PutN(held.bytes.data(), 0, held.Count(), 0);
  held.bytes.clear();
  held.bytes.shrink_to_fit();
  return ok;
}

int CVouList::ReadDays(std::vector<DayRec>& days) {
  const int32_t count = prboes_.GetCount();
  std::vector<uint8_t> buf(kDayRecSize * size_t(std::max(count, 1)));
  if (count > 0 && !prboes_.GetN(buf.data(), 0, count, 0)) return 0;
  days.resize(size_t(count));
  for (int32_t d = 0; d < count; ++d) days[size_t(d)].Load(buf.data() + kDayRecSize * size_t(d));
  return 1;
}

int CVouList::WriteDays(const std::vector<DayRec>& days, size_t had) {
  // Days past the table's end (empty unless a voucher fell on them) extend it.
  if (days.empty()) return 1;
  std::vector<uint8_t> buf(kDayRecSize * days.size());
  for (size_t d = 0; d < days.size(); ++d) days[d].Store(buf.data() + kDayRecSize * d);
  const int ok = prboes_.PutN(buf.data(), 0, int32_t(days.size()), 0);
  if (days.size() > had) dayCount_ = prboes_.GetCount();
  return ok;
}

}  // namespace model
