// The browser's HTML export: columns from the visible columns (one per part
// of an amount column), one table row per result row as the grid shows it,
// then the totals and net rows. Headless: the window asks for the page's
// parameters through the exporter it passes.
#pragma once

#include <functional>
#include <vector>

#include "browsers/cell_text.h"
#include "browsers/rows.h"
#include "exchange/htmlexp.h"

namespace browsers {

// Kinds of a text part: 0 empty, 1 amount with Dr/Cr, 2 amount without
// sign, 3 debit sub-title, 4 credit sub-title. Each returns the part count.
int CellPartKinds(const BrCol& col, double value, uint32_t cellFlags, int companyDecimals, int kinds[3]);
int HeaderPartKinds(const BrCol& col, int kinds[3]);
int TotalPartKinds(const BrCol& col, int kinds[3], double amounts[3]);
int NetPartKinds(const BrCol& col, int companyDecimals, int kinds[3], double amounts[3]);

struct HtmlExport {
  const BrRun* run = nullptr;
  std::vector<int> order;  // display position -> column index
  PctMode pct;
  int companyDecimals = 2;
  std::function<void(int32_t row)> progress;  // after each data row
  // The rows written, in table order (every row when null), and the
  // columns whose totals close the table (the run's own when null): an
  // export that leaves rows out closes with their sums.
  const std::vector<int32_t>* rows = nullptr;
  const std::vector<BrCol>* totals = nullptr;
};

// The HTML columns of the visible columns (titles, kinds, widths in %).
std::vector<exchange::HtmlCol> BrowserHtmlCols(const HtmlExport& in);
// Begins the page on `h` (the user may cancel: 0), writes the table and
// finishes it: Finish's result (1 written, 0 failed).
int WriteBrowserHtml(const HtmlExport& in, exchange::CHtmlExp& h);

}  // namespace browsers
