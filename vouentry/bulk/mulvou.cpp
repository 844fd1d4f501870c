// CMulVou: a batch of vouchers between two accounts (see mulvou.h).
#include "vouentry/bulk/mulvou.h"

#include <algorithm>
#include <cstdlib>

#include "core/amount.h"
#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "platform/ui/keys.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/remarkfill.h"

namespace vouentry {

namespace {
constexpr int kType = 1150, kRef = 1095, kDebit = 1032, kCredit = 1031, kRemark = 1036, kRemarkBtn = 2049,
              kAmount = 1029, kVary = 1532, kPercent = 1060, kPercentSign = 1248, kStep = 1368, kFrom = 1980,
              kTo = 1981, kMonthlyBetween = 1536, kFirstDay = 1537, kLastDay = 1539, kMonthlyBefore = 1540,
              kDaysBefore = 1541, kWeekly = 1535, kWeekDay = 1274, kDaily = 1131, kGenerate = 1543, kList = 1004,
              kAdd = 1013, kEdit = 1005, kDelete = 1015, kClear = 1019, kCount = 1547, kTotal = 1044;
// The pattern buttons in their tab order, one radio group.
constexpr int kPatternFirst = 1131, kPatternLast = 1540;
constexpr int kLabels[] = {2159, 1449, 2160, 2161, 1448};
// The type combo's entries.
constexpr int kTypes[] = {0, 1, 4, 2};
const char* const kTypeNames[] = {"Contra", "Journal", "Receipt", "Payment"};
const char* const kWeekDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }
}  // namespace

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

CMulVou::CMulVou(ui::WindowHandle parent) : CBaseDlg(249, parent, "DLG_MULVOU.HTM", 1, 0, 1, &view_) {}

int CMulVou::Dec() const { return core::Company().hdr.digits; }

bool CMulVou::OnInitDialog() {
  rows_.clear();
  rows_.reserve(kMaxMulVouRows);
  CBaseDlg::OnInitDialog();
  SetDefId(shell::ReturnForNextField() ? shell::kNextFieldId : ui::kIdOk);
  for (const char* name : kTypeNames) AddString(kType, name);
  SetCurSel(kType, 0);
  SetLimit(kRef, 24);
  SetLimit(kRemark, 500);
  debit_.Attach(*this, kDebit);
  debit_.Init(&model::AccList().NameIndex(), 0);
  credit_.Attach(*this, kCredit);
  credit_.Init(&model::AccList().NameIndex(), 0);
  remark_.Attach(*this, kRemark);
  amount_.Attach(*this, kAmount);
  amount_.Setup(-1, Dec());
  amount_.SetAmount(0);
  step_.Attach(*this, kStep);
  step_.Setup(-1, Dec());
  step_.SetAmount(1);
  percent_.Attach(*this, kPercent);
  percent_.Setup(-1, 4);
  core::DateRange year;
  core::CurYearRange(year);
  SetText(kFrom, core::DateText(year.from));
  SetText(kTo, core::DateText(year.to));
  OnTypeChange();
  percent_.SetAmount(5);
  view_.Attach(*this, kList);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= RowCount()) return {};
    const MulVouRow& r = rows_[size_t(row)];
    return col == 0 ? std::string(core::DateText(r.date)) : Trimmed(core::AmtText(r.amount, Dec()));
  });
  view_.Init(nullptr, -1, {{"Date", 50, false}, {"Amount", 50, true}});
  CheckRadio(kPatternFirst, kPatternLast, kMonthlyBetween);
  for (const char* day : kWeekDays) AddString(kWeekDay, day);
  SetCurSel(kWeekDay, 1);
  SetText(kFirstDay, "1");
  SetText(kLastDay, "5");
  SetText(kDaysBefore, "0");
  auto varyChanged = [this] {
    const bool on = GetCheck(kVary) != 0;
    Enable(kPercent, on);
    Enable(kPercentSign, on);
  };
  varyChanged();
  OnClick(kVary, varyChanged);
  On(kType, ui::kSelChange, [this] { OnTypeChange(); });
  OnClick(kGenerate, [this] { Generate(); });
  OnClick(kAdd, [this] { AddRow(); });
  OnClick(kEdit, [this] { EditRow(); });
  On(kList, ui::kDblClick, [this] { EditRow(); });
  OnClick(kDelete, [this] {
    const int sel = view_.GetSelRow();
    if (sel < 0 || sel >= RowCount()) return;
    rows_.erase(rows_.begin() + sel);
    Refresh();
  });
  OnClick(kClear, [this] {
    rows_.clear();
    Refresh();
  });
  OnClick(kRemarkBtn, [this] {
    model::StdRem().Add(type_, GetText(kRemark));
    FillRemarkCombo(*this, kRemark, type_);
  });
  OnClick(shell::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  Refresh();
  view_.PlaceOverCell(1, kTotal);
  return true;
}

void CMulVou::OnTypeChange() {
  const std::string remark = GetText(kRemark);
  const int sel = GetCurSel(kType);
  type_ = kTypes[sel >= 0 && sel < 4 ? sel : 0];
  model::CAccList& a = model::AccList();
  const int d = debit_.GetSelId(), c = credit_.GetSelId();
  a.FilterByVouType(0, type_, 1);
  debit_.SetCurId(d);
  debit_.Fill();
  a.FilterByVouType(1, type_, 1);
  credit_.SetCurId(c);
  credit_.Fill();
  SetText(kRemark, remark);
  FillRemarkCombo(*this, kRemark, type_);
}

void CMulVou::Refresh() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const MulVouRow& x, const MulVouRow& y) { return x.date < y.date; });
  SetText(kCount, std::to_string(RowCount()) + " vouchers");
  view_.SetRowCount(RowCount());
  double total = 0;
  for (const MulVouRow& r : rows_) total += r.amount;
  SetText(kTotal, Trimmed(core::AmtText(total, Dec())));
  // The type, accounts, reference and remark belong to the whole batch.
  const bool empty = rows_.empty();
  for (int id : {kType, kDebit, kCredit, kRef, kRemark}) Enable(id, empty);
  for (int id : kLabels) Enable(id, empty);
}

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
    SetFocus(kAmount);
    SetEditSel(kAmount, 0, -1);
    return;
  }
  if (!ReadRangeEnd(kFrom, "From", p.from) || !ReadRangeEnd(kTo, "To ", p.to)) return;
  if (p.to < p.from) std::swap(p.from, p.to);
  if (!rows_.empty()) {
    if (core::MsgBoxIdYesNo(1385)) rows_.clear();
    else if (!core::MsgBoxIdYesNo(1386)) return;
  }
  p.vary = GetCheck(kVary) != 0;
  if (p.vary) {
    p.percent = percent_.GetAmount();
    if (core::AmtGt(p.percent, 80, Dec())) return;
  }
  switch (GetCheckedRadio(kPatternFirst, kPatternLast)) {
    case kMonthlyBefore: p.kind = MulVouPattern::kMonthlyBeforeLast; break;
    case kWeekly: p.kind = MulVouPattern::kWeekly; break;
    case kDaily: p.kind = MulVouPattern::kDaily; break;
    default: p.kind = MulVouPattern::kMonthlyBetween; break;
  }
  p.firstDay = std::atoi(GetText(kFirstDay).c_str());
  p.lastDay = std::atoi(GetText(kLastDay).c_str());
  p.daysBeforeLast = std::atoi(GetText(kDaysBefore).c_str());
  p.weekDay = std::max(0, GetCurSel(kWeekDay));
  GenerateMulVouRows(p, core::CompanyCtx().firstMonth, random_, rows_);
  Refresh();
}

void CMulVou::AddRow() {
  if (RowCount() >= kMaxMulVouRows) return;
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
  if (dlg.DoModal() == ui::kIdOk) Refresh();
}

void CMulVou::OnOK() {
  const int32_t d = debit_.GetSelId(), c = credit_.GetSelId();
  // A combo whose typed name matched nothing names no account: say so.
  if (d < 0 || c < 0) {
    core::MsgBoxIdWarn(57743);
    SetFocus(d < 0 ? kDebit : kCredit);
    return;
  }
  if (d == c) {
    core::MsgBoxId(1364);
    SetFocus(kDebit);
    return;
  }
  const std::string remark = GetText(kRemark).substr(0, 500), ref = GetText(kRef).substr(0, 24);
  const int count = RowCount();
  auto build = [&](int row, model::CVoucher& v) {
    v.hdr.type = type_;
    v.hdr.date = rows_[size_t(row)].date;
    v.hdr.ref = ref;
    v.remark = remark;
    SetMulVouLines(type_, d, c, rows_[size_t(row)].amount, v);
  };
  BulkSaver saver(count, build);
  if (!saver.TrialAsked()) return;
  std::vector<char> saved;
  saver.Save(19, saved);
  KeepUnsaved(rows_, saved);
  if (rows_.empty()) SetText(kRemark, "");
  Refresh();
}

}  // namespace vouentry
