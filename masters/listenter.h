// Enter on the definition lists (packaging, production procedures, letters):
// the same key handling for each of these list dialogs.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

// Enter on the list `list` edits the selected row (adds one on an empty
// list); on OK it acts as OK; elsewhere it moves on.
inline void ListEnter(dialogs::CBaseDlg& dlg, const dialogs::CSearchView& view, int list, int add, int edit) {
  if (dlg.FocusId() == ui::kIdOk) dlg.SendCommand(ui::kIdOk);
  else if (dlg.FocusId() != list) dlg.NextDlgCtrl();
  else if (view.GetRowCount() == 0) {
    dlg.SendCommand(add);
    dlg.NextDlgCtrl();
  } else dlg.SendCommand(edit);
}

}  // namespace masters
