// The stock of an item as a line dialog sees it: the books' stock at a date
// and at the year end with the voucher being entered in place of its stored
// version, and the minimum/maximum warnings of a new line.
#pragma once

#include <string>

#include "model/vouchers/voucher.h"

namespace vouentry {

struct ItemStock {
  double atDate = 0;   // at the voucher's date
  double yearEnd = 0;  // at the end of its financial year
};

// The stock of `item` with `vou`'s lines (all but `skipLine`, -1 none, the
// line being edited) counted when `vouPosts`, and the stored version
// `orig` (null for a new voucher) taken out where it posted.
ItemStock StockWithVoucher(int item, const model::CVoucher& vou, const model::CVoucher* orig, int skipLine,
                           bool vouPosts);

// "Closing: %s (Year End: %s)" of an item's stock in its first unit.
std::string StockClosingText(int item, const ItemStock& s);

// The warnings 61191 (below minimum) and 61192 (above maximum) for a line
// moving `change` first units of `item` (negative out); suppressed ones are
// skipped by the message layer. Never stops anything.
void WarnStockLimits(int item, double change, const ItemStock& s);

}  // namespace vouentry
