// Walking an account's vouchers by the days its posting rows mark.
#include "browsers/ledger_walk.h"

#include <algorithm>

#include "core/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"

namespace browsers {

int32_t VouSelToIterFlags(uint32_t vouSel) {
  int32_t f = 0;
  if (vouSel & 1) f |= model::kViOnlyNoPost;
  if (vouSel & 2) f |= model::kViWithNoPost;
  if (vouSel & 4) f |= model::kViWithCanceled;
  if (vouSel & 8) f |= model::kViNoAudited;
  if (vouSel & 0x10) f |= model::kViOnlyAudited;
  return f;
}

int ContraAccount(const model::CVoucher& v, int account, double a) {
  for (int l = 0; l < v.hdr.cASplit; ++l) {
    const double x = v.lines[size_t(l)].amt;
    if (a >= 0 ? x < 0 : x > 0) return v.lines[size_t(l)].acc;
  }
  return account;
}

void ForEachAccVoucher(int account, int32_t from, int32_t to, uint32_t vouSel,
                       const std::function<void(int32_t, const model::CVoucher&, double)>& visit) {
  model::CVouList& vl = model::VouList();
  model::CAccList& acc = model::AccList();
  const int32_t flags = VouSelToIterFlags(vouSel);
  // Unposted and canceled vouchers leave no posting: their days cannot be found.
  const bool everyDay = (vouSel & (2 | 4)) != 0;
  model::CVoucher v(from);
  auto walk = [&](int32_t first, int32_t last) {
    model::VouIter it;
    vl.IterStart(it, core::DateRange{first, last}, -1, -1, model::kVpLines, flags);
    while (vl.IterNext(it, v)) {
      const model::VouType* t = model::GetVouType(v.hdr.type);
      if (!t || !(t->classBits & model::kVcPostAcc)) continue;
      double sum = 0;
      bool has = false;
      for (int l = 0; l < v.hdr.cASplit; ++l) {
        if (v.lines[size_t(l)].acc != account) continue;
        has = true;
        sum += v.lines[size_t(l)].amt;
      }
      if (has) visit(it.lastId, v, sum);
    }
  };
  if (everyDay || from < 0 || to < from) {
    walk(from, to);
    return;
  }
  for (int32_t m = from >> 8; m <= (to >> 8); ++m) {
    model::PostRow row;
    if (!acc.ReadPostRow(m, account, row)) continue;
    const int first = m == (from >> 8) ? (from & 0xff) : 0;
    const int last = m == (to >> 8) ? std::min(to & 0xff, model::kDaySlots - 1) : model::kDaySlots - 1;
    for (int d = first; d <= last; ++d) {
      if (row.dr[size_t(d)] == 0 && row.cr[size_t(d)] == 0) continue;
      const int32_t day = (m << 8) | d;
      walk(day, day);
    }
  }
}

}  // namespace browsers
