// CPercentDlg: Percentage Mode, the amount a browser's percentages are of
// (the selected amount or the column total) and their decimals (0 to 4).
#pragma once

#include "dialogs/basedlg.h"

namespace browsers {

class CPercentDlg : public dialogs::CBaseDlg {
 public:
  // IDOK sets `base` and `decimals`.
  CPercentDlg(double selected, double total, double& base, int32_t& decimals);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  double selected_, total_;
  double& base_;
  int32_t& decimals_;
};

}  // namespace browsers
