// CFindAccDlg: Search Accounts / Search Items. Finds entries of a kind by a
// text in the ticked fields; pick mode returns the chosen entry, browse mode
// edits the entries found.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

// What the search looks through and what its OK does.
struct FindAccAsk {
  bool items = false;  // Search Items (else Search Accounts)
  bool pick = false;   // OK returns the chosen entry (else Edit opens the entries found)
};

class CFindAccDlg : public dialogs::CBaseDlg {
 public:
  explicit CFindAccDlg(FindAccAsk ask, ui::WindowHandle parent = nullptr);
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
