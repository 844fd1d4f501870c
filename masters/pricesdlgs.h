// The prices of every item in one price list on one side (CEdPrices) and
// the four unit prices of one item (CEdItemPrices).
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/searchview.h"

namespace masters {

class CEdPrices : public dialogs::CBaseDlg {
 public:
  // side 1 sale, 0 purchase.
  CEdPrices(int slot, int side, ui::WindowHandle parent = nullptr);
  int OnKey(int key) override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnEdit();
  std::string CellText(int entry, int col) const;

  int m_slot;
  int m_side;
  int m_firstChar = -1;
  dialogs::CSearchView m_view;
};

class CEdItemPrices : public dialogs::CBaseDlg {
 public:
  CEdItemPrices(int slot, int item, int side, int firstChar, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_slot, m_item, m_side, m_firstChar;
  int m_units = 1;  // shown units: the primary and the secondary ones
  dialogs::CAmtEdit m_price[4];
};

// "Sales Prices" or "Purchase Prices".
const char* PriceSideTitle(int side);

}  // namespace masters
