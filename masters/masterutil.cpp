// The master dialogs' shared pieces.
#include "masters/masterutil.h"

#include "core/company/company.h"
#include "ids/dialogs/masters.h"
#include "platform/ui/keys.h"

namespace masters {

bool DataLocked() { return core::Company().hdr.lockDate > 0; }

// The notice and its picture have one id in the account's and the group's layouts.
static_assert(dlgid::ed_acc::LockNotice == dlgid::ed_grp::LockNotice &&
              dlgid::ed_acc::LockPicture == dlgid::ed_grp::LockPicture);

void ShowLockNotice(ui::Dialog& dlg, const std::string& text) {
  dlg.SetText(dlgid::ed_acc::LockNotice, text);
  dlg.Show(dlgid::ed_acc::LockNotice, !text.empty());
  dlg.Show(dlgid::ed_acc::LockPicture, !text.empty());
}

bool NextFieldMeansOk(ui::Dialog& dlg) {
  if (ui::CurrentKeyMods().ctrl || dlg.FocusId() == ui::kIdOk) return true;
  dlg.NextDlgCtrl();
  return false;
}

}  // namespace masters
