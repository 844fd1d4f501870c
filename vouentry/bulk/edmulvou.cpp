// CEdMulVou: the date and amount of one Multiple Vouchers row (see mulvou.h).
#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry {

namespace ed_mul_vou = dlgid::ed_mul_vou;

// Works on the caller's row through a reference, so the row must outlive the dialog. OnOK writes
// date and amount together once both are accepted; until then the row keeps its old values.
CEdMulVou::CEdMulVou(MulVouRow& row, ui::WindowHandle parent)
    : CBaseDlg(ed_mul_vou::kDialog, parent, "DLG_ED_MULVOU.HTM"), row_(row) {}

bool CEdMulVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  amount_.Attach(*this, ed_mul_vou::Amount);
  amount_.Setup(-1, core::Company().hdr.digits);
  amount_.SetAmount(row_.amount);
  SetText(ed_mul_vou::Date, core::DateText(row_.date));
  SetText(ed_mul_vou::WeekDay, core::WeekDayName(core::WeekDay(row_.date)));
  On(ed_mul_vou::Date, ui::kEnKillFocus, [this] {
    // Leaving the field tidies the text and weekday but does not touch row_; OnOK parses the text
    // again.
    core::PackedDate d = row_.date;
    if (!core::ParseDate(GetText(ed_mul_vou::Date).substr(0, 29).c_str(), d, 0)) {
      SetText(ed_mul_vou::WeekDay, "???");
      return;
    }
    SetText(ed_mul_vou::Date, core::DateText(d));
    SetText(ed_mul_vou::WeekDay, core::WeekDayName(core::WeekDay(d)));
  });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  return true;
}

void CEdMulVou::OnOK() {
  core::PackedDate d = row_.date;
  if (!core::ParseDate(GetText(ed_mul_vou::Date).substr(0, 29).c_str(), d, 1)) {
    SetFocus(ed_mul_vou::Date);
    SetEditSel(ed_mul_vou::Date, 0, -1);
    return;
  }
  const double amount = amount_.GetAmount();
  // Zero is judged at the company's decimals, so with 2 of them 0.001 is refused too. A negative
  // amount passes.
  if (core::AmtEq(amount, 0, core::Company().hdr.digits)) {
    core::MsgBoxId(57682, "Amount");
    SetFocus(ed_mul_vou::Amount);
    SetEditSel(ed_mul_vou::Amount, 0, -1);
    return;
  }
  // Both checks are behind us here, so a refused amount can't leave a changed date in the row.
  row_.date = d;
  row_.amount = amount;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
