// The flag words of a browser's result table: the bits of a column
// (BrCol::flags) and of a cell (a row's first cell holds the row's flags).
// Named here, below browsers/ and the printing of a browser, so that the
// window and its print read one set of names. In a namespace of their own:
// the report bands of printing/ name their own cell bits.
#pragma once

#include <cstdint>

namespace printing::brflags {

// Column bits of BrCol::flags.
enum ColBits : uint32_t {
  kColDrCr = 0x1,        // sided amounts in two columns, Dr and Cr
  kColSubAmt = 0x4,      // a sub-amount column before the amount
  kColMonthly = 0x8,
  kColQuarterly = 0x10,
  kColId = 0x10000,
  kColInternal = 0x20000,
  kColHidden = 0x40000,
  kColTotal = 0x200000,  // totalled (the window's total rows, the print's totals)
  kColPrintBold = 0x800000,
};
// The column bits a layout file or a saved browser stores.
inline constexpr uint32_t kColStoredBits = kColDrCr | kColSubAmt | kColHidden | kColPrintBold;

// Cell flag word bits (the first cell's word is the row's flag word).
enum CellBits : uint32_t {
  kCellLevel = 0xff,
  kCellColour = 0xf00,
  // In memory only, cells of quantity columns: the row's item's decimals
  // + 1 (0: the column's decimals).
  kCellQtyDigits = 0x7000,
  kCellCont = 0x20000,
  kCellContFollows = 0x40000,  // the row goes on in the next row
  kCellFixedText = 0x100000,
  kCellStockAdj = 0x400000,
  kCellSeparator = 0x800000,
  // A total row; in a browser of several sections, a section control row
  // (its level the section code).
  kCellTotalRow = 0x2000000,
  kCellOpBal = 0x4000000,
  kCellBold = 0x10000000,
  // Indented; with a level, a sub-row whose figures the rows above hold.
  kCellIndent = 0x20000000,
  kCellMarked = 0x40000000,
  kCellBlank = 0x80000000,
};

// Whether a cell's figure adds to its column's total: not a sub-row's
// (kCellIndent with a level) nor a subtotal's (kCellTotalRow with a level),
// whose figures are already in the rows they sum. The window's totals and
// the print's keep this one rule.
constexpr bool CountsInTotal(uint32_t cellFlags) {
  return !((cellFlags & kCellLevel) && (cellFlags & (kCellIndent | kCellTotalRow)));
}

}  // namespace printing::brflags
