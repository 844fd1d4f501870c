// The sub-dialogs of Item Information: Secondary Units (CSecUnitDlg) and
// Item Taxes (CEdItemTax).
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/accounts/accrec.h"

namespace masters {

class CSecUnitDlg : public dialogs::CBaseDlg {
 public:
  CSecUnitDlg(model::ItemUnit& unit, const std::string& primaryName, int primaryDigits,
              ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::ItemUnit& m_unit;
  std::string m_primary;
  int m_primaryDigits;
  dialogs::CAmtEdit m_ratio;
};

class CEdItemTax : public dialogs::CBaseDlg {
 public:
  CEdItemTax(model::ItemTax& tax, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnAccountChange();

  model::ItemTax& m_tax;
  dialogs::CListCombo m_account;
  dialogs::CAmtEdit m_percent;
};

// The secondary unit's line of Item Information: "Box (  12 Nos)".
std::string SecUnitLine(const model::ItemUnit& unit, const std::string& primaryName);
// Reads a whole number of at most `chars` digits; -1 when it is not one.
int ReadDigits(const std::string& text);

}  // namespace masters
