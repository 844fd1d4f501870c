// The "Cash Bank Vouchers" dialog (CCbVou): rows of money given out of and
// received into one cash or bank account, typed like a cash book page and
// saved as Contra, Payment or Receipt vouchers at OK; and the "Cash Bank
// Voucher" dialog (CEdCbEntry) that edits one pending row.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "vouentry/bulk/cbrow.h"
#include "vouentry/hidden_account.h"

namespace vouentry {

class CCbVou : public dialogs::CBaseDlg {
 public:
  static constexpr int kMaxRows = 100;
  // Field mask bits (the "Fields" check boxes).
  enum : int { kFDate = 1, kFNum = 2, kFRef = 4, kFOut = 8, kFIn = 0x10, kFRemark = 0x20 };

  CCbVou(int account, ui::WindowHandle parent = nullptr);

  int RowCount() const { return int(rows_.size()); }
  const CbEntry& Row(int n) const { return rows_[size_t(n)]; }
  double RunningBalance() const { return balance_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void SetFieldMask();
  void ApplyFieldMask();
  void OnFieldBox(int id);
  void OnDateLeft();
  int ReadRow(bool withDate, CbEntry& row);
  void AddRow();
  void OnEnter();
  void OnRemarkFocus();
  void EditRow();
  void DeleteRow();
  void Refilter(int select);
  void Refresh();
  void ShowSelected();
  void ShowBalance();
  int Dec() const;

  int account_;
  // This account as picked for the screen; the rows keep the other one.
  std::vector<model::MasterPick> ownPick_;
  std::vector<model::MasterPick> comboPick_;  // the account combo's pick
  std::unique_ptr<model::PickWatch> watch_;
  bool cash_ = false;
  std::vector<CbEntry> rows_;
  int32_t date_ = 0;
  double balance_ = 0;
  int mask_ = 0x3f;
  int lastType_ = -1;
  dialogs::CListCombo accCombo_;
  // Says why a typed name chose nothing when the box leaves out its account
  // (this page's own, say).
  HiddenAccountTeller hidden_;
  dialogs::CAmtEdit out_, in_;
  dialogs::CAutoCombo remark_;
  dialogs::CSearchView view_;
};

class CEdCbEntry : public dialogs::CBaseDlg {
 public:
  CEdCbEntry(CbEntry& row, bool cash, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnDateLeft();

  CbEntry& row_;
  CbEntry copy_;
  bool cash_;
  bool outgoing_ = false;
  dialogs::CAmtEdit amount_;
};

// Command 32912: picks cash or bank accounts until Cancel and runs the
// dialog for each (a locked account gives 1283).
void RunCashBankVouchers();

}  // namespace vouentry
