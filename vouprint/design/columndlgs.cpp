// Columns and Edit Column: the table's columns with their widths, titles,
// totals and carried-forward texts, and the table's borders, rows and margin.
#include "vouprint/design/columndlgs.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ids/dialogs/vouprint.h"
#include "vouprint/design/sectiondlgs.h"

namespace vouprint {

namespace ed_v_fmt_col = dlgid::ed_v_fmt_col;
namespace lst_v_fmt_col = dlgid::lst_v_fmt_col;

namespace {

// strtol takes the leading number and gives 0 for empty or non-numeric text: "12ab" reads as 12,
// "-5" as -5, so callers set their own lower bound. The callers pass at most 9 characters, and
// 999999999 still fits int32_t.
int32_t ReadInt(const std::string& text, size_t maxChars) {
  return int32_t(std::strtol(text.substr(0, maxChars).c_str(), nullptr, 10));
}

}  // namespace

// The column is held by reference and written only in OnOK, so the caller must keep the vector it
// lives in from growing or shrinking while the dialog runs.
CEdVFmtCol::CEdVFmtCol(VPrnColumn& column, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(ed_v_fmt_col::kDialog, parent, "DLG_EDVFMTCOL.HTM"), col_(column), hooks_(hooks) {}

bool CEdVFmtCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Centre is tested before right, so a column with both bits shows as centred, and one with
  // neither falls to left. OnOK asks the radios in the same order.
  const int a = col_.align & PrnFont::kAlignCenter ? ed_v_fmt_col::Center : col_.align & PrnFont::kAlignRight ? ed_v_fmt_col::Right : ed_v_fmt_col::Left;
  // The radios' ids are no range (1222, 1647, 1223): each is set and asked.
  for (int id : {ed_v_fmt_col::Left, ed_v_fmt_col::Center, ed_v_fmt_col::Right}) SetCheck(id, id == a ? 1 : 0);
  SetLimit(ed_v_fmt_col::Width, 4);
  SetText(ed_v_fmt_col::Width, std::to_string(col_.width));
  for (int id : {ed_v_fmt_col::Title, ed_v_fmt_col::Total, ed_v_fmt_col::Carry}) SetLimit(id, int(kTextMax));
  SetText(ed_v_fmt_col::Title, col_.title.substr(0, kTextMax));
  SetText(ed_v_fmt_col::Total, col_.total.substr(0, kTextMax));
  SetText(ed_v_fmt_col::Carry, col_.carry.substr(0, kTextMax));
  // Clicking Insert Variable moves the focus to the button, so the edit that had it last is
  // remembered here. Until one of the three has had the focus, the variable goes into Total.
  for (int id : {ed_v_fmt_col::Title, ed_v_fmt_col::Total, ed_v_fmt_col::Carry}) On(id, ui::kEnSetFocus, [this, id] { lastEdit_ = id; });
  OnClick(ed_v_fmt_col::InsertVar, [this] {
    std::string v;
    if (PickVariable(hooks_, 3, v)) InsertIntoEdit(*this, lastEdit_, v);
  });
  return true;
}

void CEdVFmtCol::OnOK() {
  col_.align = GetCheck(ed_v_fmt_col::Center) ? PrnFont::kAlignCenter : GetCheck(ed_v_fmt_col::Right) ? PrnFont::kAlignRight : PrnFont::kAlignLeft;
  // A width is a count of characters: a typed negative one is taken as 0.
  col_.width = std::max(0, ReadInt(GetText(ed_v_fmt_col::Width), 4));
  col_.title = GetText(ed_v_fmt_col::Title).substr(0, kTextMax);
  col_.total = GetText(ed_v_fmt_col::Total).substr(0, kTextMax);
  col_.carry = GetText(ed_v_fmt_col::Carry).substr(0, kTextMax);
  EndDialog(ui::kIdOk);
}

// Columns and fonts are edited in copies, while the remaining settings stay in the controls until
// OnOK, so cancelling leaves the format untouched.
CLstVFmtCol::CLstVFmtCol(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(lst_v_fmt_col::kDialog, parent, "DLG_LST_VFMTCOL.HTM", {.arrowList = &view_}),
      fmt_(format), hooks_(hooks), cols_(format.column), titleFont_(format.titleFont), totalFont_(format.totalFont) {}

bool CLstVFmtCol::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  view_.Attach(*this, lst_v_fmt_col::List);
  view_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(cols_.size())) return {};
    const VPrnColumn& c = cols_[size_t(row)];
    return col == 0 ? c.title.substr(0, 99) : col == 1 ? c.total.substr(0, 99) : std::to_string(c.width);
  });
  view_.Init(nullptr, -1, {{"Title", 40, false}, {"Total", 40, false}, {"Width", 20, true}});
  ShowRows(0);
  SetCheck(lst_v_fmt_col::Border, fmt_.isBorder ? 1 : 0);
  SetCheck(lst_v_fmt_col::Vertical, fmt_.isVertical ? 1 : 0);
  // The title height doubles as the on/off flag: 2 ticks the box, 0 clears it, and OnOK stores 0
  // when the box is off, whatever height is still typed.
  SetCheck(lst_v_fmt_col::Titles, fmt_.tylHeight ? 1 : 0);
  SetCheck(lst_v_fmt_col::Totals, fmt_.isTotal ? 1 : 0);
  SetCheck(lst_v_fmt_col::Carry, fmt_.isCarry ? 1 : 0);
  SetText(lst_v_fmt_col::TitleHeight, std::to_string(fmt_.tylHeight));
  // ShowRows has already applied the rules once, but before the boxes had their values. This
  // second pass brings the dependent controls in line with them, and clears the boxes again if the
  // format has no columns.
  ApplyRules();
  SetLimit(lst_v_fmt_col::Margin, 3);
  SetText(lst_v_fmt_col::Margin, std::to_string(fmt_.xOffset));
  for (int id : {lst_v_fmt_col::Border, lst_v_fmt_col::Titles, lst_v_fmt_col::Totals}) OnClick(id, [this] { ApplyRules(); });

  auto editAt = [this](int row) {
    CEdVFmtCol dlg(cols_[size_t(row)], hooks_);
    return dlg.DoModal() == ui::kIdOk;
  };
  OnClick(lst_v_fmt_col::Add, [this, editAt] {
    // The cap binds Add alone: at 28 columns one more is accepted, at 29 none, and a format that
    // arrives with more keeps them.
    if (int(cols_.size()) >= kMaxAdded) return;
    VPrnColumn c;
    c.width = 10;
    // The new column goes into the list first because the editor works on a list element in place.
    // On Cancel it is popped again, and the view needs no refresh since its row count was not yet
    // raised.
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
  OnClick(lst_v_fmt_col::Edit, edit);
  On(lst_v_fmt_col::List, ui::kDblClick, edit);
  OnClick(lst_v_fmt_col::Delete, [this] {
    const int s = Selected();
    if (s < 0) return;
    cols_.erase(cols_.begin() + s);
    // The row that moves up into the gap is selected, or the new last one: deleting row 3 of 0 to
    // 3 selects row 2. Deleting the only column passes -1, which selects nothing.
    ShowRows(std::min(s, int(cols_.size()) - 1));
  });
  auto move = [this](int dir) {
    const int s = Selected(), o = s + dir;
    // The selection needs its own test: with none, s is -1 and moving down gives o = 0, which
    // would pass the range check alone.
    if (s < 0 || o < 0 || o >= int(cols_.size())) return;
    std::swap(cols_[size_t(s)], cols_[size_t(o)]);
    ShowRows(o);
  };
  OnClick(lst_v_fmt_col::Up, [move] { move(-1); });
  OnClick(lst_v_fmt_col::Down, [move] { move(1); });
  OnClick(lst_v_fmt_col::Wider, [this] {
    const int s = Selected();
    if (s < 0) return;
    ++cols_[size_t(s)].width;
    ShowRows(s);
  });
  OnClick(lst_v_fmt_col::Narrower, [this] {
    const int s = Selected();
    if (s < 0 || cols_[size_t(s)].width <= 0) return;
    --cols_[size_t(s)].width;
    ShowRows(s);
  });
  OnClick(lst_v_fmt_col::TitleFont, [this] {
    if (hooks_.pickFont) hooks_.pickFont(titleFont_);
  });
  OnClick(lst_v_fmt_col::TotalFont, [this] {
    if (hooks_.pickFont) hooks_.pickFont(totalFont_);
  });
  return true;
}

// Gives -1 unless the view's row is a valid index into cols_, so callers test the sign and then
// index directly.
int CLstVFmtCol::Selected() const {
  const int r = view_.GetSelRow();
  return r >= 0 && r < int(cols_.size()) ? r : -1;
}

// The row count is set before the reload and the selection after it. The rules come last because
// an add or delete may have made the list empty or ended that.
void CLstVFmtCol::ShowRows(int select) {
  view_.SetRowCount(int(cols_.size()));
  view_.Reload();
  if (select >= 0 && select < int(cols_.size())) view_.SelectRow(select);
  ApplyRules();
}

// The boxes are cleared before they are read, so an empty list cascades: Border goes off, then
// Vertical, then the height and font controls are disabled. Once a column is added the boxes are
// enabled again but stay unticked.
void CLstVFmtCol::ApplyRules() {
  const bool any = !cols_.empty();
  for (int id : {lst_v_fmt_col::Border, lst_v_fmt_col::Titles, lst_v_fmt_col::Totals, lst_v_fmt_col::Carry}) {
    Enable(id, any);
    if (!any) SetCheck(id, 0);
  }
  const bool border = GetCheck(lst_v_fmt_col::Border) != 0;
  Enable(lst_v_fmt_col::Vertical, border);
  if (!border) SetCheck(lst_v_fmt_col::Vertical, 0);
  const bool titles = GetCheck(lst_v_fmt_col::Titles) != 0;
  for (int id : {lst_v_fmt_col::TitleHeight, lst_v_fmt_col::TitleHeightLabel, lst_v_fmt_col::TitleFont}) Enable(id, titles);
  Enable(lst_v_fmt_col::TotalFont, GetCheck(lst_v_fmt_col::Totals) != 0);
}

void CLstVFmtCol::OnOK() {
  fmt_.column = cols_;
  // The table starts this many cells from the page's left edge: not before it.
  fmt_.xOffset = std::max(0, ReadInt(GetText(lst_v_fmt_col::Margin), 9));
  fmt_.titleFont = titleFont_;
  fmt_.totalFont = totalFont_;
  fmt_.isBorder = GetCheck(lst_v_fmt_col::Border) ? 1 : 0;
  fmt_.isVertical = GetCheck(lst_v_fmt_col::Vertical) ? 1 : 0;
  // A typed 15 is stored as 10 and a negative height as 0, which counts as no titles.
  fmt_.tylHeight = GetCheck(lst_v_fmt_col::Titles) ? std::clamp(ReadInt(GetText(lst_v_fmt_col::TitleHeight), 9), 0, kMaxTitleHeight) : 0;
  fmt_.isTotal = GetCheck(lst_v_fmt_col::Totals) ? 1 : 0;
  fmt_.isCarry = GetCheck(lst_v_fmt_col::Carry) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
