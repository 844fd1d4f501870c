// Select Report to Print: the caller's text on the first choice, the voucher
// choices as allowed, the chosen id on OK.
#include "printing/ui/rpttypedlg.h"

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"

namespace printing {

CRptTypeDlg::CRptTypeDlg(const std::string& reportText, bool selectedVoucher, bool allVouchers,
                         ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_RPTTYPE.HTM"), text_(reportText), selected_(selectedVoucher),
      all_(allVouchers) {}

bool CRptTypeDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(kReport, text_);
  CheckRadio(kReport, kAll, kReport);
  Enable(kSelected, selected_);
  Enable(kAll, all_);
  // The voucher formats open through the menu's command runner (which checks
  // the user may) and the choice stays open.
  Enable(kVoucherFormats, shell::HasMenuCommandRunner());
  OnClick(kVoucherFormats, [] { shell::RunMenuCommand(cmdid::VouPrintFormats); });
  return true;
}

void CRptTypeDlg::OnOK() {
  const int checked = GetCheckedRadio(kReport, kAll);
  result_ = checked == kSelected || checked == kAll ? checked : kReport;
  EndDialog(ui::kIdOk);
}

}  // namespace printing
