// CMulVou: a batch of vouchers between two accounts (see mulvou.h).
#include "core/store/section.h"
#include "vouentry/bulk/mulvou.h"

#include <algorithm>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/remarkfill.h"

namespace vouentry {

namespace mul_vou = dlgid::mul_vou;

namespace {
// Refresh uses these by position: 0, 1 and 4 go with the type, reference and remark, 2 with the
// debit account and 3 with the credit account.
constexpr int kLabels[] = {2159, 1449, 2160, 2161, 1448};
// The type combo's entries.
constexpr int kTypes[] = {0, 1, 4, 2};
// In the same order as kTypes, since the combo's index is looked up there: "Receipt" is third and
// gives 4.
const char* const kTypeNames[] = {"Contra", "Journal", "Receipt", "Payment"};
// Sunday comes first so that the combo's index is the weekday number the pattern compares with.
const char* const kWeekDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }
}  // namespace

// Contra and Payment start with the credit account, the other types with the debit account, and
// the first line is also the party line. A Payment of 500 gives c -500, then d +500, with c as
// party at -500; a Receipt gives d +500, then c -500. The two lines sum to zero. InitASplit comes
// first so that it can't undo the account and amount set after it.
void SetMulVouLines(int type, int32_t d, int32_t c, double x, model::CVoucher& v) {
  v.hdr.cASplit = 2;
  model::CVouList::InitASplit(v.lines[0]);
  model::CVouList::InitASplit(v.lines[1]);
  const bool creditFirst = type == model::kVtContra || type == model::kVtPayment;
  v.lines[0].acc = creditFirst ? c : d;
  v.lines[0].amt = creditFirst ? -x : x;
  v.lines[1].acc = creditFirst ? d : c;
  v.lines[1].amt = creditFirst ? x : -x;
  v.hdr.party = v.lines[0].acc;
  v.hdr.amtParty = v.lines[0].amt;
}

// One type, one pair of accounts, one reference and one remark serve the whole batch; a row holds
// just a date and an amount. Generate, AddRow and EditRow change rows_ and call Refresh, which
// sorts and totals the rows and locks the shared fields while there are any. OnOK makes a voucher
// of each row and keeps the unsaved ones listed.
CMulVou::CMulVou(ui::WindowHandle parent) : CBaseDlg(mul_vou::kDialog, parent, "DLG_MULVOU.HTM", {.arrowList = &view_}) {}

int CMulVou::Dec() const { return core::Company().hdr.digits; }

bool CMulVou::OnInitDialog() {
  rows_.clear();
  rows_.reserve(kMaxMulVouRows);
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : ui::kIdOk);
  for (const char* name : kTypeNames) AddString(mul_vou::Type, name);
  SetCurSel(mul_vou::Type, 0);
  SetLimit(mul_vou::Ref, 24);
  SetLimit(mul_vou::Remark, 500);
  debit_.Attach(*this, mul_vou::Debit);
  debit_.Init(&model::AccList().NameIndex(), 0);
  credit_.Attach(*this, mul_vou::Credit);
  credit_.Init(&model::AccList().NameIndex(), 0);
  remark_.Attach(*this, mul_vou::Remark);
  amount_.Attach(*this, mul_vou::Amount);
  amount_.Setup(-1, Dec());
  amount_.SetAmount(0);
  step_.Attach(*this, mul_vou::Step);
  step_.Setup(-1, Dec());
  step_.SetAmount(1);
  percent_.Attach(*this, mul_vou::Percent);
  percent_.Setup(-1, 4);
  core::DateRange year;
  core::CurYearRange(year);
  SetText(mul_vou::From, core::DateText(year.from));
  SetText(mul_vou::To, core::DateText(year.to));
  // Needs the type combo filled and both account combos attached, since it sets type_ and fills
  // the account lists for it.
  OnTypeChange();
  percent_.SetAmount(5);
  view_.Attach(*this, mul_vou::List);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= RowCount()) return {};
    const MulVouRow& r = rows_[size_t(row)];
    return col == 0 ? std::string(core::DateText(r.date)) : Trimmed(core::AmtText(r.amount, Dec()));
  });
  view_.Init(nullptr, -1, {{"Date", 50, false}, {"Amount", 50, true}});
  CheckRadio(mul_vou::PatternFirst, mul_vou::PatternLast, mul_vou::MonthlyBetween);
  for (const char* day : kWeekDays) AddString(mul_vou::WeekDay, day);
  // Index 1 is Monday.
  SetCurSel(mul_vou::WeekDay, 1);
  SetText(mul_vou::FirstDay, "1");
  SetText(mul_vou::LastDay, "5");
  SetText(mul_vou::DaysBefore, "0");
  auto varyChanged = [this] {
    const bool on = GetCheck(mul_vou::Vary) != 0;
    Enable(mul_vou::Percent, on);
    Enable(mul_vou::PercentSign, on);
  };
  // Called once by hand so that the percent field matches the box before the first click.
  varyChanged();
  OnClick(mul_vou::Vary, varyChanged);
  On(mul_vou::Type, ui::kSelChange, [this] { OnTypeChange(); });
  // The accounts are kept as picked: a section that takes up another
  // computer's changes records them first, a new pick records it anew.
  HiddenAccountTeller::OnLeave(*this, debit_, [this] { debitHidden_.Tell(debit_, type_, false); });
  HiddenAccountTeller::OnLeave(*this, credit_, [this] { creditHidden_.Tell(credit_, type_, false); });
  On(mul_vou::Debit, ui::kCbnSelEndOk, [this] { model::Repick(picks_, debit_.TakenId()); });
  On(mul_vou::Credit, ui::kCbnSelEndOk, [this] { model::Repick(picks_, credit_.TakenId()); });
  // Both accounts share picks_, so the callback notes the two selections together.
  watch_ = std::make_unique<model::PickWatch>(
      [this] { model::NotePicks(picks_, {debit_.GetSelId(), credit_.GetSelId()}); });
  OnClick(mul_vou::Generate, [this] { Generate(); });
  OnClick(mul_vou::Add, [this] { AddRow(); });
  OnClick(mul_vou::Edit, [this] { EditRow(); });
  On(mul_vou::List, ui::kDblClick, [this] { EditRow(); });
  OnClick(mul_vou::Delete, [this] {
    const int sel = view_.GetSelRow();
    if (sel < 0 || sel >= RowCount()) return;
    rows_.erase(rows_.begin() + sel);
    Refresh();
  });
  OnClick(mul_vou::Clear, [this] {
    rows_.clear();
    Refresh();
  });
  OnClick(mul_vou::RemarkBtn, [this] {
    model::StdRem().Add(type_, GetText(mul_vou::Remark));
    FillRemarkCombo(*this, mul_vou::Remark, type_);
  });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  Refresh();
  view_.PlaceOverCell(1, mul_vou::Total);
  return true;
}

void CMulVou::OnTypeChange() {
  const std::string remark = GetText(mul_vou::Remark);
  const int sel = GetCurSel(mul_vou::Type);
  // No selection gives -1, which falls back to the first type, Contra.
  type_ = kTypes[sel >= 0 && sel < 4 ? sel : 0];
  model::CAccList& a = model::AccList();
  // Both combos list from the same name index. The debit list must be filled before the filter is
  // set for the credit side, or both would show the credit accounts; the two selections are read
  // before either filter.
  const int d = debit_.GetSelId(), c = credit_.GetSelId();
  a.FilterByVouType(0, type_, 1);
  debit_.SetCurId(d);
  debit_.Fill();
  a.FilterByVouType(1, type_, 1);
  credit_.SetCurId(c);
  credit_.Fill();
  SetText(mul_vou::Remark, remark);
  FillRemarkCombo(*this, mul_vou::Remark, type_);
}

void CMulVou::Refresh() {
  // The stable sort keeps rows of the same date in the order they were added.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const MulVouRow& x, const MulVouRow& y) { return x.date < y.date; });
  SetText(mul_vou::Count, std::to_string(RowCount()) + " vouchers");
  view_.SetRowCount(RowCount());
  double total = 0;
  for (const MulVouRow& r : rows_) total += r.amount;
  SetText(mul_vou::Total, Trimmed(core::AmtText(total, Dec())));
  // The type, accounts, reference and remark belong to the whole batch; the
  // accounts reopen when OK refuses them (or one names no account), so that
  // the batch can be mended without losing its rows.
  const bool empty = rows_.empty();
  for (int id : {mul_vou::Type, mul_vou::Ref, mul_vou::Remark}) Enable(id, empty);
  for (int id : {kLabels[0], kLabels[1], kLabels[4]}) Enable(id, empty);
  EnableAccount(debit_, mul_vou::Debit, kLabels[2], empty);
  EnableAccount(credit_, mul_vou::Credit, kLabels[3], empty);
}

void CMulVou::EnableAccount(const dialogs::CListCombo& combo, int id, int label, bool empty) {
  // With rows listed, an account opens after OK has refused the pair, or while its combo names no
  // account.
  const bool open = empty || mendAccounts_ || combo.GetSelId() < 0;
  Enable(id, open);
  Enable(label, open);
}

// Reads one end of the range and refuses a date outside the accounting year. Months are counted in
// one running number, so the year is first to first + 11, across the turn of the calendar year
// too. A refusal leaves the focus on the field with its text selected.
bool CMulVou::ReadRangeEnd(int id, const char* what, int32_t& date) {
  auto refuse = [this, id] {
    SetFocus(id);
    SetEditSel(id, 0, -1);
    return false;
  };
  date = core::Company().hdr.curDate;
  if (!core::ParseDate(GetText(id).substr(0, 19).c_str(), date, 1)) return refuse();
  const int32_t first = core::CompanyCtx().firstMonth, m = core::MonthOf(date);
  if (m < first || m > first + 11) {
    core::MsgBoxId(1392, what);
    return refuse();
  }
  return true;
}

void CMulVou::Generate() {
  MulVouPattern p;
  p.amount = amount_.GetAmount();
  p.step = step_.GetAmount();
  if (core::AmtEq(p.amount, 0, Dec())) {
    core::MsgBoxId(57682, "Amount");
    SetFocus(mul_vou::Amount);
    SetEditSel(mul_vou::Amount, 0, -1);
    return;
  }
  if (!ReadRangeEnd(mul_vou::From, "From", p.from) || !ReadRangeEnd(mul_vou::To, "To ", p.to)) return;
  // A range typed backwards is turned round rather than refused.
  if (p.to < p.from) std::swap(p.from, p.to);
  if (!rows_.empty()) {
    // Yes to the first question replaces the rows; No leads to the second, where Yes adds to them
    // and No leaves them as they are.
    if (core::MsgBoxIdYesNo(1385)) rows_.clear();
    else if (!core::MsgBoxIdYesNo(1386)) return;
  }
  p.vary = GetCheck(mul_vou::Vary) != 0;
  if (p.vary) {
    p.percent = percent_.GetAmount();
    if (core::AmtGt(p.percent, 80, Dec())) return;
  }
  switch (GetCheckedRadio(mul_vou::PatternFirst, mul_vou::PatternLast)) {
    case mul_vou::MonthlyBefore: p.kind = MulVouPattern::kMonthlyBeforeLast; break;
    case mul_vou::Weekly: p.kind = MulVouPattern::kWeekly; break;
    case mul_vou::Daily: p.kind = MulVouPattern::kDaily; break;
    default: p.kind = MulVouPattern::kMonthlyBetween; break;
  }
  // Text that is no number gives 0. As a first day that becomes -1 in the generator, which lifts
  // it to the 1st.
  p.firstDay = std::atoi(GetText(mul_vou::FirstDay).c_str());
  p.lastDay = std::atoi(GetText(mul_vou::LastDay).c_str());
  p.daysBeforeLast = std::atoi(GetText(mul_vou::DaysBefore).c_str());
  p.weekDay = std::max(0, GetCurSel(mul_vou::WeekDay));
  GenerateMulVouRows(p, core::CompanyCtx().firstMonth, random_, rows_);
  Refresh();
}

void CMulVou::AddRow() {
  if (RowCount() >= kMaxMulVouRows) return;
  // The new row starts at amount 0, which the dialog refuses, so an amount has to be typed before
  // the row is added.
  MulVouRow row{core::Company().hdr.curDate, 0};
  CEdMulVou dlg(row, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  rows_.push_back(row);
  Refresh();
}

void CMulVou::EditRow() {
  const int sel = view_.GetSelRow();
  if (sel < 0 || sel >= RowCount()) return;
  CEdMulVou dlg(rows_[size_t(sel)], Handle());
  // The dialog writes straight into rows_. Refresh is needed because a changed date can move the
  // row and a changed amount alters the total.
  if (dlg.DoModal() == ui::kIdOk) Refresh();
}

void CMulVou::OnDestroy() {
  // The callback reads both account combos, so it is dropped before the base class takes the
  // dialog down.
  watch_.reset();
  CBaseDlg::OnDestroy();
}

// The listed rows are no vouchers yet: Esc or Cancel asks before they go.
void CMulVou::OnCancel() {
  if (!rows_.empty() && !core::MsgBoxIdYesNo(57701)) return;
  EndDialog(ui::kIdCancel);
}

void CMulVou::OnOK() {
  const int32_t d = debit_.GetSelId(), c = credit_.GetSelId();
  // A combo whose typed name matched nothing names no account: say so, and
  // why when the box leaves out the account the name begins.
  if (d < 0 || c < 0) {
    // When both accounts are missing the debit side is dealt with first. The general message
    // appears only if Tell had nothing to say.
    if (!(d < 0 ? debitHidden_.Tell(debit_, type_, true) : creditHidden_.Tell(credit_, type_, true)))
      core::MsgBoxIdWarn(57743);
    // Set before Refresh, which opens the account fields by it, and the focus comes last because a
    // disabled field can't take it.
    mendAccounts_ = true;
    Refresh();
    SetFocus(d < 0 ? mul_vou::Debit : mul_vou::Credit);
    return;
  }
  // One account on both sides would cancel itself out. Both fields open again, so either can be
  // changed.
  if (d == c) {
    core::MsgBoxId(1364);
    mendAccounts_ = true;
    Refresh();
    SetFocus(mul_vou::Debit);
    return;
  }
  const std::string remark = GetText(mul_vou::Remark).substr(0, 500), ref = GetText(mul_vou::Ref).substr(0, 24);
  const int count = RowCount();
  // Captures the accounts, reference and remark of this function by reference, so the saver must
  // not call it after OnOK returns.
  auto build = [&](int row, model::CVoucher& v) {
    v.hdr.type = type_;
    v.hdr.date = rows_[size_t(row)].date;
    v.hdr.ref = ref;
    v.remark = remark;
    SetMulVouLines(type_, d, c, rows_[size_t(row)].amount, v);
    model::NotePicks(picks_, {d, c});
    v.picks = picks_;
  };
  BulkSaver saver(count, build);
  if (!saver.TrialAsked()) return;
  std::vector<char> saved;
  saver.Save(core::SectionId::kBulkVouchers, saved);
  // Renames are taken up before KeepUnsaved, while n still numbers the rows as the saver got them.
  for (int n = 0; n < count; ++n)
    if (!saved[size_t(n)]) model::TakeUpRenames(picks_, saver.PicksAfter(n));
  KeepUnsaved(rows_, saved, saver);
  // The dialog stays open after saving. With all rows gone the remark is cleared for the next
  // batch, while the accounts and reference stay.
  if (rows_.empty()) SetText(mul_vou::Remark, "");
  // Cleared before Refresh, so that the accounts lock again if unsaved rows remain.
  mendAccounts_ = false;
  Refresh();
}

}  // namespace vouentry
