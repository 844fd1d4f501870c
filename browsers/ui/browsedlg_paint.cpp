// Drawing of the browser window: the company and title bands, the header
// with Dr/Cr sub-titles and sort triangles, rows in the skin's styles with
// the mark column, the totals band and the status line.
#include <algorithm>
#include <cstdio>

#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "dialogs/skin.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

// Colours hold blue in the high byte and red in the low one, so 0x800000 is a dark blue.
constexpr ui::ColorRef kLightGrey = 0xC0C0C0, kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0, kDarkBlue = 0x800000;
constexpr unsigned kOneLine = ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtEndEllipsis;
// A stored column width beyond this (a damaged layout or saved browser) is
// measured again: the sums of such widths would overflow the grid's
// coordinates and nothing would show.
constexpr int kMaxColumnPixels = 100000;

// The four lines are one pen path: white up the left edge and along the top, then grey down the
// right edge and back along the bottom from where the white ended. The order of the calls
// therefore matters. Right and bottom lie outside the rectangle, hence the -1.
void Bevel(ui::DC& dc, const ui::Rect& r) {
  dc.FillSolid(r, kLightGrey);
  dc.SelectPen(kWhite);
  dc.MoveTo(r.left, r.bottom - 1);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right - 1, r.top);
  dc.SelectPen(kGrey);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left, r.bottom - 1);
}

// The tick scales with the box: in a 16 by 16 box at 0,0 it runs from (2,8) down to (7,13) and up
// to (13,2).
void CheckBox(ui::DC& dc, const ui::Rect& r, bool checked) {
  dc.FillSolid(r, kWhite);
  dc.FrameRect(r, kBlack);
  if (!checked) return;
  dc.SelectPen(kBlack, 2);
  dc.MoveTo(r.left + 2, r.top + (r.bottom - r.top) / 2);
  dc.LineTo(r.left + (r.right - r.left) / 2 - 1, r.bottom - 3);
  dc.LineTo(r.right - 3, r.top + 2);
}

// Both tests are needed: a column flagged Dr/Cr whose type has no sides gets the plain one-title
// header.
bool TwoColAmount(const BrCol& c) {
  return (c.flags & kColDrCr) && IsSidedAmountType(c.type);
}

}  // namespace

// Sets the row height, character width and mark width that all the drawing below relies on. It
// reads the grid's rectangle, so the controls must be in place first, as OnSize has it.
void CBrowseDlg::Measure() {
  const core::ProgCnf& cnf = core::Global().cnf;
  const int height = cnf.FontHeight() ? cnf.FontHeight() : -12;
  const std::string face = cnf.FontFace().empty() ? "Arial" : cnf.FontFace();
  font_ = ui::Font(face, height);
  bold_ = ui::Font(face, height, 700);
  // The bitmap is never shown; it only gives a device context in which the font can be measured.
  ui::Bitmap probe = ui::Bitmap::Create(4, 4);
  ui::DC dc(probe);
  dc.SelectFont(font_);
  rowHeight_ = dc.GetTextMetrics().height + 2;
  // At least 1, so that a measured column cannot come out with no width because of the font.
  charWidth_ = std::max(1, dc.GetTextExtent("0").cx);
  // Zero outside voucher browsers, so the same x arithmetic serves grids with and without the mark
  // column.
  markWidth_ = IsVou() ? 2 * rowHeight_ : 0;
  // Column widths in pixels, measured once per browser: the first column
  // that can show tells (a voucher browser's hidden id column has no width).
  std::vector<BrCol>& cols = ctx_->run.cols;
  bool measured = false;
  for (const int i : order_)
    if (!(cols[size_t(i)].flags & kColInternal)) {
      measured = cols[size_t(i)].pixelWidth > 0;
      break;
    }
  // A column of width 10 with two sub-columns and 7-pixel digits gets 10 * 2 * 7 = 140 pixels.
  // Widths already set are kept, so a resize, which measures again, does not undo them.
  for (BrCol& c : cols)
    if (!measured || c.pixelWidth <= 0 || c.pixelWidth > kMaxColumnPixels)
      c.pixelWidth = c.width * SubColumnCount(c.flags) * charWidth_;
  const ui::Rect g = CtrlRect(browse::Grid);
  // The header takes two rows and the totals band two more. A grid 400 pixels high with 18-pixel
  // rows holds 22, which leaves 18 for data. At least one row is kept, however small the window.
  int rows = (g.bottom - g.top) / rowHeight_;
  if (Def().titles) rows -= (Def().flags & kBrNoTotal) ? 2 : 4;
  visibleRows_ = std::max(1, rows);
}

// Every control is placed from its position in the dialog template, not from where it stands now,
// so repeated calls do not add up their shifts.
void CBrowseDlg::LayoutWindow() {
  struct Anchor {
    int id;
    bool right, wide, down, tall;  // follows the right edge; grows; follows the bottom; grows
    bool band;                     // on the line of the Mode button, left of it
  };
  static constexpr Anchor kAnchors[] = {
      {browse::TitleText, false, true, false, false, true},
      {browse::FontLarger, true, false, false, false, true},
      {browse::FontSmaller, true, false, false, false, true},
      {browse::Filtered, true, false, false, false, true},
      {browse::FilteredIcon, true, false, false, false, true},
      {browse::AllVouchers, true, false, false, false, true},
      {browse::AllVouchersIcon, true, false, false, false, true},
      {browse::Options, true, false, false, false, true},
      {browse::Mode, true, false, false, false, false},
      {browse::MinimiseBox, true, false, false, false, false},
      {browse::CloseBox, true, false, false, false, false},
      {browse::Grid, false, true, false, true, false},
      {browse::VScroll, true, false, false, true, false},
      {browse::HScroll, false, true, true, false, false},
      {browse::Status, false, true, true, false, false},
  };
  const ui::Rect client = ClientRect();
  const ui::Rect base = DialogUnitsToPixels({0, 0, Template().cx, Template().cy});
  // Never negative: in a window smaller than the template the controls keep their template places
  // instead of sliding over each other.
  const int dx = std::max(0, client.right - base.right), dy = std::max(0, client.bottom - base.bottom);
  // The Mode button shows the mode's name ("Letters to Parties"): it grows
  // to the left to hold it (with room for capitals and the button's edges),
  // and what stands left of it on its line moves over.
  int grow = 0;
  // Eighteen characters of text at an average of 6 pixels need (18 + 4) * 6 = 132 pixels; a button
  // of 80 then grows by 52. A hidden button takes no extra room.
  if (const ui::CtrlTemplate* m = Template().Find(browse::Mode); m && IsVisible(browse::Mode)) {
    const int has = DialogUnitsToPixels({0, 0, m->cx, m->cy}).right;
    const int need = (int(GetText(browse::Mode).size()) + 4) * AverageCharWidth(browse::Mode);
    grow = std::max(0, need - has);
  }
  for (const Anchor& a : kAnchors) {
    const ui::CtrlTemplate* t = Template().Find(a.id);
    if (!t) continue;
    ui::Rect r = DialogUnitsToPixels({t->x, t->y, t->x + t->cx, t->y + t->cy});
    if (a.right) r.left += dx, r.right += dx;
    if (a.wide) r.right += dx;
    if (a.down) r.top += dy, r.bottom += dy;
    if (a.tall) r.bottom += dy;
    // Only the left edge moves, so the button's right edge stays lined up with the window.
    if (a.id == browse::Mode) r.left -= grow;
    // Controls that follow the right edge shift as a whole; the title text keeps its left edge and
    // only gives up width.
    if (a.band) {
      if (a.right) r.left -= grow;
      r.right -= grow;
    }
    MoveCtrl(a.id, r);
  }
}

void CBrowseDlg::OnSize(int cx, int cy) {
  (void)cx, (void)cy;
  // Sizes can arrive before the first layout or without a browser context; there is nothing to
  // arrange then.
  if (!laidOut_ || !ctx_) return;
  LayoutWindow();
  Measure();
  BrDef& d = Def();
  // With 50 rows and 18 visible the top row may be at most 32, so a taller window leaves no empty
  // space below the last row while rows are hidden above.
  d.topRow = std::clamp(d.topRow, 0, std::max(0, RowCount() - visibleRows_));
  // Keeps the current row in sight when the window gets shorter: row 40 with 18 visible gives a
  // top row of 23, which puts it on the last line.
  if (d.curRow >= d.topRow + visibleRows_) d.topRow = std::max(0, d.curRow - visibleRows_ + 1);
  Relayout();
}

void CBrowseDlg::LayoutAgain() {
  // Done before the window test, so the request for a new fit is kept even when there is no window
  // yet. A layout that is not the default keeps its widths.
  if (ctx_ && ctx_->run.def.layoutIsDefault) fitDone_ = false;
  if (!HasWindow() || !laidOut_) return;
  if (const ui::FrameWindow* frame = ui::MainFrame()) MoveWindow(frame->WindowRect());
}

void CBrowseDlg::OnPaint(ui::DC& dc) {
  // The base class paints first, so that the bands drawn below land on top of it.
  CBaseDlg::OnPaint(dc);
  const ui::Rect client = ClientRect();
  const ui::Rect grid = CtrlRect(browse::Grid);
  // The company band: name and year.
  const core::CCompany& co = core::Company();
  dc.SelectFont(ui::Font::DialogFont());
  const int th = DialogUnitsToPixels({0, 0, 0, 9}).bottom;  // the toolbar starts below it
  dc.FillSolid(ui::Rect{0, 0, client.right, th}, kDarkBlue);
  const int32_t fm = co.hdr.firstMonth;
  const int year = core::CalendarYear(fm);
  char band[128];
  // A year that starts in January shows as one number, any other as a pair: April 2023 gives
  // 2023-24, and the remainder by 100 turns 1999 into 1999-00.
  if (core::CalendarMonth(fm) == 1) std::snprintf(band, sizeof band, "%s - %04d ", co.hdr.name.c_str(), year);
  else std::snprintf(band, sizeof band, "%s - %04d-%02d", co.hdr.name.c_str(), year, (year + 1) % 100);
  dc.SetBkTransparent(true);
  dc.SetTextColor(dialogs::Skin().GetTextColor(10));
  dc.DrawText(band, ui::Rect{th / 2, 0, client.right, th}, kOneLine | ui::kDtVCenter);
  // The title band above the line of the search text: a shadowed title.
  const int barBottom = th + ToolbarHeight();
  dc.SelectPen(kGrey);
  dc.MoveTo(0, barBottom);
  dc.LineTo(client.right, barBottom);
  const ui::Rect title{grid.left, barBottom + 2, grid.right, grid.top - DialogUnitsToPixels({0, 0, 0, 16}).bottom};
  dialogs::Skin().PaintTiles(dc, title, 4);
  ui::Font caption(ui::Font::DialogFont().Face(), -16, 700);
  dc.SelectFont(caption);
  dc.SetTextColor(dialogs::Skin().GetTextColor(11));
  // The shadow goes first, two pixels right of and below the title proper, which is then drawn
  // over it in the other colour.
  dc.DrawText(Def().title, ui::Rect{title.left + 8, title.top + 2, title.right, title.bottom + 2},
              kOneLine | ui::kDtVCenter);
  dc.SetTextColor(dialogs::Skin().GetTextColor(10));
  dc.DrawText(Def().title, ui::Rect{title.left + 6, title.top, title.right - 2, title.bottom},
              kOneLine | ui::kDtVCenter);
}

// A caption button: a raised box with a cross (close) or a bar (minimise).
void CBrowseDlg::PaintCaptionBox(ui::DC& dc, const ui::Rect& r, bool close) {
  Bevel(dc, r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The margin follows the smaller side, so the sign fits boxes that are not square: 16 by 14
  // gives 14 / 4 = 3.
  const int m = std::max(2, std::min(w, h) / 4);
  dc.SelectPen(kBlack, 2);
  if (close) {
    dc.MoveTo(r.left + m, r.top + m);
    dc.LineTo(r.right - m - 1, r.bottom - m - 1);
    dc.MoveTo(r.right - m - 1, r.top + m);
    dc.LineTo(r.left + m, r.bottom - m - 1);
  } else {
    dc.MoveTo(r.left + m, r.bottom - m - 1);
    dc.LineTo(r.right - m - 1, r.bottom - m - 1);
  }
}

// Paints from the back to the front: background, header, rows, totals, and then the frame and the
// tracking line, which must not be covered by cells.
void CBrowseDlg::PaintGrid(ui::DC& dc, const ui::Rect& area) {
  dc.FillSolid(area, kLightGrey);
  dc.SetBkTransparent(true);
  const BrDef& d = Def();
  int y = area.top;
  if (d.titles) {
    DrawHeader(dc, area);
    y += 2 * rowHeight_;
  }
  const int last = std::min(RowCount(), d.topRow + visibleRows_);
  for (int32_t r = d.topRow; r < last; ++r, y += rowHeight_) DrawRow(dc, area, r, y);
  // The band keeps its place under the visible rows even when fewer rows are listed. Measure has
  // already taken its two rows and the header's two from the grid.
  if (d.titles && !(d.flags & kBrNoTotal)) DrawTotals(dc, area, area.top + (2 + visibleRows_) * rowHeight_);
  dc.FrameRect(area, kGrey);
  if (dragging_) {
    // The column edge being dragged: a tracking line.
    dc.SelectPen(kBlack);
    dc.MoveTo(area.left + dragX_, area.top);
    dc.LineTo(area.left + dragX_, area.bottom);
  }
}

// Splits a cell into n equal parts with a grey line between them. The last part takes what the
// division leaves: 100 pixels in three parts gives 33, 33 and 34.
void CBrowseDlg::DrawParts(ui::DC& dc, const ui::Rect& cell, const BrCol& col, const std::string* parts, int n,
                           unsigned valign) {
  const int w = (cell.right - cell.left) / std::max(1, n);
  const unsigned align = col.rightAlign ? ui::kDtRight : ui::kDtLeft;
  for (int i = 0; i < n; ++i) {
    const int left = cell.left + i * w;
    const int right = i == n - 1 ? cell.right : left + w;
    if (i > 0) {
      dc.SelectPen(kGrey);
      dc.MoveTo(left, cell.top);
      dc.LineTo(left, cell.bottom);
    }
    dc.DrawText(parts[i], ui::Rect{left + charWidth_, cell.top, right - charWidth_, cell.bottom},
                kOneLine | align | valign);
  }
}

void CBrowseDlg::DrawHeader(ui::DC& dc, const ui::Rect& area) {
  const ui::Rect band{area.left, area.top, area.right, area.top + 2 * rowHeight_};
  dialogs::Skin().FillStyle(12, dc, band);
  dc.SetClip(area);
  dc.SelectFont(bold_);
  dc.SetTextColor(kBlack);
  // Columns start right of the mark column and move left by the scroll offset. DrawRow and
  // DrawTotals start from the same x, which keeps titles, cells and totals in line.
  int x = area.left + markWidth_ - Def().leftX;
  for (int i = 0; i < ColCount(); ++i) {
    const BrCol& c = Col(i);
    if (c.flags & (kColHidden | kColInternal)) continue;
    const ui::Rect r{x, band.top, x + c.pixelWidth, band.bottom};
    x += c.pixelWidth;
    Bevel(dc, r);
    if (TwoColAmount(c)) {
      const int mid = r.top + rowHeight_;
      dc.DrawText(c.title, ui::Rect{r.left, r.top, r.right, mid}, kOneLine | ui::kDtCenter | ui::kDtVCenter);
      const bool io = IsInOutType(c.type);
      ui::Rect sub{r.left, mid, r.right, r.bottom};
      // The first third has no sub-title here. A column 150 pixels wide at x 0 then has its left
      // sub-title from 50 to 100 and its right one from 100 to 150, in line with the thirds
      // DrawParts cuts for three parts.
      if (c.flags & kColSubAmt) sub.left += (r.right - r.left) / 3;
      const int half = sub.left + (sub.right - sub.left) / 2;
      dc.SelectPen(kGrey);
      dc.MoveTo(sub.left, mid);
      dc.LineTo(sub.right, mid);
      dc.MoveTo(half, mid);
      dc.LineTo(half, r.bottom);
      dc.DrawText(io ? "In" : "Debit", ui::Rect{sub.left, mid, half, r.bottom}, kOneLine | ui::kDtCenter | ui::kDtVCenter);
      dc.DrawText(io ? "Out" : "Credit", ui::Rect{half, mid, sub.right, r.bottom},
                  kOneLine | ui::kDtCenter | ui::kDtVCenter);
    } else {
      dc.DrawText(c.title, ui::Rect{r.left + charWidth_, r.top, r.right - charWidth_, r.bottom},
                  kOneLine | ui::kDtCenter | ui::kDtVCenter);
    }
    // Sort keys: white, light grey and grey triangles; down for ascending.
    static const ui::ColorRef kKeyColour[3] = {kWhite, kLightGrey, kGrey};
    for (int k = 0; k < 3; ++k) {
      const SortKey& key = Def().sortKeys[size_t(k)];
      // Sort keys hold display indexes here, as i does; the slot k gives the triangle's colour and
      // so shows the key's rank.
      if (key.column != i) continue;
      // Centred on the line between the header's two rows, and never smaller than 4 pixels: a
      // 9-pixel character gives 6, a 5-pixel one gives 3 and so 4.
      const int s = std::max(4, 2 * charWidth_ / 3), cx = r.left + 3, cy = r.top + rowHeight_ - s / 2;
      dc.SelectPen(kBlack);
      dc.SelectBrush(kKeyColour[k]);
      if (key.ascending) dc.Polygon({{cx, cy}, {cx + s, cy}, {cx + s / 2, cy + s}});
      else dc.Polygon({{cx, cy + s}, {cx + s, cy + s}, {cx + s / 2, cy}});
    }
  }
  dc.ClearClip();
  // Drawn after the columns, so that it covers any title scrolled beneath the mark column. Its box
  // is ticked as soon as one voucher is marked.
  if (IsVou()) {
    Bevel(dc, ui::Rect{area.left, band.top, area.left + markWidth_, band.bottom});
    const int b = rowHeight_ - 2 * (rowHeight_ / 8);
    const int bx = area.left + (markWidth_ - b) / 2, by = band.top + rowHeight_ - b / 2;
    CheckBox(dc, ui::Rect{bx, by, bx + b, by + b}, marked_ > 0);
  }
}

void CBrowseDlg::DrawRow(ui::DC& dc, const ui::Rect& area, int32_t row, int y) {
  const BrDef& d = Def();
  const uint32_t rowFlags = GetRowFlags(row);
  const bool total = rowFlags & kCellTotalRow;
  const int status = IsVou() ? GetVouStatus(row) : 0;
  int x = area.left + markWidth_ - d.leftX;
  // The clip keeps cells scrolled to the left from running into the mark column.
  dc.SetClip(ui::Rect{area.left + markWidth_, y, area.right, y + rowHeight_});
  for (int i = 0; i < ColCount(); ++i) {
    const BrCol& c = Col(i);
    if (c.flags & (kColHidden | kColInternal)) continue;
    // One pixel short of the column, so the grey background shows through as a line between cells;
    // x still moves on by the full width.
    const ui::Rect r{x, y, x + c.pixelWidth - 1, y + rowHeight_};
    x += c.pixelWidth;
    // A cell scrolled out of sight is skipped before its text is fetched, but after x has moved
    // past it.
    if (r.right < area.left) continue;
    const bool current = row == d.curRow && i == d.curCol;
    CellTexts t;
    uint32_t f = 0;
    const int parts = GetCellText(row, i, t, f);
    if (!total) {
      // The first match wins: the current cell, then a row with status bit 2 or 4, then the
      // current row, then the stripes. Stripes go by row number, so they move with their rows when
      // the grid scrolls.
      const int style = current ? 15 : (status & 6) ? 19 : row == d.curRow ? 18 : (row % 2) ? 16 : 17;
      dialogs::Skin().FillStyle(style, dc, r);
    } else if (f & kCellLevel) {
      dialogs::Skin().FillStyle(current ? 14 : 12, dc, r);
    } else if (current) {
      Bevel(dc, r);
    } else {
      dc.FillSolid(r, kLightGrey);
    }
    // A separator cell is a line at half height and has no text.
    if (f & kCellSeparator) {
      dc.SelectPen(kBlack);
      dc.MoveTo(r.left, y + rowHeight_ / 2);
      dc.LineTo(r.right, y + rowHeight_ / 2);
      continue;
    }
    // The cell's flags choose both font and colour. Bits 8 to 11 are the colour number, counted
    // from skin colour 30: flags of 0x300 give colour 33.
    dc.SelectFont((f & kCellBold) ? bold_ : font_);
    // The current cell keeps its style's text colour.
    if (!total && !current) dc.SetTextColor(dialogs::Skin().GetTextColor(30 + int((f >> 8) & 0xf)));
    else if (total && !(f & kCellLevel)) dc.SetTextColor(kBlack);
    DrawParts(dc, r, c, t.text, parts, ui::kDtVCenter);
  }
  dc.ClearClip();
  if (!IsVou()) return;
  const ui::Rect m{area.left, y, area.left + markWidth_, y + rowHeight_};
  dc.FillSolid(m, kLightGrey);
  const int state = GetMarkState(row);
  const int inset = rowHeight_ / 8, b = rowHeight_ - 2 * inset;
  // State 0 draws no box at all, 2 a ticked one, and any other state an empty one.
  if (state) CheckBox(dc, ui::Rect{m.right - b - inset, y + inset, m.right - inset, y + inset + b}, state == 2);
  // Status bit 1 shows as a small square at the left of the mark column, clear of the check box:
  // an 18-pixel row gives a 14-pixel box and a 7-pixel square.
  if (status & 1) dc.FillSolid(ui::Rect{m.left + 2, y + inset + 2, m.left + 2 + b / 2, y + inset + 2 + b / 2}, 0x8080FF);
}

void CBrowseDlg::DrawTotals(ui::DC& dc, const ui::Rect& area, int y) {
  const ui::Rect band{area.left, y, area.right, y + 2 * rowHeight_};
  dialogs::Skin().FillStyle(12, dc, band);
  dc.SetClip(band);
  dc.SelectFont(bold_);
  dc.SetTextColor(kBlack);
  int x = area.left + markWidth_ - Def().leftX;
  for (int i = 0; i < ColCount(); ++i) {
    const BrCol& c = Col(i);
    if (c.flags & (kColHidden | kColInternal)) continue;
    const ui::Rect r{x, band.top, x + c.pixelWidth - 1, band.bottom};
    x += c.pixelWidth;
    // Tested after x has moved on, so that columns without a total still take up their width.
    if (!(c.flags & kColTotal)) continue;
    Bevel(dc, r);
    // The raised cell stays, but empty, when the total is not to be shown.
    if (!TotalShown(c)) continue;
    const int n = SubColumnCount(c.flags);
    std::string line[3];
    FormatAmtCell(c.totalDr, c.totalCr, c.flags, TotalDecimals(c), c.type, line, 0);
    DrawParts(dc, ui::Rect{r.left, r.top, r.right, r.top + rowHeight_}, c, line, n, ui::kDtVCenter);
    if (c.flags & kColDrCr) {
      FormatAmtCell(c.totalDr, c.totalCr, c.flags, TotalDecimals(c), c.type, line, 1);
      DrawParts(dc, ui::Rect{r.left, r.top + rowHeight_, r.right, r.bottom}, c, line, n, ui::kDtVCenter);
    }
  }
  dc.ClearClip();
}

void CBrowseDlg::ShowStatusFor(int32_t row, int display) {
  if (!HasWindow() || display < 0 || display >= ColCount()) return;
  std::string text;
  // The key column at or left of the cell supplies the value.
  int col = display;
  while (col > 0 && !(Col(col).flags & kColId) && !NamesMaster(Col(col).type)) --col;
  // The search can end at column 0 without finding a key column. The type tests below then decide,
  // and the status line may stay empty.
  const BrCol& c = Col(col);
  uint32_t f = 0;
  const int32_t v = GetCellInt(ctx_->run, row, DeclaredIndex(col), &f);
  // Cells that are blank, fixed text, opening balances or in total rows are not looked up; the
  // text stays empty and still replaces the previous row's.
  if (!(f & (kCellBlank | kCellOpBal | kCellFixedText | kCellTotalRow))) {
    // A label cell packs a kind and an index into one number; the kind tells whether the index is
    // looked up as a group or as an account.
    const int kind = LabelKind(v), id = LabelIndex(v);
    if (c.type == kColTypeAccount && model::AccList().IsLive(v)) model::AccList().GetAccHint(v, text, 1000);
    else if (c.type == kColTypeGroup) model::GrpList().GetHint(v, text, 1000);
    else if (c.type == kColTypeVoucher && v != -1) model::VouList().GetSummary(v, text);
    else if (c.type == kColTypeLabel && GroupLabel(kind)) model::GrpList().GetHint(id, text, 1000);
    else if (c.type == kColTypeLabel && AccLabel(kind) && model::AccList().IsLive(id))
      model::AccList().GetAccHint(id, text, 1000);
  }
  // The hints are given the limit, but the voucher summary takes none, so it is cut here.
  if (text.size() > 1000) text.resize(1000);
  SetText(browse::Status, text);
}

}  // namespace browsers
