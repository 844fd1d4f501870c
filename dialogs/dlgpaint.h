// Painting shared by the program's dialogs: the skinned background, bevels,
// the financial-year badge and the corner emblem.
#pragma once

#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"

namespace dialogs {

// The body of every own dialog's paint handler: the skin's tile style over
// the client area (style 1 when -1 is given), the corner emblem (left out
// where a visible control covers part of its square), and the
// button face inside group box 1193 when the dialog has one.
void PaintDlgBackground(ui::DC& dc, const ui::Dialog& dialog, int tileStyle, bool emblem);

// How DrawBevel draws: `width` rings of one pixel, raised (white top-left,
// grey bottom-right), sunken (exchanged) or all grey; optionally filled light
// grey first and outlined in black.
struct BevelLook {
  bool fill = false;
  bool sunken = false;
  bool blackOutline = false;
  bool grey = false;
  int width = 1;
};
void DrawBevel(const ui::Rect& r, ui::DC& dc, const BevelLook& look);

// The financial-year badge at (x, y): "%04d-%02d" of the first calendar year
// of the year and the next, or "%04d " when the year starts in January, white
// on the colour of the year. Returns its width.
int DrawYearLabel(ui::DC& dc, int x, int y, int firstYear, bool startsInJanuary, int margin);

// The emblem in an S x S square at (x, y).
void DrawCornerEmblem(ui::DC& dc, int x, int y, int size);

// One item of an owner-drawn list or combo box.
struct ListItemDraw {
  ui::Rect rect;
  bool selected = false, focused = false, disabled = false;
};
// Style bit of DrawListItem: a check-box item drawn as a heading.
constexpr unsigned kListItemHeading = 4;
// Draws an item: plain (highlighted when selected), or with a check box one
// row high at the left (checked when selected), or as a heading (bit 4: grey
// with blue text). Text without prefixes and without clipping.
void DrawListItem(ui::DC& dc, const ListItemDraw& item, const std::string& text, unsigned style, bool checkBox);

}  // namespace dialogs
