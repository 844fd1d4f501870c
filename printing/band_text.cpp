// Placing the cells of a band line on a text row.
#include "printing/band_text.h"

#include <algorithm>
#include <cstring>

#include "printing/band_vars.h"

namespace printing {
namespace {

// Expands the three cells of a band line and lays them on one blank row in the order left, centre,
// right, so where they overlap the later cell's characters and attributes win.
constexpr int kRowRoom = 499;   // the longest row
constexpr size_t kCellText = 2000;

uint8_t AttrsOf(int32_t flags) {
  uint8_t a = 0;
  if (flags & kCellBold) a |= kAttrBold;
  if (flags & kCellUnderline) a |= kAttrUnderline;
  if (flags & kCellItalic) a |= kAttrItalic;
  return a;
}

}  // namespace

TextRow BandLineText(const BandLine& line, const PrnCtx& ctx, int width, bool compressed) {
  width = std::clamp(width, 0, kRowRoom);
  TextRow row;
  row.text.assign(size_t(width), ' ');
  row.attrs.assign(size_t(width), 0);
  if (width == 0) return row;
  int perInch = compressed ? 17 : 10;
  char buf[kCellText];
  for (int c = 0; c < 3; ++c) {
    const BandCell& cell = line.cells[size_t(c)];
    ExpandVars(ctx, buf, cell.text.c_str(), sizeof buf);
    int len = std::min(int(std::strlen(buf)), width - 1);
    int indent = cell.indent * perInch / 100;
    // With width 80 and a 10-character text the cells start at 0, 35 and 70; an indent of 50 adds
    // 5 columns, or 8 when compressed, and the loop below cuts what passes the edge.
    int pos = c == 0 ? indent : c == 1 ? (width - len) / 2 + indent : width - len + indent;
    pos = std::max(pos, 0);
    uint8_t attrs = AttrsOf(cell.flags);
    for (int i = 0; i < len && pos + i < width; ++i) {
      row.text[size_t(pos + i)] = buf[i];
      row.attrs[size_t(pos + i)] = attrs;
    }
  }
  return row;
}

}  // namespace printing
