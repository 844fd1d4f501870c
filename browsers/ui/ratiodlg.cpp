// The Ratios dialog: figures worked out by RatioTable over the dialog's
// period; every Details and every period change works them out again.
#include "browsers/ui/ratiodlg.h"

#include "browsers/script_set.h"
#include "dialogs/daterangedlg.h"
#include "ids/dialogs/browsers.h"
#include "script/script.h"

namespace browsers {

namespace ratio = dlgid::ratio;

// The period is set first, so it is already in force when the browser opens.
ReportOpener ScriptReportOpener() {
  return [](const std::string& group, const core::DateRange& range, int32_t account) {
    script::CScript::SetPeriod(range.from, range.to);
    OpenBrowserByName(group, account);
  };
}

// The period is copied, so a change made in a nested dialog does not reach the one that opened it.
CRatioDlg::CRatioDlg(int figure, ReportOpener open, const core::DateRange* range)
    : CBaseDlg(ratio::kDialog, nullptr, "DLG_RATIO.HTM"), figure_(figure), open_(std::move(open)) {
  if (range) range_ = *range;
  else core::CurYearRange(range_);
}

bool CRatioDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The list of figures stays fixed while the dialog is open; a new period changes only their
  // values.
  rows_ = RatioTable::Breakdown(figure_);
  list_.Attach(*this, ratio::List);
  // Cells are read from the table when asked for, so Compute need not push any text into the list.
  list_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(rows_.size())) return {};
    const int f = rows_[size_t(row)];
    return col == 0 ? table_.At(f).name : table_.ValueText(f);
  });
  list_.Init(nullptr, -1, {{"Ratio", 70, false}, {"Value", 30, true}});
  On(ratio::List, ui::kSelChange, [this] { ShowExplanation(); });
  On(ratio::List, ui::kDblClick, [this] { OnOK(); });
  OnClick(ratio::Change, [this] {
    core::DateRange r = range_;
    dialogs::CDateRangeDlg(&r, Handle()).DoModal();
    range_ = r;
    Compute();
  });
  // Must come before SelectRow, since Compute gives the list its rows.
  Compute();
  if (!rows_.empty()) list_.SelectRow(0);
  ShowExplanation();
  return true;
}

void CRatioDlg::Compute() {
  char text[80];
  core::DateRangeText(range_, text, sizeof text);
  SetText(ratio::Range, text);
  table_.Compute(range_);
  // A single ratio heads the dialog with its own name and value; a figure outside the range, such
  // as -1, shows the general title and no value.
  const bool one = figure_ >= 0 && figure_ < kRatioCount;
  SetText(ratio::Title, one ? table_.At(figure_).name : "All Ratios");
  SetText(ratio::Value, one ? table_.ValueText(figure_) : std::string());
  // The selection is saved and restored around setting the row count, so a recalculation leaves
  // the user on the same row.
  list_.SaveSel();
  list_.SetRowCount(int(rows_.size()));
  list_.RestoreSel();
}

int CRatioDlg::SelectedFigure() const {
  const int row = list_.GetSelRow();
  return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)] : -1;
}

// A figure without an explanation of its own borrows that of the ratio the dialog was opened for,
// if there is one.
void CRatioDlg::ShowExplanation() {
  const int f = SelectedFigure();
  const char* text = f >= 0 ? table_.At(f).explanation : nullptr;
  if (!text && f >= 0 && figure_ >= 0 && figure_ < kRatioCount) text = table_.At(figure_).explanation;
  SetText(ratio::Explain, text ? text : "");
}

// OK and a double click open the details of the selected figure and leave this dialog open. A
// ratio gets a nested dialog with the same opener and period; a group opens "grpdet" with its id;
// other figures open "pl" with no account.
void CRatioDlg::OnOK() {
  const int f = SelectedFigure();
  if (f < 0) return;
  const RatioFigure& fig = table_.At(f);
  if (fig.detail == kDetailRatio) {
    CRatioDlg(f, open_, &range_).DoModal();
  } else if (open_) {
    open_(fig.detail == kDetailGroup ? "grpdet" : "pl", range_, fig.detail == kDetailGroup ? fig.group : -1);
  }
  Compute();
  SetFocus(ratio::List);
}

}  // namespace browsers
