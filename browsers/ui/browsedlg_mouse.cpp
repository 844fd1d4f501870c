// The browser window's mouse, scroll bars, column fitting and context menus:
// cell selection, column-edge drags, header clicks, mark boxes, the cell
// buttons, the wheel, and the popups of menu 131 with their entry states.
#include <algorithm>

#include "browsers/rows.h"
#include "browsers/running_total.h"
#include "browsers/sort.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "ids/dialogs/browsers.h"
#include "platform/ui/popup.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

// Descends into nested popups and sets each command entry from the bits CommandState returns for
// its id. A popup entry's own state stays as loaded, and separators are skipped.
void SetState(ui::MenuItem& m, const CBrowseDlg& dlg) {
  for (ui::MenuItem& it : m.items) {
    if (it.popup) {
      SetState(it, dlg);
      continue;
    }
    if (it.separator) continue;
    const int s = dlg.CommandState(it.id);
    it.enabled = (s & kCmdEnabled) != 0;
    it.checked = (s & kCmdChecked) != 0;
  }
}

}  // namespace

// The mark column does not scroll, so it is taken off here and left out of TotalWidth too; the
// difference of the two is the horizontal scroll range.
int CBrowseDlg::VisibleWidth() const {
  const ui::Rect g = CtrlRect(browse::Grid);
  return std::max(0, g.right - g.left - markWidth_);
}

int CBrowseDlg::TotalWidth() const {
  int w = 0;
  for (int i = 0; i < ColCount(); ++i)
    if (IsVisibleCol(i)) w += Col(i).pixelWidth;
  return w;
}

// Left edge in grid coordinates after scrolling, so it can lie under the mark column or below
// zero. With markWidth_ 20, leftX 30 and a first column of 50 pixels, column 1 starts at 20 - 30 +
// 50 = 40.
int CBrowseDlg::ColumnLeft(int display) const {
  int x = markWidth_ - Def().leftX;
  for (int i = 0; i < display && i < ColCount(); ++i)
    if (IsVisibleCol(i)) x += Col(i).pixelWidth;
  return x;
}

int CBrowseDlg::RowTop(int row) const { return (Def().titles ? 2 * rowHeight_ : 0) + (row - Def().topRow) * rowHeight_; }

// False means the point is outside the grid. Inside it, col and row are found independently and
// either may stay -1: row over the titles or below the last row, col right of the last column. A
// column scrolled under the mark column is still reported, so callers must test markWidth_
// themselves.
bool CBrowseDlg::HitTest(int x, int y, int& col, int& row) const {
  const ui::Rect g = CtrlRect(browse::Grid);
  col = -1;
  row = -1;
  if (x < 0 || y < 0 || x >= g.Width() || y >= g.Height()) return false;
  for (int i = 0; i < ColCount(); ++i) {
    if (!IsVisibleCol(i)) continue;
    const int left = ColumnLeft(i);
    if (x >= left && x < left + Col(i).pixelWidth) {
      col = i;
      break;
    }
  }
  const int top = Def().titles ? 2 * rowHeight_ : 0;
  if (y >= top) {
    const int r = Def().topRow + (y - top) / rowHeight_;
    if ((y - top) / rowHeight_ < visibleRows_ && r < RowCount()) row = r;
  }
  return true;
}

// The visible column whose right edge lies within (-3, +2) of x, -1 none.
static int EdgeAt(const CBrowseDlg& dlg, int x) {
  for (int i = 0; i < dlg.ColCount(); ++i) {
    const BrCol& c = dlg.Col(i);
    if (c.flags & (kColHidden | kColInternal)) continue;
    const int right = dlg.ColumnLeft(i) + c.pixelWidth;
    // For a right edge at 100 this accepts x from 98 to 101. Where narrow columns bring two edges
    // close together, the left one wins.
    if (x > right - 3 && x < right + 2) return i;
  }
  return -1;
}

void CBrowseDlg::OnGridMouse(const ui::MouseEvent& e) {
  if (!ctx_) return;
  switch (e.kind) {
    case ui::MouseEvent::kMove:
      if (dragging_) {
        dragX_ = e.x;
        Invalidate();
      }
      // The sizing cursor stays for the whole drag, even when the pointer is away from an edge.
      SetOwnerCursor(browse::Grid, dragging_ || EdgeAt(*this, e.x) >= 0 ? ui::CursorKind::kSizeWE : ui::CursorKind::kArrow);
      return;
    case ui::MouseEvent::kLeftUp:
      if (!dragging_) return;
      dragging_ = false;
      if (dragCol_ >= 0 && dragCol_ < ColCount()) {
        // dragCol_ is a display position; order_ turns it into the index of the declared column
        // that holds the width.
        BrCol& c = ctx_->run.cols[size_t(order_[size_t(dragCol_)])];
        // A column keeps at least five characters' width. With charWidth_ 8, a 100-pixel column
        // dragged 80 to the left would be 20 wide and becomes 40.
        c.pixelWidth = std::max(5 * charWidth_, c.pixelWidth + e.x - dragStartX_);
      }
      Relayout();
      return;
    case ui::MouseEvent::kWheel:
      OnScroll(browse::VScroll, e.delta < 0 ? ui::kSbLineDown : ui::kSbLineUp);
      return;
    default:
      break;
  }
  int col = -1, row = -1;
  if (!HitTest(e.x, e.y, col, row)) return;
  if (e.kind == ui::MouseEvent::kRightDown) {
    cmdRow_ = row;
    cmdCol_ = col;
    // The cell under the pointer becomes current before its menu opens. Over a title or empty
    // space the selection stays, but the menu still opens with -1 for what was not hit.
    if (row >= 0 && col >= 0) MoveTo(row, col);
    OpenContextMenu(row, col, ClientToScreen(browse::Grid, ui::Point{e.x, e.y}));
    return;
  }
  if (e.kind == ui::MouseEvent::kLeftDouble) {
    if (row >= 0 && col >= 0) {
      MoveTo(row, col);
      OnOK();
    }
    return;
  }
  OnGridLeftDown(e, row, col);
}

// The order of the tests matters: a column edge comes first, at any height since EdgeAt sees only
// x, then the mark column, then the titles, and last the cells.
void CBrowseDlg::OnGridLeftDown(const ui::MouseEvent& e, int row, int col) {
  BrDef& d = Def();
  const int headerBottom = d.titles ? 2 * rowHeight_ : 0;
  EndSearch();
  const int edge = EdgeAt(*this, e.x);
  if (edge >= 0) {
    dragging_ = true;
    dragCol_ = edge;
    dragStartX_ = dragX_ = e.x;
    return;
  }
  if (e.x < markWidth_) {
    // The mark box is a square at the right of the mark column, shrunk by an eighth of the row
    // height on each side. With rowHeight_ 16 and markWidth_ 20 it takes x from 6 to 17.
    const int inset = rowHeight_ / 8;
    if (row >= 0 && e.y >= headerBottom) {
      const int top = RowTop(row);
      if (e.x >= markWidth_ - rowHeight_ + inset && e.x < markWidth_ - inset && e.y >= top + inset &&
          e.y < top + rowHeight_ - inset)
        ToggleMark(row);
    } else if (e.y < headerBottom && IsVou()) {
      MarkAll();
    }
    return;
  }
  if (e.y < headerBottom) {
    if (col >= 0 && (d.flags & kBrSort)) {
      SetSortKey(d, col, {.ascending = false, .explicitKey = false});
      if (SortRows(ctx_->run, order_) == 1 || d.sortOnShow) Invalidate();
    }
    return;
  }
  if (row < 0 || RowCount() == 0) return;
  // The cell buttons answer only in the cell that is already current, so a first click selects the
  // cell and a second one reaches its button.
  if (row == d.curRow && col == d.curCol && col >= 0 && OnCellButtons(e, row, col)) return;
  // A click right of the last column changes the row and keeps the current column.
  MoveTo(row, col >= 0 ? col : d.curCol);
}

bool CBrowseDlg::OnCellButtons(const ui::MouseEvent& e, int row, int col) {
  // The drop-down at the cell's right end, the details button left of it
  // on group labels; each opens its popup of menu 131 at the cell.
  const int right = ColumnLeft(col) + Col(col).pixelWidth - 1;
  const int top = RowTop(row);
  const ui::Point at = ClientToScreen(browse::Grid, ui::Point{right, top});
  uint32_t f = 0;
  const int32_t v = GetCellInt(ctx_->run, row, DeclaredIndex(col), &f);
  const int type = Col(col).type;
  const bool buttons = NamesMaster(type) &&
                       !(f & (kCellBlank | kCellTotalRow | kCellOpBal | kCellFixedText));
  // With right at 200 and rowHeight_ 16, the drop-down takes x from 184 to 199 and the details
  // button 168 to 183.
  if (buttons && e.x >= right - rowHeight_ && e.x < right) {
    cmdRow_ = row;
    cmdCol_ = col;
    // The cell's ordinary context menu serves as the fallback when the loaded menu has no entry
    // 14.
    ui::MenuItem popup = ContextMenu(row, col);
    if (auto menu = ui::LoadMenu(kMenu); menu && menu->items.size() > 14) {
      popup = menu->items[14];
      SetState(popup, *this);
    }
    if (const int id = ui::TrackPopupMenu(popup, at)) RunCommand(id);
    return true;
  }
  const int kind = LabelKind(v);
  if (buttons && type == kColTypeLabel && (GroupLabel(kind) || kind == kLabelOtherRevenue) && e.x >= right - 2 * rowHeight_ &&
      e.x < right - rowHeight_) {
    cmdRow_ = row;
    cmdCol_ = col;
    if (auto menu = ui::LoadMenu(kMenu); menu && menu->items.size() > 15) {
      ui::MenuItem popup = menu->items[15];
      SetState(popup, *this);
      if (const int id = ui::TrackPopupMenu(popup, at)) RunCommand(id);
    }
    return true;
  }
  return false;
}

// Picks the popup by column type and, for labels, by the kind of label in the row. The entry is
// copied out of the loaded menu and its states are set on the copy. A menu with fewer than 16
// entries gives an empty item.
ui::MenuItem CBrowseDlg::ContextMenu(int row, int display) const {
  auto menu = ui::LoadMenu(kMenu);
  if (!menu || menu->items.size() < 16) return ui::MenuItem{};
  int popup = 1;
  if (display < 0) {
    popup = 0;
  } else {
    const BrCol& c = Col(display);
    // Row 0 of a browser with kBrOp counts as no data row, so account and group columns give it
    // the same popup as their titles.
    const bool dataRow = row >= 0 && !(row == 0 && (Def().flags & kBrOp));
    switch (c.type) {
      case kColTypeText: case kColTypeNumber2: popup = 9; break;
      case kColTypeAmount: case kColTypeInOut: popup = 2; break;
      case kColTypeAccount: popup = dataRow ? 3 : 4; break;
      case kColTypeGroup: popup = dataRow ? 5 : 6; break;
      case kColTypeDate: popup = 8; break;
      case kColTypeSigned: popup = 7; break;
      case kColTypeAmountSub: case kColTypeInOutSub: popup = 11; break;
      case kColTypeSignedSub: popup = 12; break;
      case kColTypeLabel: {
        popup = 1;
        if (row >= 0) {
          uint32_t f = 0;
          const int kind = LabelKind(GetCellInt(ctx_->run, row, DeclaredIndex(display), &f));
          if (GroupLabel(kind)) popup = 10;
          else if (kind == kLabelOtherRevenue) popup = 13;
          else if (AccLabel(kind)) popup = 3;
        }
        break;
      }
      default: break;
    }
  }
  ui::MenuItem m = menu->items[size_t(popup)];
  SetState(m, *this);
  return m;
}

void CBrowseDlg::OpenContextMenu(int row, int display, ui::Point screen) {
  // Set before the menu is built and run, because command handlers such as OnDailyBalances take
  // their cell from these fields.
  cmdRow_ = row;
  cmdCol_ = display;
  dialogs::KeyTarget* saved = dialogs::Keys().targets[dialogs::kKeyBrowser];
  dialogs::Keys().Deactivate(dialogs::kKeyBrowser, this);
  const int id = ui::TrackPopupMenu(ContextMenu(row, display), screen);
  // Keys go back to this window only if it held them before the menu opened, and before the
  // command runs.
  if (saved == this) dialogs::Keys().Activate(dialogs::kKeyBrowser, this, Handle());
  if (id) RunCommand(id);
}

void CBrowseDlg::OnScroll(int bar, int code) {
  if (!ctx_) return;
  BrDef& d = Def();
  if (bar == browse::VScroll) {
    // With 100 rows and 20 visible the last top row is 80, so a page down from 70 goes to 89 and
    // is clamped to 80.
    const int maxTop = std::max(0, RowCount() - visibleRows_);
    int top = d.topRow;
    switch (code) {
      case ui::kSbLineUp: top -= 1; break;
      case ui::kSbLineDown: top += 1; break;
      // A page keeps one row of the previous view, yet moves at least one row when the window
      // shows only one.
      case ui::kSbPageUp: top -= std::max(1, visibleRows_ - 1); break;
      case ui::kSbPageDown: top += std::max(1, visibleRows_ - 1); break;
      case ui::kSbThumbTrack: top = GetPos(browse::VScroll); break;
      default: return;
    }
    d.topRow = std::clamp(top, 0, maxTop);
  } else {
    const int maxX = std::max(0, TotalWidth() - VisibleWidth());
    int x = d.leftX;
    switch (code) {
      case ui::kSbLineUp: x -= 3 * charWidth_; break;
      case ui::kSbLineDown: x += 3 * charWidth_; break;
      case ui::kSbPageUp: x -= 40 * charWidth_; break;
      case ui::kSbPageDown: x += 40 * charWidth_; break;
      case ui::kSbThumbTrack: x = GetPos(browse::HScroll); break;
      default: return;
    }
    d.leftX = std::clamp(x, 0, maxX);
  }
  SyncScrollBars();
  Invalidate();
}

// The ranges repeat the limits OnScroll and Relayout clamp to, so a change to one must be made in
// the others.
void CBrowseDlg::SyncScrollBars() {
  if (!HasWindow()) return;
  const BrDef& d = Def();
  SetRange(browse::VScroll, 0, std::max(0, RowCount() - visibleRows_));
  SetPos(browse::VScroll, d.topRow);
  SetRange(browse::HScroll, 0, std::max(0, TotalWidth() - VisibleWidth()));
  SetPos(browse::HScroll, d.leftX);
}

// Needed after a change of column widths or visibility: the old leftX may exceed the new range,
// and the current column may be hidden. The nearest visible column to the right then becomes
// current, else one to the left, else 0.
void CBrowseDlg::Relayout() {
  BrDef& d = Def();
  d.leftX = std::clamp(d.leftX, 0, std::max(0, TotalWidth() - VisibleWidth()));
  if (!IsVisibleCol(d.curCol)) {
    const int right = VisibleFrom(d.curCol, 1);
    d.curCol = right >= 0 ? right : std::max(0, VisibleFrom(d.curCol, -1));
  }
  SyncScrollBars();
  UpdateToolbar();
  Invalidate();
}

// Shares the visible width among the visible columns in proportion to their character widths, a
// column with sub-columns counting once for each.
void CBrowseDlg::FitColumns(bool onOpen) {
  const int visibleChars = VisibleWidth() / std::max(1, charWidth_);
  int sum = 0, last = -1;
  for (int i = 0; i < ColCount(); ++i)
    if (IsVisibleCol(i)) {
      sum += Col(i).width * SubColumnCount(Col(i).flags);
      last = i;
    }
  // Also keeps the division by sum below from meeting zero.
  if (sum <= 0 || last < 0) return;
  // On opening, a browser that does not fit and needs 126 characters or more keeps its widths and
  // scrolls; a narrower one is squeezed to fit.
  if (onOpen && sum > visibleChars && sum >= 126) return;
  const int vw = VisibleWidth();
  int used = 0;
  for (int i = 0; i < last; ++i) {
    if (!IsVisibleCol(i)) continue;
    BrCol& c = ctx_->run.cols[size_t(order_[size_t(i)])];
    // The product is taken in 64 bits so it cannot overflow an int, and the division rounds down.
    c.pixelWidth = int(int64_t(c.width) * vw * SubColumnCount(c.flags) / sum);
    used += c.pixelWidth;
  }
  // The last column takes what rounding left over. Widths 10, 20 and 30 in 800 pixels give 133,
  // 266 and 401.
  ctx_->run.cols[size_t(order_[size_t(last)])].pixelWidth = std::max(charWidth_, vw - used);
  Def().leftX = 0;
  Relayout();
}

}  // namespace browsers
