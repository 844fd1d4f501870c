// The scripts' report seam over the report printer: "rptStart" runs the
// Print Report dialog and the start sequence on a report record built from
// the script's layout; lines, ejects and the end go to the report printer.
#pragma once

#include <string>

#include "core/host/event.h"
#include "core/values/date.h"
#include "printing/rptrecord.h"
#include "script/report_seam.h"

namespace printing {

class ScriptReport : public script::ReportSeam {
 public:
  explicit ScriptReport(CReport& report) : report_(report) {}

  int StartReport(script::ReportLayout& layout) override;
  void SetRange(int32_t from, int32_t to) override;
  void SetColumns(std::vector<script::ReportColumn>& columns) override;
  void WriteLine(const std::string& text, int kind) override;
  void Eject() override { report_.Eject(); }
  void End() override { report_.End(); }
  int PageLength() const override { return report_.LinesPerPage(); }
  int CurrentLine() const override { return report_.CurrentLine(); }
  int Page() const override { return report_.Context().page; }
  void SetTitle(const std::string& title, int32_t from, int32_t to) override;

  // The record of the report in progress (its printed columns are the ones
  // the report printer holds).
  const RptRecord& Record() const { return record_; }

 private:
  CReport& report_;
  RptRecord record_;
  core::DateRange period_{-1, -1};
  std::string title_;
};

// The program's report printer joins the scripts: the seam above and View
// Report as the viewer of viewed reports, for as long as `joins` holds them.
void JoinScriptReports(core::Joins& joins);

}  // namespace printing
