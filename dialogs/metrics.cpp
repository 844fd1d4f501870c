// Fitting the shared fonts to the main window.
#include "dialogs/metrics.h"

#include <algorithm>

namespace dialogs {

namespace {
constexpr const char* kFace = "Liberation Sans";  // metric-compatible with Arial
}

// Tries sizes from 100 down to 1 and returns the first whose text height plus 2 is strictly below
// `target`; `dc` keeps the last size tried selected.
ui::Font FitBoldFont(ui::DC& dc, int target, int fallback) {
  for (int h = 100; h > 0; --h) {
    ui::Font font(kFace, -h, 700);
    dc.SelectFont(font);
    if (dc.GetTextMetrics().height + 2 < target) return font;
  }
  return ui::Font(kFace, -fallback, 700);
}

void ShellMetrics::Fit(ui::DC& dc, int height) {
  // Must come before the fitting, which changes the font in `dc`: a text height of 16 gives a
  // minimum of 26, which wins over 700 / 35 = 20.
  textHeight = dc.GetTextMetrics().height;
  int minimum = textHeight * 3 / 2 + 2;
  headingFont = FitBoldFont(dc, std::max(height / 35, minimum), 26);
  largeFont = FitBoldFont(dc, std::max(height / 30, minimum), 18);
  ui::Font small = FitBoldFont(dc, height / 33, 18);
  dc.SelectFont(small);
  smallRowHeight = dc.GetTextMetrics().height + 2;
  dc.SelectFont(largeFont);
  largeRowHeight = dc.GetTextMetrics().height + 2;
  dc.SelectFont(headingFont);
  headingRowHeight = dc.GetTextMetrics().height + 2;
  labelGap = std::max(headingRowHeight / 4, 2);
  // Measured in the heading font, still selected from the step above.
  yearLabelWidth = dc.GetTextExtent("0000-00").cx + labelGap;
}

ShellMetrics& Metrics() {
  static ShellMetrics metrics{ui::Font(kFace, -18, 700), ui::Font(kFace, -18, 700)};
  return metrics;
}

}  // namespace dialogs
