// CCbVou: the cash book page of one cash or bank account (see cbvou.h).
#include "core/store/section.h"
#include "vouentry/bulk/cbvou.h"

#include <algorithm>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/remarkfill.h"

namespace vouentry {

namespace cb_vou = dlgid::cb_vou;

namespace {
std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }
}  // namespace

// Builds one page for one account, whose number stays fixed in account_. Typed rows collect in
// rows_ as pending entries: AddRow appends what ReadRow checked, EditRow and DeleteRow change the
// list, and OnOK turns the rows into vouchers through a BulkSaver. Nothing is a voucher before
// that. The base constructor runs before view_ is constructed, so it can do no more than keep the
// address it is given.
CCbVou::CCbVou(int account, ui::WindowHandle parent)
    : CBaseDlg(cb_vou::kDialog, parent, "DLG_CBVOU.HTM", {.arrowList = &view_}), account_(account), hidden_(account) {
  cash_ = model::AccList().IsUnder(account, model::kGrpCash) != 0;
  // The accounts are kept as picked: a section that takes up another
  // computer's changes records what is not recorded yet first.
  model::Repick(ownPick_, account_);
}

// The watch's callback reads accCombo_ and the rows through `this`, so it has to go before the
// base class takes the dialog down.
void CCbVou::OnDestroy() {
  watch_.reset();
  CBaseDlg::OnDestroy();
}

int CCbVou::Dec() const { return core::Company().hdr.digits; }

bool CCbVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Under the Return-for-next-field setting the default id is the one OnEnter is bound to below;
  // otherwise it is OK.
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  date_ = core::Company().hdr.curDate;
  SetText(cb_vou::Date, core::DateText(date_));
  SetText(cb_vou::WeekDay, core::WeekDayName(core::WeekDay(date_)));
  SetLimit(cb_vou::Num, 25);
  SetLimit(cb_vou::Ref, 24);
  SetLimit(cb_vou::Remark, 500);
  // 0x3f is all six field bits, which must agree with the six boxes ticked here.
  mask_ = 0x3f;
  SetCheck(cb_vou::BoxDate, 1);
  SetCheck(cb_vou::BoxNum, 1);
  SetCheck(cb_vou::BoxRef, 1);
  SetCheck(cb_vou::BoxOut, 1);
  SetCheck(cb_vou::BoxIn, 1);
  SetCheck(cb_vou::BoxRemark, 1);
  // The labels carry the amount fields' access keys; the field boxes show
  // the same words without them (one key reaches one field) nor the colon.
  const std::string outText = cash_ ? "&Given :" : "&Withdrawn :";
  const std::string inText = cash_ ? "&Received :" : "De&posited :";
  // Drops the access key mark and the colon: "De&posited :" becomes "Deposited". A text without "
  // :" is kept whole, since find then gives npos.
  auto plain = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    return t.substr(0, t.find(" :"));
  };
  SetText(cb_vou::OutLabel, outText);
  SetText(cb_vou::BoxOut, plain(outText));
  SetText(cb_vou::InLabel, inText);
  SetText(cb_vou::BoxIn, plain(inText));

  accCombo_.Attach(*this, cb_vou::Acc);
  On(cb_vou::Acc, ui::kCbnSelEndOk, [this] { model::Repick(comboPick_, accCombo_.TakenId()); });
  // Three places hold account numbers while the page is open: this account, the combo and the
  // pending rows. The callback notes the picks of all three, so a new place that keeps an account
  // number has to be added here.
  watch_ = std::make_unique<model::PickWatch>([this] {
    model::NotePicks(ownPick_, {account_});
    model::NotePicks(comboPick_, {accCombo_.GetSelId()});
    for (CbEntry& r : rows_) model::NotePicks(r.picks, {r.account});
  });
  accCombo_.Init(&model::AccList().NameIndex(), -1, cb_vou::NewAcc, cb_vou::FindAcc, true, [this] { Refilter(-1); });
  HiddenAccountTeller::OnLeave(*this, accCombo_, [this] { hidden_.Tell(accCombo_, model::kVtContra, false); });
  Refilter(-1);
  out_.Attach(*this, cb_vou::Out);
  out_.Setup(-1, Dec());
  out_.SetAmount(0);
  in_.Attach(*this, cb_vou::In);
  in_.Setup(-1, Dec());
  in_.SetAmount(0);
  remark_.Attach(*this, cb_vou::Remark);

  view_.Attach(*this, cb_vou::List);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= RowCount()) return {};
    const CbEntry& r = rows_[size_t(row)];
    // The sign picks the column: -250 fills Credit and leaves Debit blank, +250 does the reverse.
    // The test uses the company's decimals, as ReadRow does.
    const bool credit = core::AmtLt(r.amount, 0, Dec());
    switch (col) {
      case 0: return core::DateText(r.date);
      // The check guards the index into kVouType.
      case 1: return model::IsVouType(r.type) ? model::kVouType[r.type].name : "";
      case 2: return model::AccList().GetAccName(r.account);
      case 3: return credit ? std::string() : Trimmed(core::AmtText(r.amount, Dec()));
      default: return credit ? Trimmed(core::AmtText(r.amount, Dec())) : std::string();
    }
  });
  // The order of these headings must follow the column numbers in the cell text function above,
  // where the last column is its default case.
  view_.Init(nullptr, -1,
             {{"Date", 18, false}, {"Type", 12, false}, {"Account", 30, false}, {"Debit", 20, true},
              {"Credit", 20, true}});
  Refresh();

  core::DateRange year;
  core::CurYearRange(year);
  // From here on balance_ is the account's balance for the current year plus the amounts of the
  // rows in rows_. Adding, editing and deleting a row each adjust it by that row's amount, and
  // OnOK works it out afresh after a partial save.
  balance_ = model::AccList().GetPeriodBal(account_, year.to, year.from);
  SetText(cb_vou::BalBefore, Trimmed(core::AmtTextDrCr(balance_, Dec())));
  ShowBalance();
  SetText(cb_vou::SelInfo, "");
  SetWindowText("Vouchers for '" + model::AccList().GetAccName(account_) + "'");

  // The id is captured by value because the loop variable is gone by the time a box is clicked.
  for (int id : {cb_vou::BoxDate, cb_vou::BoxNum, cb_vou::BoxRef, cb_vou::BoxOut, cb_vou::BoxIn, cb_vou::BoxRemark})
    OnClick(id, [this, id] { OnFieldBox(id); });
  On(cb_vou::Date, ui::kEnKillFocus, [this] { OnDateLeft(); });
  On(cb_vou::Remark, ui::kCbnSetFocus, [this] { OnRemarkFocus(); });
  On(cb_vou::List, ui::kSelChange, [this] { ShowSelected(); });
  On(cb_vou::List, ui::kDblClick, [this] { EditRow(); });
  OnClick(cb_vou::Add, [this] { AddRow(); });
  OnClick(cb_vou::Edit, [this] { EditRow(); });
  OnClick(cb_vou::Delete, [this] { DeleteRow(); });
  OnClick(dialogs::kNextFieldId, [this] { OnEnter(); });
  // A negative result makes Refilter keep the present choice. The list is filtered again in either
  // case, because it is the shared name index that other dialogs filter too.
  OnClick(cb_vou::NewAcc, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindAccount);
    Refilter(made);
  });
  OnClick(cb_vou::FindAcc, [this] {
    masters::CFindAccDlg dlg({.pick = true}, Handle());
    Refilter(dlg.DoModal() == ui::kIdOk ? dlg.ResultId() : -1);
  });
  OnClick(cb_vou::RemarkBtn, [this] {
    // Standard remarks are kept by voucher type, and lastType_ is -1 until ReadRow has made out a
    // row, so without one there is nothing to file the remark under.
    if (lastType_ < 0) return;
    model::StdRem().Add(lastType_, GetText(cb_vou::Remark));
    FillRemarkCombo(*this, cb_vou::Remark, lastType_);
  });
  SetFocus(cb_vou::Date);
  SetEditSel(cb_vou::Date, 0, -1);
  // False tells the dialog that the focus has been set here and is not to be moved to the first
  // control.
  return false;
}

// The other account may be any account a Contra credits or a Payment
// debits in its first lines, but not this one.
void CCbVou::Refilter(int select) {
  model::CAccList& a = model::AccList();
  // A negative `select` means keep what the combo holds. That is read before the filters change
  // and set again before Fill lists the names.
  const int keep = select >= 0 ? select : accCombo_.GetSelId();
  a.FilterByVouType(1, model::kVtContra, 1);
  a.FilterByVouType(0, model::kVtPayment, 0);
  // With this account in the list a row could name it on both lines of its voucher.
  a.NameIndex().Hide(account_);
  a.NameIndex().ApplyFilter();
  accCombo_.SetCurId(keep);
  accCombo_.Fill();
}

void CCbVou::SetFieldMask() {
  mask_ = 0;
  const int boxes[] = {cb_vou::BoxDate, cb_vou::BoxNum, cb_vou::BoxRef, cb_vou::BoxOut, cb_vou::BoxIn, cb_vou::BoxRemark};
  // The order of the boxes is the order of the mask bits: Ref is at index 2 and gives 1 << 2 = 4,
  // which is kFRef.
  for (int i = 0; i < 6; ++i)
    if (GetCheck(boxes[i])) mask_ |= 1 << i;
}

void CCbVou::ApplyFieldMask() {
  // The date is left out on purpose of this table: its box does not disable the field, it just
  // decides in AddRow where the next row starts. A row needs a date whatever the mask says.
  const std::pair<int, int> fields[] = {{kFNum, cb_vou::Num}, {kFRef, cb_vou::Ref}, {kFOut, cb_vou::Out}, {kFIn, cb_vou::In},
                                        {kFRemark, cb_vou::Remark}};
  for (auto [bit, id] : fields) {
    const bool on = (mask_ & bit) != 0;
    Enable(id, on);
    // A field out of use is emptied so that ReadRow does not pick up text the person can no longer
    // change.
    if (!on) SetText(id, id == cb_vou::Out || id == cb_vou::In ? Trimmed(core::AmtPlain(0, Dec())) : "");
  }
}

void CCbVou::OnFieldBox(int id) {
  // At least one amount field stays in use.
  if (id == cb_vou::BoxOut && !GetCheck(cb_vou::BoxOut)) SetCheck(cb_vou::BoxIn, 1);
  if (id == cb_vou::BoxIn && !GetCheck(cb_vou::BoxIn)) SetCheck(cb_vou::BoxOut, 1);
  // The mask is taken after the boxes are corrected, so the Out and In bits are not both clear.
  // The last branch in ReadRow relies on that.
  SetFieldMask();
  ApplyFieldMask();
}

void CCbVou::OnDateLeft() {
  core::PackedDate d = date_;
  if (!core::ParseDate(GetText(cb_vou::Date).substr(0, 29).c_str(), d, 0)) {
    SetText(cb_vou::WeekDay, "???");
    return;
  }
  date_ = d;
  SetText(cb_vou::Date, core::DateText(d));
  SetText(cb_vou::WeekDay, core::WeekDayName(core::WeekDay(d)));
}

// Returns 1 when the amount, and the date if asked for, can be used, else 0. The account is not
// checked: it may be -1 on success, and then the type follows from the sign alone. lastType_ is
// cleared first, so after a failure it does not name the type of an earlier row.
int CCbVou::ReadRow(bool withDate, CbEntry& row) {
  const double g = (mask_ & kFOut) ? out_.GetAmount() : 0;
  const double r = (mask_ & kFIn) ? in_.GetAmount() : 0;
  lastType_ = -1;
  const bool gZero = core::AmtEq(g, 0, Dec()), rZero = core::AmtEq(r, 0, Dec());
  if ((mask_ & kFOut) && (mask_ & kFIn)) {
    // Exactly one of the two amounts must be filled. Given 100 with received 0 makes -100; 100
    // with 50, or 0 with 0, is refused.
    if (gZero == rZero) return 0;
    row.amount = !rZero ? r : -g;
  } else if (mask_ & kFOut) {
    if (gZero) return 0;
    row.amount = -g;
  } else {
    if (rZero) return 0;
    row.amount = r;
  }
  row.account = accCombo_.GetSelId();
  // OnRemarkFocus reads without the date, so that entering the remark field can't throw the focus
  // back to the date.
  if (withDate) {
    core::PackedDate d = date_;
    if (!core::ParseDate(GetText(cb_vou::Date).substr(0, 29).c_str(), d, 1) || !core::CheckVouDate(d)) {
      SetFocus(cb_vou::Date);
      SetEditSel(cb_vou::Date, 0, -1);
      return 0;
    }
    // date_ takes the new value only when the date both parses and passes the voucher date check.
    date_ = d;
    row.date = d;
  }
  row.vNum = GetText(cb_vou::Num).substr(0, 25);
  row.ref = GetText(cb_vou::Ref).substr(0, 24);
  row.remark = GetText(cb_vou::Remark).substr(0, 500);
  row.type = CbRowType(row.account, row.amount);
  lastType_ = row.type;
  return 1;
}

void CCbVou::AddRow() {
  if (RowCount() >= kMaxRows) return;
  // The focus goes to the first field in use before the checks, ready for the next row. A check
  // that fails on the date or account moves it again to the field to be mended.
  const int first = (mask_ & kFDate) ? cb_vou::Date : (mask_ & kFNum) ? cb_vou::Num : (mask_ & kFRef) ? cb_vou::Ref : cb_vou::Acc;
  SetFocus(first);
  SetEditSel(first, 0, -1);
  CbEntry row;
  if (!ReadRow(true, row)) return;
  // Every voucher line names an account: a row without one is not taken.
  if (row.account < 0) {
    if (!hidden_.Tell(accCombo_, model::kVtContra, true)) core::MsgBoxIdWarn(57743);
    SetFocus(cb_vou::Acc);
    return;
  }
  if (!core::Company().CanAddVou(row.type, row.date, 1)) {
    SetFocus(cb_vou::Date);
    SetEditSel(cb_vou::Date, 0, -1);
    return;
  }
  if (model::AccList().IsLocked(row.account)) {
    core::MsgBoxId(1283);
    SetFocus(cb_vou::Acc);
    return;
  }
  // The amounts are cleared after the last check, so a refused row keeps what was typed. The
  // account, number, reference and remark stay for the next row.
  out_.SetAmount(0);
  in_.SetAmount(0);
  balance_ += row.amount;
  ShowBalance();
  // The pick noted when the account was chosen goes with the row. A new one is made just when the
  // combo's pick is for some other account.
  if (const model::MasterPick* p = model::FindPick(comboPick_, row.account)) row.picks = {*p};
  else model::Repick(row.picks, row.account);
  rows_.push_back(row);
  // The view must know the new row count before the last row can be selected.
  Refresh();
  view_.SelectRow(RowCount() - 1);
  ShowSelected();
}

// Ctrl+Enter works as OK. From the amounts, Enter leads to the remark if it is in use, else it
// adds the row; from the remark it adds the row.
void CCbVou::OnEnter() {
  if (ui::CurrentKeyMods().ctrl) {
    OnOK();
    return;
  }
  int focus = FocusId();
  if (focus == cb_vou::Out) {
    // An empty given field passes on to the received one. With 200 typed, the received field is
    // skipped, since ReadRow refuses two amounts.
    if (core::AmtEq(out_.GetAmount(), 0, Dec()) && (mask_ & kFIn)) {
      SetFocus(cb_vou::In);
      SetEditSel(cb_vou::In, 0, -1);
      return;
    }
    focus = cb_vou::In;
  }
  if (focus == cb_vou::In) {
    if (mask_ & kFRemark) SetFocus(cb_vou::Remark);
    else AddRow();
    return;
  }
  if (focus == cb_vou::Remark) {
    AddRow();
    return;
  }
  NextDlgCtrl();
}

void CCbVou::OnRemarkFocus() {
  // The remarks offered depend on the type, which needs an amount. This read also sets lastType_,
  // which the remark button uses.
  CbEntry row;
  if (ReadRow(false, row)) FillRemarkCombo(*this, cb_vou::Remark, row.type);
}

void CCbVou::ShowSelected() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) {
    SetText(cb_vou::SelInfo, "");
    return;
  }
  const CbEntry& r = rows_[size_t(sel)];
  SetText(cb_vou::SelInfo, "Ref.: " + r.ref + ", Rem: " + r.remark);
}

void CCbVou::EditRow() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) return;
  CbEntry& r = rows_[size_t(sel)];
  // The old amount comes out before the dialog and the row's amount goes back in after it,
  // whatever the answer. With a balance of 1000 and a row changed from -200 to -300: 1200, then
  // 900. r refers into rows_, so the list must not change while the dialog is open.
  balance_ -= r.amount;
  CEdCbEntry dlg(r, cash_, Handle());
  dlg.DoModal();
  balance_ += r.amount;
  ShowBalance();
  Refresh();
  view_.SelectRow(sel);
  ShowSelected();
}

void CCbVou::DeleteRow() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) return;
  balance_ -= rows_[size_t(sel)].amount;
  ShowBalance();
  rows_.erase(rows_.begin() + sel);
  Refresh();
  // The row that moved up is selected; after deleting the last one it is the new last row, and -1
  // when none is left.
  view_.SelectRow(std::min(sel, RowCount() - 1));
  ShowSelected();
}

void CCbVou::Refresh() {
  // The selection is read before the count changes and set again if that row still exists.
  const int sel = view_.GetSelRow();
  view_.SetRowCount(RowCount());
  if (sel >= 0 && sel < RowCount()) view_.SelectRow(sel);
  SetText(cb_vou::Count, std::to_string(RowCount()) + " vouchers");
}

void CCbVou::ShowBalance() { SetText(cb_vou::BalAfter, Trimmed(core::AmtTextDrCr(balance_, Dec()))); }

void CCbVou::OnOK() {
  if (!core::MsgBoxIdYesNo(57700)) return;
  const int count = RowCount();
  // Makes the voucher of one row for the saver. Its picks are those of the other account followed
  // by this account's own.
  auto build = [this](int row, model::CVoucher& v) {
    CbEntry& r = rows_[size_t(row)];
    BuildCbVoucher(r, account_, v);
    model::NotePicks(r.picks, {r.account});
    v.picks = r.picks;
    v.picks.insert(v.picks.end(), ownPick_.begin(), ownPick_.end());
  };
  BulkSaver saver(count, build);
  if (!saver.TrialAsked()) return;
  std::vector<char> saved;
  if (saver.Save(core::SectionId::kCashBankPage, saved) == count) {
    EndDialog(ui::kIdOk);
    return;
  }
  // Rows that stay take up the renames the saver met. This has to come before KeepUnsaved, because
  // n counts the rows as they were handed to the saver.
  for (int n = 0; n < count; ++n)
    if (!saved[size_t(n)]) {
      model::TakeUpRenames(rows_[size_t(n)].picks, saver.PicksAfter(n));
      model::TakeUpRenames(ownPick_, saver.PicksAfter(n));
    }
  KeepUnsaved(rows_, saved, saver);
  // The balance before the vouchers now holds the saved ones.
  core::DateRange year;
  core::CurYearRange(year);
  // Suppose 1000 before, with rows of +200 saved and -50 not: the balance before is now 1200 and
  // the one after 1150.
  const double before = model::AccList().GetPeriodBal(account_, year.to, year.from);
  SetText(cb_vou::BalBefore, Trimmed(core::AmtTextDrCr(before, Dec())));
  balance_ = before;
  for (const CbEntry& r : rows_) balance_ += r.amount;
  ShowBalance();
  Refresh();
  view_.SelectRow(0);
  ShowSelected();
}

void CCbVou::OnCancel() {
  if (RowCount() > 0 && !core::MsgBoxIdYesNo(57701)) return;
  EndDialog(ui::kIdCancel);
}

void RunCashBankVouchers() {
  model::CAccList& a = model::AccList();
  for (;;) {
    // The pick shows the cash and bank accounts only; set again before every
    // pick, since the dialog filters the same list for its own combo.
    a.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpBank);
    a.FilterUnderGroup(model::UnderGroup::kAlso, model::kGrpCash);
    a.FilterUnderGroup(model::UnderGroup::kAlso, model::kGrpBankOd);
    a.NameIndex().ApplyFilter();
    dialogs::CLstDlg pick(&a.NameIndex(), "Select Cash / Bank Account", {.mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
    if (a.IsLocked(pick.ResultId())) {
      core::MsgBoxId(1283);
      continue;
    }
    // Each account gets a new dialog with an empty list. Its result is not looked at: after OK or
    // Cancel the pick comes up again.
    CCbVou dlg(pick.ResultId());
    dlg.DoModal();
  }
}

}  // namespace vouentry
