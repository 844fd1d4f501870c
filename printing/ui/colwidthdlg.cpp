// Column Widths: the working widths, the list of titles and widths, editing
// one width through the integer prompt, and OK writing them back.
#include "printing/ui/colwidthdlg.h"

#include <algorithm>
#include <string>

#include "dialogs/acceptdlg.h"
#include "ids/dialogs/printing.h"

namespace printing {

namespace col_width = dlgid::col_width;

// Both the column list and the print source are kept by reference, so they must outlive the
// dialog. The button and the double click share OnEdit.
CColWidthDlg::CColWidthDlg(std::vector<PrnCol>& cols, const BrPrintSource& source, ui::WindowHandle parent)
    : CBaseDlg(col_width::kDialog, parent, "DLG_PRNCOL"), cols_(cols), src_(source) {
  OnClick(col_width::Edit, [this] { OnEdit(); });
  On(col_width::List, ui::kDblClick, [this] { OnEdit(); });
}

bool CColWidthDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  widths_.clear();
  for (const PrnCol& c : cols_) widths_.push_back(c.width);
  view_.Attach(*this, col_width::List);
  // Titles come from cols_ but widths from widths_, so the list shows widths that OK has not yet
  // written back. A row out of range gives an empty text.
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || size_t(row) >= cols_.size()) return {};
    if (col == 0) return src_.ColumnTitle(cols_[size_t(row)].column);
    return std::to_string(widths_[size_t(row)]);
  });
  view_.Init(nullptr, -1, {{"Column Name", 80, false}, {"Width", 20, true}});
  view_.SetRowCount(int(cols_.size()));
  if (!cols_.empty()) view_.SelectRow(0);
  return true;
}

void CColWidthDlg::OnEdit() {
  const int row = view_.GetSelRow();
  if (row < 0 || size_t(row) >= widths_.size()) return;
  int32_t width = widths_[size_t(row)];
  if (!dialogs::AskInt("Column Width", width)) return;
  // A width that is too small is raised, not refused: typing 3 stores 5.
  widths_[size_t(row)] = std::max<int32_t>(kMinWidth, width);
  view_.SaveSel();
  view_.SetRowCount(int(cols_.size()));
  view_.RestoreSel();
}

void CColWidthDlg::OnOK() {
  // Until this loop runs the caller's columns are untouched, so leaving without OK drops the edits
  // held in widths_.
  for (size_t i = 0; i < cols_.size() && i < widths_.size(); ++i) cols_[i].width = widths_[i];
  EndDialog(ui::kIdOk);
}

}  // namespace printing
