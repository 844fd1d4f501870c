// Comparators, runs and merges of the result table sort.
#include "browsers/sort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/company/global.h"
#include "core/values/company_context.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

constexpr int32_t kMinRun = 100;
constexpr size_t kIoChunk = 1 << 20;

int Sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int CompareText(const std::string& a, const std::string& b) {
  const std::string fa = core::FoldCase(a), fb = core::FoldCase(b);
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

// Amounts compare as their values rounded to `decimals` places. The rounding
// stays in double (an integral double compares exactly), so infinities and
// values past the 64-bit range keep their order instead of overflowing; NaN
// sorts after every number and equals another NaN.
int CompareRounded(double a, double b, int decimals) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : na ? 1 : -1;
  const double scale = std::pow(10.0, decimals);
  const double ra = std::round(a * scale), rb = std::round(b * scale);
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}

int32_t Rank(const std::vector<int32_t>& ranks, int32_t id) {
  return id >= 0 && size_t(id) < ranks.size() ? ranks[size_t(id)] : -1;
}

std::vector<int32_t> Ranks(core::ListboxServer& list) {
  std::vector<int32_t> out;
  for (int v = 0; v < list.VisibleCount(); ++v) {
    const int32_t id = list.IdAt(v);
    if (id < 0) continue;
    if (out.size() <= size_t(id)) out.resize(size_t(id) + 1, -1);
    out[size_t(id)] = v;
  }
  return out;
}

std::string Remark(int32_t handle) {
  std::string out;
  if (handle >= 0) model::VouList().ReadText(handle, out, 500);
  return out;
}

// Sequential reader of whole rows with a large buffer.
class RowReader {
 public:
  RowReader(plat::File& f, int32_t rowSize, int32_t rows) : f_(f), size_(rowSize), rows_(rows) {}
  // The next row, or null at the end (or on a short read, which sets `failed`).
  const uint8_t* Next() {
    if (at_ >= rows_) return nullptr;
    if (bufAt_ >= bufRows_) {
      const int32_t want = std::min<int32_t>(rows_ - at_, std::max<int32_t>(1, int32_t(kIoChunk / size_t(size_))));
      buf_.resize(size_t(want) * size_t(size_));
      if (f_.ReadAt(buf_.data(), buf_.size(), int64_t(at_) * size_) != buf_.size()) {
        failed = true;
        return nullptr;
      }
      bufRows_ = want;
      bufAt_ = 0;
    }
    ++at_;
    return buf_.data() + size_t(bufAt_++) * size_t(size_);
  }
  // The row that Next would give, without taking it (null at the end).
  const uint8_t* Peek() {
    const uint8_t* r = Next();
    if (r) {
      --at_;
      --bufAt_;
    }
    return r;
  }
  bool failed = false;

 private:
  plat::File& f_;
  int32_t size_, rows_;
  int32_t at_ = 0;
  std::vector<uint8_t> buf_;
  int32_t bufRows_ = 0, bufAt_ = 0;
};

class RowWriter {
 public:
  RowWriter(plat::File& f, int32_t rowSize) : f_(f), size_(rowSize) {}
  void Put(const uint8_t* row) {
    buf_.insert(buf_.end(), row, row + size_);
    if (buf_.size() >= kIoChunk) Flush();
  }
  bool Flush() {
    if (!buf_.empty() && f_.WriteAt(buf_.data(), buf_.size(), written_) != buf_.size()) failed = true;
    written_ += int64_t(buf_.size());
    buf_.clear();
    return !failed;
  }
  bool failed = false;

 private:
  plat::File& f_;
  int32_t size_;
  int64_t written_ = 0;
  std::vector<uint8_t> buf_;
};

bool IsCont(const uint8_t* row) { return (plat::GetU32(row, 0) & kCellCont) != 0; }

// Merges the sorted file A (`aRows` rows, the held opening row first when
// `opening`) with the run (rows in `run`, heads in `index` in sorted order)
// into B. Groups move whole; on equal keys A's group goes first.
bool MergeRun(const uint8_t* run, int32_t runRows, const std::vector<int32_t>& index, plat::File& a,
              int32_t aRows, plat::File& b, int32_t rowSize, bool opening, const SortSpec& spec) {
  RowReader in(a, rowSize, aRows);
  RowWriter out(b, rowSize);
  const auto runRow = [&](int32_t i) { return run + size_t(i) * size_t(rowSize); };
  const auto putRunGroup = [&](int32_t head) {
    out.Put(runRow(head));
    for (int32_t i = head + 1; i < runRows && IsCont(runRow(i)); ++i) out.Put(runRow(i));
  };
  const auto putAGroup = [&]() {
    out.Put(in.Next());
    while (const uint8_t* r = in.Peek()) {
      if (!IsCont(r)) break;
      out.Put(in.Next());
    }
  };
  if (opening) {
    if (const uint8_t* r = in.Next()) out.Put(r);
  }
  size_t k = 0;
  while (k < index.size()) {
    const uint8_t* head = in.Peek();
    if (!head) break;
    if (BrCompareRows(runRow(index[k]), head, spec) < 0) putRunGroup(index[k++]);
    else putAGroup();
  }
  for (; k < index.size(); ++k) putRunGroup(index[k]);
  while (in.Peek()) out.Put(in.Next());
  return out.Flush() && !in.failed;
}

void ReportSortFailure() { core::MsgBoxIdWarn(kMsgSortFailed); }

// The name orders the first key's accounts or groups sort by, made whole
// first (hidden names shown, the account index sorted).
void RankNames(const BrRun& run, SortSpec& spec) {
  const int firstType = run.cols[size_t(spec.keys[0].col)].type;
  if (firstType == kColTypeAccount) {
    model::AccList().NameIndex().ShowAll();
    model::AccList().NameIndex().Sort();
  } else if (firstType == kColTypeGroup) {
    model::GrpList().ShowAllNames();
  }
  spec.accRank = Ranks(model::AccList().NameIndex());
  spec.grpRank = Ranks(model::GrpList().NameList());
}

// Room for a run of `m` rows, halving `m` while memory is short; false below
// the smallest run.
bool ReserveRun(std::vector<uint8_t>& buf, std::vector<int32_t>& index, int32_t& m, int32_t rowSize) {
  for (;;) {
    try {
      buf.reserve(size_t(m) * size_t(rowSize));
      index.reserve(size_t(m));
      return true;
    } catch (const std::bad_alloc&) {
      buf = {};
      index = {};
      m = m / 2 + 1;
      if (m < kMinRun) return false;
    }
  }
}

// The next run of `m` rows into `buf`, stretched so that it ends with a whole
// group; the rows read returned.
int32_t ReadRun(RowReader& src, int32_t m, int32_t rowSize, std::vector<uint8_t>& buf) {
  buf.clear();
  int32_t got = 0;
  while (const uint8_t* r = src.Next()) {
    buf.insert(buf.end(), r, r + rowSize);
    ++got;
    if (got >= m) {
      const uint8_t* after = src.Peek();
      if (!after || !IsCont(after)) break;
    }
  }
  return got;
}

// The run's groups (each led by its first row) in sorted order, stable.
void SortRun(const std::vector<uint8_t>& buf, int32_t got, int32_t rowSize, const SortSpec& spec,
             std::vector<int32_t>& index) {
  index.clear();
  for (int32_t i = 0; i < got; ++i)
    if (!IsCont(buf.data() + size_t(i) * size_t(rowSize)) || i == 0) index.push_back(i);
  std::stable_sort(index.begin(), index.end(), [&](int32_t x, int32_t y) {
    return BrCompareRows(buf.data() + size_t(x) * size_t(rowSize), buf.data() + size_t(y) * size_t(rowSize), spec) < 0;
  });
}

// The table's `total` rows sorted into a temporary file (`sorted`): runs of
// `m` rows sorted in memory, each merged with the rows sorted before it into
// a new file; the opening row stays first. False when memory, a temporary
// file or the table's file fails.
bool SortIntoFile(BrRun& run, const SortSpec& spec, int32_t total, int32_t m, core::CProgressMsg& progress,
                  plat::File& sorted) {
  const bool opening = (run.def.flags & kBrOp) != 0;
  const int32_t rowSize = run.def.rowSize;
  std::vector<uint8_t> buf;
  std::vector<int32_t> index;
  if (!ReserveRun(buf, index, m, rowSize)) return false;
  plat::File a = plat::OpenTempFile();
  if (!a.IsOpen()) return false;
  int32_t aRows = 0, done = 0;
  if (opening) {
    std::vector<uint8_t> row(static_cast<size_t>(rowSize));
    if (!run.table.Read(0, row.data()) || a.WriteAt(row.data(), row.size(), 0) != row.size()) return false;
    aRows = done = 1;
  }
  RowReader src(run.table.File(), rowSize, total);
  if (opening) src.Next();
  while (done < total) {
    const int32_t got = ReadRun(src, m, rowSize, buf);
    if (src.failed || got == 0) return false;
    SortRun(buf, got, rowSize, spec, index);
    plat::File b = plat::OpenTempFile();
    if (!b.IsOpen() || !MergeRun(buf.data(), got, index, a, aRows, b, rowSize, opening, spec)) return false;
    a = std::move(b);
    aRows += got;
    done += got;
    progress.SetPos(done);
  }
  sorted = std::move(a);
  return true;
}

}  // namespace

int BrCompareCells(const uint8_t* a, const uint8_t* b, const BrCol& col, const SortSpec& spec) {
  switch (col.type) {
    case kColTypeText: {
      const char* pa = reinterpret_cast<const char*>(a);
      const char* pb = reinterpret_cast<const char*>(b);
      const size_t w = size_t(col.width > 0 ? col.width : 0);
      return CompareText(std::string(pa, strnlen(pa, w)), std::string(pb, strnlen(pb, w)));
    }
    case kColTypeAccount: return Sign(int64_t(Rank(spec.accRank, plat::GetI32(a, 0))) - Rank(spec.accRank, plat::GetI32(b, 0)));
    case kColTypeGroup: return Sign(int64_t(Rank(spec.grpRank, plat::GetI32(a, 0))) - Rank(spec.grpRank, plat::GetI32(b, 0)));
    case kColTypeDate: case kColTypeInt: return Sign(int64_t(plat::GetI32(a, 0)) - plat::GetI32(b, 0));
    case kColTypeSigned: case kColTypeSignedSub: case kColTypeNumber2:
      return CompareRounded(plat::GetF64(a, 0), plat::GetF64(b, 0), spec.decimals);
    case kColTypeAmount: case kColTypeAmountSub: case kColTypeInOut: case kColTypeInOutSub:
      return CompareRounded(std::fabs(plat::GetF64(a, 0)), std::fabs(plat::GetF64(b, 0)), spec.decimals);
    case kColTypeYesNo: return Sign(int(a[0]) - int(b[0]));
    case kColTypeRemark: return CompareText(Remark(plat::GetI32(a, 0)), Remark(plat::GetI32(b, 0)));
    default: return 0;  // voucher, label, empty and status columns: no order
  }
}

int BrCompareRows(const uint8_t* a, const uint8_t* b, const SortSpec& spec) {
  for (const SortSpec::Key& k : spec.keys) {
    const BrCol& col = (*spec.cols)[size_t(k.col)];
    const uint8_t* ca = a + col.cellOffset + 4;
    const uint8_t* cb = b + col.cellOffset + 4;
    // A NaN amount goes under the ordinary values whichever the direction.
    if (IsAmountType(col.type)) {
      const bool na = std::isnan(plat::GetF64(ca, 0)), nb = std::isnan(plat::GetF64(cb, 0));
      if (na != nb) return na ? 1 : -1;
    }
    const int r = BrCompareCells(ca, cb, col, spec);
    if (r) return k.ascending ? r : -r;
  }
  return 0;
}

SortSpec MakeSortSpec(const BrRun& run, const std::vector<int>& displayOrder) {
  SortSpec spec;
  spec.cols = &run.cols;
  spec.decimals = core::CompanyCtx().decimals;
  for (const SortKey& key : run.def.sortKeys) {
    if (key.column < 0) break;
    int col = key.column;
    if (!displayOrder.empty()) col = size_t(key.column) < displayOrder.size() ? displayOrder[size_t(key.column)] : -1;
    if (col < 0 || col >= run.ColCount()) break;
    spec.keys.push_back({col, key.ascending});
  }
  return spec;
}

int SortTable(BrRun& run, const std::vector<int>& displayOrder, int32_t maxRun) {
  // Rows still held go to the file first: a write of them that falls short
  // fails the table, whose rows are then those in the file.
  const int32_t rowsBefore = run.table.RowCount();
  if (!run.table.Flush() && run.table.RowCount() < rowsBefore) {
    core::MsgBoxId(kMsgDiskFull);
    return 0;
  }
  SortSpec spec = MakeSortSpec(run, displayOrder);
  const bool opening = (run.def.flags & kBrOp) != 0;
  const int32_t total = run.table.RowCount();
  const int32_t n = total - (opening && total > 0 ? 1 : 0);
  if (spec.keys.empty() || n < 2) return -1;
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Sorting browser data ...", total);
  RankNames(run, spec);
  plat::File sorted;
  if (!SortIntoFile(run, spec, total, maxRun > 0 ? std::min(maxRun, n) : n, progress, sorted)) {
    progress.End();
    ReportSortFailure();
    return 0;
  }
  run.table.Adopt(std::move(sorted));
  progress.End();
  return 1;
}

void SetSortKey(BrDef& def, int column, SortKeyAsk ask) {
  auto& k = def.sortKeys;
  if (ask.explicitKey || ask.ascending) {
    k[0] = {column, ask.ascending ? 1 : 0};
    k[1] = k[2] = SortKey{};
    return;
  }
  if (k[1].column == column) {
    k[1] = k[2];
    k[2] = SortKey{};
  } else if (k[2].column == column) {
    k[2] = SortKey{};
  }
  if (k[0].column == column) {
    k[0].ascending = !k[0].ascending;
  } else {
    k[2] = k[1];
    k[1] = k[0];
    k[0] = {column, 1};
  }
}

}  // namespace browsers
