// The Edit Columns and Select Custom Field Name dialogs.
#include "masters/edlstcol.h"

#include <algorithm>

#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/custom/cusdata.h"

namespace masters {

// ---- CEdLstCol

CEdLstCol::CEdLstCol(const std::vector<dialogs::ListColDef>& defs, std::vector<dialogs::ListColLayout>& layout,
                     uint32_t kinds, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_lst_col::kDialog, parent, "DLG_EDLSTCOL.HTM", {.arrowList = &m_view}),
      m_defs(defs),
      m_work(layout),
      m_layout(layout),
      m_kinds(kinds) {
  // Drops layout records beyond the column definitions, so that a valid index into m_work is also
  // valid in m_defs. With fewer records than definitions, the columns without a record get no row.
  m_work.resize(std::min(m_work.size(), m_defs.size()));
}

// Rebuilds m_rows, the map from list row to column index; it must run after each change of an
// order value. Orders {2, 0, 1} give m_rows {1, 2, 0}: column 1 comes first, column 0 last.
void CEdLstCol::OrderRows() {
  m_rows.resize(m_work.size());
  for (size_t i = 0; i < m_rows.size(); ++i) m_rows[i] = int(i);
  // The stable sort keeps columns with equal orders in definition order.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](int a, int b) { return m_work[size_t(a)].order < m_work[size_t(b)].order; });
}

bool CEdLstCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  OrderRows();
  m_view.Attach(*this, dlgid::ed_lst_col::List);
  // Rows are display positions, so each cell goes through m_rows before m_work or m_defs is read.
  // A row outside the map gives an empty cell.
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(m_rows.size())) return {};
    size_t c = size_t(m_rows[size_t(row)]);
    if (col == 0) return m_work[c].hidden ? "Hidden" : "";
    if (col == 1) return m_defs[c].title;
    return m_work[c].title;
  });
  m_view.Init(nullptr, -1, {{"", 15, false}, {"Name", 50, false}, {"Custom Field Name", 35, false}});
  m_view.SetRowCount(int(m_rows.size()));
  if (!m_rows.empty()) m_view.SelectRow(0);
  SetReadOnly(dlgid::ed_lst_col::Field, true);
  OnClick(dlgid::ed_lst_col::Hide, [this] { OnHide(); });
  On(dlgid::ed_lst_col::List, ui::kDblClick, [this] { OnHide(); });
  OnClick(dlgid::ed_lst_col::Up, [this] { OnMove(-1); });
  OnClick(dlgid::ed_lst_col::Down, [this] { OnMove(1); });
  OnClick(dlgid::ed_lst_col::SetField, [this] { OnSetField(); });
  On(dlgid::ed_lst_col::List, ui::kSelChange, [this] { OnSelChange(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  OnSelChange();
  SetFocus(dlgid::ed_lst_col::List);
  return false;
}

// Gives an index into m_work and m_defs, not a row; -1 when nothing is selected, which callers
// must test before indexing.
int CEdLstCol::SelectedColumn() const {
  int row = m_view.GetSelRow();
  return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1;
}

void CEdLstCol::OnSelChange() {
  int c = SelectedColumn();
  // The test of c comes first because -1 must not reach the vectors; without a selection the field
  // controls are hidden and the button reads Hide.
  bool custom = c >= 0 && m_defs[size_t(c)].titleFromLayout;
  Show(dlgid::ed_lst_col::FieldLabel, custom);
  Show(dlgid::ed_lst_col::Field, custom);
  Enable(dlgid::ed_lst_col::SetField, custom);
  if (custom) SetText(dlgid::ed_lst_col::Field, m_work[size_t(c)].title);
  SetText(dlgid::ed_lst_col::Hide, c >= 0 && m_work[size_t(c)].hidden ? "&Unhide" : "&Hide");
}

// Takes a column rather than a row, since reordering may have moved it; the loop finds its new row
// and selects it there.
void CEdLstCol::Redraw(int selectColumn) {
  OrderRows();
  m_view.SetRowCount(int(m_rows.size()));
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r] == selectColumn) m_view.SelectRow(int(r));
  Invalidate();
  OnSelChange();
}

void CEdLstCol::OnHide() {
  int c = SelectedColumn();
  if (c < 0) return;
  m_work[size_t(c)].hidden = m_work[size_t(c)].hidden ? 0 : 1;
  Redraw(c);
}

// The row is tested as well as its neighbour: with no selection, row -1 and step 1 would give the
// valid neighbour 0. At either end of the list nothing happens.
void CEdLstCol::OnMove(int step) {
  int row = m_view.GetSelRow();
  int other = row + step;
  if (row < 0 || other < 0 || other >= int(m_rows.size())) return;
  int a = m_rows[size_t(row)], b = m_rows[size_t(other)];
  // Swap the display orders; equal orders get distinct ones first so that
  // the swap always moves the column.
  for (size_t r = 0; r < m_rows.size(); ++r) m_work[size_t(m_rows[r])].order = int32_t(r);
  // Renumbering leaves the sequence in m_rows as it was, so a and b are still the two neighbours.
  // Orders 5, 5, 9 become 0, 1, 2; moving the middle row down then gives 0, 2, 1.
  std::swap(m_work[size_t(a)].order, m_work[size_t(b)].order);
  Redraw(a);
}

void CEdLstCol::OnSetField() {
  int c = SelectedColumn();
  if (c < 0 || !m_defs[size_t(c)].titleFromLayout) return;
  // The dialog writes to this local copy, so a cancelled choice leaves the column's record alone.
  std::string name = m_work[size_t(c)].title;
  CSetCusFld dlg(name, m_kinds, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  m_work[size_t(c)].title = name.substr(0, 51);
  Redraw(c);
}

void CEdLstCol::OnOK() {
  // The caller's layout changes only here, so Cancel discards every edit. Records past the end of
  // m_work stay as they were.
  for (size_t i = 0; i < m_work.size() && i < m_layout.size(); ++i) m_layout[i] = m_work[i];
  EndDialog(ui::kIdOk);
}

// ---- CSetCusFld

CSetCusFld::CSetCusFld(std::string& name, uint32_t kinds, ui::WindowHandle parent)
    : CBaseDlg(dlgid::set_cus_fld::kDialog, parent, "DLG_SETCUSFLD.HTM"), m_name(name), m_kinds(kinds) {}

bool CSetCusFld::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::set_cus_fld::Field, 50);
  SetText(dlgid::set_cus_fld::Field, m_name);
  OnClick(dlgid::set_cus_fld::Select, [this] {
    std::string chosen;
    // The picked name only fills the edit field; the caller's string is written in OnOK.
    if (model::CusData().SelectField(m_kinds, chosen)) SetText(dlgid::set_cus_fld::Field, chosen.substr(0, 50));
  });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(dlgid::set_cus_fld::Field);
  return false;
}

void CSetCusFld::OnOK() {
  m_name = GetText(dlgid::set_cus_fld::Field).substr(0, 50);
  EndDialog(ui::kIdOk);
}

}  // namespace masters
