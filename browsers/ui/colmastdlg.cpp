// Manage Columns: moves, hides and widens the browser's columns on copies.
#include "browsers/ui/colmastdlg.h"

#include <algorithm>
#include <cstdio>

#include "browsers/cell_text.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace col_mast = dlgid::col_mast;

// The order, flags and widths are copied into three vectors that share one index, so entry i of
// each describes the same column. The caller's order and tracked position are held by reference
// and must outlive the dialog. The step is at least 1 because widths are divided by it.
CColMastDlg::CColMastDlg(std::vector<BrCol*>& order, int& tracked, int step)
    : CBaseDlg(col_mast::kDialog, nullptr, "DLG_COLMAST.HTM"), order_(order), trackedOut_(tracked), tracked_(tracked),
      step_(std::max(1, step)), cols_(order) {
  for (BrCol* c : cols_) {
    flags_.push_back(c->flags);
    widths_.push_back(c->pixelWidth);
  }
}

bool CColMastDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  AddColumn(col_mast::List, "Column Name", 75);
  AddColumn(col_mast::List, "", 25);
  OnClick(col_mast::Hidden, [this] { Flip(kColHidden); });
  On(col_mast::List, ui::kDblClick, [this] { Flip(kColHidden); });
  On(col_mast::List, ui::kSelChange, [this] { ShowSelected(); });
  OnClick(col_mast::DrCr, [this] { Flip(kColDrCr); });
  OnClick(col_mast::Sub, [this] { Flip(kColSubAmt); });
  OnClick(col_mast::Up, [this] {
    const int row = GetSelRow(col_mast::List);
    if (row > 0) Swap(row, row - 1);
  });
  OnClick(col_mast::Down, [this] {
    const int row = GetSelRow(col_mast::List);
    if (row >= 0 && row + 1 < int(listed_.size())) Swap(row, row + 1);
  });
  OnClick(col_mast::ShowAll, [this] {
    // Only the listed columns are touched, so internal ones keep their flags.
    for (int i : listed_) flags_[size_t(i)] &= ~uint32_t(kColHidden);
    Fill(GetSelRow(col_mast::List));
  });
  OnClick(col_mast::HideAll, [this] {
    for (int i : listed_) flags_[size_t(i)] |= kColHidden;
    Fill(GetSelRow(col_mast::List));
  });
  auto widen = [this](int dir) {
    const int i = Selected();
    if (i < 0) return;
    // Widths move in whole steps from 5 to 200, and the division drops any remainder. With a step
    // of 8, 80 pixels widened gives 10 + 1 = 11 steps, or 88 pixels; 40 pixels narrowed would give
    // 4 steps and is held at 5.
    const int steps = std::clamp(widths_[size_t(i)] / step_ + dir, 5, 200);
    widths_[size_t(i)] = steps * step_;
    ShowSelected();
  };
  OnClick(col_mast::Wider, [widen] { widen(1); });
  OnClick(col_mast::Narrower, [widen] { widen(-1); });
  Fill(0);
  return true;
}

// Turns the list row into a working index through listed_, as the two differ once an internal
// column has been skipped.
int CColMastDlg::Selected() const {
  if (!HasWindow()) return -1;
  const int row = GetSelRow(col_mast::List);
  return row >= 0 && row < int(listed_.size()) ? listed_[size_t(row)] : -1;
}

// Rebuilds the list and listed_ together, so that row n always stands for listed_[n]. The wanted
// row is clamped: -1 selects the first row, and a row past the end selects the last.
void CColMastDlg::Fill(int select) {
  listed_.clear();
  SetRowCount(col_mast::List, 0);
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (flags_[i] & kColInternal) continue;
    listed_.push_back(int(i));
    AddRow(col_mast::List, {cols_[i]->title.substr(0, 50), (flags_[i] & kColHidden) ? "Hidden" : ""});
  }
  if (!listed_.empty()) SelectRow(col_mast::List, std::clamp(select, 0, int(listed_.size()) - 1));
  ShowSelected();
}

void CColMastDlg::ShowSelected() {
  const int i = Selected();
  const int type = i >= 0 ? cols_[size_t(i)]->type : -1;
  const uint32_t f = i >= 0 ? flags_[size_t(i)] : 0;
  SetCheck(col_mast::Hidden, (f & kColHidden) ? 1 : 0);
  SetCheck(col_mast::DrCr, (f & kColDrCr) ? 1 : 0);
  SetCheck(col_mast::Sub, (f & kColSubAmt) ? 1 : 0);
  char text[32] = "";
  if (i >= 0) std::snprintf(text, sizeof text, "Width : %d", widths_[size_t(i)] / step_);
  SetText(col_mast::Width, text);
  Enable(col_mast::DrCr, IsSidedAmountType(type));
  Enable(col_mast::Sub, TakesSubAmount(type));
}

void CColMastDlg::Flip(uint32_t flag) {
  const int i = Selected();
  if (i < 0) return;
  uint32_t& f = flags_[size_t(i)];
  // Taken before the toggle, since f refers to the stored flags. If the count goes from 1 to 2, a
  // width of 80 becomes 80 / 1 * 2 = 160, and toggling back gives 80 again.
  const int before = SubColumnCount(f);
  f ^= flag;
  // The width of each text part stays.
  if (flag != kColHidden) widths_[size_t(i)] = widths_[size_t(i)] / before * SubColumnCount(f);
  Fill(GetSelRow(col_mast::List));
}

// Moves column, flags and width together to keep the three vectors in step. Neighbouring rows need
// not be neighbouring indexes: with an internal column at index 2, rows 1 and 2 can be indexes 1
// and 3, and index 2 stays put. The selection follows the column to rowB.
void CColMastDlg::Swap(int rowA, int rowB) {
  const int a = listed_[size_t(rowA)], b = listed_[size_t(rowB)];
  std::swap(cols_[size_t(a)], cols_[size_t(b)]);
  std::swap(flags_[size_t(a)], flags_[size_t(b)]);
  std::swap(widths_[size_t(a)], widths_[size_t(b)]);
  if (tracked_ == a) tracked_ = b;
  else if (tracked_ == b) tracked_ = a;
  Fill(rowB);
}

void CColMastDlg::OnOK() {
  bool visible = false;
  for (size_t i = 0; i < cols_.size(); ++i)
    if (!(flags_[i] & (kColHidden | kColInternal))) visible = true;
  if (!visible) return;
  // The flags and width go through the column pointer, so they reach the right column wherever it
  // has moved.
  for (size_t i = 0; i < cols_.size(); ++i) {
    order_[i] = cols_[i];
    cols_[i]->flags = flags_[i];
    cols_[i]->pixelWidth = widths_[i];
  }
  trackedOut_ = tracked_;
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
