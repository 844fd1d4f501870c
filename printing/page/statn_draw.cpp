// Stationery bands on page printers and previews.
#include "printing/page/statn_draw.h"

#include "printing/page/band_draw.h"
#include "printing/page/page_join.h"

namespace printing {
namespace {
// The logos are passed as pointers into CompanyLogos(), not as copies of the bitmaps.
BandDrawEnv EnvOf(const StatnFormat& f, double scale, int dpi, int penWidth) {
  BandDrawEnv env;
  env.scale = scale;
  env.dpi = dpi;
  env.penWidth = penWidth;
  env.body = f.body;
  env.printVariables = true;
  for (int i = 0; i < 3; ++i) env.logos[i] = &CompanyLogos().logo[i];
  return env;
}
}  // namespace

int StatnMeasureBand(StatnFormat& f, int band, ui::DC* dc, double scale) {
  if (band < 0 || band > 2) return 0;
  Band& b = f.bands[size_t(band)];
  if (!f.windows || !dc) return b.Used();
  // Measured at a fixed 96 dpi and pen width 1, as this call takes neither from the caller.
  return MeasureBand(*dc, b, EnvOf(f, scale, 96, 1));
}

int StatnDrawBand(StatnFormat& f, int band, ui::DC& dc, double scale, int x, int y, int width, const PrnCtx& ctx,
                  int dpi, int penWidth) {
  // Returning y unchanged lets a caller that stacks bands carry on from the same position.
  if (!f.windows || band < 0 || band > 2) return y;
  BandDrawEnv env = EnvOf(f, scale, dpi, penWidth);
  // Measuring stores line heights in the format's own band, so this replaces any left from another
  // scale or device.
  MeasureBand(dc, f.bands[size_t(band)], env);
  return DrawBand(dc, f.bands[size_t(band)], ctx, x, x + width, y, env);
}

}  // namespace printing
