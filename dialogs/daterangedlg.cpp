// CDateRangeDlg: quick buttons, the month list and the checks on OK.
#include "dialogs/daterangedlg.h"

#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {

namespace {
namespace ctl = dlgid::date_range;
constexpr int kTextLimit = 29;

struct QuickButton {
  int id, first, last;
};
constexpr QuickButton kQuick[] = {
    {ctl::Quarter1, 0, 2}, {ctl::Quarter2, 3, 5}, {ctl::Quarter3, 6, 8},   {ctl::Quarter4, 9, 11},
    {ctl::Half1, 0, 5},    {ctl::Half2, 6, 11},   {ctl::WholeYear, 0, 11},
};
}  // namespace

CDateRangeDlg::CDateRangeDlg(core::DateRange* result, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_DATERANGE.HTM"), m_result(result) {}

bool CDateRangeDlg::OnInitDialog() {
  int first = core::CompanyCtx().firstMonth;
  for (int m = 0; m < 12; ++m) AddString(ctl::Months, core::MonthName(first + m, 1));
  CBaseDlg::OnInitDialog();
  SetDefId(ReturnForNextField() ? kNextFieldId : ui::kIdOk);
  if (m_result) {
    m_from = m_result->from;
    m_to = m_result->to;
  }
  SetLimit(ctl::From, 12);
  SetLimit(ctl::To, 12);
  ShowRange();
  core::PackedDate today = core::TodayDate();
  if (today != core::kNoDate && core::IsInCurYear(today)) {
    SetText(ctl::Today, std::string("Toda&y ( ") + core::DateText(today) + " )");
    Enable(ctl::Today, true);
  } else {
    Enable(ctl::Today, false);
  }
  for (const QuickButton& q : kQuick) OnClick(q.id, [this, q] { SetMonths(q.first, q.last, true); });
  OnClick(ctl::Today, [this] {
    m_from = m_to = core::TodayDate();
    ShowRange();
    OnOK();
  });
  On(ctl::Months, ui::kSelChange, [this] {
    int row = GetCurSel(ctl::Months);
    if (row >= 0) SetMonths(row, row, false);
  });
  On(ctl::Months, ui::kDblClick, [this] { OnOK(); });
  On(ctl::From, ui::kEnKillFocus, [this] { ReformatField(ctl::From); });
  On(ctl::To, ui::kEnKillFocus, [this] { ReformatField(ctl::To); });
  return true;
}

void CDateRangeDlg::ShowRange() {
  SetText(ctl::From, core::DateText(m_from));
  SetText(ctl::To, core::DateText(m_to));
}

void CDateRangeDlg::SetMonths(int first, int last, bool close) {
  int m = core::CompanyCtx().firstMonth;
  m_from = core::MakeDate(m + first, 1);
  m_to = core::MakeDate(m + last, core::DaysInMonth(m + last));
  ShowRange();
  if (close) OnOK();
}

void CDateRangeDlg::ReformatField(int id) {
  core::PackedDate& date = id == ctl::From ? m_from : m_to;
  core::PackedDate parsed = date;
  if (core::ParseDate(GetText(id).substr(0, kTextLimit).c_str(), parsed, 0)) {
    date = parsed;
    SetText(id, core::DateText(date));
  }
}

void CDateRangeDlg::OnOK() {
  core::PackedDate from = m_from, to = m_to;
  if (!core::ParseDate(GetText(ctl::From).substr(0, kTextLimit).c_str(), from, 1)) {
    SetFocus(ctl::From);
    SetEditSel(ctl::From, 0, -1);
    return;
  }
  if (!core::ParseDate(GetText(ctl::To).substr(0, kTextLimit).c_str(), to, 1)) {
    SetFocus(ctl::To);
    SetEditSel(ctl::To, 0, -1);
    return;
  }
  m_from = from;
  m_to = to;
  if (to < from) {
    core::MsgBoxId(57697);
    return;
  }
  if (m_result) *m_result = core::DateRange{from, to};
  EndDialog(ui::kIdOk);
}

}  // namespace dialogs
