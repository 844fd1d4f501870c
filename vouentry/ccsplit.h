// CCSplit (template 145, "Cost Center Split"): the cost-centre split of one
// account line, proposed from the account's default for a new line (and
// accepted at once for a default of kind 2); CLstCSplit (template 303,
// "Cost Centers"): the generated account lines of a voucher, each opening
// CCSplit.
#pragma once

#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

// How a line's dialog opens: for a line just added (a cost-centre split is
// proposed from the account's default) and whether it only shows.
struct LineAsk {
  bool newLine = false;
  bool readOnly = false;
};

class CCSplit : public dialogs::CBaseDlg {
 public:
  CCSplit(model::CVoucher& v, int line, LineAsk ask, ui::WindowHandle parent = nullptr);

  // 1 when a split applies to the line's account (option on, cost centres
  // exist, the account under Revenue Accounts).
  static int Applies(int account);
  const std::vector<model::CSplit>& Rows() const { return rows_; }
  double Total() const { return total_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refresh();
  void OnAdd();
  void OnDelete();
  void OnReturn();

  model::CVoucher& v_;
  int line_;
  bool newLine_, readOnly_;
  double lineAmt_;
  double total_ = 0;
  std::vector<model::CSplit> rows_;
  dialogs::CListCombo cc_;
  model::Choices chosen_;  // the cost centres added here, handed to the voucher on OK
  dialogs::CAmtEdit amount_;
  dialogs::CSearchView list_;
};

class CLstCSplit : public dialogs::CBaseDlg {
 public:
  // Each of the lines `first`..`first + count - 1` opens CCSplit with `ask`.
  CLstCSplit(model::CVoucher& v, int first, int count, LineAsk ask, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void OnEdit();

  model::CVoucher& v_;
  int first_, count_;
  LineAsk ask_;
  dialogs::CSearchView list_;
};

}  // namespace vouentry
