// CEdCbEntry: edits one pending row of the cash book page (see cbvou.h).
// The other account, the side and the type stay as the row was added.
#include <cmath>

#include "core/amount.h"
#include "core/company.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "model/accounts/acc.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/cbvou.h"

namespace vouentry {

namespace {
constexpr int kDate = 1030, kWeekDay = 1274, kNum = 1267, kRef = 1095, kAcc = 1044, kSide = 1028, kAmt = 1029,
              kRemark = 1036;
}

CEdCbEntry::CEdCbEntry(CbEntry& row, bool cash, ui::WindowHandle parent)
    : CBaseDlg(331, parent, "DLG_ED_CBENTRY.HTM"), row_(row), copy_(row), cash_(cash) {}

bool CEdCbEntry::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(shell::ReturnForNextField() ? shell::kNextFieldId : ui::kIdOk);
  const int dec = core::Company().hdr.digits;
  outgoing_ = core::AmtLt(copy_.amount, 0, dec) != 0;
  SetText(kSide, outgoing_ ? (cash_ ? "Given :" : "Withdrawn :") : (cash_ ? "Received :" : "Deposited :"));
  amount_.Attach(*this, kAmt);
  amount_.Setup(-1, dec);
  amount_.SetAmount(std::fabs(copy_.amount));
  SetLimit(kNum, 25);
  SetLimit(kRef, 24);
  SetLimit(kRemark, 500);
  SetText(kDate, core::DateText(copy_.date));
  SetText(kWeekDay, core::WeekDayName(core::WeekDay(copy_.date)));
  SetText(kNum, copy_.vNum);
  SetText(kRef, copy_.ref);
  SetText(kRemark, copy_.remark);
  SetText(kAcc, model::AccList().GetAccName(copy_.account));
  On(kDate, ui::kEnKillFocus, [this] { OnDateLeft(); });
  OnClick(shell::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  SetFocus(kDate);
  SetEditSel(kDate, 0, -1);
  return false;
}

void CEdCbEntry::OnDateLeft() {
  core::PackedDate d = copy_.date;
  if (!core::ParseDate(GetText(kDate).substr(0, 29).c_str(), d, 0)) {
    SetText(kWeekDay, "???");
    return;
  }
  SetText(kDate, core::DateText(d));
  SetText(kWeekDay, core::WeekDayName(core::WeekDay(d)));
}

void CEdCbEntry::OnOK() {
  const int dec = core::Company().hdr.digits;
  const double typed = amount_.GetAmount();
  // A row of 0 would be a voucher that moves nothing.
  if (core::AmtEq(typed, 0, dec)) {
    core::MsgBoxIdWarn(1672);
    SetFocus(kAmt);
    SetEditSel(kAmt, 0, -1);
    return;
  }
  auto refuse = [this] {
    SetFocus(kDate);
    SetEditSel(kDate, 0, -1);
  };
  core::PackedDate d = copy_.date;
  if (!core::ParseDate(GetText(kDate).substr(0, 29).c_str(), d, 1) || !core::CheckVouDate(d)) return refuse();
  if (!core::Company().CanAddVou(copy_.type, d, 1)) return refuse();
  copy_.amount = outgoing_ ? -std::fabs(typed) : std::fabs(typed);
  copy_.date = d;
  copy_.vNum = GetText(kNum).substr(0, 25);
  copy_.ref = GetText(kRef).substr(0, 24);
  copy_.remark = GetText(kRemark).substr(0, 500);
  row_ = copy_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
