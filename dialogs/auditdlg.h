// CShowAuditDlg, "Company Usage": the recorded periods of work in the
// company, newest first, with their total.
#pragma once

#include <string>
#include <vector>

#include "core/company/audit.h"
#include "dialogs/basedlg.h"

namespace dialogs {

class CShowAuditDlg : public CBaseDlg {
 public:
  // `periods` oldest first, as the audit file gives them.
  explicit CShowAuditDlg(std::vector<core::AudSlot> periods, ui::WindowHandle parent = nullptr);

  // The texts of a row: user, computer, start, duration and the counters.
  static std::vector<std::string> RowCells(const core::AudSlot& slot);
  // "%d Entries, %d:%02d:%02d".
  static std::string TotalText(const std::vector<core::AudSlot>& periods);

 protected:
  bool OnInitDialog() override;

 private:
  std::vector<core::AudSlot> m_periods;
};

// Makes the dialog the viewer of the usage audit's menu command.
void InstallAuditViewer();

}  // namespace dialogs
