// Blank voucher lines: an account or item line reset with no parts left
// over from what stood there before.
#pragma once

#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/voulist.h"

namespace vouentry {

// Account line `n` of `v` with no splits, custom data or description.
inline void ClearAccountLine(model::CVoucher& v, int n) {
  model::CVouList::InitASplit(v.lines[size_t(n)]);
  v.costSplits[size_t(n)].clear();
  v.osbSplits[size_t(n)].clear();
  v.lineCusData[size_t(n)].clear();
  v.lineDescr[size_t(n)].clear();
}

// Item line `n` of `v` with no batch, custom data or description.
inline void ClearItemLine(model::CVoucher& v, int n) {
  model::CVouList::InitISplit(v.items[size_t(n)]);
  v.itemDescr[size_t(n)].clear();
  v.itemCusData[size_t(n)].clear();
  v.newBatch[size_t(n)] = 0;
  v.batches[size_t(n)] = model::BatchRec{};
}

}  // namespace vouentry
