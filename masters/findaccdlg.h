// CFindAccDlg: Search Accounts / Search Items. Finds entries of a kind by a
// text in the ticked fields; pick mode returns the chosen entry, browse mode
// edits the entries found.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CFindAccDlg : public dialogs::CBaseDlg {
 public:
  CFindAccDlg(int items, int pick, ui::WindowHandle parent = nullptr);
  int ResultId() const { return m_resultId; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t& KeptMask() const;
  int ReadMask() const;
  void OnGo();
  void OnEdit();
  void OnNextField();
  void Refresh();
  void UpdateEdit();
  bool MayEdit() const;
  std::string CellText(int entry, int col) const;

  int m_items;
  int m_mask = 0;
  std::string m_text;
  dialogs::CSearchView m_view;
  int m_resultId = -1;
  int m_pick;
};

}  // namespace masters
