// CRptTypeDlg: Select Report to Print (template 194); the report itself, the
// selected voucher or all vouchers, with a way to the voucher formats.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"

namespace printing {

class CRptTypeDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 194;
  static constexpr int kReport = 1201, kSelected = 1254, kAll = 1255, kVoucherFormats = 1382;

  CRptTypeDlg(const std::string& reportText, bool selectedVoucher, bool allVouchers,
              ui::WindowHandle parent = nullptr);
  // The id of the chosen entry (after OK).
  int Result() const { return result_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  bool selected_, all_;
  int result_ = kReport;
};

}  // namespace printing
