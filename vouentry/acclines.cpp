// CAccLinesDlg: the list of account lines, its totals and line commands.
#include "vouentry/acclines.h"

#include <array>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/asplit.h"
#include "vouentry/blankline.h"
#include "vouentry/edvousund.h"

namespace vouentry {

namespace acc_lines = dlgid::acc_lines;

namespace {
// Runs the account-line part of a voucher dialog. InitLines wires the list and buttons; the
// commands then change vouBuf and call RefreshList, which derived dialogs supply, so the list
// shows what the buffer holds. Amounts are signed in the buffer, debit positive and credit
// negative, and SumLines splits them into two columns. A custom type with fixed entries takes no
// single added or deleted line: OnModify rewrites its lines as a set through RunFixedEntries.
constexpr int kListFocusTimer = 41;
constexpr int kMsgFirstLinesStay = 61490, kMsgNoLineChosen = 61491;
int Dec() { return core::CompanyCtx().decimals; }
}  // namespace

void CAccLinesDlg::InitLines() {
  list_.Attach(*this, acc_lines::List);
  list_.SetCellText([this](int row, int, int col) { return CellText(row, col); });
  list_.Init(nullptr, -1, {{"Account", 50, false}, {"Debit", 25, true}, {"Credit", 25, true}});
  RefreshList();
  list_.PlaceOverCell(1, acc_lines::DrTotal);
  list_.PlaceOverCell(2, acc_lines::CrTotal);
  // Line entry starts from the event loop, not inside the focus change.
  On(acc_lines::List, ui::kSetFocus, [this] {
    if (inListFocus_) return;  // (the running timer must not be replaced)
    // The handler kills the timer before it calls OnListFocus, so one focus gives one run even if
    // line entry takes long or opens dialogs.
    SetTimer(kListFocusTimer, 0, [this] {
      KillTimer(kListFocusTimer);
      OnListFocus();
    });
  });
  On(acc_lines::List, ui::kDblClick, [this] { OnModify(); });
  OnClick(acc_lines::Add, [this] { OnAdd(); });
  OnClick(acc_lines::Modify, [this] { OnModify(); });
  OnClick(acc_lines::Delete, [this] { OnDelete(); });
  OnClick(dialogs::kNextFieldId, [this] { OnReturn(); });
}

// Lines before first are left out of the balance too, not just the columns. Amounts of -500 and
// 300 give cr 500, dr 300 and a sum of -200, so balancing_ is 200 and balanced_ is 0.
CAccLinesDlg::LineTotals CAccLinesDlg::SumLines(int first) {
  LineTotals t;
  double sum = 0;
  for (int n = first; n < vouBuf->hdr.cASplit; ++n) {
    const double a = vouBuf->lines[size_t(n)].amt;
    sum += a;
    if (core::AmtLt(a, 0, Dec())) t.cr -= a;
    else t.dr += a;
  }
  // Subtracting from 0 gives a plain 0 for a zero sum, where negating it would give -0.
  balancing_ = 0 - sum;
  balanced_ = core::AmtEq(sum, 0, Dec());
  return t;
}

void CAccLinesDlg::ShowTotals(const LineTotals& t) {
  SetText(acc_lines::DrTotal, core::Trim(core::AmtText(t.dr, Dec())));
  SetText(acc_lines::CrTotal, core::Trim(core::AmtText(t.cr, Dec())));
}

void CAccLinesDlg::AddLine(std::optional<int32_t> acc, double amt) {
  if (FixedEntries()) return;
  const int n = vouBuf->hdr.cASplit;
  if (!AddAccountLine(acc, amt)) {
    addCancelled_ = 1;
    return;
  }
  // OnLineAdded runs while cASplit is still n, so a SumLines call in it would not include the new
  // line. The row is selected last, since the refill is what puts it in the list.
  OnLineAdded(n);
  vouBuf->hdr.cASplit = n + 1;
  RefreshList();
  list_.SelectRow(n);
}

void CAccLinesDlg::OnModify() {
  if (FixedEntries()) {
    RunFixedEntries(*vouBuf, *cusVou, Handle());
    RefreshList();
    return;
  }
  const int row = list_.GetSelRow();
  if (row < 0 || row >= vouBuf->hdr.cASplit) return;
  // Passing nullptr for the custom type means that no group list narrows the accounts offered
  // here.
  CASplit dlg(*vouBuf, origVou, row, {.newLine = false, .readOnly = locked || audited}, nullptr, Handle());
  if (dlg.DoModal() == ui::kIdOk) OnLineModified(row);
  RefreshList();
}

void CAccLinesDlg::OnDelete() {
  if (FixedEntries()) return;
  const int row = list_.GetSelRow();
  // The first two lines carry the voucher's two sides: they are changed,
  // never deleted. A press that deletes nothing says why.
  if (row < 0 || row >= vouBuf->hdr.cASplit) core::MsgBoxIdWarn(kMsgNoLineChosen);
  else if (row < 2) core::MsgBoxIdWarn(kMsgFirstLinesStay);
  else model::CVouList::RemoveASplit(*vouBuf, row);
  RefreshList();
}

void CAccLinesDlg::OnReturn() {
  int focused = -1;
  if (OnEnterKey(focused)) return;
  NextDlgCtrl();
}

void CAccLinesDlg::OnOK() {
  if (!StartOk()) return;
  if (!CheckLines()) return;
  if (!ReadHeader(false)) return;
  if (!CheckCanAccept()) return;
  AcceptOk();
}

void CAccLinesDlg::OnCancel() {
  // A silent read, its result ignored, so a bad date cannot hold up the cancel.
  ReadHeader(true);
  CancelVoucher();
}

int RunFixedEntries(model::CVoucher& v, const model::CusVouRec& cus, ui::WindowHandle parent) {
  std::array<model::CusVouEntry, model::kCusVouMaxEntries> work{};
  const int count = cus.EntryCount();
  for (int i = 0; i < count; ++i) work[size_t(i)] = cus.Entry(i);
  // Lines already present override the entries of the same index. With three entries and two
  // lines, the third entry keeps the account and amount of the definition.
  for (int i = 0; i < count && i < v.hdr.cASplit; ++i) {
    work[size_t(i)].selAcc = v.lines[size_t(i)].acc;
    work[size_t(i)].selAmt = v.lines[size_t(i)].amt;
  }
  CEdVouSund dlg(work.data(), count, v, {.prefilled = v.hdr.cASplit, .journal = true, .takeDefaults = true}, parent);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  if (count >= model::kMaxASplit) {
    core::MsgBoxIdWarn(57687);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    // Each line is cleared first, so cost splits, bill adjustments, custom data and description go
    // even when the account stays the same.
    ClearAccountLine(v, i);
    v.lines[size_t(i)].acc = work[size_t(i)].selAcc;
    v.lines[size_t(i)].amt = work[size_t(i)].selAmt;
    dlg.Chosen().HandTo(v.picks, {v.lines[size_t(i)].acc});
  }
  v.hdr.cASplit = count;
  return 1;
}

}  // namespace vouentry
