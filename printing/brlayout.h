// Browser print layout: print columns, page metrics of a stationery format,
// the distribution of the columns into up to ten column bands, compressed
// print on text printers and Fit in Page.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "printing/coltype.h"
#include "printing/prnctx.h"
#include "printing/statn.h"

namespace printing {

// One visible browser column as printed.
// No page holds a line this long: a wider column is cut to the line all the
// same, and the limit keeps the character arithmetic inside int (a typed or
// stored width can be anything up to nine digits, or damaged).
inline constexpr int32_t kMaxPrintWidth = 32767;

struct PrnCol {
  int32_t column = 0;    // index in the browser's columns
  int32_t subCols = 1;   // 1 to 3
  int32_t width = 0;     // characters per sub-column
  int32_t repeat = 0;    // browser column flag kColPrintBold (brflags.h)
  int32_t x = 0;         // left edge in its band, characters
  int32_t type = 0;      // browser column type (ColType)
  // The widest value the column prints (amounts, numbers and dates; 0 for
  // texts): Fit in Page gives the column this width, so no number is broken.
  int32_t keep = 0;
  // Texts: the longest word of the column (title included), which Fit in
  // Page keeps whole where the line has room for it (a voucher number, a
  // code), and the longest text, which it gives room up to first. Numbers:
  // the longest word of the title, kept whole the same way.
  int32_t word = 0;
  int32_t longest = 0;
  // The longest word of the title: Fit in Page keeps every title whole
  // before the texts' other words (an empty text column prints only it).
  int32_t title = 0;
  // A text column with no value on any row: Fit in Page takes its title's
  // room first where the words do not all fit.
  bool blank = false;
  // Characters taken: each sub-column and its border position.
  int Span() const { return (width + 1) * subCols; }
};

// Sub-columns of a browser column: amounts in two columns (flag 1, types 1,
// 9, 15, 16) and a column of sub-amounts (flag 4, types 9, 10, 16).
int PrnSubColumns(int type, uint32_t flags);

struct PageMetrics {
  int pageW = 0, pageH = 0;
  int printW = 0, printH = 0;
  int originX = 0, originY = 0;
  int physX = 0, physY = 0;
  int cpl = 0;
  int linesFirst = 0, linesOther = 0;
  int lineH = 0, charW = 0;
  int resX = 0, resY = 0;
  int footerH = 0, firstHeaderH = 0, headerH = 0;
  int areaW = 0, areaH = 0;
  int topLines = 0, bottomLines = 0, leftChars = 0, rightChars = 0;

  int LinesOnPage(const PrnCtx& ctx) const { return ctx.page == 0 ? linesFirst : linesOther; }
  int HeaderHeight(const PrnCtx& ctx) const { return ctx.page == 0 ? firstHeaderH : headerH; }
};

// The longest text page of a stationery format, in lines.
constexpr int32_t kMaxStatnLines = 1000;

// The page of a text-printer format on the virtual device of 510 units per inch.
void TextPageMetrics510(const StatnFormat& f, bool compressed, PageMetrics& m);
// Characters per line and lines per page from the measured parts.
void FinishPageMetrics(PageMetrics& m);

struct BandTable {
  static constexpr int kMaxBands = 10;
  static constexpr int kMaxColumns = 40;
  int count = 0;
  std::array<std::vector<int>, kMaxBands> columns;  // print column indexes per band
};

// Distributes the columns (x positions set, widths cut where one column
// alone exceeds the line and compression cannot help).
void LayoutBands(const PageMetrics& m, std::vector<PrnCol>& cols, bool canCompress, BandTable& bands);

// Fit in Page: widths scaled to the characters per line, at least 5 (a text
// column with no value at least 3, where the other words need its room) and
// never below a column's `keep`; text columns give way first. False when
// the columns still need more than the line (the layout then uses bands).
bool FitInPage(int cpl, std::vector<PrnCol>& cols);
// Whether a browser column type prints texts that may wrap (names, texts,
// remarks) rather than values kept whole.
bool PrintsText(int type);

// The browser layout of one format: compressed print and the bands.
class BrLayout {
 public:
  BrLayout(StatnFormat& format, std::vector<PrnCol>& cols) : f_(format), cols_(cols) {
    compressed_ = format.alwaysCompressed != 0 && !format.windows;
  }
  // Measures the page; a page-printer format gets its metrics from `measure`.
  std::function<bool(StatnFormat&, PageMetrics&)> measurePage;

  bool ComputePageMetrics(PageMetrics& m) const;
  void Layout();
  void Relayout();
  int CompressOff();
  int CompressOn();
  bool CanCompress() const;
  // Fit in Page and a new layout; 1 when the columns fit the line.
  int OnFitInPage();

  bool Compressed() const { return compressed_; }
  const PageMetrics& Metrics() const { return metrics_; }
  const BandTable& Bands() const { return bands_; }
  int BorderStyle() const { return border_; }

 private:
  StatnFormat& f_;
  std::vector<PrnCol>& cols_;
  bool compressed_ = false;
  int border_ = 0;
  PageMetrics metrics_;
  BandTable bands_;
};

}  // namespace printing
