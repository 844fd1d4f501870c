// CLstCcnf: the list of cash counter configurations the user may use.
#include "vouentry/counter/ccnfdlgs.h"

#include "ids/dialogs/vouentry.h"
#include "masters/masterutil.h"

namespace vouentry {

namespace lst_ccnf = dlgid::lst_ccnf;

// m_cfg is a reference to the caller's configurations, and Add, Edit and Delete act on it
// directly; this dialog has nothing to store or undo on closing.
CLstCcnf::CLstCcnf(model::CCcConfig& cfg, ui::WindowHandle parent)
    : CBaseDlg(lst_ccnf::kDialog, parent, "DLG_LST_CCNF.HTM", {.arrowList = &m_view}), m_cfg(cfg) {}

bool CLstCcnf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // m_names owns the list, while m_view works with the bare pointer handed to Init and SetList.
  m_names = m_cfg.GetUserList();
  m_view.Attach(*this, lst_ccnf::List);
  // Reads m_names at each call, so it follows the list that Refill puts in. Entries out of range
  // give an empty text.
  m_view.SetCellText([this](int, int entry, int) -> std::string {
    return entry >= 0 && entry < m_names->Count() ? m_names->EntryName(entry) : std::string();
  });
  m_view.Init(m_names.get(), -1, {{"Name", 100, false}}, lst_ccnf::Add, lst_ccnf::Edit, lst_ccnf::Delete);
  m_view.Reload();
  m_view.SelectRow(0);
  OnClick(lst_ccnf::Add, [this] { Run(m_cfg.Add(), -1); });
  OnClick(lst_ccnf::Edit, [this] {
    // The slot is taken before editing so that Refill can select the same configuration in the
    // rebuilt list.
    const int slot = m_view.GetSelId();
    Run(m_cfg.Edit(slot), slot);
  });
  On(lst_ccnf::List, ui::kDblClick, [this] {
    const int slot = m_view.GetSelId();
    Run(m_cfg.Edit(slot), slot);
  });
  // The deleted slot can't be selected again, so -1 makes Refill go by row.
  OnClick(lst_ccnf::Delete, [this] { Run(m_cfg.Delete(m_view.GetSelId()), -1); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
    else if (FocusId() != lst_ccnf::List) NextDlgCtrl();
    else if (m_view.GetRowCount() > 0) Run(m_cfg.Edit(m_view.GetSelId()), m_view.GetSelId());
    else {
      Run(m_cfg.Add(), -1);
      NextDlgCtrl();
    }
  });
  SetFocus(lst_ccnf::List);
  return false;
}

// After a change that succeeded the list is rebuilt; the edited slot stays
// selected, else the row that was selected.
void CLstCcnf::Run(int result, int slot) {
  if (result == 1) Refill(slot);
  SetFocus(lst_ccnf::List);
}

void CLstCcnf::Refill(int slot) {
  // The row must be read before the reload replaces the rows.
  const int row = m_view.GetSelRow();
  // This frees the list the view still points to, so SetList has to come before anything makes the
  // view read it.
  m_names = m_cfg.GetUserList();
  m_view.SetList(m_names.get());
  m_view.Reload();
  // When the last of 5 rows is deleted, row 4 becomes min(4, 3) = 3. For an empty list the outer
  // max turns -1 into 0.
  if (slot >= 0) m_view.SelectId(slot);
  else m_view.SelectRow(std::max(0, std::min(row, m_view.GetRowCount() - 1)));
}

}  // namespace vouentry
