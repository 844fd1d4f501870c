// CAuxItemDlg: Item Information. The item part of an item's record (units,
// limits, batches, taxes, opening value) and its common sale and purchase
// prices.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "masters/masterutil.h"
#include "model/accounts/accrec.h"

namespace masters {

class CAuxItemDlg : public dialogs::CBaseDlg {
 public:
  CAuxItemDlg(model::ItemInfo& item, ItemPrices& prices, bool isNew, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillUnits();
  void FillTaxes(int listId, int count, const std::array<model::ItemTax, 5>& taxes);
  void UpdateUnitButtons();
  void EditUnit(int index);
  void AddTax(bool sale);
  void DeleteTax(bool sale);

  model::ItemInfo m_work;
  model::ItemInfo& m_item;
  ItemPrices& m_prices;
  bool m_new;
  dialogs::CAmtEdit m_minQty, m_maxQty, m_sale, m_purchase, m_opVal;
};

}  // namespace masters
