// CAccLinesDlg: what the two account-line dialogs (CVouEdit, CVouPartyEdit)
// share: the list of account lines with its Debit and Credit cells, the line
// commands (Add, Modify, Delete; a custom type's fixed entries through their
// formulas) and line entry that starts when the list takes the focus.
#pragma once

#include <optional>

#include "dialogs/searchview.h"
#include "vouentry/voudlg.h"

namespace vouentry {

// The fixed entries of custom type `cus` over the account lines of `v`
// through the formula dialog, on a copy of the entries (the definition is
// never written). On OK the lines become the entries; 1 when they did.
int RunFixedEntries(model::CVoucher& v, const model::CusVouRec& cus, ui::WindowHandle parent);

class CAccLinesDlg : public CVouDlg {
 public:
  using CVouDlg::CVouDlg;

  int Balanced() const { return balanced_; }
  // The row texts as the list shows them (account, debit, credit).
  virtual std::string CellText(int row, int col) const = 0;

 protected:
  struct LineTotals {
    double dr = 0, cr = 0;
  };

  // Attaches the list (filled by RefreshList) with its total cells under
  // the amount columns, and wires the list, Add, Modify, Delete and the
  // Enter key. Called from the derived OnInitDialog.
  void InitLines();
  // Refills the list and the totals from the buffer.
  virtual void RefreshList() = 0;
  // Line entry when the list takes the focus (run from the event loop).
  virtual void OnListFocus() = 0;
  virtual void OnAdd() = 0;
  // After CASplit's OK on a new line (not yet counted) or on a line changed.
  virtual void OnLineAdded(int /*row*/) {}
  virtual void OnLineModified(int /*row*/) {}

  bool FixedEntries() const { return cusVou && cusVou->isFixed; }
  // Sums the lines from `first` on; balancing_ becomes the amount that
  // balances them and balanced_ whether they are.
  LineTotals SumLines(int first);
  void ShowTotals(const LineTotals& t);
  // A new line at the end through CASplit, proposing `acc` and `amt`;
  // addCancelled_ when the user cancelled or the store is full.
  void AddLine(std::optional<int32_t> acc, double amt);
  void OnModify();
  void OnDelete();
  void OnReturn();

  // OK: the lines checked, then the header read, then the voucher accepted.
  void OnOK() override;
  void OnCancel() override;
  // The checks of the lines before the header: 0 after the refusal's message.
  virtual int CheckLines() { return CheckBalancedLines(); }
  // Completes the header from the controls; 0 (focus on the field) on a bad
  // date or a blank number unless `silent`.
  virtual int ReadHeader(bool silent) = 0;

  dialogs::CSearchView list_;
  int balanced_ = 0;
  double balancing_ = 0;
  int addCancelled_ = 0;
  bool inListFocus_ = false;
};

}  // namespace vouentry
