// What follows an accepted account line of an entry dialog: its cost-centre
// split (when the type's account lines post) and its bill adjustment. One
// place, so that the sundry line and the generated lines of a sales voucher
// run the same steps.
#pragma once

#include "model/vouchers/voucher.h"

namespace vouentry {

// The cost-centre split dialog on account line `line`.
void RunCostSplit(model::CVoucher& vou, int line, int newLine, int readOnly);
// The outstanding-bills adjustment of account line `line`.
void RunBillAdjust(model::CVoucher& vou, const model::CVoucher* orig, int line, int readOnly);

}  // namespace vouentry
