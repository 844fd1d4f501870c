// Reading and writing whole vouchers by part bits (Read, WriteNew, Rewrite
// and PutLines), and Append, a new voucher's write section (vourecords.h).
// Runs of lines, splits and adjustments are written in one PutN each; a run
// that grows moves to the end of its file (invariant 2 of voulist.h).
#include "model/vouchers/records/vourecords.h"

#include <algorithm>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/durability.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/records/batchrec.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/store/voulist.h"

namespace model {
namespace {

// Raises the session's import flag for a scope when `on`, and puts back
// what the caller had.
class ImportFlag {
 public:
  explicit ImportFlag(bool on) : was_(core::Global().importing) {
    if (on) core::Global().importing = 1;
  }
  ~ImportFlag() { core::Global().importing = was_; }
  ImportFlag(const ImportFlag&) = delete;
  ImportFlag& operator=(const ImportFlag&) = delete;

 private:
  int was_;
};

template <typename R>
std::vector<uint8_t> Encode(const R* recs, int32_t n, size_t size) {
  std::vector<uint8_t> buf(size * size_t(std::max<int32_t>(n, 1)));
  for (int32_t i = 0; i < n; ++i) recs[i].Store(buf.data() + size * size_t(i));
  return buf;
}

int32_t Clamp(int32_t n, int32_t max) { return std::clamp(n, 0, max); }

// The run of `count` records of `size` bytes from `first` of `file`, read in
// one GetN into `out` (emptied first; a count of 0 reads nothing).
template <typename R>
int ReadRun(core::CRecFile& file, int32_t first, int32_t count, size_t size, std::vector<R>& out, core::SrcLoc loc) {
  out.clear();
  if (count <= 0) return 1;
  auto buf = VouRecords::RunBuffer(first, count, file.GetCount(), size);
  if (!file.GetN(buf.data(), first, count, 0, loc)) return 0;
  out.resize(size_t(count));
  for (int32_t j = 0; j < count; ++j) out[size_t(j)].Load(buf.data() + size * size_t(j));
  return 1;
}

// Writes `recs` as one run of `file` and sets the line's `first` and
// `count` to it: in place of the old run (`oldFirst`, `oldCount`) when it
// is not longer, else at the end of the file (invariant 2); an empty run
// writes nothing and is first -1.
template <typename R>
int WriteRun(core::CRecFile& file, const std::vector<R>& recs, size_t size, int32_t oldCount, int32_t oldFirst,
             int32_t& first, int32_t& count) {
  count = int32_t(recs.size());
  if (count == 0) {
    first = -1;
    return 1;
  }
  first = oldCount < count || oldFirst < 0 ? file.GetCount() : oldFirst;
  auto buf = Encode(recs.data(), count, size);
  return file.PutN(buf.data(), first, count, 0);
}

}  // namespace

std::vector<uint8_t> VouRecords::RunBuffer(int32_t first, int32_t count, int32_t fileCount, size_t size) {
  const int64_t fits = int64_t(first) + count <= fileCount ? count : 1;
  return std::vector<uint8_t>(size * size_t(std::max<int64_t>(fits, 1)));
}

int VouRecords::Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc) {
  uint8_t rec[kVouHdrSize];
  if (id < 0 || id >= store_.HdrCount() || !store_.GetHdrRec(rec, id, loc)) return 0;
  VouHdr& h = v.hdr;
  h.Load(rec);
  if (h.flags & kVfDeleted) return 0;
  // What the buffer held before is not what these lines name.
  v.picks.clear();
  // The header validator keeps the counts in range; this guards the buffer.
  if (h.cISplit < 0 || h.cISplit > kMaxISplit || h.cASplit < 0 || h.cASplit > kMaxASplit) return 0;

  if (parts & kVpNote) store_.ReadText(h.note, v.note, kMaxNote);
  if (parts & kVpRemark) store_.ReadText(h.rem, v.remark, kMaxRemark);
  if (parts & kVpCusData) {
    if (store_.cusHeap_) store_.cusHeap_->GetValues(h.lfaCusData, v.cusData);
    store_.ReadAddInfo(h.addInfo, v.addInfo);
  }

  if ((parts & kVpItems) && h.cISplit > 0) {
    auto buf = RunBuffer(h.firstISplit, h.cISplit, store_.isplit_.GetCount(), kISplitSize);
    if (!store_.isplit_.GetN(buf.data(), h.firstISplit, h.cISplit, h.type, loc)) return 0;
    for (int n = 0; n < h.cISplit; ++n) {
      ISplit& line = v.items[n];
      line.Load(buf.data() + kISplitSize * n);
      if (line.batchId != -1 && store_.batches_.Get()) store_.batches_.Get()->GetBatch(line.batchId, v.batches[n]);
      if ((parts & kVpCusData) && store_.cusHeap_) store_.cusHeap_->GetValues(line.cusData, v.itemCusData[n]);
      if (parts & kVpDescr) store_.ReadDescr(line.descr, v.itemDescr[n]);
    }
  }

  if ((parts & kVpLines) && h.cASplit > 0) {
    auto buf = RunBuffer(h.firstASplit, h.cASplit, store_.asplit_.GetCount(), kASplitSize);
    if (!store_.asplit_.GetN(buf.data(), h.firstASplit, h.cASplit, 0, loc)) return 0;
    for (int n = 0; n < h.cASplit; ++n) v.lines[n].Load(buf.data() + kASplitSize * n);
    if (parts & kVpSplits) {
      for (int n = 0; n < h.cASplit; ++n) {
        if (!ReadSplits(v, n, loc)) return 0;
        if ((parts & kVpCusData) && store_.cusHeap_) store_.cusHeap_->GetValues(v.lines[n].cusData, v.lineCusData[n]);
        if (parts & kVpDescr) store_.ReadDescr(v.lines[n].descr, v.lineDescr[n]);
      }
    }
  }
  return 1;
}

int VouRecords::ReadSplits(CVoucher& v, int n, core::SrcLoc loc) {
  const ASplit& line = v.lines[n];
  return ReadRun(store_.csplit_, line.firstCSplit, line.nCostSplit, kCSplitSize, v.costSplits[n], loc) &&
         ReadRun(store_.osb_, line.firstOsb, line.nOsbSplit, kOsbSplitSize, v.osbSplits[n], loc);
}

int VouRecords::WriteLineTexts(CVoucher& v, int32_t parts, bool fresh) {
  // Item lines: batches entered with the voucher, custom values, descriptions.
  const int32_t ni = Clamp(v.hdr.cISplit, kMaxISplit);
  for (int n = 0; n < ni; ++n) {
    ISplit& line = v.items[n];
    if (v.newBatch[n] && store_.batches_.Get()) line.batchId = store_.batches_.Get()->Append(v.batches[n]);
    if ((parts & kVpCusData) && store_.cusHeap_)
      line.cusData = store_.cusHeap_->PutValues(fresh ? -1 : line.cusData, v.itemCusData[n]);
    if (parts & kVpDescr)
      line.descr = store_.remark_.Write(fresh ? -1 : line.descr, v.itemDescr[n].c_str(), kMaxDescr);
  }
  return 1;
}

int VouRecords::WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  return WriteRun(store_.csplit_, v.costSplits[n], kCSplitSize, oldCount, oldFirst, line.firstCSplit, line.nCostSplit);
}
int VouRecords::WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  for (OsbSplit& a : v.osbSplits[n]) {
    a.vou = id;
    a.line = n;
  }
  return WriteRun(store_.osb_, v.osbSplits[n], kOsbSplitSize, oldCount, oldFirst, line.firstOsb, line.nOsbSplit);
}

int32_t VouRecords::WriteNew(CVoucher& v) {
  core::WriteSection section(core::SectionId::kWriteVoucher, core::Quiet::kYes);
  return section ? WriteNewInSection(v) : -1;
}

int32_t VouRecords::WriteNewInSection(CVoucher& v) {
  const int32_t id = store_.voulist_.GetCount();
  VouHdr& h = v.hdr;
  // Every text goes to the end of its heap: a buffer copied from another
  // voucher still holds that voucher's handles, which must not be written over.
  h.note = store_.remark_.Write(-1, v.note.c_str(), kMaxNote);
  h.rem = store_.remark_.Write(-1, v.remark.c_str(), kMaxRemark);
  h.lfaCusData = store_.cusHeap_ ? store_.cusHeap_->PutValues(-1, v.cusData) : -1;
  h.addInfo = store_.addInfo_.Write(-1, v.addInfo.c_str(), -1);

  int ok = 1;
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  WriteLineTexts(v, kVpCusData | kVpDescr, true);
  if (ni > 0) {
    h.firstISplit = store_.isplit_.GetCount();
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= store_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  } else {
    h.firstISplit = -1;
  }

  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  for (int n = 0; n < na; ++n) {
    ASplit& line = v.lines[n];
    ok &= WriteCostRun(v, n, 0, -1);
    ok &= WriteOsbRun(v, id, n, 0, -1);
    line.cusData = store_.cusHeap_ ? store_.cusHeap_->PutValues(-1, v.lineCusData[n]) : -1;
    line.descr = store_.remark_.Write(-1, v.lineDescr[n].c_str(), kMaxDescr);
  }
  if (na > 0) {
    h.firstASplit = store_.asplit_.GetCount();
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= store_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  } else {
    h.firstASplit = -1;
  }
  if (!ok) return -1;
  if (!store_.PutHdr(id, h)) return -1;
  return id;
}

int VouRecords::Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old) {
  VouHdr& h = nv.hdr;
  if (parts & kVpNote) h.note = store_.remark_.Write(h.note, nv.note.c_str(), kMaxNote);
  if (parts & kVpRemark) h.rem = store_.remark_.Write(h.rem, nv.remark.c_str(), kMaxRemark);
  if (parts & kVpCusData) {
    if (store_.cusHeap_) h.lfaCusData = store_.cusHeap_->PutValues(h.lfaCusData, nv.cusData);
    h.addInfo = store_.addInfo_.Write(h.addInfo, nv.addInfo.c_str(), -1);
  }

  int ok = 1;
  if (parts & kVpItems) {
    WriteLineTexts(nv, parts, false);
    const int32_t ni = Clamp(h.cISplit, kMaxISplit);
    if (ni != 0) {
      if (h.firstISplit == -1 || old.hdr.cISplit < ni) h.firstISplit = store_.isplit_.GetCount();
      auto buf = Encode(nv.items.data(), ni, kISplitSize);
      ok &= store_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
    }
  }

  if (parts & kVpLines) {
    const int32_t na = Clamp(h.cASplit, kMaxASplit);
    if (parts & kVpSplits) {
      for (int n = 0; n < na; ++n) {
        const bool hadLine = n < old.hdr.cASplit;
        ok &= WriteCostRun(nv, n, hadLine ? old.CostCount(n) : 0,
                           hadLine ? old.lines[n].firstCSplit : -1);
        ok &= WriteOsbRun(nv, id, n, hadLine ? old.OsbCount(n) : 0,
                          hadLine ? old.lines[n].firstOsb : -1);
        ASplit& line = nv.lines[n];
        if ((parts & kVpCusData) && store_.cusHeap_)
          line.cusData = store_.cusHeap_->PutValues(line.cusData, nv.lineCusData[n]);
        if (parts & kVpDescr) line.descr = store_.remark_.Write(line.descr, nv.lineDescr[n].c_str(), kMaxDescr);
      }
    }
    if (na != 0) {
      if (h.firstASplit == -1 || old.hdr.cASplit < na) h.firstASplit = store_.asplit_.GetCount();
      auto buf = Encode(nv.lines.data(), na, kASplitSize);
      ok &= store_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
    }
  }
  if (!ok) return 0;
  return store_.PutHdr(id, h);
}

int VouRecords::PutLines(const CVoucher& v) {
  const VouHdr& h = v.hdr;
  int ok = 1;
  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  if (na > 0 && h.firstASplit != -1) {
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= store_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  }
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  if (ni > 0 && h.firstISplit != -1) {
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= store_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  }
  return ok;
}

int VouRecords::Append(CVoucher& v, const VouAppendAsk& ask, VouDeferredNotices* keep) {
  v.hdr.next = -1;
  VouRefusal why;
  int32_t id = -1;
  {
    // An imported voucher's section is the import's for the core too: it
    // keeps no undo and is committed without a sync, as the rest of it is.
    const ImportFlag flag(ask.importing);
    core::WriteSection section(core::SectionId::kAddVoucher, core::Quiet::kYes);
    if (!section) return 0;
    id = AppendInSection(v, ask, why);
  }
  // Refusals found inside are told once the section has ended, so that no
  // other computer waits on the message (or kept for a caller that tells).
  if (id < 0) {
    if (keep) keep->refused = {why.msg, why.Text()};
    else why.Show();
    return 0;
  }
  appended_ = id;
  // The current date follows the voucher within the current year, before
  // the status panes show it.
  core::CCompany& co = core::Company();
  core::CompHdr& ch = co.hdr;
  const int32_t m = core::MonthOf(v.hdr.date);
  const int32_t f = core::CompanyCtx().firstMonth;
  if (m >= f && m <= f + 11 && co.HasRight(core::kRightChangeDate, 0, {.change = false}) && !co.CurUser().dateToday) {
    ch.curDate = v.hdr.date;
    core::CompanyCtx().curDate = v.hdr.date;
  }
  if (store_.hooks.refreshPanes) store_.hooks.refreshPanes();
  VouAddedList().Push(id);
  ++core::Global().vouAdded;
  return 1;
}

int32_t VouRecords::AppendInSection(CVoucher& v, const VouAppendAsk& ask, VouRefusal& why) {
  store_.lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  // What posting derives from other vouchers cannot belong to a voucher not
  // yet written; a buffer read from a stored voucher (a pasted copy) still
  // holds the original's. The list row and the adjustment chain are always
  // the original's; the adjusted sum and quantities come again from the
  // vouchers that adjust this one, except while importing (posting then
  // leaves them as the source company had them). Job-work lines based on a
  // voucher keep their quantity as adjusted, as the rebuild sets them.
  v.hdr.billRec = -1;
  v.hdr.adjHead = -1;
  if (!ask.importing) {
    v.hdr.osbAmt = 0;
    const bool job = IsVouType(v.hdr.type) && (kVouType[v.hdr.type].classBits & kVcJobWork);
    for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
      ISplit& l = v.items[n];
      l.adjQty = job && l.basedOnVou != -1 ? l.qty : 0;
    }
  }
  store_.RefreshCounts();
  // The lock date and the rights as the section took them up (another
  // computer may have changed them since the check before it), and the
  // checks that must see the same store as the write.
  why = store_.PermitRefusal(CVouList::kAdd, v.hdr.type, v.hdr.date);
  if (!why.msg)
    why = store_.checks_.RefuseInSection(v, nullptr, ask.importing, 1382,
                                         ask.checkPicks ? &v.picks : nullptr);
  if (why.msg) return -1;
  const uint64_t before = core::RefusedWriteCount();
  auto refused = [&] {
    why = store_.TakeWriteRefusal();
    return -1;
  };
  CVNum& vnum = VNum();
  if (!ask.importing && !vnum.IsManualSeries(vnum.SeriesOf(v))) vnum.Assign(v, 0);
  const int32_t id = WriteNew(v);
  if (store_.WritesRefused(before) || id < 0) return refused();
  store_.LinkDay(id, v.hdr.date);
  if (store_.WritesRefused(before)) return refused();
  store_.Post(v, id, {.importing = ask.importing});
  if (store_.HeldWritesRefused(before)) return refused();
  RememberDefaults(v);
  return id;
}

void VouRecords::RememberDefaults(const CVoucher& v) {
  core::CompHdr& ch = core::Company().hdr;
  const int type = v.hdr.type;
  if (!v.remark.empty()) store_.lastRemark_[type] = v.remark.substr(0, kMaxRemark);
  for (int n = 0; n < std::min<int>(v.hdr.cASplit, 10); ++n) ch.firstAccs[size_t(type)][size_t(n)] = v.lines[n].acc;
  uint32_t bit = 0;
  switch (type) {
    case kVtPurchase: bit = 0x2; break;
    case kVtSales: bit = 0x1; break;
    case kVtSalesReturn: bit = 0x4; break;
    case kVtPurchaseReturn: bit = 0x8; break;
    default: break;
  }
  if (bit) {
    if (v.hdr.flags & kVfPostItems)
      ch.postItemsBits |= bit;
    else
      ch.postItemsBits &= ~bit;
  }
}

}  // namespace model
