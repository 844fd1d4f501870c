// "Reconciliation Date" (CReconDate): sets or clears the date on which a
// voucher cleared the bank; never before the voucher's own date.
#pragma once

#include <cstdint>

#include "dialogs/basedlg.h"

namespace vouentry {

class CReconDate : public shell::CBaseDlg {
 public:
  // `reconDate` is read and, on IDOK, written: the new date, or -1 after
  // "Clear Reconciliation". Both dates are packed; -1 = not reconciled.
  CReconDate(const int32_t* vouDate, int32_t* reconDate, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const int32_t* vouDate_;
  int32_t* reconDate_;
};

}  // namespace vouentry
