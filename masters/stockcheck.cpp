// The Stock Check dialog.
#include "masters/stockcheck.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "model/accounts/acc.h"
#include "platform/ui/keys.h"

namespace masters {

namespace stock_check = dlgid::stock_check;

namespace {

std::string DrCrText(double value) { return core::Trim(core::AmtTextDrCr(value, core::CompanyCtx().decimals)); }
}  // namespace

// The base receives the address of m_view before that member is constructed, because bases are
// built ahead of members.
CStockCheck::CStockCheck(core::PackedDate date, ui::WindowHandle parent)
    : CBaseDlg(stock_check::kDialog, parent, "DLG_STOCKCHECK.HTM", {.arrowList = &m_view}), m_date(date) {}

// `entry` is a position in the name index, not an account id, so it is translated first; a
// position without an id gives an empty cell.
std::string CStockCheck::CellText(int entry, int col) const {
  model::CAccList& a = model::AccList();
  int id = a.NameIndex().IdOfEntry(entry);
  if (id < 0) return {};
  switch (col) {
    case 0:
      return a.GetAccName(id);
    case 1: {
      model::AccRec rec;
      return a.GetAcc(id, rec) ? rec.code : std::string();
    }
    case 2:
      return DrCrText(a.GetBookBal(id, m_date));
    // A blank cell means that nothing is forced on this date, while a balance forced to zero still
    // shows as text.
    default: {
      double forced = 0;
      return a.GetForcedBal(id, m_date, &forced) ? DrCrText(forced) : std::string();
    }
  }
}

bool CStockCheck::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, stock_check::List);
  m_view.SetCellText([this](int, int entry, int col) { return CellText(entry, col); });
  m_view.Init(&model::AccList().NameIndex(), -1,
              {{"Name", 30, false}, {"Code", 30, false}, {"Balance by Books", 20, true}, {"Forced Balance", 20, true}});
  Refresh();
  OnClick(stock_check::Set, [this] { OnSet(); });
  OnClick(stock_check::Reset, [this] { OnReset(); });
  On(stock_check::List, ui::kDblClick, [this] { OnSet(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) EndDialog(ui::kIdOk);
    else OnSet();
  });
  SetFocus(stock_check::List);
  return false;
}

// The selection is saved before the shared account list is filtered to kind 1, the items, and
// restored after the reload. If nothing ends up selected, the first row is taken, provided there
// is one.
void CStockCheck::Refresh() {
  m_view.SaveSel();
  model::AccList().FilterByKind(1);
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
}

void CStockCheck::MoveDown(int row) {
  if (row + 1 < m_view.GetRowCount()) m_view.SelectRow(row + 1);
}

// A digit typed on the list opens the amount prompt and is handed to it through m_firstKey, so
// typing 125 need not begin with a separate command.
int CStockCheck::OnKey(int key) {
  if (key >= '0' && key <= '9' && !FocusInCombo()) {
    m_firstKey = key;
    OnSet();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

void CStockCheck::OnSet() {
  int firstKey = m_firstKey;
  // Cleared before the early returns, so a cancelled prompt cannot leave its digit for the next
  // one.
  m_firstKey = -1;
  int row = m_view.GetSelRow();
  int id = m_view.GetSelId();
  if (id < 0) return;
  model::CAccList& a = model::AccList();
  double value = a.GetBal(id, m_date);
  if (!dialogs::AskAmount("Forced Closing Balance", value, true, core::CompanyCtx().decimals, firstKey)) return;
  a.SetForcedBal(id, m_date, value, 1);
  Refresh();
  // `row` was read before Refresh; in a list of 10, setting row 4 moves to row 5, and row 9 stays.
  MoveDown(row);
}

void CStockCheck::OnReset() {
  int row = m_view.GetSelRow();
  int id = m_view.GetSelId();
  if (id < 0) return;
  model::AccList().ClearForcedBal(id, m_date);
  Refresh();
  MoveDown(row);
}

}  // namespace masters
