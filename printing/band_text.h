// Header and footer bands on a text printer: each band line becomes one row
// of the page width, its three cells placed by alignment and indent, with
// per-character attributes that the printer's control strings render.
#pragma once

#include <string>
#include <vector>

#include "printing/bandrec.h"
#include "printing/prnctx.h"

namespace printing {

// Character attributes of a text row.
enum TextAttr : uint8_t { kAttrBold = 1, kAttrUnderline = 2, kAttrItalic = 8 };

struct TextRow {
  std::string text;            // exactly the page width
  std::vector<uint8_t> attrs;  // one per character
};

// One band line as a row of `width` characters (at most 499). Cell texts are
// band expressions; indents count 10 characters to the inch, 17 when compressed.
TextRow BandLineText(const BandLine& line, const PrnCtx& ctx, int width, bool compressed);

}  // namespace printing
