// CVouEdit (template 141): the entry dialog of account vouchers (Contra,
// Journal, Payment, Receipt, Asset Purchase): a list of account lines with
// Debit and Credit totals, a first line that may balance by itself, the
// type change, and custom types whose fixed entries are computed by
// formulas (CEdVouSund).
#pragma once

#include "dialogs/searchview.h"
#include "vouentry/voudlg.h"

namespace vouentry {

// Types whose first line is a credit: Contra, Payment, Credit Expense, Asset Purchase.
bool IsCreditFirst(int type);

// The fixed entries of custom type `cus` over the account lines of `v`
// through the formula dialog, on a copy of the entries (the definition is
// never written). On OK the lines become the entries; 1 when they did.
int RunFixedEntries(model::CVoucher& v, const model::CusVouRec& cus, ui::WindowHandle parent);

class CVouEdit : public CVouDlg {
 public:
  explicit CVouEdit(const EntryArgs& args);

  int AutoBalance() const { return autoBalance_; }
  int Balanced() const { return balanced_; }
  // The row texts as the list shows them (account, debit, credit).
  std::string CellText(int row, int col) const;

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool FixedEntries() const { return cusVou && cusVou->isFixed; }
  void RefreshList();
  void UpdateCaption();
  void UpdateIndicators();
  void UpdateBillBox();
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnListFocus();
  void OnType();
  void OnReturn();
  void SetAutoBalance(int line);
  // Completes the header from the controls; 0 (focus on the field) on a bad
  // date or a blank number unless `silent`.
  int ReadHeader(bool silent);
  // The checks of OK before the header: 0 after the refusal's message.
  int CheckLines();

  shell::CSearchView list_;
  int shownCount_ = 0;
  int balanced_ = 0;
  double balancing_ = 0;
  int addCancelled_ = 0;
  int storedParty_ = -1;
  int autoBalance_ = 0;
  int creditFirst_ = 0;
  int billBoxParty_ = -1;
  bool inListFocus_ = false;
};

// The entry dialog of party vouchers (no type row uses it yet).
class CVouPartyEdit;

}  // namespace vouentry
