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

namespace ctl = dlgid::cb_vou;

namespace {
std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }
}  // namespace

CCbVou::CCbVou(int account, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_CBVOU.HTM", {.arrowList = &view_}), account_(account), hidden_(account) {
  cash_ = model::AccList().IsUnder(account, model::kGrpCash) != 0;
  // The accounts are kept as picked: a section that takes up another
  // computer's changes records what is not recorded yet first.
  model::Repick(ownPick_, account_);
}

void CCbVou::OnDestroy() {
  watch_.reset();
  CBaseDlg::OnDestroy();
}

int CCbVou::Dec() const { return core::Company().hdr.digits; }

bool CCbVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  date_ = core::Company().hdr.curDate;
  SetText(ctl::Date, core::DateText(date_));
  SetText(ctl::WeekDay, core::WeekDayName(core::WeekDay(date_)));
  SetLimit(ctl::Num, 25);
  SetLimit(ctl::Ref, 24);
  SetLimit(ctl::Remark, 500);
  mask_ = 0x3f;
  SetCheck(ctl::BoxDate, 1);
  SetCheck(ctl::BoxNum, 1);
  SetCheck(ctl::BoxRef, 1);
  SetCheck(ctl::BoxOut, 1);
  SetCheck(ctl::BoxIn, 1);
  SetCheck(ctl::BoxRemark, 1);
  // The labels carry the amount fields' access keys; the field boxes show
  // the same words without them (one key reaches one field) nor the colon.
  const std::string outText = cash_ ? "&Given :" : "&Withdrawn :";
  const std::string inText = cash_ ? "&Received :" : "De&posited :";
  auto plain = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    return t.substr(0, t.find(" :"));
  };
  SetText(ctl::OutLabel, outText);
  SetText(ctl::BoxOut, plain(outText));
  SetText(ctl::InLabel, inText);
  SetText(ctl::BoxIn, plain(inText));

  accCombo_.Attach(*this, ctl::Acc);
  On(ctl::Acc, ui::kCbnSelEndOk, [this] { model::Repick(comboPick_, accCombo_.TakenId()); });
  watch_ = std::make_unique<model::PickWatch>([this] {
    model::NotePicks(ownPick_, {account_});
    model::NotePicks(comboPick_, {accCombo_.GetSelId()});
    for (CbEntry& r : rows_) model::NotePicks(r.picks, {r.account});
  });
  accCombo_.Init(&model::AccList().NameIndex(), -1, ctl::NewAcc, ctl::FindAcc, true, [this] { Refilter(-1); });
  HiddenAccountTeller::OnLeave(*this, accCombo_, [this] { hidden_.Tell(accCombo_, model::kVtContra, false); });
  Refilter(-1);
  out_.Attach(*this, ctl::Out);
  out_.Setup(-1, Dec());
  out_.SetAmount(0);
  in_.Attach(*this, ctl::In);
  in_.Setup(-1, Dec());
  in_.SetAmount(0);
  remark_.Attach(*this, ctl::Remark);

  view_.Attach(*this, ctl::List);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= RowCount()) return {};
    const CbEntry& r = rows_[size_t(row)];
    const bool credit = core::AmtLt(r.amount, 0, Dec());
    switch (col) {
      case 0: return core::DateText(r.date);
      case 1: return model::IsVouType(r.type) ? model::kVouType[r.type].name : "";
      case 2: return model::AccList().GetAccName(r.account);
      case 3: return credit ? std::string() : Trimmed(core::AmtText(r.amount, Dec()));
      default: return credit ? Trimmed(core::AmtText(r.amount, Dec())) : std::string();
    }
  });
  view_.Init(nullptr, -1,
             {{"Date", 18, false}, {"Type", 12, false}, {"Account", 30, false}, {"Debit", 20, true},
              {"Credit", 20, true}});
  Refresh();

  core::DateRange year;
  core::CurYearRange(year);
  balance_ = model::AccList().GetPeriodBal(account_, year.to, year.from);
  SetText(ctl::BalBefore, Trimmed(core::AmtTextDrCr(balance_, Dec())));
  ShowBalance();
  SetText(ctl::SelInfo, "");
  SetWindowText("Vouchers for '" + model::AccList().GetAccName(account_) + "'");

  for (int id : {ctl::BoxDate, ctl::BoxNum, ctl::BoxRef, ctl::BoxOut, ctl::BoxIn, ctl::BoxRemark})
    OnClick(id, [this, id] { OnFieldBox(id); });
  On(ctl::Date, ui::kEnKillFocus, [this] { OnDateLeft(); });
  On(ctl::Remark, ui::kCbnSetFocus, [this] { OnRemarkFocus(); });
  On(ctl::List, ui::kSelChange, [this] { ShowSelected(); });
  On(ctl::List, ui::kDblClick, [this] { EditRow(); });
  OnClick(ctl::Add, [this] { AddRow(); });
  OnClick(ctl::Edit, [this] { EditRow(); });
  OnClick(ctl::Delete, [this] { DeleteRow(); });
  OnClick(dialogs::kNextFieldId, [this] { OnEnter(); });
  OnClick(ctl::NewAcc, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindAccount);
    Refilter(made);
  });
  OnClick(ctl::FindAcc, [this] {
    masters::CFindAccDlg dlg({.pick = true}, Handle());
    Refilter(dlg.DoModal() == ui::kIdOk ? dlg.ResultId() : -1);
  });
  OnClick(ctl::RemarkBtn, [this] {
    if (lastType_ < 0) return;
    model::StdRem().Add(lastType_, GetText(ctl::Remark));
    FillRemarkCombo(*this, ctl::Remark, lastType_);
  });
  SetFocus(ctl::Date);
  SetEditSel(ctl::Date, 0, -1);
  return false;
}

// The other account may be any account a Contra credits or a Payment
// debits in its first lines, but not this one.
void CCbVou::Refilter(int select) {
  model::CAccList& a = model::AccList();
  const int keep = select >= 0 ? select : accCombo_.GetSelId();
  a.FilterByVouType(1, model::kVtContra, 1);
  a.FilterByVouType(0, model::kVtPayment, 0);
  a.NameIndex().Hide(account_);
  a.NameIndex().ApplyFilter();
  accCombo_.SetCurId(keep);
  accCombo_.Fill();
}

void CCbVou::SetFieldMask() {
  mask_ = 0;
  const int boxes[] = {ctl::BoxDate, ctl::BoxNum, ctl::BoxRef, ctl::BoxOut, ctl::BoxIn, ctl::BoxRemark};
  for (int i = 0; i < 6; ++i)
    if (GetCheck(boxes[i])) mask_ |= 1 << i;
}

void CCbVou::ApplyFieldMask() {
  const std::pair<int, int> fields[] = {{kFNum, ctl::Num}, {kFRef, ctl::Ref}, {kFOut, ctl::Out}, {kFIn, ctl::In},
                                        {kFRemark, ctl::Remark}};
  for (auto [bit, id] : fields) {
    const bool on = (mask_ & bit) != 0;
    Enable(id, on);
    if (!on) SetText(id, id == ctl::Out || id == ctl::In ? Trimmed(core::AmtPlain(0, Dec())) : "");
  }
}

void CCbVou::OnFieldBox(int id) {
  // At least one amount field stays in use.
  if (id == ctl::BoxOut && !GetCheck(ctl::BoxOut)) SetCheck(ctl::BoxIn, 1);
  if (id == ctl::BoxIn && !GetCheck(ctl::BoxIn)) SetCheck(ctl::BoxOut, 1);
  SetFieldMask();
  ApplyFieldMask();
}

void CCbVou::OnDateLeft() {
  core::PackedDate d = date_;
  if (!core::ParseDate(GetText(ctl::Date).substr(0, 29).c_str(), d, 0)) {
    SetText(ctl::WeekDay, "???");
    return;
  }
  date_ = d;
  SetText(ctl::Date, core::DateText(d));
  SetText(ctl::WeekDay, core::WeekDayName(core::WeekDay(d)));
}

int CCbVou::ReadRow(bool withDate, CbEntry& row) {
  const double g = (mask_ & kFOut) ? out_.GetAmount() : 0;
  const double r = (mask_ & kFIn) ? in_.GetAmount() : 0;
  lastType_ = -1;
  const bool gZero = core::AmtEq(g, 0, Dec()), rZero = core::AmtEq(r, 0, Dec());
  if ((mask_ & kFOut) && (mask_ & kFIn)) {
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
  if (withDate) {
    core::PackedDate d = date_;
    if (!core::ParseDate(GetText(ctl::Date).substr(0, 29).c_str(), d, 1) || !core::CheckVouDate(d)) {
      SetFocus(ctl::Date);
      SetEditSel(ctl::Date, 0, -1);
      return 0;
    }
    date_ = d;
    row.date = d;
  }
  row.vNum = GetText(ctl::Num).substr(0, 25);
  row.ref = GetText(ctl::Ref).substr(0, 24);
  row.remark = GetText(ctl::Remark).substr(0, 500);
  row.type = CbRowType(row.account, row.amount);
  lastType_ = row.type;
  return 1;
}

void CCbVou::AddRow() {
  if (RowCount() >= kMaxRows) return;
  const int first = (mask_ & kFDate) ? ctl::Date : (mask_ & kFNum) ? ctl::Num : (mask_ & kFRef) ? ctl::Ref : ctl::Acc;
  SetFocus(first);
  SetEditSel(first, 0, -1);
  CbEntry row;
  if (!ReadRow(true, row)) return;
  // Every voucher line names an account: a row without one is not taken.
  if (row.account < 0) {
    if (!hidden_.Tell(accCombo_, model::kVtContra, true)) core::MsgBoxIdWarn(57743);
    SetFocus(ctl::Acc);
    return;
  }
  if (!core::Company().CanAddVou(row.type, row.date, 1)) {
    SetFocus(ctl::Date);
    SetEditSel(ctl::Date, 0, -1);
    return;
  }
  if (model::AccList().IsLocked(row.account)) {
    core::MsgBoxId(1283);
    SetFocus(ctl::Acc);
    return;
  }
  out_.SetAmount(0);
  in_.SetAmount(0);
  balance_ += row.amount;
  ShowBalance();
  if (const model::MasterPick* p = model::FindPick(comboPick_, row.account)) row.picks = {*p};
  else model::Repick(row.picks, row.account);
  rows_.push_back(row);
  Refresh();
  view_.SelectRow(RowCount() - 1);
  ShowSelected();
}

void CCbVou::OnEnter() {
  if (ui::CurrentKeyMods().ctrl) {
    OnOK();
    return;
  }
  int focus = FocusId();
  if (focus == ctl::Out) {
    if (core::AmtEq(out_.GetAmount(), 0, Dec()) && (mask_ & kFIn)) {
      SetFocus(ctl::In);
      SetEditSel(ctl::In, 0, -1);
      return;
    }
    focus = ctl::In;
  }
  if (focus == ctl::In) {
    if (mask_ & kFRemark) SetFocus(ctl::Remark);
    else AddRow();
    return;
  }
  if (focus == ctl::Remark) {
    AddRow();
    return;
  }
  NextDlgCtrl();
}

void CCbVou::OnRemarkFocus() {
  CbEntry row;
  if (ReadRow(false, row)) FillRemarkCombo(*this, ctl::Remark, row.type);
}

void CCbVou::ShowSelected() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) {
    SetText(ctl::SelInfo, "");
    return;
  }
  const CbEntry& r = rows_[size_t(sel)];
  SetText(ctl::SelInfo, "Ref.: " + r.ref + ", Rem: " + r.remark);
}

void CCbVou::EditRow() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) return;
  CbEntry& r = rows_[size_t(sel)];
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
  view_.SelectRow(std::min(sel, RowCount() - 1));
  ShowSelected();
}

void CCbVou::Refresh() {
  const int sel = view_.GetSelRow();
  view_.SetRowCount(RowCount());
  if (sel >= 0 && sel < RowCount()) view_.SelectRow(sel);
  SetText(ctl::Count, std::to_string(RowCount()) + " vouchers");
}

void CCbVou::ShowBalance() { SetText(ctl::BalAfter, Trimmed(core::AmtTextDrCr(balance_, Dec()))); }

void CCbVou::OnOK() {
  if (!core::MsgBoxIdYesNo(57700)) return;
  const int count = RowCount();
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
  for (int n = 0; n < count; ++n)
    if (!saved[size_t(n)]) {
      model::TakeUpRenames(rows_[size_t(n)].picks, saver.PicksAfter(n));
      model::TakeUpRenames(ownPick_, saver.PicksAfter(n));
    }
  KeepUnsaved(rows_, saved, saver);
  // The balance before the vouchers now holds the saved ones.
  core::DateRange year;
  core::CurYearRange(year);
  const double before = model::AccList().GetPeriodBal(account_, year.to, year.from);
  SetText(ctl::BalBefore, Trimmed(core::AmtTextDrCr(before, Dec())));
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
    CCbVou dlg(pick.ResultId());
    dlg.DoModal();
  }
}

}  // namespace vouentry
