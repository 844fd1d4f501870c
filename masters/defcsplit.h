// CDefCSplitDlg: the default cost-centre split of an account or a group
// (as the parent group, ask while entering vouchers, or this split).
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/groups/ccsplit.h"

namespace masters {

class CDefCSplitDlg : public dialogs::CBaseDlg {
 public:
  CDefCSplitDlg(model::CcSplit& split, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateControls();
  void OnParentTick();
  void OnAdd();
  void OnDelete();
  void Reload();
  int SumHundredths() const;

  model::CcSplit m_work;
  model::CcSplit& m_split;
  dialogs::CSearchView m_view;
};

// Runs the dialog on `split` (the Cost Centers buttons); true on OK.
bool EditCcSplit(model::CcSplit& split, ui::WindowHandle parent);

}  // namespace masters
