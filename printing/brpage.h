// The page-printer side of the browser print engine: what the run draws on a
// printer, a PDF file or preview images (implemented over a print job in
// printing/page). Coordinates are device units of the page.
#pragma once

#include <cstdint>
#include <string>

#include "printing/brlayout.h"
#include "printing/prnctx.h"
#include "printing/statn.h"

namespace printing {

class BrPageTarget {
 public:
  virtual ~BrPageTarget() = default;
  // Measures the page of a page-printer format (resolution, font scale, body
  // font, margins, band heights); false when the printer cannot be opened.
  virtual bool Measure(StatnFormat& f, PageMetrics& m) = 0;
  // The document "KORVO - Report" of the report `title` (a PDF file's name is
  // proposed from it); false when it cannot start.
  virtual bool StartDoc(const std::string& title) = 0;
  // True when the failure of StartDoc was already shown to the user, or was
  // the user's own choice (a file question cancelled).
  virtual bool Reported() const { return false; }
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
  virtual void EndDoc() = 0;
  // One junction cell: arms from its centre to the edges by the code's bits
  // (1 left, 2 down, 4 right, 8 up); horizontal arms unless the style is 4,
  // vertical arms only for styles 1 and 3.
  virtual void Junction(int code, int x, int y, int w, int h, int style) = 0;
  // A text on one line in a cell: 0 left, 1 centred, 2 right.
  virtual void Text(const std::string& text, int x, int y, int w, int h, int align, uint32_t color) = 0;
  virtual void Fill(int x, int y, int w, int h, uint32_t color) = 0;
  // A stationery band (print variables) from (x, y) over `width`.
  virtual void Band(StatnFormat& f, int band, int x, int y, int width, const PrnCtx& ctx) = 0;
};

}  // namespace printing
