// CEdPartyAux: Party Information of an account under Sundry Debtors or
// Sundry Creditors (address, phones, tax numbers, bills, price list, credit).
#pragma once

#include "dialogs/basedlg.h"
#include "model/accounts/accrec.h"

namespace masters {

class CEdPartyAux : public dialogs::CBaseDlg {
 public:
  CEdPartyAux(model::PartyInfo& party, bool isNew, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::PartyInfo m_work;
  model::PartyInfo& m_party;
  bool m_new;
};

}  // namespace masters
