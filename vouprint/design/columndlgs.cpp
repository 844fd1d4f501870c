// Columns and Edit Column: the table's columns with their widths, titles,
// totals and carried-forward texts, and the table's borders, rows and margin.
#include "vouprint/design/columndlgs.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ids/dialogs/vouprint.h"
#include "vouprint/design/sectiondlgs.h"

namespace vouprint {

namespace col = dlgid::ed_v_fmt_col;
namespace cols = dlgid::lst_v_fmt_col;

namespace {

int32_t ReadInt(const std::string& text, size_t maxChars) {
  return int32_t(std::strtol(text.substr(0, maxChars).c_str(), nullptr, 10));
}

}  // namespace

CEdVFmtCol::CEdVFmtCol(VPrnColumn& column, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(col::kDialog, parent, "DLG_EDVFMTCOL.HTM"), col_(column), hooks_(hooks) {}

bool CEdVFmtCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int a = col_.align & PrnFont::kAlignCenter ? col::Center : col_.align & PrnFont::kAlignRight ? col::Right : col::Left;
  // The radios' ids are no range (1222, 1647, 1223): each is set and asked.
  for (int id : {col::Left, col::Center, col::Right}) SetCheck(id, id == a ? 1 : 0);
  SetLimit(col::Width, 4);
  SetText(col::Width, std::to_string(col_.width));
  for (int id : {col::Title, col::Total, col::Carry}) SetLimit(id, int(kTextMax));
  SetText(col::Title, col_.title.substr(0, kTextMax));
  SetText(col::Total, col_.total.substr(0, kTextMax));
  SetText(col::Carry, col_.carry.substr(0, kTextMax));
  for (int id : {col::Title, col::Total, col::Carry}) On(id, ui::kEnSetFocus, [this, id] { lastEdit_ = id; });
  OnClick(col::InsertVar, [this] {
    std::string v;
    if (PickVariable(hooks_, 3, v)) InsertIntoEdit(*this, lastEdit_, v);
  });
  return true;
}

void CEdVFmtCol::OnOK() {
  col_.align = GetCheck(col::Center) ? PrnFont::kAlignCenter : GetCheck(col::Right) ? PrnFont::kAlignRight : PrnFont::kAlignLeft;
  // A width is a count of characters: a typed negative one is taken as 0.
  col_.width = std::max(0, ReadInt(GetText(col::Width), 4));
  col_.title = GetText(col::Title).substr(0, kTextMax);
  col_.total = GetText(col::Total).substr(0, kTextMax);
  col_.carry = GetText(col::Carry).substr(0, kTextMax);
  EndDialog(ui::kIdOk);
}

CLstVFmtCol::CLstVFmtCol(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(cols::kDialog, parent, "DLG_LST_VFMTCOL.HTM", {.arrowList = &view_}),
      fmt_(format), hooks_(hooks), cols_(format.column), titleFont_(format.titleFont), totalFont_(format.totalFont) {}

bool CLstVFmtCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  view_.Attach(*this, cols::List);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(cols_.size())) return {};
    const VPrnColumn& c = cols_[size_t(row)];
    return col == 0 ? c.title.substr(0, 99) : col == 1 ? c.total.substr(0, 99) : std::to_string(c.width);
  });
  view_.Init(nullptr, -1, {{"Title", 40, false}, {"Total", 40, false}, {"Width", 20, true}});
  ShowRows(0);
  SetCheck(cols::Border, fmt_.isBorder ? 1 : 0);
  SetCheck(cols::Vertical, fmt_.isVertical ? 1 : 0);
  SetCheck(cols::Titles, fmt_.tylHeight ? 1 : 0);
  SetCheck(cols::Totals, fmt_.isTotal ? 1 : 0);
  SetCheck(cols::Carry, fmt_.isCarry ? 1 : 0);
  SetText(cols::TitleHeight, std::to_string(fmt_.tylHeight));
  ApplyRules();
  SetLimit(cols::Margin, 3);
  SetText(cols::Margin, std::to_string(fmt_.xOffset));
  for (int id : {cols::Border, cols::Titles, cols::Totals}) OnClick(id, [this] { ApplyRules(); });

  auto editAt = [this](int row) {
    CEdVFmtCol dlg(cols_[size_t(row)], hooks_);
    return dlg.DoModal() == ui::kIdOk;
  };
  OnClick(cols::Add, [this, editAt] {
    if (int(cols_.size()) >= kMaxAdded) return;
    VPrnColumn c;
    c.width = 10;
    cols_.push_back(c);
    if (editAt(int(cols_.size()) - 1)) {
      ShowRows(int(cols_.size()) - 1);
    } else {
      cols_.pop_back();
    }
  });
  auto edit = [this, editAt] {
    const int s = Selected();
    if (s >= 0 && editAt(s)) ShowRows(s);
  };
  OnClick(cols::Edit, edit);
  On(cols::List, ui::kDblClick, edit);
  OnClick(cols::Delete, [this] {
    const int s = Selected();
    if (s < 0) return;
    cols_.erase(cols_.begin() + s);
    ShowRows(std::min(s, int(cols_.size()) - 1));
  });
  auto move = [this](int dir) {
    const int s = Selected(), o = s + dir;
    if (s < 0 || o < 0 || o >= int(cols_.size())) return;
    std::swap(cols_[size_t(s)], cols_[size_t(o)]);
    ShowRows(o);
  };
  OnClick(cols::Up, [move] { move(-1); });
  OnClick(cols::Down, [move] { move(1); });
  OnClick(cols::Wider, [this] {
    const int s = Selected();
    if (s < 0) return;
    ++cols_[size_t(s)].width;
    ShowRows(s);
  });
  OnClick(cols::Narrower, [this] {
    const int s = Selected();
    if (s < 0 || cols_[size_t(s)].width <= 0) return;
    --cols_[size_t(s)].width;
    ShowRows(s);
  });
  OnClick(cols::TitleFont, [this] {
    if (hooks_.pickFont) hooks_.pickFont(titleFont_);
  });
  OnClick(cols::TotalFont, [this] {
    if (hooks_.pickFont) hooks_.pickFont(totalFont_);
  });
  return true;
}

int CLstVFmtCol::Selected() const {
  const int r = view_.GetSelRow();
  return r >= 0 && r < int(cols_.size()) ? r : -1;
}

void CLstVFmtCol::ShowRows(int select) {
  view_.SetRowCount(int(cols_.size()));
  view_.Reload();
  if (select >= 0 && select < int(cols_.size())) view_.SelectRow(select);
  ApplyRules();
}

void CLstVFmtCol::ApplyRules() {
  const bool any = !cols_.empty();
  for (int id : {cols::Border, cols::Titles, cols::Totals, cols::Carry}) {
    Enable(id, any);
    if (!any) SetCheck(id, 0);
  }
  const bool border = GetCheck(cols::Border) != 0;
  Enable(cols::Vertical, border);
  if (!border) SetCheck(cols::Vertical, 0);
  const bool titles = GetCheck(cols::Titles) != 0;
  for (int id : {cols::TitleHeight, cols::TitleHeightLabel, cols::TitleFont}) Enable(id, titles);
  Enable(cols::TotalFont, GetCheck(cols::Totals) != 0);
}

void CLstVFmtCol::OnOK() {
  fmt_.column = cols_;
  // The table starts this many cells from the page's left edge: not before it.
  fmt_.xOffset = std::max(0, ReadInt(GetText(cols::Margin), 9));
  fmt_.titleFont = titleFont_;
  fmt_.totalFont = totalFont_;
  fmt_.isBorder = GetCheck(cols::Border) ? 1 : 0;
  fmt_.isVertical = GetCheck(cols::Vertical) ? 1 : 0;
  fmt_.tylHeight = GetCheck(cols::Titles) ? std::clamp(ReadInt(GetText(cols::TitleHeight), 9), 0, kMaxTitleHeight) : 0;
  fmt_.isTotal = GetCheck(cols::Totals) ? 1 : 0;
  fmt_.isCarry = GetCheck(cols::Carry) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
