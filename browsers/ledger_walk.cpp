// Walking an account's vouchers by the days its posting rows mark.
#include "browsers/ledger_walk.h"

#include <algorithm>
#include <vector>

#include "core/values/date.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

bool IsCashOrBank(int acc) {
  model::CAccList& a = model::AccList();
  return a.IsUnder(acc, model::kGrpCash) || a.IsUnder(acc, model::kGrpBank) || a.IsUnder(acc, model::kGrpBankOd);
}

// The account-line file as one walk needs it: the records naming the
// account, and (below a size cap, outside a view of the company) every
// record held in memory so that a voucher's lines are decoded without a read
// of their own. Under a view the record layer keeps the file's blocks
// already: a second copy would cost more to fill than the reads it saves.
struct LineFile {
  std::vector<int32_t> owned;
  std::vector<uint8_t> raw;
  int32_t size = 0;
  int32_t count = 0;
};

constexpr size_t kMaxHeldLines = size_t(256) << 20;

LineFile ReadLineFile(int account) {
  LineFile lf;
  core::CRecFile& f = model::VouList().ASplitFile();
  lf.count = f.GetCount();
  lf.size = f.RecSize();
  const bool hold = core::Sync().CacheEpoch() == 0 && size_t(lf.count) * size_t(lf.size) <= kMaxHeldLines;
  constexpr int32_t kChunk = 8192;
  std::vector<uint8_t> chunk(size_t(kChunk) * size_t(lf.size));
  if (hold) lf.raw.resize(size_t(lf.count) * size_t(lf.size));
  for (int32_t at = 0; at < lf.count; at += kChunk) {
    const int32_t n = std::min(kChunk, lf.count - at);
    uint8_t* buf = hold ? lf.raw.data() + size_t(at) * size_t(lf.size) : chunk.data();
    if (!f.GetNRaw(buf, at, n)) {
      lf.raw.clear();
      lf.count = at;
      break;
    }
    for (int32_t i = 0; i < n; ++i)
      if (plat::GetI32(buf, size_t(i) * size_t(lf.size) + model::ASplit::kAccOff) == account) lf.owned.push_back(at + i);
  }
  return lf;
}

// The lines of voucher `id` (header in `v`) into `v`: from the held file
// when its run lies inside it, else read.
bool LoadLines(const LineFile& lf, int32_t id, model::CVoucher& v) {
  const int32_t first = v.hdr.firstASplit, n = v.hdr.cASplit;
  if (lf.raw.empty() || first < 0 || n < 0 || n > model::kMaxASplit || int64_t(first) + n > lf.count)
    return model::VouList().Read(id, v, model::kVpLines) != 0;
  for (int32_t l = 0; l < n; ++l) v.lines[size_t(l)].Load(lf.raw.data() + size_t(first + l) * size_t(lf.size));
  return true;
}

// Reads the vouchers of [first, last] with a line of `account` into `out`;
// the number of the account's lines met in posted vouchers. With `lf` only
// headers are read, and the lines only of vouchers whose run holds one of
// the account's records.
int Gather(int account, int32_t first, int32_t last, int32_t flags, model::CVoucher& v, std::vector<AccVoucher>& out,
           const LineFile* lf = nullptr) {
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  int lines = 0;
  vl.IterStart(it, core::DateRange{first, last}, -1, -1, lf ? model::kVpHeader : model::kVpLines, flags);
  while (vl.IterNext(it, v)) {
    const model::VouType* t = model::GetVouType(v.hdr.type);
    if (!t || !(t->classBits & model::kVcPostAcc)) continue;
    if (lf) {
      const auto at = std::lower_bound(lf->owned.begin(), lf->owned.end(), v.hdr.firstASplit);
      if (at == lf->owned.end() || *at >= v.hdr.firstASplit + v.hdr.cASplit) continue;
      if (!LoadLines(*lf, it.lastId, v)) continue;
    }
    AccVoucher a;
    int here = 0;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const model::ASplit& line = v.lines[size_t(l)];
      if (line.acc == account) {
        ++here;
        a.sum += line.amt;
      }
    }
    if (!here) continue;
    if (!(v.hdr.flags & (model::kVfNoPost | model::kVfCanceled))) lines += here;
    a.id = it.lastId;
    a.hdr = v.hdr;
    a.status = model::CVouList::GetStatus(v);
    a.contra = account;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const double x = v.lines[size_t(l)].amt;
      if (a.sum >= 0 ? x < 0 : x > 0) {
        a.contra = v.lines[size_t(l)].acc;
        break;
      }
    }
    for (int l = 0; l < v.hdr.cASplit && !a.touchesCash; ++l) a.touchesCash = IsCashOrBank(v.lines[size_t(l)].acc);
    out.push_back(std::move(a));
  }
  return lines;
}

}  // namespace

int32_t VouSelToIterFlags(uint32_t vouSel) {
  int32_t f = 0;
  if (vouSel & 1) f |= model::kViOnlyNoPost;
  if (vouSel & 2) f |= model::kViWithNoPost;
  if (vouSel & 4) f |= model::kViWithCanceled;
  if (vouSel & 8) f |= model::kViNoAudited;
  if (vouSel & 0x10) f |= model::kViOnlyAudited;
  return f;
}

void ForEachAccVoucher(int account, int32_t from, int32_t to, uint32_t vouSel,
                       const std::function<void(const AccVoucher&)>& visit) {
  const int32_t flags = VouSelToIterFlags(vouSel);
  model::CVoucher v(from);
  std::vector<AccVoucher> found;
  // Unposted and canceled vouchers leave no posting: their days cannot be found.
  if ((vouSel & (2 | 4)) || from < 0 || to < from) {
    Gather(account, from, to, flags, v, found);
    for (const AccVoucher& a : found) visit(a);
    return;
  }
  const LineFile lf = ReadLineFile(account);
  for (int32_t m = from >> 8; m <= (to >> 8); ++m) {
    model::PostRow row;
    if (!model::AccList().ReadPostRow(m, account, row) || row.count <= 0) continue;
    const int first = m == (from >> 8) ? (from & 0xff) : 0;
    const int last = m == (to >> 8) ? std::min(to & 0xff, model::kDaySlots - 1) : model::kDaySlots - 1;
    found.clear();
    int lines = 0;
    for (int d = first; d <= last; ++d) {
      if (row.dr[size_t(d)] == 0 && row.cr[size_t(d)] == 0) continue;
      const int32_t day = (m << 8) | d;
      lines += Gather(account, day, day, flags, v, found, &lf);
    }
    // Lines of amount 0 leave no daily total but are counted; so are lines
    // outside a partial month's days and of vouchers the selection hides:
    // then the month's days are read one by one.
    if (lines < row.count) {
      found.clear();
      Gather(account, (m << 8) | first, (m << 8) | last, flags, v, found, &lf);
    }
    for (const AccVoucher& a : found) visit(a);
  }
}

}  // namespace browsers
