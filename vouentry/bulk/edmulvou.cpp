// CEdMulVou: the date and amount of one Multiple Vouchers row (see mulvou.h).
#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry {

namespace ctl = dlgid::ed_mul_vou;

CEdMulVou::CEdMulVou(MulVouRow& row, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_ED_MULVOU.HTM"), row_(row) {}

bool CEdMulVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  amount_.Attach(*this, ctl::Amount);
  amount_.Setup(-1, core::Company().hdr.digits);
  amount_.SetAmount(row_.amount);
  SetText(ctl::Date, core::DateText(row_.date));
  SetText(ctl::WeekDay, core::WeekDayName(core::WeekDay(row_.date)));
  On(ctl::Date, ui::kEnKillFocus, [this] {
    core::PackedDate d = row_.date;
    if (!core::ParseDate(GetText(ctl::Date).substr(0, 29).c_str(), d, 0)) {
      SetText(ctl::WeekDay, "???");
      return;
    }
    SetText(ctl::Date, core::DateText(d));
    SetText(ctl::WeekDay, core::WeekDayName(core::WeekDay(d)));
  });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  return true;
}

void CEdMulVou::OnOK() {
  core::PackedDate d = row_.date;
  if (!core::ParseDate(GetText(ctl::Date).substr(0, 29).c_str(), d, 1)) {
    SetFocus(ctl::Date);
    SetEditSel(ctl::Date, 0, -1);
    return;
  }
  const double amount = amount_.GetAmount();
  if (core::AmtEq(amount, 0, core::Company().hdr.digits)) {
    core::MsgBoxId(57682, "Amount");
    SetFocus(ctl::Amount);
    SetEditSel(ctl::Amount, 0, -1);
    return;
  }
  row_.date = d;
  row_.amount = amount;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
