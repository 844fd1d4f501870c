// What follows an accepted account line of the sales/purchase dialogs: its
// cost-centre split (when the type's account lines post) and its bill
// adjustment. One place, so that the sundry lines and the generated lines
// run the same steps; each dialog decides by itself whether it applies.
#pragma once

#include "model/vouchers/buffer/voucher.h"
#include "platform/ui/types.h"

namespace vouentry {

// The cost-centre split dialog on account line `line`.
void RunCostSplit(model::CVoucher& vou, int line, int newLine, int readOnly, ui::WindowHandle parent);
// The outstanding-bills adjustment of account line `line`; adjustments
// left from another party's bills are dropped.
void RunBillAdjust(model::CVoucher& vou, const model::CVoucher* orig, int line, int readOnly,
                   ui::WindowHandle parent);

}  // namespace vouentry
