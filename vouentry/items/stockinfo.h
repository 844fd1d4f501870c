// The stock of an item as a line dialog sees it (the store's closing line,
// CVouList::PartyClosingText, without the line being edited) and the
// minimum/maximum warnings of a new line.
#pragma once

#include <string>

#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

struct ItemStock {
  double atDate = 0;   // at the voucher's date
  double yearEnd = 0;  // at the end of its financial year
};

// The stock of `item` with `vou`'s lines but `skipLine` (-1 none, the line
// being edited) in place of its stored version `orig` (null for a new
// voucher); `text` gets its "Closing: ..." line in the first unit.
ItemStock StockWithVoucher(int item, const model::CVoucher& vou, const model::CVoucher* orig, int skipLine,
                           std::string* text = nullptr);

// The warnings 61191 (below minimum) and 61192 (above maximum) for a line
// moving `change` first units of `item` (negative out); suppressed ones are
// skipped by the message layer. Never stops anything.
void WarnStockLimits(int item, double change, const ItemStock& s);

}  // namespace vouentry
