// The shared metrics start-up fits to the main window's height: the heading
// and large fonts, the text and row heights, the year label's gap and width.
// The client view, the calculator and the browser window draw with them.
#pragma once

#include "platform/ui/dc.h"

namespace dialogs {

struct ShellMetrics {
  ui::Font headingFont;
  ui::Font largeFont;
  int textHeight = 13;
  int headingRowHeight = 20;
  int largeRowHeight = 20;
  int smallRowHeight = 18;
  int labelGap = 5;
  int yearLabelWidth = 60;

  // Fits the fonts to a client area `height` pixels high, measuring on `dc`
  // whose current font is the default text font.
  void Fit(ui::DC& dc, int height);
};

// The bold font of the largest height (from 100 pixels down) whose text
// height + 2 is below `target`; `fallback` (a character height) when none fits.
ui::Font FitBoldFont(ui::DC& dc, int target, int fallback);

// The program's metrics (the defaults until start-up fits them).
ShellMetrics& Metrics();

}  // namespace dialogs
