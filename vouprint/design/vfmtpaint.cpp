// The designer's page painted in the order: background, page, title and
// totals bands, the selected section, grid, boundaries, borders, column
// titles and totals, texts, then the selection frame and handles.
#include "vouprint/design/vfmtpaint.h"

#include <algorithm>

#include "printing/page/page_join.h"

namespace vouprint {
namespace {

using ui::kBlack, ui::kWhite, ui::kSilver, ui::kBlue, ui::kRed;
// PaintPage lays the page out through the view and draws it with a Painter, which turns cells and
// lines into pixels by the view's zoom and scroll. Painting also changes state: Layout writes the
// section tops into the format, and BuildHits, which needs those tops, renews the selection and
// its handles. Later drawing covers earlier drawing, so fills must come before the lines and texts
// that lie on them. Text printers get one character a cell, graphic printers real fonts and logos.
constexpr ui::ColorRef kSelected = 0xFAFAC8;  // red 200, green 250, blue 250

// Lives for one PaintPage call and holds references only. Its scale, grid font and visible range
// must be set before Text is used.
struct Painter {
  ui::DC& dc;
  VFmtView& v;
  VPrnFmt& f;
  double scale = 1;
  ui::Font grid;
  // The cells and lines the page control shows (a format may be far larger).
  int firstCol = 0, lastCol = 0, firstLine = 0, lastLine = 0;

  int X(int c) const { return v.PixelX(c); }
  int Y(int l) const { return v.PixelY(l); }
  // Borders run through the middle of a cell, because each takes up a whole cell or line of the
  // table.
  int CX(int c) const { return X(c) + v.CellWidth() / 2; }
  int CY(int l) const { return Y(l) + v.LineHeight() / 2; }
  void HLine(int y, int x0, int x1) {
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
  }
  void VLine(int x, int y0, int y1) {
    dc.MoveTo(x, y0);
    dc.LineTo(x, y1);
  }

  // A text in cells (text printers) or in its font (graphic printers).
  void Text(const std::string& s, int x, int y, int w, int h, const PrnFont& font) {
    // Each character is drawn centred in its own cell, so texts line up with the grid whatever the
    // font's own character widths are.
    if (f.format == kFmtText || f.format == kFmtTextCompress) {
      dc.SelectFont(grid);
      dc.SetBkTransparent(true);
      dc.SetTextColor(kBlack);
      const char* cur = s.c_str();
      std::string line;
      const int lines = std::max(1, h);
      for (int l = 0; l < lines && y + l <= lastLine; ++l) {
        const char* before = cur;
        // WrapText moves cur on. The last line is told so, and is cut at the width instead of
        // being broken at a word.
        if (!WrapText(cur, std::max(1, w), l == lines - 1, line)) break;
        // Lines above the view must still be wrapped, since each decides where the next one
        // starts.
        if (y + l < firstLine) {
          // A line that took nothing repeats: go on at the first line shown.
          if (cur == before) l = std::max(l, std::min(lines - 2, firstLine - y - 1));
          continue;
        }
        const int len = int(line.size());
        // With width 20 and 8 characters, centring shifts by 6 and right alignment by 12. Centre
        // wins if both flags are set.
        const int shift = font.flags & PrnFont::kAlignCenter ? (w - len) / 2 : font.flags & PrnFont::kAlignRight ? w - len : 0;
        for (int i = 0; i < len; ++i) {
          const ui::Rect cell{X(x + shift + i), Y(y + l), X(x + shift + i + 1), Y(y + l + 1)};
          dc.DrawText(std::string(1, line[size_t(i)]), cell, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtNoClip);
        }
      }
      return;
    }
    // A format that is neither text nor graphic shows no texts.
    if (f.format != kFmtGraphic) return;
    const ui::Rect r{X(x), Y(y), X(x + w), Y(y + std::max(1, h))};
    // A negative height asks for the character height, without the font's internal leading.
    ui::Font tf(font.face.empty() ? "Arial" : font.face, -int(font.size * scale), font.flags & PrnFont::kBold ? 700 : 400,
                (font.flags & PrnFont::kItalic) != 0, (font.flags & PrnFont::kULine) != 0);
    // A background of -1 means none, so what lies below shows through.
    if (font.bgColor != -1) dc.FillSolid(r, ui::ColorRef(font.bgColor));
    dc.SelectFont(tf);
    dc.SetBkTransparent(true);
    dc.SetTextColor(ui::ColorRef(font.foreColor));
    const unsigned align = font.flags & PrnFont::kAlignCenter ? ui::kDtCenter : font.flags & PrnFont::kAlignRight ? ui::kDtRight : ui::kDtLeft;
    dc.DrawText(s, r, align | ui::kDtWordBreak | ui::kDtNoPrefix);
    dc.SelectPen(kBlack, std::max(1, v.CellWidth() / 5));
    if (font.flags & PrnFont::kLineTop) HLine(r.top, r.left, r.right);
    if (font.flags & PrnFont::kLineBottom) HLine(r.bottom, r.left, r.right);
    if (font.flags & PrnFont::kLineLeft) VLine(r.left, r.top, r.bottom);
    if (font.flags & PrnFont::kLineRight) VLine(r.right, r.top, r.bottom);
  }

  void Section(const VPrnSection& s) {
    for (const VPrnText& t : s.texts) {
      if (t.logoId == kLogoText) {
        Text(t.text, t.xPos, s.top + t.yPos, t.width, t.height, t.font);
      } else if (f.format == kFmtGraphic && t.logoId >= 0 && t.logoId <= 2) {
        const ui::Bitmap& b = printing::CompanyLogos().logo[t.logoId];
        if (b.Width() > 0)
          dc.StretchBlt({X(t.xPos), Y(s.top + t.yPos), X(t.xPos + t.width), Y(s.top + t.yPos + std::max(1, t.height))}, b,
                        {0, 0, b.Width(), b.Height()});
      }
    }
  }
};

}  // namespace

void PaintPage(ui::DC& dc, const ui::Rect& client, VFmtView& v, VPrnFmt& f, const VPrnSection* selSection,
               int selItem) {
  // Must come first: the scroll offsets and section tops used by all drawing below are settled
  // here.
  v.Layout(client.Width(), client.Height());
  Painter p{dc, v, f, 1.0, ui::Font()};
  {
    ui::Font arial("Arial", -72);
    dc.SelectFont(arial);
    const int t = std::max(1, dc.GetTextMetrics().height);
    // Pixels an inch across, divided by the measured height of a size 72 font. With 10 cells an
    // inch, 8-pixel cells and a height of 80, the scale is 1, so fonts follow the zoom.
    p.scale = double(v.Cpi()) * v.CellWidth() / t;
  }
  p.grid = ui::Font("Courier New", -int((f.format == kFmtTextCompress ? 8 : 12) * p.scale));
  const int h = v.PageLines(), bodyTop = v.BodyTop(), l = v.TableEnd(), tw = v.TableWidth();

  dc.SetClip(client);
  dc.FillSolid(client, kSilver);
  dc.FillSolid({p.X(0), p.Y(0), p.X(f.width), p.Y(h)}, kWhite);
  if (f.tylHeight && f.titleFont.bgColor != -1)
    dc.FillSolid({p.CX(f.xOffset), p.CY(bodyTop), p.CX(f.xOffset + tw - 1), p.CY(bodyTop + f.tylHeight + 1)},
                 ui::ColorRef(f.titleFont.bgColor));
  // The total's line is l - 2, between the rule at l - 3 and the bottom border at l - 1.
  if (f.isTotal && f.totalFont.bgColor != -1)
    dc.FillSolid({p.CX(f.xOffset), p.CY(l - 3), p.CX(f.xOffset + tw - 1), p.CY(l - 1)}, ui::ColorRef(f.totalFont.bgColor));
  // The hit list of this layout, so that the selected section is known.
  v.BuildHits(selSection, selItem);
  // Columns and the page itself have no section, so nothing is highlighted for them.
  if (const VFmtHit* s = v.Selected(); s && s->section)
    dc.FillSolid({p.X(0), p.Y(s->section->top), p.X(f.width), p.Y(s->section->top + s->section->height)}, kSelected);
  const int lineH = std::max(1, v.LineHeight());
  p.firstLine = -v.VScroll();
  p.lastLine = p.firstLine + client.Height() / lineH + 1;
  p.firstCol = -v.HScroll();
  p.lastCol = p.firstCol + client.Width() / v.CellWidth() + 1;
  for (int i = std::max(0, p.firstLine); i <= std::min(h, p.lastLine); ++i) {
    // Every sixth line, an inch, is silver. The white ones show only over the coloured bands and
    // the selected section.
    dc.SelectPen(i % 6 == 0 ? kSilver : kWhite);
    p.HLine(p.Y(i), p.X(0), p.X(f.width));
  }
  dc.SelectPen(kBlue);
  for (int b : v.Boundaries()) p.HLine(p.Y(b), p.X(0), p.X(f.width));
  for (int i = std::max(0, p.firstCol); i <= std::min(f.width, p.lastCol); ++i) {
    dc.SelectPen(i % v.Cpi() == 0 ? kSilver : kWhite);
    p.VLine(p.X(i), p.Y(0), p.Y(h));
  }
  if (f.isBorder) {
    dc.SelectPen(kBlack, std::max(1, v.CellWidth() / 5));
    if (f.isVertical) {
      // One more line than there are columns. Offset 2 with widths 10 and 5 gives lines at cells
      // 2, 13 and 19.
      for (int c = 0; c <= int(f.column.size()); ++c) {
        const int x = c < int(f.column.size()) ? v.ColumnStart(c) - 1 : f.xOffset + tw - 1;
        p.VLine(p.CX(x), p.CY(bodyTop), p.CY(bodyTop + l - bodyTop - 1));
      }
    }
    const int x0 = p.CX(f.xOffset), x1 = p.CX(f.xOffset + tw - 1);
    p.HLine(p.CY(bodyTop), x0, x1);
    p.HLine(p.CY(l - 1), x0, x1);
    if (f.tylHeight) p.HLine(p.CY(bodyTop + 1 + f.tylHeight), x0, x1);
    if (f.isTotal) p.HLine(p.CY(l - 3), x0, x1);
  }
  for (int c = 0; c < int(f.column.size()); ++c) {
    const VPrnColumn& col = f.column[size_t(c)];
    // Works on a copy of the font: the alignment comes from the column, and the background is
    // dropped because the band is already filled.
    auto aligned = [&](PrnFont font) {
      font.flags = (font.flags & ~PrnFont::kAlignMask) | (uint32_t(col.align) & PrnFont::kAlignMask);
      font.bgColor = -1;
      return font;
    };
    if (f.tylHeight) p.Text(col.title, v.ColumnStart(c), bodyTop + 1, col.width, f.tylHeight, aligned(f.titleFont));
    if (f.isTotal) p.Text(col.total, v.ColumnStart(c), l - 2, col.width, 1, aligned(f.totalFont));
  }
  p.Section(v.HeaderShown());
  p.Section(v.FooterShown());
  for (const VPrnSection& s : f.surface) p.Section(s);

  const ui::Rect fr = v.SelectionFrame();
  dc.SelectPen(kRed, 1, ui::PenStyle::kDot);
  // Without this the rectangles would be filled and hide the texts beneath.
  dc.SelectNullBrush();
  dc.Rectangle(fr);
  // An item that cannot be sized or moved has an empty handle, which is skipped.
  for (const ui::Rect& hnd : {v.ResizeHandle(), v.MoveHandle()})
    if (hnd.right > hnd.left) dc.FillSolid(hnd, kRed);
  if (v.Dragging()) {
    dc.SelectPen(kBlack, 1, ui::PenStyle::kDot);
    dc.Rectangle(v.DragRect());
  }
  dc.ClearClip();
}

}  // namespace vouprint
