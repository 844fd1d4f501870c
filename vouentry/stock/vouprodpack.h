// The entry dialogs of packaging (CVouPack, template 164: Package and
// Un-Package) and production (CVouProd, template 171). Both hold item lines
// only; their lines are edited in CVouPkgItem and CVouProdItem.
#pragma once

#include <vector>

#include "dialogs/searchview.h"
#include "model/stock/stockrecs.h"
#include "vouentry/items/batchcombo.h"
#include "core/host/event.h"
#include "vouentry/voudlg.h"

namespace vouentry {

// Header checks shared by the item-only entry dialogs: number, reference,
// remark, the date (with messages unless `silent`), a blank number, the
// status boxes. 1 when complete; 0 with the focus on the field at fault.
int ReadItemVoucherHeader(CVouDlg& dlg, model::CVoucher& v, bool silent);

class CVouPack : public CVouDlg {
 public:
  explicit CVouPack(const EntryArgs& args);
  // T: the loose units the packed lines hold (negative for Un-Package).
  double LooseTotal() const { return total_; }
  double CurrentStock() const { return stock_; }

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnDateChange() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Refresh();
  void ReadStock();
  int ReadHeader(bool silent);
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnNewBatch();
  void OnReturnKey();
  bool Batches() const;

  int unpack_ = 0;
  std::vector<model::PkgItem> items_;
  double stock_ = 0;
  double total_ = 0;
  CBatchCombo batch_;
  shell::CSearchView list_;
  int stop_ = 0;
};

class CVouProd : public CVouDlg {
 public:
  explicit CVouProd(const EntryArgs& args);

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Refresh();
  void OnAdd(int consume);
  void OnModify();
  void OnDelete();
  std::string Cell(int row, int col) const;

  shell::CSearchView list_;
};

// Scales every line but `changed` by `factor` (quantity and the quantity in
// the chosen unit alike).
void ScaleOtherLines(model::CVoucher& v, int changed, double factor);

// Joins CVouPack (entry mode 2), CVouProd (4) and CVouServ (5) while `joins` holds them.
void InstallStockVouchers(core::Joins& joins);

}  // namespace vouentry
