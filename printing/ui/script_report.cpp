// The scripts' report seam: layouts to report records and the user's
// choices back, and the report printer's state as the built-ins read it.
#include "printing/ui/script_report.h"

#include <algorithm>

#include "printing/ui/asrpt.h"
#include "printing/ui/dlgview.h"

namespace printing {

// Carries a script's report layout into a report record, runs the report on it and copies the
// user's choices back. The chosen callback rebuilds the layout's columns from the printed ones and
// sets the period; print widths are filled in only after RunReport succeeds, and a refusal returns
// 0. The printer's context points into this object's period and title, so the object must outlive
// their use.
int ScriptReport::StartReport(script::ReportLayout& l) {
  record_ = RptRecord{};
  for (const script::ReportLayout::Entry& e : l.entries) record_.AddColumn(e.title, e.width, e.right != 0, e.valueVar);
  for (const script::ReportLayout::Option& o : l.options) record_.AddOption(o.name, o.value != 0);
  record_.from = l.from;
  record_.to = l.to;
  const auto chosen = [&] {
    for (size_t i = 0; i < l.entries.size() && i < size_t(RptRecord::kColumnSlots); ++i)
      l.entries[i].column = record_.defined[i].printed;
    l.columns.clear();
    for (int i = 0; i < std::clamp(record_.printedCount, 0, RptRecord::kColumnSlots); ++i) {
      const RptColumn& c = record_.printed[size_t(i)];
      l.columns.push_back({c.width, c.right, c.title, 0});
    }
    for (size_t i = 0; i < l.options.size() && i < size_t(RptRecord::kMaxOptions); ++i)
      l.options[i].value = record_.options[i].selected;
    l.from = record_.from;
    l.to = record_.to;
    SetRange(l.from, l.to);
  };
  if (!RunReport(report_, record_, chosen)) return 0;
  for (size_t i = 0; i < l.columns.size(); ++i) l.columns[i].printWidth = record_.printed[i].width;
  return 1;
}

void ScriptReport::SetRange(int32_t from, int32_t to) {
  period_ = core::DateRange{from, to};
  report_.Context().period = &period_;
}

// Replaces the printed columns, dropping those beyond kColumnSlots. The print widths are read back
// after the printer has been given the array, so they can differ from the widths asked for.
void ScriptReport::SetColumns(std::vector<script::ReportColumn>& columns) {
  const int n = std::min(int(columns.size()), RptRecord::kColumnSlots);
  for (int i = 0; i < n; ++i) {
    RptColumn& c = record_.printed[size_t(i)];
    c = RptColumn{};
    c.width = columns[size_t(i)].width;
    c.right = columns[size_t(i)].right;
    c.title = columns[size_t(i)].title;
  }
  record_.printedCount = n;
  report_.SetColumns(record_.printed.data(), n);
  for (int i = 0; i < n; ++i) columns[size_t(i)].printWidth = record_.printed[size_t(i)].width;
}

void ScriptReport::WriteLine(const std::string& text, int kind) { report_.WriteLine(text, kind, nullptr, 0); }

void ScriptReport::SetTitle(const std::string& title, int32_t from, int32_t to) {
  title_ = title;
  // Taken again after each assignment, since assigning to title_ may move its characters.
  report_.Context().reportTitle = title_.c_str();
  SetRange(from, to);
}

namespace {
ScriptReport& TheScriptReport() {
  static ScriptReport seam(Report());
  return seam;
}
}  // namespace

// Each installation is paired with an undo held by joins, so releasing them clears the viewer and
// the seam. The seam object itself is a static and stays alive.
void JoinScriptReports(core::Joins& joins) {
  InstallViewReport(Report());
  joins.Hold(core::Listening([] { Report().showView = nullptr; }));
  script::SetReportSeam(&TheScriptReport());
  joins.Hold(core::Listening([] { script::SetReportSeam(nullptr); }));
}

}  // namespace printing
