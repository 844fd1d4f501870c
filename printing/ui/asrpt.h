// CAsRpt: Print Report (template 275); the user picks the report's columns
// and options, may change its date range, and prints or views it. RunReport
// is "rptStart": the dialog, then the start sequence.
#pragma once

#include <functional>

#include "dialogs/basedlg.h"
#include "printing/rptrecord.h"

namespace printing {

class CAsRpt : public dialogs::CBaseDlg {
 public:
  // `report` (or null) makes format 0 current at each repaint.
  CAsRpt(RptRecord& record, CReport* report, ui::WindowHandle parent = nullptr);
  // True when "&View" ended the dialog.
  bool View() const { return view_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The printed columns rebuilt from the selected lines of the column list.
  void ChooseColumns();

  RptRecord& record_;
  CReport* report_;
  bool view_ = false;
};

// "rptStart" after its period is set: the Print Report dialog, then
// StartReport with the user's choice of print or view. 1 when the report
// started; 0 on Cancel or when the columns do not fit (message 1358).
// `chosen` (or null) runs after OK, before the start: the caller takes the
// user's choices from the record.
int RunReport(CReport& report, RptRecord& record, const std::function<void()>& chosen = nullptr);

}  // namespace printing
