// The Company Usage dialog.
#include "dialogs/auditdlg.h"

#include <cstdio>
#include <ctime>

#include "dialogs/dlglayout.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {
namespace {

namespace show_audit = dlgid::show_audit;

// Hours are not wrapped into days: 3725 seconds give "1:02:05", and 100 hours show as 100.
std::string Duration(long long seconds) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// A zero counter becomes an empty cell.
std::string Count(int32_t n) { return n ? std::to_string(n) : std::string(); }

}  // namespace

CShowAuditDlg::CShowAuditDlg(std::vector<core::AudSlot> periods, ui::WindowHandle parent)
    : CBaseDlg(show_audit::kDialog, parent, "DLG_SHOWAUDIT.HTM"), m_periods(std::move(periods)) {}

// The cells must keep the order of the columns that OnInitDialog adds. The start is shown in local
// time and stays empty if it cannot be converted.
std::vector<std::string> CShowAuditDlg::RowCells(const core::AudSlot& slot) {
  time_t start = slot.start;
  char when[64] = "";
  struct tm local;
  if (localtime_r(&start, &local)) std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &local);
  return {slot.user,          slot.computer,       when, Duration(slot.duration), Count(slot.added),
          Count(slot.deleted), Count(slot.edited)};
}

std::string CShowAuditDlg::TotalText(const std::vector<core::AudSlot>& periods) {
  // Summed in a wide type, as many periods together can exceed what one period's counter holds.
  long long total = 0;
  for (const core::AudSlot& s : periods) total += s.duration;
  char text[80];
  std::snprintf(text, sizeof text, "%d Entries, ", int(periods.size()));
  return text + Duration(total);
}

bool CShowAuditDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int buttons[] = {ui::kIdOk};
  if (FitDlgToView(*this, 5, 160, buttons, 1, nullptr)) {
    StretchCtrlRight(*this, show_audit::List, show_audit::Group, true);
    MoveCtrlBottom(*this, show_audit::Total, show_audit::Group, true);
    MoveCtrlRight(*this, show_audit::Total, show_audit::Group, true);
    // The list is stretched last because it reaches down to the total, which has to be in its
    // final place by then.
    StretchCtrlBottom(*this, show_audit::List, show_audit::Total, false);
  }
  // Widths in average characters of the list's font.
  const struct {
    const char* title;
    int chars;
    bool right;
  } columns[] = {{"User", 18, false},    {"Computer", 17, false}, {"From", 25, true},    {"Duration", 10, true},
                 {"Vou.Add", 10, true}, {"Vou.Del", 10, true},   {"Vou.Edit", 10, true}};
  for (const auto& c : columns) AddColumnChars(show_audit::List, c.title, c.chars, c.right);
  // The periods come oldest first, so walking them backwards puts the newest on top.
  for (auto it = m_periods.rbegin(); it != m_periods.rend(); ++it) AddRow(show_audit::List, RowCells(*it));
  SetText(show_audit::Total, TotalText(m_periods));
  return true;
}

void InstallAuditViewer() {
  core::CAudit::SetViewer([](const std::vector<core::AudSlot>& periods) {
    // The dialog takes its own copy of the periods, and DoModal keeps it alive on the stack until
    // it is closed.
    CShowAuditDlg dlg(periods);
    dlg.DoModal();
  });
}

}  // namespace dialogs
