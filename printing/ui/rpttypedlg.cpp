// Select Report to Print: the caller's text on the first choice, the voucher
// choices as allowed, the chosen id on OK.
#include "printing/ui/rpttypedlg.h"

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"
#include "ids/dialogs/printing.h"

namespace printing {

namespace ctl = dlgid::rpt_type;

CRptTypeDlg::CRptTypeDlg(const std::string& reportText, RptTypeAsk ask, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_RPTTYPE.HTM"),
      text_(reportText),
      selected_(ask.selectedVoucher),
      all_(ask.allVouchers) {}

bool CRptTypeDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(ctl::Report, text_);
  CheckRadio(ctl::Report, ctl::All, ctl::Report);
  Enable(ctl::Selected, selected_);
  Enable(ctl::All, all_);
  // The voucher formats open through the menu's command runner (which checks
  // the user may) and the choice stays open.
  Enable(ctl::VoucherFormats, dialogs::HasMenuCommandRunner());
  OnClick(ctl::VoucherFormats, [] { dialogs::RunMenuCommand(cmdid::VouPrintFormats); });
  return true;
}

void CRptTypeDlg::OnOK() {
  const int checked = GetCheckedRadio(ctl::Report, ctl::All);
  result_ = checked == ctl::Selected || checked == ctl::All ? checked : ctl::Report;
  EndDialog(ui::kIdOk);
}

}  // namespace printing
