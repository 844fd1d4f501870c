// CDateRangeDlg: quick buttons, the month list and the checks on OK.
#include "dialogs/daterangedlg.h"

#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {

namespace {
namespace date_range = dlgid::date_range;
constexpr int kTextLimit = 29;

struct QuickButton {
  int id, first, last;
};
// Month offsets counted from the company's first month, both ends included. In a year that starts
// in April, Quarter2 (3 to 5) is July through September, not a calendar quarter.
constexpr QuickButton kQuick[] = {
    {date_range::Quarter1, 0, 2}, {date_range::Quarter2, 3, 5}, {date_range::Quarter3, 6, 8},   {date_range::Quarter4, 9, 11},
    {date_range::Half1, 0, 5},    {date_range::Half2, 6, 11},   {date_range::WholeYear, 0, 11},
};
}  // namespace

CDateRangeDlg::CDateRangeDlg(core::DateRange* result, ui::WindowHandle parent)
    : CBaseDlg(date_range::kDialog, parent, "DLG_DATERANGE.HTM"), m_result(result) {}

bool CDateRangeDlg::OnInitDialog() {
  // The rows follow the financial year, so a row's index is the month offset that SetMonths takes.
  int first = core::CompanyCtx().firstMonth;
  for (int m = 0; m < 12; ++m) AddString(date_range::Months, core::MonthName(first + m, 1));
  CBaseDlg::OnInitDialog();
  SetDefId(ReturnForNextField() ? kNextFieldId : ui::kIdOk);
  // Works on copies, so cancelling leaves the caller's range as it was. Without a result both
  // dates start as kNoDate.
  if (m_result) {
    m_from = m_result->from;
    m_to = m_result->to;
  }
  SetLimit(date_range::From, 12);
  SetLimit(date_range::To, 12);
  ShowRange();
  core::PackedDate today = core::TodayDate();
  if (today != core::kNoDate && core::IsInCurYear(today)) {
    SetText(date_range::Today, std::string("Toda&y ( ") + core::DateText(today) + " )");
    Enable(date_range::Today, true);
  } else {
    Enable(date_range::Today, false);
  }
  for (const QuickButton& q : kQuick) OnClick(q.id, [this, q] { SetMonths(q.first, q.last, true); });
  OnClick(date_range::Today, [this] {
    // ShowRange has to come before OnOK, which parses the two fields again and would otherwise
    // take their old text.
    m_from = m_to = core::TodayDate();
    ShowRange();
    OnOK();
  });
  // A single click only fills in the fields and leaves the dialog open for edits; the quick
  // buttons pass true and close it.
  On(date_range::Months, ui::kSelChange, [this] {
    int row = GetCurSel(date_range::Months);
    if (row >= 0) SetMonths(row, row, false);
  });
  On(date_range::Months, ui::kDblClick, [this] { OnOK(); });
  On(date_range::From, ui::kEnKillFocus, [this] { ReformatField(date_range::From); });
  On(date_range::To, ui::kEnKillFocus, [this] { ReformatField(date_range::To); });
  return true;
}

void CDateRangeDlg::ShowRange() {
  SetText(date_range::From, core::DateText(m_from));
  SetText(date_range::To, core::DateText(m_to));
}

// With a first month of 4 and an offset of 11 the month number is 15, so MakeDate and DaysInMonth
// are relied on to carry numbers past 12 into the next year.
void CDateRangeDlg::SetMonths(int first, int last, bool close) {
  int m = core::CompanyCtx().firstMonth;
  m_from = core::MakeDate(m + first, 1);
  m_to = core::MakeDate(m + last, core::DaysInMonth(m + last));
  ShowRange();
  if (close) OnOK();
}

// Text that does not parse stays as typed and the stored date is kept; OnOK parses it again and
// refuses to close.
void CDateRangeDlg::ReformatField(int id) {
  core::PackedDate& date = id == date_range::From ? m_from : m_to;
  core::PackedDate parsed = date;
  if (core::ParseDate(GetText(id).substr(0, kTextLimit).c_str(), parsed, 0)) {
    date = parsed;
    SetText(id, core::DateText(date));
  }
}

// Parses both fields afresh, since Enter can arrive while the focus is still in an edit and its
// reformatting has not run. A field that fails gets the focus with its text selected, and the
// dialog stays open.
void CDateRangeDlg::OnOK() {
  core::PackedDate from = m_from, to = m_to;
  if (!core::ParseDate(GetText(date_range::From).substr(0, kTextLimit).c_str(), from, 1)) {
    SetFocus(date_range::From);
    SetEditSel(date_range::From, 0, -1);
    return;
  }
  if (!core::ParseDate(GetText(date_range::To).substr(0, kTextLimit).c_str(), to, 1)) {
    SetFocus(date_range::To);
    SetEditSel(date_range::To, 0, -1);
    return;
  }
  m_from = from;
  m_to = to;
  // Equal dates pass as a one-day range. The caller's range is written only below this check.
  if (to < from) {
    core::MsgBoxId(57697);
    return;
  }
  if (m_result) *m_result = core::DateRange{from, to};
  EndDialog(ui::kIdOk);
}

}  // namespace dialogs
