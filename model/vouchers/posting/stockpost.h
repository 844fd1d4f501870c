// Which vouchers and which of their item lines move the stock: shared by
// posting and by the closing-stock valuation, so that the valuation values
// exactly the quantities the books hold.
#pragma once

#include "core/values/amount.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/buffer/vourec.h"

namespace model {

// The voucher's item lines post to stock.
inline bool PostsStock(const VouType& vt, const VouHdr& h) {
  return (vt.classBits & kVcStock) || ((vt.classBits & kVcStockIfFlag) && (h.flags & kVfPostItems));
}

// Whether a line of a stock-by-sign type posts.
inline bool LinePosts(const VouType& vt, const ISplit& l) {
  if (!vt.stockBySign) return true;
  return core::AmtLt(l.qty, 0, 4) ? vt.stockNeg != 0 : vt.stockPos != 0;
}

}  // namespace model
