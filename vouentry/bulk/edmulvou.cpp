// CEdMulVou: the date and amount of one Multiple Vouchers row (see mulvou.h).
#include "core/amount.h"
#include "core/company.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry {

namespace {
constexpr int kDate = 1030, kWeekDay = 1274, kAmount = 1029;
}

CEdMulVou::CEdMulVou(MulVouRow& row, ui::WindowHandle parent)
    : CBaseDlg(252, parent, "DLG_ED_MULVOU.HTM"), row_(row) {}

bool CEdMulVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(shell::ReturnForNextField() ? shell::kNextFieldId : ui::kIdOk);
  amount_.Attach(*this, kAmount);
  amount_.Setup(-1, core::Company().hdr.digits);
  amount_.SetAmount(row_.amount);
  SetText(kDate, core::DateText(row_.date));
  SetText(kWeekDay, core::WeekDayName(core::WeekDay(row_.date)));
  On(kDate, ui::kEnKillFocus, [this] {
    core::PackedDate d = row_.date;
    if (!core::ParseDate(GetText(kDate).substr(0, 29).c_str(), d, 0)) {
      SetText(kWeekDay, "???");
      return;
    }
    SetText(kDate, core::DateText(d));
    SetText(kWeekDay, core::WeekDayName(core::WeekDay(d)));
  });
  OnClick(shell::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  return true;
}

void CEdMulVou::OnOK() {
  core::PackedDate d = row_.date;
  if (!core::ParseDate(GetText(kDate).substr(0, 29).c_str(), d, 1)) {
    SetFocus(kDate);
    SetEditSel(kDate, 0, -1);
    return;
  }
  const double amount = amount_.GetAmount();
  if (core::AmtEq(amount, 0, core::Company().hdr.digits)) {
    core::MsgBoxId(57682, "Amount");
    SetFocus(kAmount);
    SetEditSel(kAmount, 0, -1);
    return;
  }
  row_.date = d;
  row_.amount = amount;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
