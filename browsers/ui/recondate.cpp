// Reconciliation Date: a typed date takes its missing parts from the
// voucher's date; a date before the voucher's is refused.
#include "browsers/ui/recondate.h"

#include "core/host/msgbox.h"

namespace browsers {

CReconDate::CReconDate(const core::PackedDate* vouDate, core::PackedDate* reconDate, ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_RECON.HTM"), vouDate_(vouDate), reconDate_(reconDate) {}

bool CReconDate::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(kVouDate, core::DateText(*vouDate_));
  SetText(kReconDate, core::DateText(*reconDate_ == core::kNoDate ? *vouDate_ : *reconDate_));
  On(kReconDate, ui::kEnKillFocus, [this] {
    core::PackedDate d = *vouDate_;
    if (core::ParseDate(GetText(kReconDate).c_str(), d, 0)) SetText(kReconDate, core::DateText(d));
  });
  OnClick(kClear, [this] {
    *reconDate_ = core::kNoDate;
    EndDialog(ui::kIdOk);
  });
  return true;
}

void CReconDate::OnOK() {
  core::PackedDate d = *vouDate_;
  if (!core::ParseDate(GetText(kReconDate).substr(0, 19).c_str(), d, 1)) {
    SetFocus(kReconDate);
    return;
  }
  if (d < *vouDate_) {
    core::MsgBoxId(kMsgBeforeVoucher);
    SetFocus(kReconDate);
    return;
  }
  *reconDate_ = d;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
