// The master dialogs' shared pieces.
#include "masters/masterutil.h"

#include "core/company/company.h"
#include "platform/ui/keys.h"

namespace masters {

bool DataLocked() { return core::Company().hdr.lockDate > 0; }

void ShowLockNotice(ui::Dialog& dlg, const std::string& text) {
  dlg.SetText(kLockNotice, text);
  dlg.Show(kLockNotice, !text.empty());
  dlg.Show(kLockPicture, !text.empty());
}

bool NextFieldMeansOk(ui::Dialog& dlg) {
  if (ui::CurrentKeyMods().ctrl || dlg.FocusId() == ui::kIdOk) return true;
  dlg.NextDlgCtrl();
  return false;
}

}  // namespace masters
