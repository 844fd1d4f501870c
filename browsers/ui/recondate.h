// CReconDate: Reconciliation Date, the day a voucher cleared the bank, set
// (not before the voucher's date) or cleared.
#pragma once

#include "core/values/date.h"
#include "dialogs/basedlg.h"

namespace browsers {

class CReconDate : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgBeforeVoucher = 1372;

  // IDOK: `reconDate` holds the new date, or -1 after Clear Reconciliation
  // (-1 on entry: not reconciled). IDCANCEL: unchanged.
  CReconDate(const core::PackedDate* vouDate, core::PackedDate* reconDate, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const core::PackedDate* vouDate_;
  core::PackedDate* reconDate_;
};

}  // namespace browsers
