// The dialogs of the cash counter configurations: the list (template 242),
// the configuration editor (243) and the choice of customer details (244).
#pragma once

#include "core/host/event.h"
#include <memory>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/counter/ccconfig.h"

namespace vouentry {

// "Cash counter configurations": the configurations the user may use, with
// Add, Edit and Delete on the global configurations.
class CLstCcnf : public dialogs::CBaseDlg {
 public:
  explicit CLstCcnf(model::CCcConfig& cfg, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Refill(int slot);
  void Run(int result, int slot);

  model::CCcConfig& m_cfg;
  std::unique_ptr<core::ListboxServer> m_names;
  dialogs::CSearchView m_view;
};

// "Cash Counter Configuration": edits a copy of `rec`; OK stores it back.
class CEdCcnf : public dialogs::CBaseDlg {
 public:
  CEdCcnf(model::CcConfigRec& rec, int ownSlot, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  enum AccCombo { kSaleCombo, kDebitCombo, kDiscCombo };
  void FillAccounts(int which, int32_t select);
  void FilterFor(int which);
  void FillSeries(int32_t select);
  void UpdateEnabling();
  void NewAccount(int which);

  model::CcConfigRec& m_rec;
  model::CcConfigRec m_copy;
  int m_own;
  dialogs::CListCombo m_acc[3];
  std::unique_ptr<core::ListboxServer> m_series;
  dialogs::CListCombo m_seriesCombo;
};

// "Select Additional Information": the customer details a configuration asks.
class CEdAddInf : public dialogs::CBaseDlg {
 public:
  CEdAddInf(int32_t& mask, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t& m_mask;
};

// Puts the dialogs into the configurations' seams.
void InstallCashCounterConfig(core::Joins& joins);

}  // namespace vouentry
