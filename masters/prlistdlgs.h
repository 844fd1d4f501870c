// The Price List dialog (CEdPrList: every list, added, edited and deleted)
// and the properties of one list (CPrListProp).
#pragma once

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/searchview.h"
#include "model/stock/prlist.h"
#include "model/stock/stockrecs.h"

namespace masters {

class CEdPrList : public dialogs::CBaseDlg {
 public:
  explicit CEdPrList(ui::WindowHandle parent = nullptr);
  int OnKey(int key) override;

 protected:
  bool OnInitDialog() override;

 private:
  void Refill();
  // Negative when nothing is selected; the handlers that use it test for that first.
  int SelectedSlot() const { return m_view.GetSelId(); }
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnPrices(model::PriceSide side);

  // Declared before m_view and so destroyed after it, which matters because the view is given its
  // address.
  core::ListboxServer m_names;
  dialogs::CSearchView m_view;
};

class CPrListProp : public dialogs::CBaseDlg {
 public:
  CPrListProp(model::PrListDef& def, int slot, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyBasis();

  // The caller's definition, which must outlive the dialog and is written only by a successful OK.
  model::PrListDef& m_def;
  model::PrListDef m_work;
  // 0 is the default list, -1 a new one.
  int m_slot;
  dialogs::CAmtEdit m_percent, m_roundTo;
};

}  // namespace masters
