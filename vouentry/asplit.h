// CASplit (template 143, "Voucher Entry"): one account line of a voucher:
// side, account, amount, description and custom data; on OK the line's
// cost-centre split and bill adjustments follow. It edits the buffer's line
// in place and puts the line back as it was when it ends without OK.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "dialogs/scriptdata.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusrec.h"
#include "model/vouchers/buffer/voucher.h"
#include "vouentry/hidden_account.h"
#include "vouentry/ccsplit.h"
#include "vouentry/linecopy.h"

namespace vouentry {

class CASplit : public dialogs::CBaseDlg {
 public:
  CASplit(model::CVoucher& v, const model::CVoucher* orig, int line, LineAsk ask, const model::CusVouRec* cus,
          ui::WindowHandle parent = nullptr);

  // The guidance text of a type's line 0 or 1 ("" for others).
  static const char* Guidance(int type, int line);
  int Side() const { return GetCurSel(dlgid::asplit::Side); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void FilterAccounts(int side, bool refill);
  void ReadAccount();
  // ReadAccount after the person picked (`always`; else only when the
  // account changed): it is recorded as the list shows it now, for the
  // store to compare where it writes.
  void Picked(bool always);
  // The "Closing:" line for the line's account (empty without one).
  void ShowClosing();
  void OnAmountKillFocus();
  void OnNewAccount();
  void OnFindAccount();
  void OnCustomData();
  void OnEditDescr();
  void OnReturn();

  model::CVoucher& v_;
  const model::CVoucher* orig_;
  int line_;
  bool readOnly_, newLine_;
  const model::CusVouRec* cus_;
  LineCopy saved_;
  bool accepted_ = false;
  dialogs::CListCombo acc_;
  dialogs::CAmtEdit amount_;
  dialogs::ScriptDataTable scriptData_;
  int32_t scriptAcc_ = -1;
  double scriptAmt_ = 0;
  // Says why a typed name chose nothing, when the line's list leaves out
  // the account it names: once per name on leaving the box, again at OK.
  HiddenAccountTeller hidden_;
};

}  // namespace vouentry
