// The "Multiple Vouchers" dialog (CMulVou): many vouchers of one type
// between the same two accounts, from rows of date and amount typed or
// generated from a pattern; and "Edit Voucher Details" (CEdMulVou) for one
// row.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"
#include "vouentry/bulk/mulgen.h"
#include "vouentry/hidden_account.h"

namespace vouentry {

class CMulVou : public dialogs::CBaseDlg {
 public:
  explicit CMulVou(ui::WindowHandle parent = nullptr);

  int RowCount() const { return int(rows_.size()); }
  const MulVouRow& Row(int n) const { return rows_[size_t(n)]; }
  // The generator of the dates and varied amounts (tests seed it).
  std::mt19937& Random() { return random_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void OnTypeChange();
  void Refresh();
  void EnableAccount(const dialogs::CListCombo& combo, int id, int label, bool empty);
  void Generate();
  bool ReadRangeEnd(int id, const char* what, int32_t& date);
  void AddRow();
  void EditRow();
  int Dec() const;

  std::vector<MulVouRow> rows_;
  int type_ = 0;
  bool mendAccounts_ = false;  // OK refused the accounts: they stay open
  std::mt19937 random_{std::random_device{}()};
  dialogs::CListCombo debit_, credit_;
  // Say why a typed name chose nothing when the box leaves out its account.
  HiddenAccountTeller debitHidden_, creditHidden_;
  // The two accounts as the person picked them, kept for the store.
  std::vector<model::MasterPick> picks_;
  std::unique_ptr<model::PickWatch> watch_;
  dialogs::CAmtEdit amount_, step_, percent_;
  dialogs::CAutoCombo remark_;
  dialogs::CSearchView view_;
};

class CEdMulVou : public dialogs::CBaseDlg {
 public:
  CEdMulVou(MulVouRow& row, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  MulVouRow& row_;
  dialogs::CAmtEdit amount_;
};

// The lines of a Multiple Vouchers voucher of `type` between debit account
// `d` and credit account `c` for amount `x`: Contra and Payment start with
// the credit, Journal and Receipt with the debit.
void SetMulVouLines(int type, int32_t d, int32_t c, double x, model::CVoucher& v);

}  // namespace vouentry
