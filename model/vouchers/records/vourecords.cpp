// Reading and writing whole vouchers by part bits (Read, WriteNew, Rewrite
// and PutLines), inside the store's write sections (vourecords.h).
// Runs of lines, splits and adjustments are written in one PutN each; a run
// that grows moves to the end of its file (invariant 2 of voulist.h).
#include "model/vouchers/records/vourecords.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/durability.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/records/voufiles.h"

namespace model {
namespace {

template <typename R>
std::vector<uint8_t> Encode(const R* recs, int32_t n, size_t size) {
  std::vector<uint8_t> buf(size * size_t(std::max<int32_t>(n, 1)));
  for (int32_t i = 0; i < n; ++i) recs[i].Store(buf.data() + size * size_t(i));
  return buf;
}

int32_t Clamp(int32_t n, int32_t max) { return std::clamp(n, 0, max); }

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

int VouRecords::WriteLineTexts(CVoucher& v, int32_t parts, bool fresh) {
  // Item lines: batches entered with the voucher, custom values, descriptions.
  const int32_t ni = Clamp(v.hdr.cISplit, kMaxISplit);
  for (int n = 0; n < ni; ++n) {
    ISplit& line = v.items[n];
    if (v.newBatch[n] && files_.batches_.Get()) line.batchId = files_.batches_.Get()->Append(v.batches[n]);
    if ((parts & kVpCusData) && files_.cusHeap_)
      line.cusData = files_.cusHeap_->PutValues(fresh ? -1 : line.cusData, v.itemCusData[n]);
    if (parts & kVpDescr)
      line.descr = files_.remark_.Write(fresh ? -1 : line.descr, v.itemDescr[n].c_str(), kMaxDescr);
  }
  return 1;
}

int VouRecords::WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  return WriteRun(files_.csplit_, v.costSplits[n], kCSplitSize, oldCount, oldFirst, line.firstCSplit, line.nCostSplit);
}
int VouRecords::WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst) {
  ASplit& line = v.lines[n];
  for (OsbSplit& a : v.osbSplits[n]) {
    a.vou = id;
    a.line = n;
  }
  return WriteRun(files_.osb_, v.osbSplits[n], kOsbSplitSize, oldCount, oldFirst, line.firstOsb, line.nOsbSplit);
}

int32_t VouRecords::WriteNew(CVoucher& v) {
  assert(core::Sync().WriteDepth() > 0 && "a voucher is written inside its caller's write section");
  const int32_t id = files_.voulist_.GetCount();
  VouHdr& h = v.hdr;
  // Every text goes to the end of its heap: a buffer copied from another
  // voucher still holds that voucher's handles, which must not be written over.
  h.note = files_.remark_.Write(-1, v.note.c_str(), kMaxNote);
  h.rem = files_.remark_.Write(-1, v.remark.c_str(), kMaxRemark);
  h.lfaCusData = files_.cusHeap_ ? files_.cusHeap_->PutValues(-1, v.cusData) : -1;
  h.addInfo = files_.addInfo_.Write(-1, v.addInfo.c_str(), -1);

  int ok = 1;
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  WriteLineTexts(v, kVpCusData | kVpDescr, true);
  if (ni > 0) {
    h.firstISplit = files_.isplit_.GetCount();
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= files_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  } else {
    h.firstISplit = -1;
  }

  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  for (int n = 0; n < na; ++n) {
    ASplit& line = v.lines[n];
    ok &= WriteCostRun(v, n, 0, -1);
    ok &= WriteOsbRun(v, id, n, 0, -1);
    line.cusData = files_.cusHeap_ ? files_.cusHeap_->PutValues(-1, v.lineCusData[n]) : -1;
    line.descr = files_.remark_.Write(-1, v.lineDescr[n].c_str(), kMaxDescr);
  }
  if (na > 0) {
    h.firstASplit = files_.asplit_.GetCount();
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= files_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  } else {
    h.firstASplit = -1;
  }
  if (!ok) return -1;
  if (!files_.PutHdr(id, h)) return -1;
  return id;
}

int VouRecords::Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old) {
  VouHdr& h = nv.hdr;
  if (parts & kVpNote) h.note = files_.remark_.Write(h.note, nv.note.c_str(), kMaxNote);
  if (parts & kVpRemark) h.rem = files_.remark_.Write(h.rem, nv.remark.c_str(), kMaxRemark);
  if (parts & kVpCusData) {
    if (files_.cusHeap_) h.lfaCusData = files_.cusHeap_->PutValues(h.lfaCusData, nv.cusData);
    h.addInfo = files_.addInfo_.Write(h.addInfo, nv.addInfo.c_str(), -1);
  }

  int ok = 1;
  if (parts & kVpItems) {
    WriteLineTexts(nv, parts, false);
    const int32_t ni = Clamp(h.cISplit, kMaxISplit);
    if (ni != 0) {
      if (h.firstISplit == -1 || old.hdr.cISplit < ni) h.firstISplit = files_.isplit_.GetCount();
      auto buf = Encode(nv.items.data(), ni, kISplitSize);
      ok &= files_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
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
        if ((parts & kVpCusData) && files_.cusHeap_)
          line.cusData = files_.cusHeap_->PutValues(line.cusData, nv.lineCusData[n]);
        if (parts & kVpDescr) line.descr = files_.remark_.Write(line.descr, nv.lineDescr[n].c_str(), kMaxDescr);
      }
    }
    if (na != 0) {
      if (h.firstASplit == -1 || old.hdr.cASplit < na) h.firstASplit = files_.asplit_.GetCount();
      auto buf = Encode(nv.lines.data(), na, kASplitSize);
      ok &= files_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
    }
  }
  if (!ok) return 0;
  return files_.PutHdr(id, h);
}

int VouRecords::PutLines(const CVoucher& v) {
  const VouHdr& h = v.hdr;
  int ok = 1;
  const int32_t na = Clamp(h.cASplit, kMaxASplit);
  if (na > 0 && h.firstASplit != -1) {
    auto buf = Encode(v.lines.data(), na, kASplitSize);
    ok &= files_.asplit_.PutN(buf.data(), h.firstASplit, na, 0);
  }
  const int32_t ni = Clamp(h.cISplit, kMaxISplit);
  if (ni > 0 && h.firstISplit != -1) {
    auto buf = Encode(v.items.data(), ni, kISplitSize);
    ok &= files_.isplit_.PutN(buf.data(), h.firstISplit, ni, h.type);
  }
  return ok;
}

}  // namespace model
