// The prices of every item in one price list on one side (CEdPrices) and
// the four unit prices of one item (CEdItemPrices).
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/searchview.h"
#include "model/stock/prlist.h"

namespace masters {

class CEdPrices : public dialogs::CBaseDlg {
 public:
  CEdPrices(int slot, model::PriceSide side, ui::WindowHandle parent = nullptr);
  int OnKey(int key) override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnEdit();
  std::string CellText(int entry, int col) const;

  int m_slot;
  model::PriceSide m_side;
  int m_firstChar = -1;
  dialogs::CSearchView m_view;
};

class CEdItemPrices : public dialogs::CBaseDlg {
 public:
  // `firstChar`: a key typed ahead into the first price, -1 none.
  CEdItemPrices(int slot, int item, model::PriceSide side, int firstChar, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_slot, m_item;
  model::PriceSide m_side;
  int m_firstChar;
  int m_units = 1;  // shown units: the primary and the secondary ones
  dialogs::CAmtEdit m_price[4];
};

// "Sales Prices" or "Purchase Prices".
const char* PriceSideTitle(int side);

}  // namespace masters
