// The line dialogs of the packaging and production vouchers: CVouPkgItem
// (template 165, a packed item of the loose item's definition) and
// CVouProdItem (template 172, an item produced or consumed; the jobwork
// dialog uses it too). Both edit a copy of the line (CStockLineDlg).
#pragma once

#include "vouentry/items/stocklinedlg.h"

namespace vouentry {

// The line CVouPkgItem edits: its index in the voucher's items, whether the
// voucher unpacks (the packed item goes out), the loose item whose packages
// are offered, and whether it only shows.
struct PkgLineAsk {
  int line = 0;
  bool unpack = false;
  int looseItem = -1;
  bool readOnly = false;
};

// The line CVouProdItem edits: consumed (goes out) or produced, its index in
// the voucher's items, and whether it only shows.
struct ProdLineAsk {
  bool consume = false;
  int line = 0;
  bool readOnly = false;
};

class CVouPkgItem : public CStockLineDlg {
 public:
  CVouPkgItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
              const PkgLineAsk& ask, ui::WindowHandle parent = nullptr);

 protected:
  void FillItems() override;

 private:
  int m_looseItem;
};

class CVouProdItem : public CStockLineDlg {
 public:
  CVouProdItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
               const ProdLineAsk& ask, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void FillItems() override;

 private:
  // The item filter alone (the search dialog leaves its own in the shared index).
  void FilterItems();

  int m_consume;
};

}  // namespace vouentry
