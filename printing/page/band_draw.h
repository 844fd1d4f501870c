// Header and footer bands on a device context: line heights from the cells'
// fonts, then each line's background, cells (text or logo) and borders.
#pragma once

#include "platform/ui/dc.h"
#include "printing/bandrec.h"
#include "printing/prnctx.h"

namespace printing {

struct BandDrawEnv {
  double scale = 1;        // device units per point of font size
  int dpi = 96;            // horizontal resolution, for the indents
  int penWidth = 1;
  RptBodyFont body;        // the height of lines whose cells have no size
  bool drawLogos = true;   // logos only while output is enabled
  const ui::Bitmap* logos[3] = {nullptr, nullptr, nullptr};  // company logos 1 to 3
  // Texts are print variables ({name|key=value}, stationery on page
  // printers) instead of band expressions (the report printer's bands).
  bool printVariables = false;
  // Texts drawn as written, not expanded (the header and footer designer).
  bool rawTexts = false;
};

// Stores each used line's height (device units) in the band and returns the
// band's height.
int MeasureBand(ui::DC& dc, Band& band, const BandDrawEnv& env);
// Draws the band's lines from `top` between `left` and `right` (heights as
// MeasureBand left them); returns the bottom.
int DrawBand(ui::DC& dc, const Band& band, const PrnCtx& ctx, int left, int right, int top, const BandDrawEnv& env);

}  // namespace printing
