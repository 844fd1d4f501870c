// The voucher store's files: the record-level reads and writes of headers,
// bill adjustments and texts, and the "stat" counts.
#include "model/vouchers/records/voufiles.h"

#include <algorithm>
#include <vector>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/books_env.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/records/cusheap.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

// The run of `count` records of `size` bytes from `first` of `file`, read in
// one GetN into `out` (emptied first; a count of 0 reads nothing).
template <typename R>
int ReadRun(core::CRecFile& file, int32_t first, int32_t count, size_t size, std::vector<R>& out, core::SrcLoc loc) {
  // A negative count is treated like 0. Records are unpacked only after the whole run was read, so
  // a failed read leaves `out` empty.
  out.clear();
  if (count <= 0) return 1;
  auto buf = VouFiles::RunBuffer(first, count, file.GetCount(), size);
  if (!file.GetN(buf.data(), first, count, 0, loc)) return 0;
  out.resize(size_t(count));
  for (int32_t j = 0; j < count; ++j) out[size_t(j)].Load(buf.data() + size * size_t(j));
  return 1;
}

}  // namespace

// "prboes", "regTot" and "stat" are set up without a validator, so their contents are not checked
// at this layer; CountYear limits the "stat" counts itself.
VouFiles::VouFiles()
    : voulist_("voulist", kVouHdrSize, ValidateVouHdr),
      isplit_("isplit", kISplitSize, ValidateISplit),
      asplit_("asplit", kASplitSize, ValidateASplit),
      csplit_("csplit", kCSplitSize, ValidateCSplit),
      osb_("osb", kOsbSplitSize, ValidateOsb),
      prboes_("prboes", kDayRecSize),
      regTot_("regTot", kRegTotRecSize),
      stat_("stat", kStatRecSize),
      remark_("remark", -1),
      addInfo_("addInfo", kMaxAddInfo) {}

int VouFiles::ExtendStat(int32_t lastMonth) {
  // While the table is held, only the copy in memory grows; the file gets the new months when the
  // held bytes are written back.
  if (heldStat_.on) {
    heldStat_.Extend(lastMonth + 1);
    return 1;
  }
  const int32_t count = stat_.GetCount();
  if (lastMonth < count) return 1;
  const uint8_t zero[kStatRecSize] = {};
  // Month m is record m, so `lastMonth` needs `lastMonth` + 1 records. With 10 records and
  // `lastMonth` 12, three are added: 10, 11 and 12.
  return stat_.InitData(zero, count, lastMonth + 1 - count);
}

// The counts are summed as they are stored; a damaged month (its rebuild
// requested at the open) counts within the store's size, never wraps.
void VouFiles::CountYear() {
  const int32_t first = core::CompanyCtx().firstMonth;
  int64_t sum = 0;
  // With `vouCount_` 100, stored counts of 60, -5 and 250 add 60, 0 and 100; the sum of 160 is
  // then cut to 100 at the end.
  auto add = [&](int32_t count) { sum += std::clamp<int32_t>(count, 0, vouCount_); };
  // The held copy is read while it exists, because the file does not yet have the pass's changes.
  // In both branches months beyond the table's end add nothing.
  if (heldStat_.on) {
    const int32_t end = std::min(first + 12, heldStat_.Count());
    for (int32_t m = std::max(first, 0); m < end; ++m) add(plat::GetI32(heldStat_.Rec(m), 0));
  } else {
    const int32_t end = std::min(first + 12, stat_.GetCount());
    uint8_t rec[kStatRecSize];
    for (int32_t m = std::max(first, 0); m < end; ++m)
      if (stat_.Get(rec, m, 0)) add(plat::GetI32(rec, 0));
  }
  curYearCount = int32_t(std::min<int64_t>(sum, vouCount_));
}

int32_t VouFiles::HdrCount() { return voulist_.GetCount(); }

int VouFiles::GetHdrRec(uint8_t* rec, int32_t id, core::SrcLoc loc) { return voulist_.Get(rec, id, 0, loc); }

int VouFiles::PutHdrRec(const uint8_t* rec, int32_t id, core::SrcLoc loc) { return voulist_.Put(rec, id, 0, loc); }

int VouFiles::PutHdr(int32_t id, const VouHdr& h) {
  uint8_t rec[kVouHdrSize];
  h.Store(rec);
  const int ok = PutHdrRec(rec, id);
  // A write at or past the known end may have added a record. The count is taken from the file,
  // not from `id`, so a failed write is not counted.
  if (id >= vouCount_) vouCount_ = HdrCount();
  return ok;
}

// Unlike Read, this also returns headers marked deleted, so callers that care must test the flags.
// On 0, `h` is unchanged.
int VouFiles::GetHdr(int32_t id, VouHdr& h) {
  uint8_t rec[kVouHdrSize];
  // An id outside the list is refused here, not stopped in the record check.
  if (id < 0 || id >= HdrCount() || !GetHdrRec(rec, id)) return 0;
  h.Load(rec);
  return 1;
}

int VouFiles::SetNext(int32_t id, int32_t next) {
  uint8_t b[4];
  plat::PutI32(b, 0, next);
  // The 1 makes ValidateVouHdr accept the four bytes unseen; with 0 it would read header fields
  // beyond the end of `b`.
  return voulist_.PutPBeg(b, id, 1, 4);
}

int32_t VouFiles::GetNext(int32_t id) {
  uint8_t b[4];
  // A failed read gives -1, which the caller cannot tell from a stored -1.
  if (!voulist_.GetPBeg(b, id, 1, 4)) return -1;
  return plat::GetI32(b, 0);
}

int32_t VouFiles::GetParty(int32_t id) {
  VouHdr h;
  return GetHdr(id, h) ? h.party : -1;
}

uint32_t VouFiles::GetFlags(int32_t id) {
  VouHdr h;
  // A header that cannot be read looks like one with no flags set, so 0 does not prove that the
  // voucher exists.
  return GetHdr(id, h) ? h.flags : 0;
}

// Rewrites the stored header with one field changed. A caller holding its own copy of the header
// must update that too, or a later PutHdr brings the old `billRec` back.
int VouFiles::SetBillId(int32_t id, int32_t record) {
  VouHdr h;
  if (!GetHdr(id, h)) return 0;
  h.billRec = record;
  return PutHdr(id, h);
}

// Record and flags go out in one write, so they change together. `flags` replaces the whole word:
// the caller must include the bits it wants kept.
int VouFiles::SetDocState(int32_t id, int32_t record, uint32_t flags) {
  VouHdr h;
  if (!GetHdr(id, h)) return 0;
  h.billRec = record;
  h.flags = flags;
  return PutHdr(id, h);
}

int VouFiles::GetOsbSplit(int32_t n, OsbSplit& out) {
  uint8_t rec[kOsbSplitSize];
  if (!osb_.Get(rec, n, 0)) return 0;
  out.Load(rec);
  return 1;
}

int32_t VouFiles::GetOsbNext(int32_t n) {
  OsbSplit s;
  return GetOsbSplit(n, s) ? s.next : -1;
}

int VouFiles::SetOsbNext(int32_t n, int32_t next) {
  // The whole record is rewritten so that its validator sees all of it.
  OsbSplit s;
  if (!GetOsbSplit(n, s)) return 0;
  s.next = next;
  uint8_t rec[kOsbSplitSize];
  s.Store(rec);
  return osb_.Put(rec, n, 0);
}

int VouFiles::ReadText(int32_t handle, std::string& out, int32_t max) {
  // One byte more than `max` leaves room for the closing zero, at which the assignment to `out`
  // stops.
  std::vector<char> buf(size_t(max) + 1);
  if (!remark_.Read(handle, buf.data(), max)) {
    out.clear();
    return 0;
  }
  out = buf.data();
  return 1;
}

int VouFiles::ReadDescr(int32_t handle, std::string& out) { return ReadText(handle, out, kMaxDescr); }

// The caller must store the returned handle in the owning record, since a text that does not fit
// its old place gets a new one.
int32_t VouFiles::WriteText(int32_t handle, const std::string& text) {
  return remark_.Write(handle, text.c_str(), kMaxDescr);
}

int VouFiles::ReadAddInfo(int32_t handle, std::string& out) {
  std::vector<char> buf(size_t(kMaxAddInfo) + 1);
  if (!addInfo_.Read(handle, buf.data(), -1)) {
    out.clear();
    return 0;
  }
  out = buf.data();
  return 1;
}

int VouFiles::IsValidDate(int32_t date) {
  // The low byte is the day and must be 0 to 30; the month is tested below.
  if (date < 0 || (date & 0xff) > 30) return 0;
  // Books another computer grew count: the count on disk is taken up first.
  if (core::MonthOf(date) >= core::Company().hdr.booksCount) env::TakeUpBooksCount();
  // Compared again because the count may just have grown. With a count of 24, months 0 to 23 are
  // accepted.
  return core::MonthOf(date) < core::Company().hdr.booksCount ? 1 : 0;
}


std::vector<uint8_t> VouFiles::RunBuffer(int32_t first, int32_t count, int32_t fileCount, size_t size) {
  // With 10 records in the file, first 8 and count 5 end at 13, so the buffer gets one record
  // instead of five. This keeps a damaged count from causing a huge allocation; a count of 0 also
  // gets one record.
  const int64_t fits = int64_t(first) + count <= fileCount ? count : 1;
  return std::vector<uint8_t>(size * size_t(std::max<int64_t>(fits, 1)));
}

// The header is read first because its counts and positions locate the rest. Parts not asked for
// keep what the buffer held before, and a 0 returned midway leaves `v` partly filled, so callers
// must not use it then.
int VouFiles::Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc) {
  uint8_t rec[kVouHdrSize];
  if (id < 0 || id >= HdrCount() || !GetHdrRec(rec, id, loc)) return 0;
  VouHdr& h = v.hdr;
  h.Load(rec);
  if (h.flags & kVfDeleted) return 0;
  // What the buffer held before is not what these lines name.
  v.picks.clear();
  // The header validator keeps the counts in range; this guards the buffer.
  if (h.cISplit < 0 || h.cISplit > kMaxISplit || h.cASplit < 0 || h.cASplit > kMaxASplit) return 0;

  // Results of the text reads are ignored: an unreadable note or remark comes back empty and the
  // voucher still loads.
  if (parts & kVpNote) ReadText(h.note, v.note, kMaxNote);
  if (parts & kVpRemark) ReadText(h.rem, v.remark, kMaxRemark);
  if (parts & kVpCusData) {
    if (cusHeap_) cusHeap_->GetValues(h.lfaCusData, v.cusData);
    ReadAddInfo(h.addInfo, v.addInfo);
  }

  if ((parts & kVpItems) && h.cISplit > 0) {
    auto buf = RunBuffer(h.firstISplit, h.cISplit, isplit_.GetCount(), kISplitSize);
    // `h.type` goes along for ValidateISplit, which applies a different account rule to job
    // vouchers.
    if (!isplit_.GetN(buf.data(), h.firstISplit, h.cISplit, h.type, loc)) return 0;
    for (int n = 0; n < h.cISplit; ++n) {
      ISplit& line = v.items[n];
      line.Load(buf.data() + kISplitSize * n);
      if (line.batchId != -1 && batches_.Get()) batches_.Get()->GetBatch(line.batchId, v.batches[n]);
      if ((parts & kVpCusData) && cusHeap_) cusHeap_->GetValues(line.cusData, v.itemCusData[n]);
      if (parts & kVpDescr) ReadDescr(line.descr, v.itemDescr[n]);
    }
  }

  if ((parts & kVpLines) && h.cASplit > 0) {
    auto buf = RunBuffer(h.firstASplit, h.cASplit, asplit_.GetCount(), kASplitSize);
    if (!asplit_.GetN(buf.data(), h.firstASplit, h.cASplit, 0, loc)) return 0;
    for (int n = 0; n < h.cASplit; ++n) v.lines[n].Load(buf.data() + kASplitSize * n);
    // Custom values and descriptions of account lines come only with kVpSplits; kVpLines alone
    // gives the bare records. Item lines have no such condition.
    if (parts & kVpSplits) {
      for (int n = 0; n < h.cASplit; ++n) {
        if (!ReadSplits(v, n, loc)) return 0;
        if ((parts & kVpCusData) && cusHeap_) cusHeap_->GetValues(v.lines[n].cusData, v.lineCusData[n]);
        if (parts & kVpDescr) ReadDescr(v.lines[n].descr, v.lineDescr[n]);
      }
    }
  }
  return 1;
}

// `v.lines[n]` must be loaded already, as it names both runs. If the cost splits fail, the
// adjustments are not read and `v.osbSplits[n]` keeps its old content.
int VouFiles::ReadSplits(CVoucher& v, int n, core::SrcLoc loc) {
  const ASplit& line = v.lines[n];
  return ReadRun(csplit_, line.firstCSplit, line.nCostSplit, kCSplitSize, v.costSplits[n], loc) &&
         ReadRun(osb_, line.firstOsb, line.nOsbSplit, kOsbSplitSize, v.osbSplits[n], loc);
}

}  // namespace model
