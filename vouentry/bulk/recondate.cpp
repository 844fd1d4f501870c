// CReconDate (see recondate.h).
#include "vouentry/bulk/recondate.h"

#include "core/date.h"
#include "core/msgbox.h"

namespace vouentry {

namespace {
// Lets the user set or clear one voucher's reconciliation date through pointers held by the
// caller. The result is written just before the dialog ends with OK, so Cancel leaves the caller's
// value as it was.
constexpr int kVouDate = 1653, kRecon = 1654, kClear = 1019;
}

CReconDate::CReconDate(const int32_t* vouDate, int32_t* reconDate, ui::WindowHandle parent)
    : CBaseDlg(271, parent, "DLG_RECON.HTM"), vouDate_(vouDate), reconDate_(reconDate) {}

bool CReconDate::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(kVouDate, core::DateText(*vouDate_));
  // An unreconciled voucher (-1) starts with its own date as the proposal.
  SetText(kRecon, core::DateText(*reconDate_ == -1 ? *vouDate_ : *reconDate_));
  On(kRecon, ui::kEnKillFocus, [this] {
    core::PackedDate d = *vouDate_;
    // Leaving the field rewrites a readable date in the standard form; unreadable text stays for
    // OnOK to deal with.
    if (core::ParseDate(GetText(kRecon).substr(0, 19).c_str(), d, 0)) SetText(kRecon, core::DateText(d));
  });
  OnClick(kClear, [this] {
    *reconDate_ = -1;
    EndDialog(ui::kIdOk);
  });
  return true;
}

void CReconDate::OnOK() {
  // Missing parts of a short date come from the voucher's date.
  core::PackedDate d = *vouDate_;
  if (!core::ParseDate(GetText(kRecon).substr(0, 19).c_str(), d, 1)) return;
  // Packed dates compare in time order. The voucher's own date passes, while the day before brings
  // message 1372 and the dialog stays open.
  if (d < *vouDate_) {
    core::MsgBoxId(1372);
    return;
  }
  *reconDate_ = d;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
