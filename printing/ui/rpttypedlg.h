// CRptTypeDlg: Select Report to Print (template 194); the report itself, the
// selected voucher or all vouchers, with a way to the voucher formats.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"

#include "ids/dialogs/printing.h"

namespace printing {

// The voucher choices CRptTypeDlg offers besides the report.
struct RptTypeAsk {
  bool selectedVoucher = false;
  bool allVouchers = false;
};

class CRptTypeDlg : public dialogs::CBaseDlg {
 public:
  CRptTypeDlg(const std::string& reportText, RptTypeAsk ask, ui::WindowHandle parent = nullptr);
  // The id of the chosen entry (after OK).
  int Result() const { return result_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  bool selected_, all_;
  int result_ = dlgid::rpt_type::Report;
};

}  // namespace printing
