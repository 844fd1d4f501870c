// Report Format (template 239): which band of a report format to design and
// whether the first and last pages have bands of their own; "&Options" opens
// Printer Setup. Works on a copy that OK writes back.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "printing/rptformat.h"

namespace printing {

class CReport;

class CRptFmtDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgDelete = 61224;

  // `letterhead`: format 1 (its caption and designer titles).
  CRptFmtDlg(RptFormat& format, bool letterhead, ui::WindowHandle parent = nullptr);

  // The designer on a band with a title (null: the program's designer).
  std::function<bool(Band& band, const std::string& title)> editBand;

  const RptFormat& Edited() const { return work_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableBands();
  void OnDifferent(int check, int band, const char* name);
  void Design(int band, const char* title);

  RptFormat& format_;
  RptFormat work_;
  bool letterhead_;
};

// CReport::EditReportFormat: the Report Format dialog on format `n`; on OK
// the formats are saved ("rptopt") and 1 is returned, on Cancel 0; a save
// the disk refuses is reported (61271) and gives 0.
int EditReportFormat(CReport& report, int n = 0, ui::WindowHandle parent = nullptr);

}  // namespace printing
