// CVouPartyEdit: account lines with totals and the checks of a balanced voucher.
#include "vouentry/vouparty.h"

#include "core/amount.h"
#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/vnum.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "vouentry/asplit.h"
#include "vouentry/vouedit.h"

namespace vouentry {

namespace {
enum : int { kListFocusTimer = 41, kList = 1004, kAdd = 1013, kModify = 1005, kDelete = 1015, kDrTotal = 1098, kCrTotal = 1099 };
int Dec() { return core::CompanyCtx().decimals; }
std::string Amt(double x) { return core::Trim(core::AmtText(x, Dec())); }
}  // namespace

CVouPartyEdit::CVouPartyEdit(const EntryArgs& args) : CVouDlg(321, "DLG_VOUEDIT.HTM", args) {}

bool CVouPartyEdit::OnInitDialog() {
  CVouDlg::OnInitDialog();
  list_.Attach(*this, kList);
  list_.SetCellText([this](int row, int, int col) { return CellText(row, col); });
  list_.Init(nullptr, -1, {{"Account", 50, false}, {"Debit", 25, true}, {"Credit", 25, true}});
  RefreshList();
  list_.PlaceOverCell(1, kDrTotal);
  list_.PlaceOverCell(2, kCrTotal);
  const char* typeName = model::kVouType[vouBuf->hdr.type].name;
  SetWindowText(cusVou ? cusVou->name + " (" + typeName + ")" : std::string(typeName));
  Show(kAdd, !FixedEntries());
  Show(kDelete, !FixedEntries());
  // Line entry starts from the event loop, not inside the focus change.
  On(kList, ui::kSetFocus, [this] {
    if (inListFocus_) return;  // (the running timer must not be replaced)
    SetTimer(kListFocusTimer, 0, [this] {
      KillTimer(kListFocusTimer);
      OnListFocus();
    });
  });
  On(kList, ui::kDblClick, [this] { OnModify(); });
  OnClick(kAdd, [this] { OnAdd(); });
  OnClick(kModify, [this] { OnModify(); });
  OnClick(kDelete, [this] { OnDelete(); });
  OnClick(shell::kNextFieldId, [this] {
    int focused = -1;
    if (!OnEnterKey(focused)) NextDlgCtrl();
  });
  UpdateAll();
  SetInitialFocus();
  return false;
}

void CVouPartyEdit::EnableControls() {
  Enable(kAdd, !locked && !audited);
  Enable(kDelete, !locked && !audited);
}

std::string CVouPartyEdit::CellText(int row, int col) const {
  if (row < 0 || row >= vouBuf->hdr.cASplit) return {};
  const model::ASplit& l = vouBuf->lines[size_t(row)];
  if (col == 0) return l.acc >= 0 ? model::AccList().GetAccName(l.acc) : std::string();
  const bool credit = core::AmtLt(l.amt, 0, Dec()) != 0;
  return (col == 2) == credit ? Amt(l.amt) : std::string();
}

void CVouPartyEdit::RefreshList() {
  const int count = vouBuf->hdr.cASplit;
  list_.SaveSel();
  list_.SetRowCount(count);
  double sum = 0, dr = 0, cr = 0;
  for (int n = 0; n < count; ++n) {
    const double a = vouBuf->lines[size_t(n)].amt;
    sum += a;
    if (core::AmtLt(a, 0, Dec())) cr -= a;
    else dr += a;
  }
  balancing_ = 0 - sum;
  balanced_ = core::AmtEq(sum, 0, Dec());
  list_.RestoreSel();
  SetText(kDrTotal, Amt(dr));
  SetText(kCrTotal, Amt(cr));
}

void CVouPartyEdit::OnAdd() {
  if (FixedEntries()) return;
  const int n = vouBuf->hdr.cASplit;
  if (!AddAccountLine(std::nullopt, balancing_)) {
    addCancelled_ = 1;
    return;
  }
  vouBuf->hdr.cASplit = n + 1;
  RefreshList();
  list_.SelectRow(n);
}

void CVouPartyEdit::OnModify() {
  if (FixedEntries()) {
    RunFixedEntries(*vouBuf, *cusVou, Handle());
    RefreshList();
    return;
  }
  const int row = list_.GetSelRow();
  if (row < 0 || row >= vouBuf->hdr.cASplit) return;
  CASplit dlg(*vouBuf, origVou, row, locked || audited, false, nullptr, Handle());
  dlg.DoModal();
  RefreshList();
}

void CVouPartyEdit::OnDelete() {
  if (FixedEntries()) return;
  const int row = list_.GetSelRow();
  if (row >= 2 && row < vouBuf->hdr.cASplit) model::CVouList::RemoveASplit(*vouBuf, row);
  RefreshList();
}

void CVouPartyEdit::OnListFocus() {
  if (inListFocus_) return;
  inListFocus_ = true;
  if (FixedEntries() && vouBuf->hdr.cASplit == 0) {
    OnModify();
  } else if (!locked && !audited && (vouBuf->hdr.cASplit == 0 || !balanced_)) {
    addCancelled_ = 0;
    do OnAdd();
    while (!addCancelled_ && !balanced_);
  }
  SetFocus(kIdRemark);
  SetEditSel(kIdRemark, 0, -1);
  inListFocus_ = false;
}

int CVouPartyEdit::ReadHeader(bool silent) {
  GetHeaderFields();
  const std::string text = GetText(kIdDate).substr(0, 30);
  core::PackedDate d = vouBuf->hdr.date;
  if (!core::ParseDate(text.c_str(), d, silent ? 0 : 1) || (!silent && !core::CheckVouDate(d))) {
    SetFocus(kIdDate);
    return 0;
  }
  vouBuf->hdr.date = d;
  if (core::Trim(vouBuf->hdr.vNum).empty() && !model::VNum().AllowBlank(*vouBuf)) {
    if (!silent) core::MsgBoxIdWarn(1263);
    SetFocus(kIdNum);
    return 0;
  }
  ReadStatusBoxes();
  return 1;
}

void CVouPartyEdit::OnOK() {
  if (!StartOk()) return;
  if (!CheckBalancedLines()) return;
  if (!ReadHeader(false)) return;
  if (!CheckCanAccept()) return;
  AcceptOk();
}

void CVouPartyEdit::OnCancel() {
  ReadHeader(true);
  CancelVoucher();
}

}  // namespace vouentry
