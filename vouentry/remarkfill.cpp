// The remark fill of the bulk entry dialogs (see remarkfill.h).
#include "vouentry/remarkfill.h"

#include "model/vouchers/store/voulist.h"

namespace vouentry {

void FillRemarkCombo(ui::Dialog& dlg, int comboId, int type) {
  DialogRemarkCombo combo(dlg, comboId);
  model::StdRem().FillCombo(type, combo);
  const std::string& last = model::VouList().LastRemark(type);
  if (!last.empty()) {
    const std::string typed = dlg.GetText(comboId);
    dlg.AddString(comboId, last);
    dlg.SetText(comboId, typed);
  }
}

}  // namespace vouentry
