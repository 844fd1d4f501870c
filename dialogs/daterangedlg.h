// CDateRangeDlg (template 286, "Select Date Range"): a date range typed in or
// chosen by month, quarter, half, whole year or today; the caller's range is
// written only on OK.
#pragma once

#include "core/values/date.h"
#include "dialogs/basedlg.h"

namespace dialogs {

class CDateRangeDlg : public CBaseDlg {
 public:
  explicit CDateRangeDlg(core::DateRange* result, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetMonths(int first, int last, bool close);
  void ReformatField(int id);
  void ShowRange();

  core::DateRange* m_result;
  core::PackedDate m_from = core::kNoDate;
  core::PackedDate m_to = core::kNoDate;
};

}  // namespace dialogs
