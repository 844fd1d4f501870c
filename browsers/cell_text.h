// Display texts of the result table's cells and of the columns' totals, as
// the browser window and report printing show them. Headless: the window
// and the printers read cells and pass them here.
#pragma once

#include <cstdint>
#include <string>

#include "browsers/brdef.h"

namespace browsers {

// The texts of one cell: up to three parts (main text, Dr/second, third).
struct CellTexts {
  std::string text[3];
  double amount = 0;  // the stored value of an amount or rate cell
};

// The percentage mode of a definition: amounts become value x 100 / base.
struct PctMode {
  int on = 0;
  double base = 0;
  int decimals = 3;
};
PctMode PctOf(const BrDef& def);

// Number of text parts of a column: 1 + Dr/Cr columns + sub-amount column.
int SubColumnCount(uint32_t colFlags);

// The texts of a cell of column `col` whose flag word is `cellFlags` and
// whose value bytes are `value`; the number of parts the cell spans.
int CellText(const BrCol& col, uint32_t cellFlags, const uint8_t* value, const PctMode& pct, CellTexts& out);

// The totals texts of a column (first line, or the second with `secondLine`).
void FormatAmtCell(double debit, double credit, uint32_t colFlags, int decimals, int type, const PctMode& pct,
                   std::string out[3], int secondLine);

}  // namespace browsers
