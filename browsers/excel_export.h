// The browser's export to a spreadsheet: a workbook built from the result
// table in display order (title rows, column titles and widths, one sheet
// row per result row with amounts as numbers in their parts, two totals
// rows), with the number formats of each amount class, layout and part.
// Headless: the window saves and shows the workbook.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/cell_text.h"
#include "browsers/rows.h"
#include "platform/excel/workbook.h"

namespace browsers {

// Number format of kind 0 (Dr/Cr), 1 (absolute), 2 (minus as "(-)") for
// decimals 0-4; empty for kind 3 and for other decimals (no format set).
std::string XlNumberFormat(int kind, int decimals);
// The format kind of an amount of a column of `type` with `colFlags` in part
// `part` (0-2); 3 for types that are no amounts.
int XlFormatKind(int type, uint32_t colFlags, int part);

struct XlExport {
  const BrRun* run = nullptr;
  std::vector<int> order;  // display position -> column index
  PctMode pct;
  int formatted = 1;
  int companyDecimals = 2;
  std::string companyName;
  std::function<void(int32_t row)> progress;  // after each data row
  // The rows written, in table order (every row when null), and the
  // columns whose totals close the table (the run's own when null): an
  // export that leaves rows out closes with their sums.
  const std::vector<int32_t>* rows = nullptr;
  const std::vector<BrCol>* totals = nullptr;
};

// Fills the first sheet of `book`; the sheet row of the first data row
// (0-based: 7 with titles, 5 without).
int BuildBrowserWorkbook(const XlExport& in, xl::Workbook& book);

}  // namespace browsers
