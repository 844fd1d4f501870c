// The Edit Stock dialog.
#include "masters/edstk.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "platform/ui/keys.h"

namespace masters {

namespace ed_stk = dlgid::ed_stk;

namespace {
// "Evaluate (FIFO)", "(LIFO)", "(Wt. Avg)", "(Last Sale)", "(Last Purc.)" by method.
constexpr int kEvaluate[5] = {ed_stk::Fifo, ed_stk::Lifo, ed_stk::WtAvg, ed_stk::LastSale, ed_stk::LastPurc};
}  // namespace

CEdStk::CEdStk(int account, ui::WindowHandle parent)
    : CBaseDlg(ed_stk::kDialog, parent, "DLG_EDSTK.HTM", {.arrowList = &m_view}), m_account(account) {}

// Monthly rows stand for the last day of their month, daily rows for consecutive days from the
// start of the year. With April as first month, daily row 31 is 2 May. The month number runs on
// past December without wrapping, so the date functions must accept first + row as it is.
core::PackedDate CEdStk::RowDate(int row) const {
  int32_t first = core::CompanyCtx().firstMonth;
  if (m_monthly) return core::MakeDate(first + row, core::DaysInMonth(first + row));
  return core::AddDays(core::MakeDate(first, 1), row);
}

// Must run after m_monthly changes and before Refresh, which passes m_rows to the list. The daily
// count is the sum of the twelve months: 365, or 366 when the year contains 29 February.
void CEdStk::ComputeRows() {
  if (m_monthly) {
    m_rows = 12;
    return;
  }
  int32_t first = core::CompanyCtx().firstMonth;
  m_rows = 0;
  for (int m = 0; m < 12; ++m) m_rows += core::DaysInMonth(first + m);
}

bool CEdStk::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, ed_stk::List);
  // Balances are fetched from the account list for each cell and not kept here, so a redraw is
  // enough to show a changed figure.
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    core::PackedDate date = RowDate(row);
    if (col == 0) return core::DateText(date);
    return core::Trim(core::AmtText(model::AccList().GetBal(m_account, date), core::CompanyCtx().decimals));
  });
  m_view.Init(nullptr, -1, {{"Date", 70, false}, {"Closing Balance", 30, true}});
  SetWindowText("Edit Stock - " + model::AccList().GetAccName(m_account));
  if (!core::Company().hdr.isInv) {
    Show(kEvaluate[0], false);
    for (int id : {kEvaluate[1], kEvaluate[2], ed_stk::Landed}) Enable(id, false);
  }
  ComputeRows();
  Refresh();
  OnClick(ed_stk::Edit, [this] { OnEdit(); });
  OnClick(ed_stk::Toggle, [this] {
    m_monthly = !m_monthly;
    ComputeRows();
    Refresh();
  });
  OnClick(ed_stk::ClearAll, [this] { OnClearAll(); });
  for (int m = 0; m < 5; ++m) OnClick(kEvaluate[m], [this, m] { OnEvaluate(m); });
  On(ed_stk::List, ui::kDblClick, [this] { OnEdit(); });
  // Ctrl, or the focus on OK, closes the dialog; otherwise the command edits the selected row.
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) EndDialog(ui::kIdOk);
    else OnEdit();
  });
  SetFocus(ed_stk::List);
  return false;
}

void CEdStk::Refresh() {
  m_view.SaveSel();
  m_view.SetRowCount(m_rows);
  m_view.RestoreSel();
  // Falls back to the first row when no selection could be restored, so that editing has a row to
  // work on.
  if (m_view.GetSelRow() < 0 && m_rows > 0) m_view.SelectRow(0);
  // The caption names the view the button switches to, not the current one.
  SetText(ed_stk::Toggle, m_monthly ? "Daily" : "Monthly");
}

int CEdStk::OnKey(int key) {
  // A digit opens the amount box at once and is handed over through m_firstKey as its first
  // character. Digits typed in a combo are left to the base class.
  if (key >= '0' && key <= '9' && !FocusInCombo()) {
    m_firstKey = key;
    OnEdit();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

void CEdStk::OnEdit() {
  int row = m_view.GetSelRow();
  // The key is taken and cleared before any early return; otherwise a refused edit would pass its
  // digit on to the next one. -1 means that no key started the edit.
  int firstKey = m_firstKey;
  m_firstKey = -1;
  if (row < 0) return;
  core::PackedDate date = RowDate(row);
  core::CCompany& c = core::Company();
  if (!c.IsDateUnlocked(date)) {
    // lockDate is the first open day, so the message names the day before it as the last locked
    // one.
    core::MsgBoxIdWarn(1355, core::DateText(core::AddDays(c.hdr.lockDate, -1)), "edit stock level");
    return;
  }
  // A forced balance is a write: it needs the Stock Check right.
  if (!c.HasRight(core::kRightStockCheck, 0, {.change = true, .tell = true})) return;
  model::CAccList& a = model::AccList();
  double value = a.GetBal(m_account, date);
  if (!dialogs::AskAmount("Closing Balance", value, true, core::CompanyCtx().decimals, firstKey)) return;
  a.SetForcedBal(m_account, date, value, 1);
  Refresh();
  // Moves on to the next row, so that a run of balances can be typed one after another; the last
  // row stays selected.
  if (row + 1 < m_rows) m_view.SelectRow(row + 1);
}

// `method` is the button's position in kEvaluate and goes to ValueStock unchanged, so the order of
// that table matters.
void CEdStk::OnEvaluate(int method) {
  core::CCompany& c = core::Company();
  if (!c.HasRight(core::kRightStockCheck, 0, {.change = true, .tell = true})) return;
  core::DateRange range;
  core::CurYearRange(range);
  if (!c.IsDateUnlocked(range.from)) {
    if (!core::MsgBoxIdYesNo(1187, core::DateText(core::AddDays(c.hdr.lockDate, -1)))) return;
    // When the start of the year is locked, the user may agree to begin at the first open day.
    // With a year from 1 April and a lockDate of 1 July, the question names 30 June and the range
    // then starts on 1 July.
    range.from = c.hdr.lockDate;
  }
  model::AccList().ValueStock(method, range.to, GetCheck(ed_stk::Landed) ? 1 : 0, m_account, &range);
  Invalidate();
  Refresh();
}

void CEdStk::OnClearAll() {
  // Locked days keep their forced balances (the account list keeps them):
  // clearing them would change figures of the locked period.
  if (!core::Company().HasRight(core::kRightStockCheck, 0, {.change = true, .tell = true})) return;
  core::DateRange range;
  core::CurYearRange(range);
  model::AccList().ClearForcedBals(m_account, range);
  Refresh();
}

}  // namespace masters
