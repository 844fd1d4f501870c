// CVouSPSnd (template 153): one sundry line (tax, freight, discount) of a
// sales or purchase voucher. The user enters a positive amount and chooses
// Add or Less; the stored sign follows from that and the voucher's side.
// Works on copies of the line's account, amount, custom values and
// description: only an accepted OK writes them.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/custom/cusrec.h"
#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

// True when a sundry line of choice `less` (0 Add, 1 Less) on a voucher
// of `side` (0 in, 1 out) is a credit: Add on an outward voucher, Less on
// an inward one.
inline bool SundryIsCredit(int less, int side) { return (less == 0) == (side == 1); }

class CVouSPSnd : public dialogs::CBaseDlg {
 public:
  CVouSPSnd(const int* side, model::CVoucher& vou, const model::CVoucher* orig, int lineIndex, double itemsTotal,
            int readOnly, int newLine, const model::CusVouRec* cusVou, double billWithout,
            ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnKindChange();
  // The account list for the side of the choice, keeping m_acc when allowed.
  void Refilter();
  void ShowBillAmount();
  void OnAccountLeft();
  void OnPercentLeft();
  void OnCustomData();
  bool IsCredit() const;
  int Decimals() const;

  const int* m_side;
  model::CVoucher& m_vou;
  const model::CVoucher* m_orig;
  int m_line;
  double m_itemsTotal;
  int m_readOnly;
  int m_newLine;
  const model::CusVouRec* m_cusVou;
  double m_billWithout;
  std::string m_cusText;  // working copy of the line's custom values
  int m_acc;              // the account chosen, kept over refilters

  dialogs::CListCombo m_accCombo;
  model::Choices m_chosen;  // the accounts the person chose here, handed to the voucher on OK
  dialogs::CAmtEdit m_amtEdit, m_pctEdit;
};

}  // namespace vouentry
