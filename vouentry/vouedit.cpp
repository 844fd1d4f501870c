// CVouEdit: account lines, totals and the self-balancing first line, the
// line commands, the type change and the checks of OK.
#include "vouentry/vouedit.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/listbox.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/ccsplit.h"
#include "vouentry/lstosb.h"

namespace vouentry {

namespace vou_edit = dlgid::vou_edit;
namespace vou = dlgid::vou;

namespace {
int Dec() { return core::CompanyCtx().decimals; }
std::string Amt(double x) { return core::Trim(core::AmtText(x, Dec())); }
// The account of line n of the last voucher of the type saved (first ten lines).
int RecentAcc(int type, int n) {
  // The guard keeps both indexes inside firstAccs; the caller passes the current line count as n,
  // so an eleventh line (n = 10) simply gets no suggestion.
  if (!model::IsVouType(type) || n < 0 || n >= 10) return -1;
  const int acc = core::Company().hdr.firstAccs[size_t(type)][size_t(n)];
  return model::AccList().IsLive(acc) ? acc : -1;
}
}  // namespace

// Types whose first line stands on the credit side, which is a negative amount here. The answer
// decides which sign a self-balancing first line may take and whether a type change has to flip
// the amounts.
bool IsCreditFirst(int type) {
  return type == model::kVtContra || type == model::kVtPayment || type == model::kVtCreditExpense ||
         type == model::kVtAssetPurchase;
}

CVouEdit::CVouEdit(const EntryArgs& args) : CAccLinesDlg(vou_edit::kDialog, "DLG_VOUEDIT.HTM", args) {}

bool CVouEdit::OnInitDialog() {
  CVouDlg::OnInitDialog();
  billBoxParty_ = -1;
  // Lets UpdateBillBox tell an untouched party, whose stored flag counts, from one picked since
  // the voucher was opened.
  storedParty_ = isNew ? -1 : vouBuf->hdr.party;
  autoBalance_ = 0;
  InitLines();
  UpdateCaption();
  const int type = vouBuf->hdr.type;
  if (type == model::kVtCreditExpense || type == model::kVtAssetPurchase) {
    Show(vou_edit::BillBox, true);
    UpdateBillBox();
  } else {
    // ReadHeader reads this box even while it is hidden, so it must be unchecked or the voucher
    // would be flagged to create a bill.
    SetCheck(vou_edit::BillBox, 0);
    Show(vou_edit::BillBox, false);
  }
  On(vou_edit::List, ui::kSelChange, [this] { UpdateIndicators(); });
  OnClick(vou_edit::Type, [this] { OnType(); });
  OnClick(vou_edit::CostInd, [this] {
    const int row = list_.GetSelRow();
    if (row < 0 || row >= vouBuf->hdr.cASplit) return;
    CCSplit dlg(*vouBuf, row, {.newLine = false, .readOnly = locked || audited}, Handle());
    dlg.DoModal();
    UpdateIndicators();
  });
  OnClick(vou_edit::BillInd, [this] {
    const int row = list_.GetSelRow();
    if (row < 0 || row >= vouBuf->hdr.cASplit) return;
    CLstOsb dlg(*vouBuf, row, origVou, locked || audited, Handle());
    dlg.DoModal();
    UpdateIndicators();
  });
  UpdateAll();
  SetInitialFocus();
  // False keeps the focus where SetInitialFocus has just put it.
  return false;
}

void CVouEdit::EnableControls() {
  const bool frozen = locked || audited;
  Enable(vou_edit::Add, !frozen);
  Enable(vou_edit::Delete, !frozen);
}

std::string CVouEdit::CellText(int row, int col) const {
  if (row < 0 || row >= vouBuf->hdr.cASplit) return {};
  const model::ASplit& l = vouBuf->lines[size_t(row)];
  if (col == 0) return l.acc >= 0 ? model::AccList().GetAccName(l.acc) : std::string();
  const bool credit = core::AmtLt(l.amt, 0, Dec()) != 0;
  // Column 2 takes the negative amounts and the other amount column the rest, so -50 leaves column
  // 1 blank and a zero counts as debit.
  if ((col == 2) != credit) return {};
  // Angle brackets mark an amount worked out from the other lines; a zero one stays blank.
  if (row == 0 && autoBalance_) {
    if (core::AmtEq(l.amt, 0, Dec())) return {};
    return "<" + Amt(l.amt) + ">";
  }
  return Amt(l.amt);
}

// Run after any change to the lines. It may rewrite the first line's amount, and it brings the
// totals, the indicators and the bill box back in step with the buffer.
void CVouEdit::RefreshList() {
  const int count = vouBuf->hdr.cASplit;
  list_.SaveSel();
  list_.SetRowCount(count);
  const LineTotals totals = SumLines(autoBalance_ ? 1 : 0);
  if (autoBalance_ && count > 0) {
    const bool neg = core::AmtLt(balancing_, 0, Dec()) != 0;
    double& first = vouBuf->lines[0].amt;
    // The first line absorbs the difference on its own side and is 0 otherwise: in a payment a
    // balancing amount of -100 is taken as -100, but +100 leaves the line at 0 and the voucher out
    // of balance.
    if (creditFirst_) first = neg ? balancing_ : 0;
    else first = neg ? 0 : balancing_;
  }
  list_.RestoreSel();
  if (count > 0 && list_.GetSelRow() < 0) list_.SelectRow(0);
  ShowTotals(totals);
  UpdateIndicators();
  const int type = vouBuf->hdr.type;
  if (type == model::kVtCreditExpense || type == model::kVtAssetPurchase) UpdateBillBox();
}

void CVouEdit::UpdateCaption() {
  const char* typeName = model::kVouType[vouBuf->hdr.type].name;
  if (cusVou) {
    SetWindowText(cusVou->name + " (" + typeName + ")");
    // With a custom type the button first drops that type and keeps the voucher type, hence the
    // other label.
    SetText(vou_edit::Type, "P&romote");
  } else {
    SetWindowText(typeName);
    SetText(vou_edit::Type, "&Type");
  }
  Show(vou_edit::Add, !FixedEntries());
  Show(vou_edit::Delete, !FixedEntries());
}

// The grey sign says some line has cost or bill splits; the clickable one replaces it when the
// selected line has them. With splits on row 0 alone, selecting row 1 shows grey and selecting row
// 0 shows the button.
void CVouEdit::UpdateIndicators() {
  Show(vou_edit::CostGrey, false);
  Show(vou_edit::BillGrey, false);
  for (int n = 0; n < vouBuf->hdr.cASplit; ++n) {
    if (vouBuf->CostCount(n)) Show(vou_edit::CostGrey, true);
    if (vouBuf->OsbCount(n)) Show(vou_edit::BillGrey, true);
  }
  const int row = list_.GetSelRow();
  const bool valid = row >= 0 && row < vouBuf->hdr.cASplit;
  const bool cost = valid && vouBuf->CostCount(row) > 0;
  const bool bill = valid && vouBuf->OsbCount(row) > 0;
  if (cost) Show(vou_edit::CostGrey, false);
  if (bill) Show(vou_edit::BillGrey, false);
  Show(vou_edit::CostInd, cost);
  Show(vou_edit::BillInd, bill);
}

void CVouEdit::UpdateBillBox() {
  const int p = vouBuf->hdr.cASplit > 0 ? vouBuf->lines[0].acc : -1;
  // An unchanged party leaves the box alone, so a tick set by hand survives the list refreshes.
  if (p == billBoxParty_) return;
  model::CAccList& a = model::AccList();
  int on;
  if (p == -1 || (!a.IsUnder(p, model::kGrpDebtors) && !a.IsUnder(p, model::kGrpCreditors))) on = 0;
  else if (isNew || p != storedParty_) on = a.IsBillByBill(p);
  else on = (vouBuf->hdr.flags & model::kVfCreateOsb) ? 1 : 0;
  SetCheck(vou_edit::BillBox, on);
  billBoxParty_ = p;
}

// A first line left at zero asks to be worked out from the others; typing an amount there turns
// that off. Other lines have no say.
void CVouEdit::SetAutoBalance(int line) {
  if (line != 0) return;
  if (core::AmtEq(vouBuf->lines[0].amt, 0, Dec())) {
    autoBalance_ = 1;
    creditFirst_ = IsCreditFirst(vouBuf->hdr.type);
  } else {
    autoBalance_ = 0;
  }
}

// Every line command and the line entry loop refresh the list after an add.
void CVouEdit::OnAdd() {
  // The new line is offered what is still missing, or 0 when the first line takes up the
  // difference itself.
  AddLine(RecentAcc(vouBuf->hdr.type, vouBuf->hdr.cASplit), autoBalance_ ? 0 : balancing_);
  RefreshList();
}

void CVouEdit::OnLineAdded(int row) { SetAutoBalance(row); }

// A changed line of a two-line voucher offers the other line's balancing amount.
void CVouEdit::OnLineModified(int row) {
  SetAutoBalance(row);
  if (vouBuf->hdr.cASplit != 2) return;
  const double a = vouBuf->lines[size_t(row)].amt;
  double& other = vouBuf->lines[size_t(1 - row)].amt;
  // With two lines at 100 and -100, changing the first to 150 leaves 50 over, and Yes sets the
  // second to -150. No keeps both as typed.
  if (!core::AmtEq(a + other, 0, Dec()) && core::MsgBoxIdYesNo(1398)) other = 0 - a;
}

void CVouEdit::OnListFocus() {
  // The line dialogs opened below can return the focus to the list, which would start a second
  // entry loop inside this one.
  if (inListFocus_) return;
  inListFocus_ = true;
  if (FixedEntries() && vouBuf->hdr.cASplit == 0) {
    OnModify();
  } else if (vouBuf->hdr.cASplit == 0 && !locked && !audited) {
    addCancelled_ = 0;
    do OnAdd();
    while (!addCancelled_ && (autoBalance_ || !balanced_));
    if (balanced_ && !addCancelled_) {
      SetFocus(vou::Remark);
      SetEditSel(vou::Remark, 0, -1);
    }
  }
  inListFocus_ = false;
}

void CVouEdit::OnType() {
  if (cusVou) {
    cusVou = nullptr;
    vouBuf->hdr.flags &= ~uint32_t(model::kVfCusVou);
    UpdateCaption();
    return;
  }
  const int old = vouBuf->hdr.type;
  core::ListboxServer types;
  types.Alloc(model::kVouTypeCount);
  for (int t = 0; t < model::kVouTypeCount; ++t)
    if (t != old && model::kVouType[t].uiMode == model::kUiJournal) types.Add(model::kVouType[t].name, t);
  types.Sort();
  types.ShowAll();
  dialogs::CLstDlg pick(&types, "Select New Type", {.mustChoose = true}, Handle());
  if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
  const int t = pick.ResultId();
  // From payment to receipt the first line moves from credit to debit, so -500 becomes 500. Cost
  // splits are dropped when the signs flip, bill splits on every change of type.
  const bool swap = IsCreditFirst(old) != IsCreditFirst(t);
  model::CAccList& a = model::AccList();
  for (int n = 0; n < vouBuf->hdr.cASplit; ++n) {
    model::ASplit& l = vouBuf->lines[size_t(n)];
    if (swap) {
      vouBuf->costSplits[size_t(n)].clear();
      l.amt = -l.amt;
    }
    vouBuf->osbSplits[size_t(n)].clear();
    int side;
    if (core::AmtLt(l.amt, 0, Dec())) side = 1;
    else if (core::AmtLt(0, l.amt, Dec())) side = 0;
    else side = IsCreditFirst(t) ? 1 : 0;
    if (n < 2) a.FilterByVouType(side, t, 1);
    else a.FilterByVouType2(side, t, 1);
    // The filter just applied decides visibility. An account the new type does not allow is
    // blanked, and CheckBalancedLines refuses OK until another is chosen.
    if (l.acc >= 0 && !a.NameIndex().IsVisible(l.acc)) l.acc = -1;
  }
  vouBuf->hdr.type = t;
  UpdateCaption();
  RefreshList();
}

// Returns 0 with the focus on the offending field; values read before that point stay in the
// buffer. A silent call shows no messages and skips CheckVouDate, yet still moves the focus.
int CVouEdit::ReadHeader(bool silent) {
  GetHeaderFields();
  const std::string text = GetText(vou::Date).substr(0, 30);
  core::PackedDate d = vouBuf->hdr.date;
  if (!core::ParseDate(text.c_str(), d, silent ? 0 : 1)) {
    SetFocus(vou::Date);
    SetEditSel(vou::Date, 0, -1);
    return 0;
  }
  vouBuf->hdr.date = d;
  if (core::Trim(vouBuf->hdr.vNum).empty() && !model::VNum().AllowBlank(*vouBuf)) {
    if (!silent) core::MsgBoxIdWarn(1263);
    SetFocus(vou::Num);
    SetEditSel(vou::Num, 0, -1);
    return 0;
  }
  uint32_t& f = vouBuf->hdr.flags;
  f = GetCheck(vou_edit::BillBox) ? (f | model::kVfCreateOsb) : (f & ~uint32_t(model::kVfCreateOsb));
  if (!silent && !core::CheckVouDate(vouBuf->hdr.date, DateAction())) {
    SetFocus(vou::Date);
    SetEditSel(vou::Date, 0, -1);
    return 0;
  }
  ReadStatusBoxes();
  // The first line is the party line, so its amount must be settled by RefreshList before this
  // copy. Without lines the header keeps its earlier party.
  if (vouBuf->hdr.cASplit > 0) {
    vouBuf->hdr.amtParty = vouBuf->lines[0].amt;
    vouBuf->hdr.party = vouBuf->lines[0].acc;
  }
  return 1;
}

int CVouEdit::CheckLines() {
  if (!CheckBalancedLines()) return 0;
  const int count = vouBuf->hdr.cASplit;
  // Lines of 0, 100 and -100 do balance, but would leave the party with no amount.
  if (core::AmtEq(vouBuf->lines[0].amt, 0, Dec())) {
    core::MsgBoxIdWarn(1405);
    return 0;
  }
  // Two lines on one account would cancel each other out; with three or more lines a repeated
  // account is accepted.
  if (count == 2 && vouBuf->lines[0].acc == vouBuf->lines[1].acc) {
    core::MsgBoxIdWarn(1406);
    return 0;
  }
  const int type = vouBuf->hdr.type;
  if (type == model::kVtPayment || type == model::kVtReceipt) {
    model::CAccList& a = model::AccList();
    bool cash = false;
    // One cash, bank or bank overdraft account on any line is enough, whichever side it stands on.
    for (int n = 0; n < count && !cash; ++n) {
      const int acc = vouBuf->lines[size_t(n)].acc;
      cash = a.IsUnder(acc, model::kGrpCash) || a.IsUnder(acc, model::kGrpBank) || a.IsUnder(acc, model::kGrpBankOd);
    }
    if (!cash) {
      core::MsgBoxIdWarn(1407);
      return 0;
    }
  }
  return 1;
}

}  // namespace vouentry
