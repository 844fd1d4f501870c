// CVouEdit (template 141): the entry dialog of account vouchers (Contra,
// Journal, Payment, Receipt, Asset Purchase): a list of account lines with
// Debit and Credit totals, a first line that may balance by itself, the
// type change, and custom types whose fixed entries are computed by
// formulas (CEdVouSund).
#pragma once

#include "vouentry/acclines.h"

namespace vouentry {

// Types whose first line is a credit: Contra, Payment, Credit Expense, Asset Purchase.
bool IsCreditFirst(int type);

class CVouEdit : public CAccLinesDlg {
 public:
  explicit CVouEdit(const EntryArgs& args);

  std::string CellText(int row, int col) const override;

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;

 private:
  void RefreshList() override;
  void UpdateCaption();
  void UpdateIndicators();
  void UpdateBillBox();
  void OnAdd() override;
  void OnLineAdded(int row) override;
  void OnLineModified(int row) override;
  void OnListFocus() override;
  void OnType();
  void SetAutoBalance(int line);
  int ReadHeader(bool silent) override;
  int CheckLines() override;

  int storedParty_ = -1;
  int autoBalance_ = 0;
  int creditFirst_ = 0;
  int billBoxParty_ = -1;
};

// The entry dialog of party vouchers (no type row uses it yet).
class CVouPartyEdit;

}  // namespace vouentry
