// CDateRangeDlg: quick buttons, the month list and the checks on OK.
#include "dialogs/daterangedlg.h"

#include "core/values/company_context.h"
#include "core/host/msgbox.h"

namespace shell {

namespace {
constexpr int kFrom = 1073, kTo = 1074, kMonths = 1004, kToday = 1002, kWholeYear = 1001;
constexpr int kTextLimit = 29;

struct QuickButton {
  int id, first, last;
};
constexpr QuickButton kQuick[] = {
    {1087, 0, 2}, {1088, 3, 5}, {1089, 6, 8}, {1090, 9, 11}, {1091, 0, 5}, {1092, 6, 11}, {kWholeYear, 0, 11},
};
}  // namespace

CDateRangeDlg::CDateRangeDlg(core::DateRange* result, ui::WindowHandle parent)
    : CBaseDlg(286, parent, "DLG_DATERANGE.HTM"), m_result(result) {}

bool CDateRangeDlg::OnInitDialog() {
  int first = core::CompanyCtx().firstMonth;
  for (int m = 0; m < 12; ++m) AddString(kMonths, core::MonthName(first + m, 1));
  CBaseDlg::OnInitDialog();
  SetDefId(ReturnForNextField() ? kNextFieldId : ui::kIdOk);
  if (m_result) {
    m_from = m_result->from;
    m_to = m_result->to;
  }
  SetLimit(kFrom, 12);
  SetLimit(kTo, 12);
  ShowRange();
  core::PackedDate today = core::TodayDate();
  if (today != core::kNoDate && core::IsInCurYear(today)) {
    SetText(kToday, std::string("Toda&y ( ") + core::DateText(today) + " )");
    Enable(kToday, true);
  } else {
    Enable(kToday, false);
  }
  for (const QuickButton& q : kQuick) OnClick(q.id, [this, q] { SetMonths(q.first, q.last, true); });
  OnClick(kToday, [this] {
    m_from = m_to = core::TodayDate();
    ShowRange();
    OnOK();
  });
  On(kMonths, ui::kSelChange, [this] {
    int row = GetCurSel(kMonths);
    if (row >= 0) SetMonths(row, row, false);
  });
  On(kMonths, ui::kDblClick, [this] { OnOK(); });
  On(kFrom, ui::kEnKillFocus, [this] { ReformatField(kFrom); });
  On(kTo, ui::kEnKillFocus, [this] { ReformatField(kTo); });
  return true;
}

void CDateRangeDlg::ShowRange() {
  SetText(kFrom, core::DateText(m_from));
  SetText(kTo, core::DateText(m_to));
}

void CDateRangeDlg::SetMonths(int first, int last, bool close) {
  int m = core::CompanyCtx().firstMonth;
  m_from = core::MakeDate(m + first, 1);
  m_to = core::MakeDate(m + last, core::DaysInMonth(m + last));
  ShowRange();
  if (close) OnOK();
}

void CDateRangeDlg::ReformatField(int id) {
  core::PackedDate& date = id == kFrom ? m_from : m_to;
  core::PackedDate parsed = date;
  if (core::ParseDate(GetText(id).substr(0, kTextLimit).c_str(), parsed, 0)) {
    date = parsed;
    SetText(id, core::DateText(date));
  }
}

void CDateRangeDlg::OnOK() {
  core::PackedDate from = m_from, to = m_to;
  if (!core::ParseDate(GetText(kFrom).substr(0, kTextLimit).c_str(), from, 1)) {
    SetFocus(kFrom);
    SetEditSel(kFrom, 0, -1);
    return;
  }
  if (!core::ParseDate(GetText(kTo).substr(0, kTextLimit).c_str(), to, 1)) {
    SetFocus(kTo);
    SetEditSel(kTo, 0, -1);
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

}  // namespace shell
