// The line dialogs of the packaging and production vouchers: CVouPkgItem
// (template 165, a packed item of the loose item's definition) and
// CVouProdItem (template 172, an item produced or consumed; the jobwork
// dialog uses it too). Both edit a copy of the line (CStockLineDlg).
#pragma once

#include "vouentry/items/stocklinedlg.h"

namespace vouentry {

class CVouPkgItem : public CStockLineDlg {
 public:
  CVouPkgItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou, int lineIndex,
              int unpack, int looseItem, int readOnly, ui::WindowHandle parent = nullptr);

 protected:
  void FillItems() override;

 private:
  int m_looseItem;
};

class CVouProdItem : public CStockLineDlg {
 public:
  CVouProdItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou, int consume,
               int lineIndex, int readOnly, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void FillItems() override;

 private:
  // The item filter alone (the search dialog leaves its own in the shared index).
  void FilterItems();

  int m_consume;
};

}  // namespace vouentry
