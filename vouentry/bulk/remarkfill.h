// Fills a remark combo box of a bulk entry dialog with the standard remarks
// of a voucher type and the last remark saved with that type, keeping the
// text typed so far.
#pragma once

#include "platform/ui/dialog.h"

namespace vouentry {

void FillRemarkCombo(ui::Dialog& dlg, int comboId, int type);

}  // namespace vouentry
