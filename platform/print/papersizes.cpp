// The paper list offered for graphic printers: code, name as shown, width in
// tenths of an inch and height in sixths of an inch (the voucher formats'
// options use the same table).
#include "platform/print/printer.h"

namespace print {

// Lists the paper sizes and finds a row by its paper code. Rows follow display order, not code
// order: common sizes come first, so code 9 (A4) is row 3 and code 2 is row 7. Legal shows the
// units: 8.5 inches wide gives 85 tenths, 14 inches high gives 84 sixths. Custom carries no size
// of its own, only zeros. Row count and kPaperSizeCount must change together.
const PaperSize kPaperSizes[kPaperSizeCount] = {
    {0, "Custom", 0, 0},
    {1, "Letter, 8.5 x 11 inches", 85, 66},
    {5, "Legal, 8.5 x 14 inches", 85, 84},
    {9, "A4 Sheet, 210 x 297 mm", 82, 69},
    {24, "C Sheet, 17 x 22 inches", 170, 132},
    {25, "D Sheet, 22 x 34 inches", 220, 204},
    {26, "E Sheet, 34 x 44 inches", 340, 264},
    {2, "Letter Small, 8.5 x 11 inches", 85, 66},
    {3, "Tabloid, 11 by 17 inches", 110, 102},
    {4, "Ledger, 17 by 11 inches", 170, 66},
    {6, "Statement, 5.5 x 8.5 inches", 55, 34},
    {7, "Executive, 7.25 x 10.5 inches", 72, 63},
    {8, "A3 sheet, 297 x 420 mm", 116, 98},
    {10, "A4 small sheet, 210 x 297 mm", 82, 69},
    {11, "A5 sheet, 148 x 210 mm", 57, 49},
    {12, "B4 sheet, 250 x 354 mm", 97, 82},
    {13, "B5 sheet, 182 x 257 mm", 71, 60},
    {14, "Folio, 8.5 by 13 inches", 85, 78},
    {15, "Quarto, 215 by 275 mm", 83, 64},
    {16, "10 x 14 inches", 100, 84},
    {17, "11 x 17 inches", 110, 102},
    {18, "Note, 8.5 x 11 inches", 85, 66},
    {19, "#9 Envelope, 3 7/8 x 8 7/8 inches", 38, 53},
    {20, "#10 Envelope, 4 1/8  x 9 1/2 inches", 41, 57},
    {21, "#11 Envelope, 4 1/2 x 10 3/8-inches", 45, 62},
    {22, "#12 Envelope, 4 3/4 x 11 inches", 47, 66},
    {23, "#14 Envelope, 5 x 11.5 inches", 50, 69},
    {27, "DL Envelope, 110 x 220 mm", 42, 51},
    {28, "C5 Envelope, 162 x 229 mm", 63, 53},
    {29, "C3 Envelope, 324 x 458 mm", 126, 107},
    {30, "C4 Envelope, 229 x 324 mm", 89, 75},
    {31, "C6 Envelope, 114 x 162 mm", 44, 37},
    {32, "C65 Envelope, 114 x 229 mm", 44, 53},
    {33, "B4 Envelope, 250 x 353 mm", 97, 82},
    {34, "B5 Envelope, 176 x 250 mm", 68, 58},
    {35, "B6 Envelope, 176 x 125 mm", 68, 29},
    {36, "Italy Envelope, 110 x 230 mm", 42, 53},
    {37, "Monarch Envelope, 3 7/8 x 7.5 inches", 38, 45},
    {38, "6 3/4 Envelope, 3 5/8 x 6.5 inches", 36, 39},
    {39, "US Std Fanfold, 14 7/8 x 11 inches", 148, 66},
    {40, "German Std Fanfold, 8.5 by 12 inches", 85, 72},
    {41, "German Legal Fanfold, 8.5 x 13 inches", 85, 78},
};

// Turns a paper code into its row by linear search, since a code cannot serve as an index: code 5
// gives row 2. Codes are unique, but sizes are not (codes 1, 2 and 18 are all 85 by 66), so a size
// cannot identify a row.
int PaperRowOf(int code) {
  for (int row = 0; row < kPaperSizeCount; ++row)
    if (kPaperSizes[row].code == code) return row;
  // Callers must test for -1 before indexing kPaperSizes, because row 0 is a valid answer
  // (Custom).
  return -1;
}

}  // namespace print
