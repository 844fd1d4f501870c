// Percentage Mode: offers the selected amount and the column total as the
// base (a zero one disabled) and checks the decimals.
#include "browsers/ui/percentdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace percent = dlgid::percent;

// The base and decimals are references to the caller's variables. Only OnOK writes them, so
// cancelling leaves both as they were.
CPercentDlg::CPercentDlg(double selected, double total, double& base, int32_t& decimals)
    : CBaseDlg(percent::kDialog, nullptr, "DLG_PERC.HTM"), selected_(selected), total_(total), base_(base),
      decimals_(decimals) {}

bool CPercentDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(percent::Decimals, std::to_string(decimals_));
  const int dec = core::CompanyCtx().decimals;
  char buf[160];
  // The doubled percent sign prints as one; the ampersand marks the shortcut letter.
  std::snprintf(buf, sizeof buf, "Treat &Selected Amount (%s) as 100%%", core::Trim(core::AmtText(selected_, dec)).c_str());
  SetText(percent::Selected, buf);
  std::snprintf(buf, sizeof buf, "Treat Column &Total (%s) as 100%%", core::Trim(core::AmtText(total_, dec)).c_str());
  SetText(percent::Total, buf);
  const bool selZero = core::AmtEq(selected_, 0, decimals_);
  // The selected amount is the default base. When it is zero its choice is switched off and the
  // column total is checked instead.
  SetCheck(percent::Selected, !selZero);
  Enable(percent::Selected, !selZero);
  SetCheck(percent::Total, selZero);
  Enable(percent::Total, !core::AmtEq(total_, 0, decimals_));
  return true;
}

void CPercentDlg::OnOK() {
  const std::string text = core::Trim(GetText(percent::Decimals));
  char* end = nullptr;
  const long d = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, because strtol would give 0 and leave nothing unread. Unread
  // characters refuse input such as "2x", and the range refuses "5" or "-1". The dialog then stays
  // open with the whole entry selected for retyping.
  if (text.empty() || *end || d < 0 || d > 4) {
    core::MsgBoxId(57674);
    SetFocus(percent::Decimals);
    SetEditSel(percent::Decimals, 0, -1);
    return;
  }
  decimals_ = int32_t(d);
  base_ = GetCheck(percent::Selected) ? selected_ : total_;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
