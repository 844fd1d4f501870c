// CEdCbEntry: edits one pending row of the cash book page (see cbvou.h).
// The other account, the side and the type stay as the row was added.
#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/cbvou.h"

namespace vouentry {

namespace ed_cb_entry = dlgid::ed_cb_entry;

// Edits a private copy of one pending cash or bank row and writes it back whole when everything
// passes, so a cancelled or refused edit leaves the row as it was. OnInitDialog takes the
// direction from the sign of the amount and shows only its size; OnOK puts the same sign back. The
// cash flag only chooses the wording of the side label.
CEdCbEntry::CEdCbEntry(CbEntry& row, bool cash, ui::WindowHandle parent)
    : CBaseDlg(ed_cb_entry::kDialog, parent, "DLG_ED_CBENTRY.HTM"), row_(row), copy_(row), cash_(cash) {}

bool CEdCbEntry::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  const int dec = core::Company().hdr.digits;
  outgoing_ = core::AmtLt(copy_.amount, 0, dec) != 0;
  SetText(ed_cb_entry::Side, outgoing_ ? (cash_ ? "Given :" : "Withdrawn :") : (cash_ ? "Received :" : "Deposited :"));
  amount_.Attach(*this, ed_cb_entry::Amt);
  amount_.Setup(-1, dec);
  amount_.SetAmount(std::fabs(copy_.amount));
  SetLimit(ed_cb_entry::Num, 25);
  SetLimit(ed_cb_entry::Ref, 24);
  SetLimit(ed_cb_entry::Remark, 500);
  SetText(ed_cb_entry::Date, core::DateText(copy_.date));
  SetText(ed_cb_entry::WeekDay, core::WeekDayName(core::WeekDay(copy_.date)));
  SetText(ed_cb_entry::Num, copy_.vNum);
  SetText(ed_cb_entry::Ref, copy_.ref);
  SetText(ed_cb_entry::Remark, copy_.remark);
  SetText(ed_cb_entry::Acc, model::AccList().GetAccName(copy_.account));
  On(ed_cb_entry::Date, ui::kEnKillFocus, [this] { OnDateLeft(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  SetFocus(ed_cb_entry::Date);
  SetEditSel(ed_cb_entry::Date, 0, -1);
  return false;
}

void CEdCbEntry::OnDateLeft() {
  core::PackedDate d = copy_.date;
  if (!core::ParseDate(GetText(ed_cb_entry::Date).substr(0, 29).c_str(), d, 0)) {
    SetText(ed_cb_entry::WeekDay, "???");
    return;
  }
  SetText(ed_cb_entry::Date, core::DateText(d));
  SetText(ed_cb_entry::WeekDay, core::WeekDayName(core::WeekDay(d)));
}

void CEdCbEntry::OnOK() {
  const int dec = core::Company().hdr.digits;
  const double typed = amount_.GetAmount();
  // A row of 0 would be a voucher that moves nothing.
  if (core::AmtEq(typed, 0, dec)) {
    core::MsgBoxIdWarn(1672);
    SetFocus(ed_cb_entry::Amt);
    SetEditSel(ed_cb_entry::Amt, 0, -1);
    return;
  }
  auto refuse = [this] {
    SetFocus(ed_cb_entry::Date);
    SetEditSel(ed_cb_entry::Date, 0, -1);
  };
  core::PackedDate d = copy_.date;
  // The date goes into a local until both tests pass. CheckVouDate is reached only with a date
  // that parsed, and the right to add is checked for the row's type on that new date.
  if (!core::ParseDate(GetText(ed_cb_entry::Date).substr(0, 29).c_str(), d, 1) || !core::CheckVouDate(d)) return refuse();
  if (!core::Company().CanAddVou(copy_.type, d, 1)) return refuse();
  // A typed sign cannot turn the row round: 300 or -300 on an outgoing row both give -300.
  copy_.amount = outgoing_ ? -std::fabs(typed) : std::fabs(typed);
  copy_.date = d;
  // The cuts match the limits set in OnInitDialog, so the row never holds longer text than the
  // boxes allow.
  copy_.vNum = GetText(ed_cb_entry::Num).substr(0, 25);
  copy_.ref = GetText(ed_cb_entry::Ref).substr(0, 24);
  copy_.remark = GetText(ed_cb_entry::Remark).substr(0, 500);
  row_ = copy_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
