// CServiceDlg: Service Heads, the entries of kind 4 of the account list,
// added, renamed and deleted by name.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CServiceDlg : public dialogs::CBaseDlg {
 public:
  explicit CServiceDlg(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  bool Allowed(uint32_t right) const;
  void Refresh();
  void OnAdd();
  void OnEdit();
  void OnDelete();
  // Asks the name and stores it; false when cancelled or refused.
  bool AskAndStore(int index);

  dialogs::CSearchView m_view;
};

}  // namespace masters
