// Dialog background, bevels, the year badge and the corner emblem.
#include "dialogs/dlgpaint.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/sys.h"
#include "dialogs/dlglayout.h"
#include "dialogs/skin.h"

namespace dialogs {
namespace {

// Indexed by the last digit of the year, so the colours repeat every ten years. Red is the low
// byte: 0x000080 is dark red and 0x800000 dark blue.
constexpr ui::ColorRef kYearColours[10] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                           0x800080, 0x808000, 0x0080FF, 0x00BFBF, 0xC00080};

// Right and bottom edges are exclusive, so rectangles that merely touch do not meet.
bool Meets(const ui::Rect& a, const ui::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// True when a visible control lies over any part of `r`: the emblem drawn
// there would stick out around it. Controls without an id never move or
// hide, so their layout rectangle is where they are.
bool CoveredByControl(const ui::Dialog& dialog, const ui::Rect& r) {
  if (!dialog.HasWindow()) return false;
  for (const ui::CtrlTemplate& c : dialog.Template().controls) {
    if (c.id == -1) {
      if (Meets(dialog.DialogUnitsToPixels(ui::Rect{c.x, c.y, c.x + c.cx, c.y + c.cy}), r)) return true;
    } else if (dialog.IsVisible(c.id) && Meets(dialog.CtrlRect(c.id), r)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The order matters: the tiles cover the whole client area, so the emblem and the group box's face
// have to be painted after them.
void PaintDlgBackground(ui::DC& dc, const ui::Dialog& dialog, int tileStyle, bool emblem) {
  ui::Rect client = dialog.ClientRect();
  Skin().PaintTiles(dc, client, tileStyle == -1 ? 1 : tileStyle);
  if (emblem) {
    // The emblem scales with the scroll bar and sits 5 pixels from the bottom right corner: a bar
    // 17 wide gives a square of 51.
    int size = 3 * ui::ScrollBarWidth();
    const ui::Rect square{client.right - 5 - size, client.bottom - 5 - size, client.right - 5, client.bottom - 5};
    if (!CoveredByControl(dialog, square)) DrawCornerEmblem(dc, square.left, square.top, size);
  }
  if (dialog.HasControl(kGroupBoxId) && dialog.HasWindow() && dialog.IsVisible(kGroupBoxId)) {
    ui::Rect g = dialog.CtrlRect(kGroupBoxId);
    // Starts 8 pixels down, so the skin still shows behind the top strip of the group box.
    dc.FillSolid(ui::Rect{g.left, g.top + 8, g.right, g.bottom}, ui::ButtonFaceColor());
  }
}

void DrawBevel(const ui::Rect& rect, ui::DC& dc, const BevelLook& look) {
  ui::Rect r = rect;
  if (look.fill) dc.FillSolid(r, 0xC0C0C0);
  // The outline uses up the outermost pixel; the rings begin one pixel further in.
  if (look.blackOutline) {
    dc.FrameRect(r, 0x000000);
    r = ui::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  const ui::ColorRef white = 0xFFFFFF, dark = 0x808080;
  // `grey` wins over `sunken`: both colours are then dark.
  ui::ColorRef topLeft = look.grey ? dark : look.sunken ? dark : white;
  ui::ColorRef bottomRight = look.grey ? dark : look.sunken ? white : dark;
  // Each pass draws one ring and shrinks the rectangle by a pixel on every side, stopping early
  // once nothing is left. The bottom and right lines come last, so they own the corner pixels
  // shared with the top and left lines.
  for (int i = 0; i < look.width && r.Width() > 0 && r.Height() > 0; ++i) {
    dc.FillSolid(ui::Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
    dc.FillSolid(ui::Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    dc.FillSolid(ui::Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    dc.FillSolid(ui::Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    r = ui::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

// A year starting in 2024 reads "2024-25", and 1999 reads "1999-00" because the second part is
// taken modulo 100.
int DrawYearLabel(ui::DC& dc, int x, int y, int firstYear, bool startsInJanuary, int margin) {
  char text[16];
  if (startsInJanuary) std::snprintf(text, sizeof text, "%04d ", firstYear);
  else std::snprintf(text, sizeof text, "%04d-%02d", firstYear, (firstYear + 1) % 100);
  // Measured on zeros instead of the real text, so in one font the badge is equally wide for every
  // four-digit year.
  ui::Size sample = dc.GetTextExtent(startsInJanuary ? "0000" : "0000-00");
  ui::Rect box{x, y, x + sample.cx + margin, y + sample.cy};
  // Keeps the index within 0 to 9 for negative years too: -3 % 10 is -3 in C++, which becomes 7.
  int index = ((firstYear % 10) + 10) % 10;
  dc.FillSolid(box, kYearColours[index]);
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkTransparent(true);
  dc.DrawText(text, box, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  return box.Width();
}

// Positions are fractions of the side `s`, truncated to pixels. The four bars form a black square
// frame from 0.2 to 0.8, a tenth of the side thick; the polygon is drawn afterwards so that it
// lies over the frame.
void DrawCornerEmblem(ui::DC& dc, int x, int y, int s) {
  auto at = [&](double f) { return int(f * s); };
  const ui::ColorRef black = 0x000000;
  dc.FillSolid(ui::Rect{x + at(0.2), y + at(0.2), x + at(0.8), y + at(0.3)}, black);
  dc.FillSolid(ui::Rect{x + at(0.2), y + at(0.7), x + at(0.8), y + at(0.8)}, black);
  dc.FillSolid(ui::Rect{x + at(0.2), y + at(0.2), x + at(0.3), y + at(0.8)}, black);
  dc.FillSolid(ui::Rect{x + at(0.7), y + at(0.2), x + at(0.8), y + at(0.8)}, black);
  const double shape[5][2] = {{0.6, 0.05}, {0.1, 0.6}, {0.4, 0.85}, {0.55, 0.85}, {0.2, 0.6}};
  for (int layer = 0; layer < 2; ++layer) {
    std::vector<ui::Point> points;
    int shift = layer == 0 ? 1 : 0;  // the black shadow, then the red shape one pixel up and left
    for (const auto& p : shape) points.push_back(ui::Point{x + at(p[0]) + shift, y + at(p[1]) + shift});
    ui::ColorRef c = layer == 0 ? black : 0x0000FF;
    dc.SelectPen(c);
    dc.SelectBrush(c);
    dc.Polygon(points);
  }
}

// The state flags change meaning with `checkBox`: a plain item is highlighted when selected, while
// a check-box item is ticked when selected and highlighted when focused. The heading bit has no
// effect on a plain item.
void DrawListItem(ui::DC& dc, const ListItemDraw& item, const std::string& text, unsigned style, bool checkBox) {
  using ui::SysColor;
  const ui::Rect& r = item.rect;
  ui::ColorRef back, fore;
  int textLeft = r.left + 2;
  if (!checkBox) {
    back = item.selected ? ui::GetSysColor(SysColor::kHighlight) : 0xFFFFFF;
    fore = item.selected ? ui::GetSysColor(SysColor::kHighlightText) : ui::GetSysColor(SysColor::kWindowText);
  } else if (!(style & kListItemHeading)) {
    back = item.focused ? ui::GetSysColor(SysColor::kHighlight) : ui::GetSysColor(SysColor::kWindow);
    fore = item.focused ? ui::GetSysColor(SysColor::kHighlightText) : ui::GetSysColor(SysColor::kWindowText);
  } else {
    back = item.focused ? ui::GetSysColor(SysColor::kHighlight) : 0xC0C0C0;
    fore = item.focused ? ui::GetSysColor(SysColor::kHighlightText) : 0xFF0000;
  }
  // Comes after the colour choice so that grey text replaces the highlight text colour as well;
  // the background stays as chosen.
  if (item.disabled) fore = ui::GetSysColor(SysColor::kGrayText);
  dc.FillSolid(r, back);
  if (checkBox && !(style & kListItemHeading)) {
    int row = r.Height();
    // A square inset by 2 pixels: a row 20 high gives a box of 16 by 16, and the text starts 24
    // pixels from the left edge.
    ui::Rect box{r.left + 2, r.top + 2, r.left + row - 2, r.bottom - 2};
    dc.FillSolid(box, 0xFFFFFF);
    dc.FrameRect(box, 0x000000);
    if (item.selected) {
      // A flat check mark.
      dc.SelectPen(0x000000, std::max(1, row / 8));
      // Three points make the tick: in a box of 16 it goes from (3, 8) down to (6, 12) and up to
      // (13, 3). The pen is an eighth of the row height, at least 1.
      dc.MoveTo(box.left + box.Width() / 5, box.top + box.Height() / 2);
      dc.LineTo(box.left + box.Width() * 2 / 5, box.bottom - box.Height() / 4);
      dc.LineTo(box.right - box.Width() / 5, box.top + box.Height() / 5);
    }
    textLeft = r.left + row * 12 / 10;
  }
  dc.SetTextColor(fore);
  dc.SetBkTransparent(true);
  dc.DrawText(text, ui::Rect{textLeft, r.top, r.right, r.bottom},
              ui::kDtLeft | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtNoClip);
  // Check-box items already show the focus by their background, so only plain ones get the dotted
  // frame.
  if (item.focused && !checkBox) {
    dc.SelectPen(fore, 1, ui::PenStyle::kDot);
    // Without the null brush the rectangle would be filled and cover the text just drawn.
    dc.SelectNullBrush();
    dc.Rectangle(r);
  }
}

}  // namespace dialogs
