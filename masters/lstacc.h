// CLstAcc: the master list of accounts, items or cost centres, or of their
// groups; adds, edits, deletes (one or several), finds and locks entries.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "masters/masterkind.h"

namespace masters {

class CLstAcc : public dialogs::CBaseDlg {
 public:
  // kind 0 accounts, 1 items, 2 cost centres; groupList: their groups.
  CLstAcc(int kind, bool groupList, ui::WindowHandle parent = nullptr);

  int OnKey(int key) override;
  // The cells of a row as the list draws them (entry index of the list).
  std::string CellText(int entry, int col) const;

 protected:
  bool OnInitDialog() override;

 private:
  void Refresh();
  void UpdateLockButton();
  bool Allowed(int action) const;  // 0 add, 1 edit, 2 delete (write test, silent)
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnMultiDelete();
  void OnFind();
  void OnLock();
  void OnNextField();
  int SelectedId() const { return m_view.GetSelId(); }

  MasterKind m_kind;
  bool m_groupList;
  dialogs::CSearchView m_view;
  int m_lastParent = -1;  // the group chosen for the entry added before
};


}  // namespace masters
