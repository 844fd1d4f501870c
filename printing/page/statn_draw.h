// The stationery's bands on a device context: measured with the format's
// body font for lines without sized cells, drawn with print variables.
#pragma once

#include "platform/ui/dc.h"
#include "printing/prnctx.h"
#include "printing/statn.h"

namespace printing {

// The band's height: its line count for a text-printer format (or no DC),
// else the sum of its line heights measured on `dc` (stored in the lines).
int StatnMeasureBand(StatnFormat& f, int band, ui::DC* dc, double scale);
// Draws the band from (x, y) over `width` on a page-printer format (nothing
// for a text-printer format); returns the bottom.
int StatnDrawBand(StatnFormat& f, int band, ui::DC& dc, double scale, int x, int y, int width, const PrnCtx& ctx,
                  int dpi, int penWidth = 1);

}  // namespace printing
