// The accounts last used on the lines of a voucher type, which a new
// voucher of that type starts with.
#pragma once

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry {

// The account on line `n` (0-9) of the last voucher of `type`; -1 when
// there is none or it was deleted since.
inline int RecentAcc(int type, int n) {
  if (!model::IsVouType(type) || n < 0 || n >= 10) return -1;
  const int acc = core::Company().hdr.firstAccs[size_t(type)][size_t(n)];
  return model::AccList().IsLive(acc) ? acc : -1;
}

}  // namespace vouentry
