// Every join of tamsel in one place (see tamsel_join.h).
#include "companion/tamsel_join.h"

namespace companion {

void JoinTamsel(BackupService& service, CMgrDlg& window, core::Joins& joins) {
  CMgrDlg* w = &window;
  joins.Fill(service.onBusy, [w](bool busy) { w->ShowBusy(busy); });
}

}  // namespace companion
