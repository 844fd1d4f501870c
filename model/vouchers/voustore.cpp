// Reading and writing whole vouchers by part bits: Read, WriteNew, Rewrite
// and PutLines. Runs of lines, splits and adjustments are written in one
// PutN each; a run that grows moves to the end of its file (invariant 2 of
// voulist.h).
#include <algorithm>
#include <vector>

#include "core/store/sync.h"
#include "model/vouchers/batchrec.h"
#include "model/vouchers/cusheap.h"
#include "model/vouchers/voulist.h"

namespace model {
namespace {

// Moves vouchers between a CVoucher buffer and the record files. Reading starts at the header,
// whose positions and counts lead to the item and account lines, and each account line leads on to
// its cost splits and adjustments. Writing runs the other way, because handles and positions must
// be known before the record that stores them is encoded: texts and splits first, then lines, and
// in WriteNew and Rewrite the header last, only if the runs were written.
template <typename R>
std::vector<uint8_t> Encode(const R* recs, int32_t n, size_t size) {
  std::vector<uint8_t> buf(size * size_t(std::max<int32_t>(n, 1)));
  for (int32_t i = 0; i < n; ++i) recs[i].Store(buf.data() + size * size_t(i));
  return buf;
}

int32_t Clamp(int32_t n, int32_t max) { return std::clamp(n, 0, max); }

}  // namespace

// Gives room for one record only when the run would end past the file, so a damaged count cannot
// force a large allocation. With 10 records in the file, first 8 and count 5 end at 13, so one
// record is allotted. Callers rely on GetN refusing such a run. The sum is 64-bit because it could
// overflow 32 bits.
std::vector<uint8_t> CVouList::RunBuffer(int32_t first, int32_t count, int32_t fileCount, size_t size) {
  const int64_t fits = int64_t(first) + count <= fileCount ? count : 1;
  return std::vector<uint8_t>(size * size_t(std::max<int64_t>(fits, 1)));
}

// Parts not asked for, apart from picks, keep what the buffer held before. A return of 0 can come
// after the header or some lines were already loaded.
int CVouList::Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc) {
  uint8_t rec[kVouHdrSize];
  if (id < 0 || id >= HdrCount() || !GetHdrRec(rec, id, loc)) return 0;
  VouHdr& h = v.hdr;
  h.Load(rec);
  if (h.flags & kVfDeleted) return 0;
  // What the buffer held before is not what these lines name.
  v.picks.clear();
  // The header validator keeps the counts in range; this guards the buffer.
  if (h.cISplit < 0 || h.cISplit > kMaxISplit || h.cASplit < 0 || h.cASplit > kMaxASplit) return 0;

  if (parts & kVpNote) ReadText(h.note, v.note, kMaxNote);
  if (parts & kVpRemark) ReadText(h.rem, v.remark, kMaxRemark);
  if (parts & kVpCusData) {
    if (cusHeap_) cusHeap_->GetValues(h.lfaCusData, v.cusData);
    ReadAddInfo(h.addInfo, v.addInfo);
  }

  if ((parts & kVpItems) && h.cISplit > 0) {
    auto buf = RunBuffer(h.firstISplit, h.cISplit, isplit_.GetCount(), kISplitSize);
    // The type goes along because ValidateISplit judges the account field by it: job types need -1
    // there, others a valid account.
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
    // Custom values and descriptions of account lines are read only together with the splits;
    // kVpCusData or kVpDescr without kVpSplits leaves them unread.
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

int CVouList::ReadSplits(CVoucher& v, int n, core::SrcLoc loc) {
  const ASplit& line = v.lines[n];
  auto& costs = v.costSplits[n];
  // Cleared before the count is tested, so a line without cost splits does not keep those of an
  // earlier read.
  costs.clear();
  if (line.nCostSplit > 0) {
    auto buf = RunBuffer(line.firstCSplit, line.nCostSplit, csplit_.GetCount(), kCSplitSize);
    if (!csplit_.GetN(buf.data(), line.firstCSplit, line.nCostSplit, 0, loc)) return 0;
    costs.resize(size_t(line.nCostSplit));
    for (int j = 0; j < line.nCostSplit; ++j) costs[j].Load(buf.data() + kCSplitSize * j);
  }
  auto& adjs = v.osbSplits[n];
  adjs.clear();
  if (line.nOsbSplit > 0) {
    auto buf = RunBuffer(line.firstOsb, line.nOsbSplit, osb_.GetCount(), kOsbSplitSize);
    if (!osb_.GetN(buf.data(), line.firstOsb, line.nOsbSplit, 0, loc)) return 0;
    adjs.resize(size_t(line.nOsbSplit));
    for (int j = 0; j < line.nOsbSplit; ++j) adjs[j].Load(buf.data() + kOsbSplitSize * j);
  }
  return 1;
}

// Must run before the item lines are encoded, since it puts batch ids and handles into them. New
// batches are appended whatever `parts` says.
int CVouList::WriteLineTexts(CVoucher& v, int32_t parts, bool fresh) {
  // Item lines: batches entered with the voucher, custom values, descriptions.
  const int32_t ni = Clamp(v.hdr.cISplit, kMaxISplit);
  for (int n = 0; n < ni; ++n) {
    ISplit& line = v.items[n];
    if (v.newBatch[n] && batches_.Get()) line.batchId = batches_.Get()->Append(v.batches[n]);
    if ((parts & kVpCusData) && cusHeap_)
      line.cusData = cusHeap_->PutValues(fresh ? -1 : line.cusData, v.itemCusData[n]);
    if (parts & kVpDescr)
      line.descr = remark_.Write(fresh ? -1 : line.descr, v.itemDescr[n].c_str(), kMaxDescr);
  }
  return 1;
}

// oldCount and oldFirst describe the run that this line position had in the stored voucher. With 3
// splits stored at 40, 2 new ones go to 40 and 41 and record 42 is left behind, while 4 go to the
// end of the file. Only the line in memory is updated, so it must be encoded afterwards.
int CVouList::WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  const auto& costs = v.costSplits[n];
  const int32_t count = int32_t(costs.size());
  line.nCostSplit = count;
  if (count == 0) {
    line.firstCSplit = -1;
    return 1;
  }
  line.firstCSplit = oldCount < count || oldFirst < 0 ? csplit_.GetCount() : oldFirst;
  auto buf = Encode(costs.data(), count, kCSplitSize);
  return csplit_.PutN(buf.data(), line.firstCSplit, count, 0);
}

int CVouList::WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  auto& adjs = v.osbSplits[n];
  const int32_t count = int32_t(adjs.size());
  line.nOsbSplit = count;
  if (count == 0) {
    line.firstOsb = -1;
    return 1;
  }
  // Stamped on every write, because the voucher id or the line's position may differ from what the
  // buffer was filled with.
  for (OsbSplit& a : adjs) {
    a.vou = id;
    a.line = n;
  }
  line.firstOsb = oldCount < count || oldFirst < 0 ? osb_.GetCount() : oldFirst;
  auto buf = Encode(adjs.data(), count, kOsbSplitSize);
  return osb_.PutN(buf.data(), line.firstOsb, count, 0);
}

int32_t CVouList::WriteNew(CVoucher& v) {
  if (!core::StartCritical(22)) return -1;
  const int32_t id = WriteNewInSection(v);
  // The section is closed after a failed write too.
  core::EndCritical();
  return id;
}

int32_t CVouList::WriteNewInSection(CVoucher& v) {
  // Fixed before anything is written because the adjustments carry it, so no other header may be
  // appended before PutHdr below.
  const int32_t id = voulist_.GetCount();
  VouHdr& h = v.hdr;
  // Every text goes to the end of its heap: a buffer copied from another
  // voucher still holds that voucher's handles, which must not be written over.
  h.note = remark_.Write(-1, v.note.c_str(), kMaxNote);
  h.rem = remark_.Write(-1, v.remark.c_str(), kMaxRemark);
  h.lfaCusData = cusHeap_ ? cusHeap_->PutValues(-1, v.cusData) : -1;
  h.addInfo = addInfo_.Write(-1, v.addInfo.c_str(), -1);

  int ok = 1;
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  WriteLineTexts(v, kVpCusData | kVpDescr, true);
  if (ni > 0) {
    h.firstISplit = isplit_.GetCount();
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  } else {
    h.firstISplit = -1;
  }

  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  for (int n = 0; n < na; ++n) {
    ASplit& line = v.lines[n];
    ok &= WriteCostRun(v, n, 0, -1);
    ok &= WriteOsbRun(v, id, n, 0, -1);
    line.cusData = cusHeap_ ? cusHeap_->PutValues(-1, v.lineCusData[n]) : -1;
    line.descr = remark_.Write(-1, v.lineDescr[n].c_str(), kMaxDescr);
  }
  if (na > 0) {
    h.firstASplit = asplit_.GetCount();
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  } else {
    h.firstASplit = -1;
  }
  // Without a header the id stays free, and runs already appended are left with nothing pointing
  // at them.
  if (!ok) return -1;
  if (!PutHdr(id, h)) return -1;
  return id;
}

// The header in `nv` must still hold the stored handles and run positions, since these are reused
// for writing in place. Unlike WriteNew, this opens no change section itself.
int CVouList::Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old) {
  VouHdr& h = nv.hdr;
  if (parts & kVpNote) h.note = remark_.Write(h.note, nv.note.c_str(), kMaxNote);
  if (parts & kVpRemark) h.rem = remark_.Write(h.rem, nv.remark.c_str(), kMaxRemark);
  if (parts & kVpCusData) {
    if (cusHeap_) h.lfaCusData = cusHeap_->PutValues(h.lfaCusData, nv.cusData);
    h.addInfo = addInfo_.Write(h.addInfo, nv.addInfo.c_str(), -1);
  }

  int ok = 1;
  if (parts & kVpItems) {
    WriteLineTexts(nv, parts, false);
    const int32_t ni = Clamp(h.cISplit, kMaxISplit);
    if (ni != 0) {
      // With 4 items stored, up to 4 are written over the old run, while 5 go to the end of the
      // file and firstISplit moves there.
      if (h.firstISplit == -1 || old.hdr.cISplit < ni) h.firstISplit = isplit_.GetCount();
      auto buf = Encode(nv.items.data(), ni, kISplitSize);
      ok &= isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
    }
  }

  if (parts & kVpLines) {
    const int32_t na = Clamp(h.cASplit, kMaxASplit);
    // Without kVpSplits the lines are written with the split counts and positions they hold in
    // `nv`, so those must match the stored runs.
    if (parts & kVpSplits) {
      for (int n = 0; n < na; ++n) {
        // Runs go by line position, not content. If a line with 2 splits is removed and the next,
        // with 3, takes its place, 2 < 3 sends those 3 to the end of the file.
        const bool hadLine = n < old.hdr.cASplit;
        ok &= WriteCostRun(nv, n, hadLine ? old.CostCount(n) : 0,
                           hadLine ? old.lines[n].firstCSplit : -1);
        ok &= WriteOsbRun(nv, id, n, hadLine ? old.OsbCount(n) : 0,
                          hadLine ? old.lines[n].firstOsb : -1);
        ASplit& line = nv.lines[n];
        if ((parts & kVpCusData) && cusHeap_)
          line.cusData = cusHeap_->PutValues(line.cusData, nv.lineCusData[n]);
        if (parts & kVpDescr) line.descr = remark_.Write(line.descr, nv.lineDescr[n].c_str(), kMaxDescr);
      }
    }
    if (na != 0) {
      if (h.firstASplit == -1 || old.hdr.cASplit < na) h.firstASplit = asplit_.GetCount();
      auto buf = Encode(nv.lines.data(), na, kASplitSize);
      ok &= asplit_.PutN(buf.data(), h.firstASplit, na, 0);
    }
  }
  if (!ok) return 0;
  return PutHdr(id, h);
}

// Writes line records only, no header, splits or texts. Nothing here moves a run, so the counts in
// `v` must not exceed the stored ones, or the records after the run would be overwritten.
int CVouList::PutLines(const CVoucher& v) {
  const VouHdr& h = v.hdr;
  int ok = 1;
  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  if (na > 0 && h.firstASplit != -1) {
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  }
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  if (ni > 0 && h.firstISplit != -1) {
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  }
  return ok;
}

}  // namespace model
