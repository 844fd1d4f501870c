// The Edit Columns and Select Custom Field Name dialogs.
#include "masters/edlstcol.h"

#include <algorithm>

#include "masters/masterutil.h"
#include "model/custom/cusdata.h"

namespace masters {

namespace {
constexpr int kList = 1004, kHide = 1259, kUp = 1369, kDown = 1370, kFieldLabel = 1950, kField = 1451,
              kSetField = 2006, kSelect = 1951;
}  // namespace

// ---- CEdLstCol

CEdLstCol::CEdLstCol(const std::vector<shell::ListColDef>& defs, std::vector<shell::ListColLayout>& layout,
                     uint32_t kinds, ui::WindowHandle parent)
    : CBaseDlg(337, parent, "DLG_EDLSTCOL.HTM", 1, 0, 1, &m_view),
      m_defs(defs),
      m_work(layout),
      m_layout(layout),
      m_kinds(kinds) {
  m_work.resize(std::min(m_work.size(), m_defs.size()));
}

void CEdLstCol::OrderRows() {
  m_rows.resize(m_work.size());
  for (size_t i = 0; i < m_rows.size(); ++i) m_rows[i] = int(i);
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](int a, int b) { return m_work[size_t(a)].order < m_work[size_t(b)].order; });
}

bool CEdLstCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  OrderRows();
  m_view.Attach(*this, kList);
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
  SetReadOnly(kField, true);
  OnClick(kHide, [this] { OnHide(); });
  On(kList, ui::kDblClick, [this] { OnHide(); });
  OnClick(kUp, [this] { OnMove(-1); });
  OnClick(kDown, [this] { OnMove(1); });
  OnClick(kSetField, [this] { OnSetField(); });
  On(kList, ui::kSelChange, [this] { OnSelChange(); });
  OnClick(shell::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  OnSelChange();
  SetFocus(kList);
  return false;
}

int CEdLstCol::SelectedColumn() const {
  int row = m_view.GetSelRow();
  return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1;
}

void CEdLstCol::OnSelChange() {
  int c = SelectedColumn();
  bool custom = c >= 0 && m_defs[size_t(c)].titleFromLayout;
  Show(kFieldLabel, custom);
  Show(kField, custom);
  Enable(kSetField, custom);
  if (custom) SetText(kField, m_work[size_t(c)].title);
  SetText(kHide, c >= 0 && m_work[size_t(c)].hidden ? "&Unhide" : "&Hide");
}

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

void CEdLstCol::OnMove(int step) {
  int row = m_view.GetSelRow();
  int other = row + step;
  if (row < 0 || other < 0 || other >= int(m_rows.size())) return;
  int a = m_rows[size_t(row)], b = m_rows[size_t(other)];
  // Swap the display orders; equal orders get distinct ones first so that
  // the swap always moves the column.
  for (size_t r = 0; r < m_rows.size(); ++r) m_work[size_t(m_rows[r])].order = int32_t(r);
  std::swap(m_work[size_t(a)].order, m_work[size_t(b)].order);
  Redraw(a);
}

void CEdLstCol::OnSetField() {
  int c = SelectedColumn();
  if (c < 0 || !m_defs[size_t(c)].titleFromLayout) return;
  std::string name = m_work[size_t(c)].title;
  CSetCusFld dlg(name, m_kinds, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  m_work[size_t(c)].title = name.substr(0, 51);
  Redraw(c);
}

void CEdLstCol::OnOK() {
  for (size_t i = 0; i < m_work.size() && i < m_layout.size(); ++i) m_layout[i] = m_work[i];
  EndDialog(ui::kIdOk);
}

// ---- CSetCusFld

CSetCusFld::CSetCusFld(std::string& name, uint32_t kinds, ui::WindowHandle parent)
    : CBaseDlg(338, parent, "DLG_SETCUSFLD.HTM"), m_name(name), m_kinds(kinds) {}

bool CSetCusFld::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(kField, 50);
  SetText(kField, m_name);
  OnClick(kSelect, [this] {
    std::string chosen;
    if (model::CusData().SelectField(m_kinds, chosen)) SetText(kField, chosen.substr(0, 50));
  });
  OnClick(shell::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(kField);
  return false;
}

void CSetCusFld::OnOK() {
  m_name = GetText(kField).substr(0, 50);
  EndDialog(ui::kIdOk);
}

}  // namespace masters
