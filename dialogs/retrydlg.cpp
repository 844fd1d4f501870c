// The Data Locking dialog.
#include "dialogs/retrydlg.h"

#include "ids/dialogs/dialogs.h"

namespace dialogs {

// Names the locked file in the title and answers OK through a one-shot timer unless the user
// answers first.
CRetryDlg::CRetryDlg(const std::string& path, ui::WindowHandle parent)
    : CBaseDlg(dlgid::retry::kDialog, parent, "DLG_RETRY.HTM"), m_path(path) {}

bool CRetryDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText("Locking File - " + m_path);
  // The delay is read once here, so a changed one must be set before the dialog opens.
  SetTimer(kTimerId, retryMilliseconds);
  return true;
}

void CRetryDlg::OnTimer(int timerId) {
  if (timerId != kTimerId) return;
  KillTimer(kTimerId);
  SendCommand(ui::kIdOk);
}

}  // namespace dialogs
