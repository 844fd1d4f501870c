// Reconciliation Date: a typed date takes its missing parts from the
// voucher's date; a date before the voucher's is refused.
#include "browsers/ui/recondate.h"

#include "core/host/msgbox.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace recon_date = dlgid::recon_date;

// Keeps both pointers and reads through them without a check, so they must be valid for as long as
// the dialog is open.
CReconDate::CReconDate(const core::PackedDate* vouDate, core::PackedDate* reconDate, ui::WindowHandle parent)
    : CBaseDlg(recon_date::kDialog, parent, "DLG_RECON.HTM"), vouDate_(vouDate), reconDate_(reconDate) {}

bool CReconDate::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(recon_date::VouDate, core::DateText(*vouDate_));
  SetText(recon_date::ReconDate, core::DateText(*reconDate_ == core::kNoDate ? *vouDate_ : *reconDate_));
  // Leaving the field rewrites a readable date in full form; text that cannot be read stays as
  // typed until OK.
  On(recon_date::ReconDate, ui::kEnKillFocus, [this] {
    core::PackedDate d = *vouDate_;
    if (core::ParseDate(GetText(recon_date::ReconDate).c_str(), d, 0)) SetText(recon_date::ReconDate, core::DateText(d));
  });
  // Clearing ends with OK too, so the caller takes it as a change.
  OnClick(recon_date::Clear, [this] {
    *reconDate_ = core::kNoDate;
    EndDialog(ui::kIdOk);
  });
  return true;
}

void CReconDate::OnOK() {
  core::PackedDate d = *vouDate_;
  if (!core::ParseDate(GetText(recon_date::ReconDate).substr(0, 19).c_str(), d, 1)) {
    SetFocus(recon_date::ReconDate);
    return;
  }
  // The same day is accepted: for a voucher of the 10th, the 10th passes and the 9th is refused.
  // The caller's date is written only after both checks.
  if (d < *vouDate_) {
    core::MsgBoxId(kMsgBeforeVoucher);
    SetFocus(recon_date::ReconDate);
    return;
  }
  *reconDate_ = d;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
