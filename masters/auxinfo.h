// Tax Information (CAuxDutyDlg) of a duty or tax account and Depreciation
// Information (CAuxAssetDlg) of a fixed asset: small parts of the account.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "model/accounts/accrec.h"

namespace masters {

class CAuxDutyDlg : public dialogs::CBaseDlg {
 public:
  CAuxDutyDlg(model::TaxInfo& tax, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::TaxInfo& m_tax;
  dialogs::CAmtEdit m_percent, m_roundTo;
};

class CAuxAssetDlg : public dialogs::CBaseDlg {
 public:
  CAuxAssetDlg(model::DeprInfo& depr, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::DeprInfo& m_depr;
  dialogs::CAmtEdit m_year, m_halfYear, m_roundTo;
};

// Fills the "&Round" combo with its three entries and selects `type`.
void FillRoundCombo(ui::Dialog& dlg, int id, int type);

}  // namespace masters
