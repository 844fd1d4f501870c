// Select Report to Print: the caller's text on the first choice, the voucher
// choices as allowed, the chosen id on OK.
#include "printing/ui/rpttypedlg.h"

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"
#include "ids/dialogs/printing.h"

namespace printing {

namespace rpt_type = dlgid::rpt_type;

CRptTypeDlg::CRptTypeDlg(const std::string& reportText, RptTypeAsk ask, ui::WindowHandle parent)
    : CBaseDlg(rpt_type::kDialog, parent, "DLG_RPTTYPE.HTM"),
      text_(reportText),
      selected_(ask.selectedVoucher),
      all_(ask.allVouchers) {}

bool CRptTypeDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(rpt_type::Report, text_);
  CheckRadio(rpt_type::Report, rpt_type::All, rpt_type::Report);
  Enable(rpt_type::Selected, selected_);
  Enable(rpt_type::All, all_);
  // The voucher formats open through the menu's command runner (which checks
  // the user may) and the choice stays open.
  Enable(rpt_type::VoucherFormats, dialogs::HasMenuCommandRunner());
  OnClick(rpt_type::VoucherFormats, [] { dialogs::RunMenuCommand(cmdid::VouPrintFormats); });
  return true;
}

void CRptTypeDlg::OnOK() {
  const int checked = GetCheckedRadio(rpt_type::Report, rpt_type::All);
  result_ = checked == rpt_type::Selected || checked == rpt_type::All ? checked : rpt_type::Report;
  EndDialog(ui::kIdOk);
}

}  // namespace printing
