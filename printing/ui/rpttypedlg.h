// CRptTypeDlg: Select Report to Print (template 194); the report itself, the
// selected voucher or all vouchers, with a way to the voucher formats.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"

#include "ids/dialogs/printing.h"

namespace printing {

class CRptTypeDlg : public dialogs::CBaseDlg {
 public:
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
  int result_ = dlgid::rpt_type::Report;
};

}  // namespace printing
