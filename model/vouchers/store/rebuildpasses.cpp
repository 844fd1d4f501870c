// The two voucher passes of the rebuild of books: "Scanning Vouchers" checks
// and repairs every stored voucher (CheckVoucher, model/vouchers/store/
// rebuildcheck.cpp, each finding written to "rebuild.log") and resets what
// posting derives; "Posting Vouchers" posts every valid voucher again in id
// order, relinking the day chains.
//
// Invariants:
//  1. CheckVoucher reads and writes raw (no record validator may stop the
//     rebuild); every repair or removal it makes is logged.
//  2. The line rules are those the store applies before writing
//     (model/vouchers/checks/linerules.h), so a voucher Add accepted is never removed here.
//  3. After PostAll every day's chain is in id order.
//  4. PostAll holds the day table, the register totals, the month counts
//     and the bill and document lists in memory and writes each whole after
//     the pass (the headers are held by the record layer's batch work): it
//     runs inside the rebuild's exclusive section, where nothing else reads
//     or writes them, and the files end byte for byte as record-by-record
//     posting leaves them.
#include <algorithm>
#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/host.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace model {

std::vector<int32_t> CVouList::BrokenDays() {
  RefreshCounts();
  std::vector<DayRec> days;
  std::vector<int32_t> broken;
  if (!ReadDays(days)) return broken;
  const int32_t count = std::min(vouCount_, voulist_.GetCount());
  std::vector<int32_t> dayOf(size_t(std::max(count, 0)), -1);  // -1: deleted or unreadable
  std::vector<int32_t> next(size_t(std::max(count, 0)), -1);
  for (int32_t id = 0; id < count; ++id) {
    uint8_t rec[kVouHdrSize];
    if (!voulist_.GetRaw(rec, id)) continue;
    VouHdr h;
    h.Load(rec);
    if (h.flags & kVfDeleted) continue;
    dayOf[size_t(id)] = IsValidDate(h.date) ? DayNumber(h.date) : -2;
    next[size_t(id)] = h.next;
  }
  // Each chain is walked at most once over every voucher: a link to one
  // met before ends it as broken.
  std::vector<uint8_t> met(size_t(std::max(count, 0)), 0);
  std::vector<uint8_t> bad(days.size(), 0);
  for (size_t d = 0; d < days.size(); ++d) {
    int32_t last = -1;
    for (int32_t id = days[d].first; id != -1 && !bad[d]; id = next[size_t(id)]) {
      if (id < 0 || id >= count || met[size_t(id)] || dayOf[size_t(id)] != int32_t(d)) {
        bad[d] = 1;
        break;
      }
      met[size_t(id)] = 1;
      last = id;
    }
    if (last != days[d].last) bad[d] = 1;
  }
  // A voucher of a day that no chain reached.
  for (int32_t id = 0; id < count; ++id) {
    const int32_t d = dayOf[size_t(id)];
    if (met[size_t(id)] || d < 0) continue;
    if (size_t(d) >= bad.size()) bad.resize(size_t(d) + 1, 0);
    bad[size_t(d)] = 1;
  }
  for (size_t d = 0; d < bad.size(); ++d)
    if (bad[d]) broken.push_back(int32_t(d));
  return broken;
}

int CVouList::ScanAll() {
  // Every day's chain is made anew by the posting pass; those found broken
  // now are told in the log.
  for (const int32_t d : BrokenDays())
    core::Company().RebuildLog("The vouchers of %s were linked wrongly.\nVouchers of the day linked again.",
                               core::DateText(DayNumberDate(d)));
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
        items = VouFiles::RunBuffer(h.firstISplit, h.cISplit, isplit_.GetCount(), kISplitSize);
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
  const int listsHeld = BillRows().Hold() & DocRows().Hold();
  for (int32_t id = 0; id < total; ++id) {
    if (Read(id, v, kVpItems | kVpLines | kVpSplits)) {
      if (checks_.Validate(v, 0)) {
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
        posting_.Post(v, id);
      } else {
        // Nothing leaves the books without a line in the rebuild log.
        std::string desc;
        Describe(v, id, desc);
        core::Company().RebuildLog("Invalid voucher.\nVoucher Deleted.\n%s", desc.c_str());
        // Vouchers posted before it (lower ids) may have listed it already,
        // as a bill they adjust or a document they are based on.
        if (v.hdr.billRec != -1) {
          if (kVouType[v.hdr.type].classBits & kVcPending)
            DocRows().Remove(v.hdr.billRec);
          else
            BillRows().Remove(v.hdr.billRec);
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
  const int lists = BillRows().Release() & DocRows().Release() & listsHeld;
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
