// Print Report: all columns and the set options selected at opening; each
// repaint and OK rebuild the printed columns from the selection.
#include "printing/ui/asrpt.h"

#include <algorithm>
#include <vector>

#include "dialogs/daterangedlg.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/dc.h"

namespace printing {

namespace as_rpt = dlgid::as_rpt;

// Lets the user choose what a report prints and then starts it. The list lines stand for the
// record's entries by position, so line i of a list is entry i of the record. A change of the
// column selection only invalidates the area; the repaint rebuilds the printed columns, and OK
// does so once more before RunReport starts the report.
CAsRpt::CAsRpt(RptRecord& record, CReport* report, ui::WindowHandle parent)
    : CBaseDlg(as_rpt::kDialog, parent, "DLG_ASRPT.HTM"), record_(record), report_(report) {}

bool CAsRpt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The stored counts are clamped to the array sizes before they are used as loop limits.
  const int defs = std::clamp(record_.defCount, 0, RptRecord::kColumnSlots);
  for (int i = 0; i < defs; ++i) SetItemSelected(as_rpt::Columns, AddString(as_rpt::Columns, record_.defined[size_t(i)].title), true);
  const int opts = std::clamp(record_.optCount, 0, RptRecord::kMaxOptions);
  for (int i = 0; i < opts; ++i) {
    const int line = AddString(as_rpt::Options, record_.options[size_t(i)].text);
    SetItemSelected(as_rpt::Options, line, record_.options[size_t(i)].selected != 0);
  }
  view_ = false;
  SetOwnerDraw(as_rpt::Area, [this](ui::DC& dc, const ui::Rect& client) {
    ChooseColumns();
    if (report_) report_->SetFormat(&report_->GetFormat(0));
    dc.FillSolid(client, 0xFFFFFF);
  });
  On(as_rpt::Columns, ui::kSelChange, [this] { Invalidate(); });
  OnClick(as_rpt::View, [this] {
    // Set before OnOK ends the dialog, since RunReport reads it afterwards to choose view or
    // print.
    view_ = true;
    OnOK();
  });
  OnClick(as_rpt::DateRange, [this] {
    // The date dialog edits a copy, so leaving it without OK keeps the record's dates.
    core::DateRange range{record_.from, record_.to};
    dialogs::CDateRangeDlg dlg(&range, Handle());
    if (dlg.DoModal() != ui::kIdOk) return;
    record_.from = range.from;
    record_.to = range.to;
  });
  return true;
}

void CAsRpt::ChooseColumns() {
  std::vector<bool> selected;
  for (int i = 0; i < GetCount(as_rpt::Columns); ++i) selected.push_back(IsItemSelected(as_rpt::Columns, i));
  record_.ChooseColumns(selected);
}

void CAsRpt::OnOK() {
  const int opts = std::min(GetCount(as_rpt::Options), RptRecord::kMaxOptions);
  // Options reach the record only here; leaving by Cancel keeps the earlier marks.
  for (int i = 0; i < opts; ++i) record_.options[size_t(i)].selected = IsItemSelected(as_rpt::Options, i) ? 1 : 0;
  ChooseColumns();
  EndDialog(ui::kIdOk);
}

int RunReport(CReport& report, RptRecord& record, const std::function<void()>& chosen) {
  CAsRpt dlg(record, &report);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  if (chosen) chosen();
  return StartReport(report, record, dlg.View());
}

}  // namespace printing
