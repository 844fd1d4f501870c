// Band drawing on a page printer or preview.
#include "printing/page/band_draw.h"

#include <cstdio>

#include "printing/band_vars.h"
#include "printing/rvars.h"

namespace printing {
namespace {

// Two passes over a band's used lines: MeasureBand chooses the font that decides each line's
// height and stores that height in the line, and DrawBand stacks the lines by those stored
// heights. Measuring therefore has to come first, with the same scale, because DrawBand works out
// no height itself. Within a line the background goes down first, then the three cells, then the
// borders on top.
constexpr size_t kCellText = 2000;

// The cell whose size is the most negative (the first of a tie), -1 none.
int TallestCell(const BandLine& line) {
  int best = -1;
  // Only negative sizes count: -10, -14, 0 gives cell 1, while three zeros give -1.
  for (int c = 0; c < 3; ++c)
    if (line.cells[size_t(c)].size < 0 && (best < 0 || line.cells[size_t(c)].size < line.cells[size_t(best)].size))
      best = c;
  return best;
}

ui::Font CellFont(const BandCell& cell, double scale) {
  return ui::Font(cell.face, int(cell.size * scale), (cell.flags & kCellBold) ? 700 : 400,
                  (cell.flags & kCellItalic) != 0, (cell.flags & kCellUnderline) != 0);
}

}  // namespace

int MeasureBand(ui::DC& dc, Band& band, const BandDrawEnv& env) {
  int total = 0;
  for (int i = 0; i < band.Used(); ++i) {
    BandLine& line = band.lines[size_t(i)];
    int c = TallestCell(line);
    // Without a sized cell the body font sets the height, so an empty line still takes up room.
    if (c >= 0)
      dc.SelectFont(CellFont(line.cells[size_t(c)], env.scale));
    else
      dc.SelectFont(ui::Font(env.body.face, int(env.body.size * env.scale)));
    line.height = dc.GetTextMetrics().height;
    total += line.height;
  }
  return total;
}

int DrawBand(ui::DC& dc, const Band& band, const PrnCtx& ctx, int left, int right, int top, const BandDrawEnv& env) {
  char buf[kCellText];
  for (int i = 0; i < band.Used(); ++i) {
    const BandLine& line = band.lines[size_t(i)];
    ui::Rect r{left, top, right, top + line.height};
    dc.FillSolid(r, line.back);
    dc.SetBkTransparent(true);
    for (int c = 0; c < 3; ++c) {
      const BandCell& cell = line.cells[size_t(c)];
      ui::Rect cr = r;
      if (c == 0) cr.left += env.dpi * cell.indent / 100;
      // The text is centred between the edges, so moving one edge by twice the indent moves the
      // centre by the indent itself: at 600 dpi an indent of 25 shifts it 150 units.
      if (c == 1) cr.left += env.dpi * cell.indent / 50;
      if (c == 2) cr.right += env.dpi * cell.indent / 100;
      if (cell.logo >= 1 && cell.logo <= 3) {
        const ui::Bitmap* logo = env.logos[cell.logo - 1];
        // A cell that names a logo shows no text, even when the logo cannot be drawn. The height
        // test also guards the division below.
        if (!env.drawLogos || !logo || logo->IsNull() || logo->Height() <= 0) continue;
        int h = r.bottom - r.top, w = h * logo->Width() / logo->Height();
        int x = c == 0 ? cr.left : c == 1 ? (cr.left + cr.right - w) / 2 : cr.right - w;
        dc.StretchBlt(ui::Rect{x, r.top, x + w, r.bottom}, *logo, ui::Rect{0, 0, logo->Width(), logo->Height()});
        continue;
      }
      if (env.rawTexts)
        std::snprintf(buf, sizeof buf, "%s", cell.text.c_str());
      else if (env.printVariables)
        ExpandRVars(ctx, buf, cell.text.c_str(), sizeof buf);
      else
        ExpandVars(ctx, buf, cell.text.c_str(), sizeof buf);
      if (!buf[0]) continue;
      dc.SelectFont(CellFont(cell, env.scale));
      dc.SetTextColor(cell.color);
      unsigned flags = ui::kDtSingleLine | ui::kDtNoPrefix;
      flags |= c == 0 ? ui::kDtLeft : c == 1 ? ui::kDtCenter : ui::kDtRight;
      flags |= (cell.flags & kCellBottom) ? ui::kDtBottom : (cell.flags & kCellTop) ? 0u : ui::kDtVCenter;
      dc.DrawText(buf, cr, flags);
    }
    // The bottom and right borders lie one unit inside the rectangle, since r.bottom is already
    // the next line's top and its background would paint over them.
    dc.SelectPen(0, env.penWidth);
    if (line.border & kBorderTop) { dc.MoveTo(r.left, r.top); dc.LineTo(r.right, r.top); }
    if (line.border & kBorderBottom) { dc.MoveTo(r.left, r.bottom - 1); dc.LineTo(r.right, r.bottom - 1); }
    if (line.border & kBorderLeft) { dc.MoveTo(r.left, r.top); dc.LineTo(r.left, r.bottom); }
    if (line.border & kBorderRight) { dc.MoveTo(r.right - 1, r.top); dc.LineTo(r.right - 1, r.bottom); }
    top += line.height;
  }
  return top;
}

}  // namespace printing
