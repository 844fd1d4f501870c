// The in-memory workbook: typed input, date serials, cell names, row copies,
// formulas copied to other cells and defined names.
#include "platform/excel/workbook.h"
#include "platform/excel/formula_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using xl::Cell;
using xl::Range;
using xl::Sheet;

struct TypedCase {
  const char* input;
  Cell::Kind kind;
  double number;
  const char* text;
};

TEST(WorkbookTest, TypedInputBecomesNumberDateOrText) {
  // 1 April 2005 is day 38443 of the spreadsheet count; 31 Dec 1999 is 36525.
  const TypedCase cases[] = {
      {"42", Cell::kNumber, 42, ""},
      {" -1.5 ", Cell::kNumber, -1.5, ""},
      {"1,234.50", Cell::kNumber, 1234.5, ""},
      {"1e3", Cell::kNumber, 1000, ""},
      {"'42", Cell::kText, 0, "42"},
      {"01/04/2005", Cell::kDate, 38443, ""},
      {"31/12/99", Cell::kDate, 36525, ""},
      {"29/02/2005", Cell::kText, 0, "29/02/2005"},
      {"1/2/3", Cell::kText, 0, "1/2/3"},
      {"12abc", Cell::kText, 0, "12abc"},
      {"=SUM(A1:A2)", Cell::kText, 0, "=SUM(A1:A2)"},
      {"-", Cell::kText, 0, "-"},
      {"", Cell::kEmpty, 0, ""},
  };
  for (const auto& c : cases) {
    Sheet s;
    s.SetTyped(2, 3, c.input);
    const Cell* cell = s.Find(2, 3);
    ASSERT_NE(cell, nullptr) << c.input;
    EXPECT_EQ(cell->kind, c.kind) << c.input;
    EXPECT_DOUBLE_EQ(cell->number, c.number) << c.input;
    EXPECT_EQ(cell->text, c.text) << c.input;
  }
}

TEST(WorkbookTest, DateSerialsMatchTheSpreadsheetCount) {
  struct {
    int y, m, d;
    double serial;
  } cases[] = {{1900, 3, 1, 61}, {1999, 12, 31, 36525}, {2005, 4, 1, 38443}, {2024, 2, 29, 45351}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(xl::DateSerial(c.y, c.m, c.d), c.serial);
    int y, m, d;
    xl::SerialDate(c.serial + 0.75, y, m, d);  // a time of day keeps the date
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
}

TEST(WorkbookTest, SerialsNoCalendarHoldsAreRefused) {
  int y = 7, m = 7, d = 7;
  for (double serial : {-1.0, -0.5, xl::kLastSerial + 1, 1e300, -1e300, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(xl::SerialDate(serial, y, m, d)) << serial;
    EXPECT_EQ(y * 10000 + m * 100 + d, 70707) << serial << ": the date was touched";
  }
  ASSERT_TRUE(xl::SerialDate(xl::kLastSerial + 0.99, y, m, d));
  EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
}

TEST(WorkbookTest, CellNamesBothWays) {
  struct {
    int col, row;
    const char* name;
  } cases[] = {{0, 0, "A1"}, {25, 0, "Z1"}, {26, 4, "AA5"}, {701, 9, "ZZ10"}, {702, 0, "AAA1"}, {16383, 99, "XFD100"}};
  for (const auto& c : cases) {
    EXPECT_EQ(xl::CellName(c.col, c.row), c.name);
    int col = -1, row = -1;
    ASSERT_TRUE(xl::ParseCellName(c.name, col, row)) << c.name;
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
  int col, row;
  for (const char* bad : {"", "A", "1", "A0", "A1B", "ABCD1", "A-1"}) EXPECT_FALSE(xl::ParseCellName(bad, col, row)) << bad;
}

TEST(WorkbookTest, InsertRowCopiesKeepsFormatsHeightsAndMerges) {
  xl::Workbook book = xl::Workbook::New();
  Sheet& s = book.First();
  s.SetText(0, 0, "title");
  s.Merge({0, 0, 3, 0});  // above the row: stays
  s.SetText(0, 2, "> accunder(X)");
  s.At(1, 2).format.interior = 6;
  s.At(1, 2).format.numberFormat = "#,##0.00";
  s.SetNumber(1, 2, 5);
  s.Merge({2, 2, 3, 2});  // inside the row: copied
  s.SetRowHeight(2, 20);
  s.Merge({5, 1, 5, 4});  // spans the row: grows
  s.SetText(0, 3, "below");
  s.Merge({0, 5, 1, 5});  // below: moves
  s.SetRowHeight(5, 30);
  s.SetColumnWidth(1, 14);

  book.InsertRowCopies(0, 2, 2);

  for (int r = 2; r <= 4; ++r) {
    ASSERT_NE(s.Find(1, r), nullptr) << r;
    EXPECT_EQ(s.Find(0, r)->text, "> accunder(X)");
    EXPECT_EQ(s.Find(1, r)->number, 5);
    EXPECT_EQ(s.Find(1, r)->format.interior, 6);
    EXPECT_EQ(s.Find(1, r)->format.numberFormat, "#,##0.00");
    EXPECT_EQ(s.RowHeight(r), 20);
  }
  EXPECT_EQ(s.Find(0, 5)->text, "below");
  EXPECT_EQ(s.Find(0, 3)->text, "> accunder(X)");
  EXPECT_EQ(s.RowHeight(7), 30);
  EXPECT_EQ(s.RowHeight(5), -1);
  EXPECT_EQ(s.ColumnWidth(1), 14);
  const std::vector<Range> want = {{0, 0, 3, 0}, {2, 3, 3, 3}, {2, 4, 3, 4}, {2, 2, 3, 2},
                                   {5, 1, 5, 6}, {0, 7, 1, 7}};
  std::vector<Range> got = s.Merges();
  auto key = [](const Range& r) { return std::tie(r.row1, r.col1, r.row2, r.col2); };
  auto less = [&](const Range& a, const Range& b) { return key(a) < key(b); };
  std::vector<Range> w = want;
  std::sort(got.begin(), got.end(), less);
  std::sort(w.begin(), w.end(), less);
  EXPECT_EQ(got, w);
  EXPECT_EQ(s.LastRow(), 5);
}

// Rows copied below row 3 of Sheet1 (twice: the row then stands three
// times) left every formula as it was: a total of the rows around the
// template still covered only the first one, references below pointed at the
// rows that had moved away.
TEST(WorkbookTest, FormulasKeptTheirRowsWhenRowsWereInserted) {
  const struct {
    int sheet;  // 0 Sheet1, the sheet with the rows; 1 Other
    const char* before;
    const char* after;
  } cases[] = {
      {0, "A1+A3", "A1+A3"},                          // above, and the copied row itself
      {0, "A4", "A6"},                                // at the first inserted row
      {0, "A10*$A$10+A$10+$A10", "A12*$A$12+A$12+$A12"},  // absolute rows move with the rows too
      {0, "SUM(C2:C4)", "SUM(C2:C6)"},                // from above to below: grows
      {0, "SUM(C1:C3)", "SUM(C1:C5)"},                // ends on the repeated row: covers every copy
      {0, "SUM(C3:C3)+COUNT(C$3:C$3)", "SUM(C3:C5)+COUNT(C$3:C$5)"},  // the row alone: every copy
      {0, "C3+SUM(C3:C2)", "C3+SUM(C2:C5)"},          // a lone cell stays on the first; a range turned round
      {0, "SUM(C3:C8)", "SUM(C3:C10)"},               // from the row on down: grows
      {0, "SUM(C4:C8)", "SUM(C6:C10)"},               // below: moves
      {0, "SUM(C2:$C$9)/COUNT($B$1:B5)", "SUM(C2:$C$11)/COUNT($B$1:B7)"},
      {0, "SUM(3:4)+SUM($5:$5)", "SUM(3:6)+SUM($7:$7)"},  // whole rows
      {0, "SUM(A:A)+SUM($B:C)", "SUM(A:A)+SUM($B:C)"},    // whole columns
      {0, "Sheet1!A5+'Sheet1'!A5+sheet1!B2:B9", "Sheet1!A7+'Sheet1'!A7+sheet1!B2:B11"},
      {0, "Other!A5+'Other'!A1:A9", "Other!A5+'Other'!A1:A9"},  // another sheet's rows did not move
      {1, "A5+Sheet1!A5+SUM('Sheet1'!C2:C4)", "A5+Sheet1!A7+SUM('Sheet1'!C2:C6)"},
      {1, "SUM(Sheet1!C3:C3)+SUM(C3:C3)", "SUM(Sheet1!C3:C5)+SUM(C3:C3)"},  // another sheet's own rows stay
      {0, "\"A5\"&A5&\"say \"\"B9\"\"\"", "\"A5\"&A7&\"say \"\"B9\"\"\""},  // texts stay
      {0, "LOG10(A5)+ATAN2(B5,1)+A5*1E5+2.5", "LOG10(A7)+ATAN2(B7,1)+A7*1E5+2.5"},  // names like cells
      {0, "IF(ISERROR(#REF!),A5,#N/A)", "IF(ISERROR(#REF!),A7,#N/A)"},
      {0, "[1]Sheet1!A5+SUM(Sheet1:Other!A5)+Tbl1[Amount]", "[1]Sheet1!A5+SUM(Sheet1:Other!A5)+Tbl1[Amount]"},
      {0, "SUM(A5:A1048576)+A1048576", "SUM(A7:A1048576)+#REF!"},  // pushed off the sheet
  };
  for (const auto& c : cases) {
    xl::Workbook book = xl::Workbook::New();
    book.AddSheet("Other");
    book.SheetAt(c.sheet).At(6, 9).formula = c.before;  // G10: below the copied row on Sheet1
    book.InsertRowCopies(0, 2, 2);
    const int row = c.sheet == 0 ? 11 : 9;
    ASSERT_NE(book.SheetAt(c.sheet).Find(6, row), nullptr) << c.before;
    EXPECT_EQ(book.SheetAt(c.sheet).Find(6, row)->formula, c.after) << c.before;
  }
}

// The copies of a row kept its formulas' text: each referred to the first row.
TEST(WorkbookTest, CopiedRowsFormulasReferredToTheFirstRow) {
  const struct {
    const char* formula;  // in row 3, copied to rows 4 and 5
    const char* row3;
    const char* row4;
    const char* row5;
  } cases[] = {
      {"C3*2", "C3*2", "C4*2", "C5*2"},
      {"$C$3+C$3+$C3", "$C$3+C$3+$C3", "$C$3+C$3+$C4", "$C$3+C$3+$C5"},
      {"SUM($C$2:C3)", "SUM($C$2:C3)", "SUM($C$2:C4)", "SUM($C$2:C5)"},  // a running total
      {"E2+C3", "E2+C3", "E3+C4", "E4+C5"},
      {"C10", "C12", "C13", "C14"},  // below: moved by the insertion, then followed
      {"Other!B3", "Other!B3", "Other!B4", "Other!B5"},
      {"\"C3\"&C3", "\"C3\"&C3", "\"C3\"&C4", "\"C3\"&C5"},
      {"C3:$C$3", "C3:$C$3", "$C$3:C4", "$C$3:C5"},  // the absolute end passed: the range stays top first
  };
  for (const auto& c : cases) {
    xl::Workbook book = xl::Workbook::New();
    book.AddSheet("Other");
    Sheet& s = book.First();
    s.SetText(0, 2, "> accunder(X)");
    s.At(3, 2).formula = c.formula;
    s.At(3, 2).number = 7;
    s.At(3, 2).kind = Cell::kNumber;
    book.InsertRowCopies(0, 2, 2);
    const char* want[] = {c.row3, c.row4, c.row5};
    for (int k = 0; k < 3; ++k) {
      const Cell* cell = s.Find(3, 2 + k);
      ASSERT_NE(cell, nullptr) << c.formula << " row " << 3 + k;
      EXPECT_EQ(cell->formula, want[k]) << c.formula << " row " << 3 + k;
      EXPECT_EQ(cell->kind, Cell::kNumber);
    }
  }
  xl::Workbook plain = xl::Workbook::New();
  EXPECT_FALSE(plain.HasFormulas());
  plain.First().At(0, 0).formula = "1+1";
  EXPECT_TRUE(plain.HasFormulas());
}

// A formula filled right or down, as a spreadsheet program stores one
// master and lets each other cell copy it to its place.
TEST(WorkbookTest, FormulaCopiedToAnotherCellMovesItsRelativeRowsAndColumns) {
  const struct {
    const char* formula;
    int rows, cols;
    const char* copied;
  } cases[] = {
      {"SUM(B2:B4)", 0, 1, "SUM(C2:C4)"},
      {"SUM(B2:B4)", 0, 25, "SUM(AA2:AA4)"},  // past Z
      {"$B2+B$2+$B$2", 1, 2, "$B3+D$2+$B$2"},
      {"B2*C2", 3, 0, "B5*C5"},
      {"Sheet2!B2:B3", 0, 2, "Sheet2!D2:D3"},
      {"'My Sheet'!A1", 1, 1, "'My Sheet'!B2"},
      {"LOG10(B2)", 0, 1, "LOG10(C2)"},  // a function is no cell
      {"\"B2\"&B2", 0, 1, "\"B2\"&C2"},  // a text stays
      {"SUM(B:B)", 2, 1, "SUM(B:B)"},  // whole columns stay
      {"A1+1", 0, -1, "#REF!+1"},     // off the sheet
      {"B2", -2, 0, "#REF!"},
      {"XFD1", 0, 1, "#REF!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(xl::CopyFormula(c.formula, c.rows, c.cols), c.copied) << c.formula << " by " << c.rows << ", " << c.cols;
}

// A name over a template row ("DebClose" = Sheet1!$B$2:$B$2, summed by
// "SUM(DebClose)") covers every copy of the row, as a range in a total does;
// a name over another sheet, or below, moves as the rows do.
TEST(WorkbookTest, DefinedNamesGrowWithTheRepeatedRow) {
  xl::Workbook book = xl::Workbook::New();
  book.AddSheet("Other");
  book.AddName({"DebClose", "Sheet1!$B$2:$B$2", -1});
  book.AddName({"Below", "Sheet1!$B$5", -1});
  book.AddName({"Elsewhere", "Other!$B$2:$B$2", -1});
  book.AddName({"Local", "$B$2:$B$2", 0});
  book.InsertRowCopies(0, 1, 3);
  const std::vector<xl::DefinedName> want = {{"DebClose", "Sheet1!$B$2:$B$5", -1},
                                             {"Below", "Sheet1!$B$8", -1},
                                             {"Elsewhere", "Other!$B$2:$B$2", -1},
                                             {"Local", "$B$2:$B$5", 0}};
  EXPECT_EQ(book.Names(), want);
}

// Cells reached in and out of row order: each kept once, with its last
// value, and listed by row and then column.
TEST(WorkbookTest, CellsReachedInAnyOrderAreKeptOnceInRowOrder) {
  struct Step {
    int col, row;
    double v;
  };
  const Step steps[] = {
      {0, 0, 1}, {1, 0, 2}, {1, 0, 3},  // the last cell again
      {0, 2, 4}, {5, 1, 5},             // a row below, then one above it
      {0, 0, 6},                        // the first cell again
      {2, 2, 7}, {0, 3, 8}, {3, 0, 9}, {1, 2, 10},
  };
  Sheet s;
  for (const Step& st : steps) s.SetNumber(st.col, st.row, st.v);
  const std::vector<std::tuple<int, int, double>> want = {{0, 0, 6}, {0, 1, 3}, {0, 3, 9}, {1, 5, 5},
                                                          {2, 0, 4}, {2, 1, 10}, {2, 2, 7}, {3, 0, 8}};
  std::vector<std::tuple<int, int, double>> got;
  for (const auto& [key, cell] : s.Cells()) got.emplace_back(key.first, key.second, cell.number);
  EXPECT_EQ(got, want);
  EXPECT_EQ(s.LastRow(), 3);
  EXPECT_EQ(s.LastCol(), 5);
}

TEST(WorkbookTest, MergeOverlappingReplaces) {
  Sheet s;
  s.Merge({0, 0, 2, 0});
  s.Merge({1, 0, 3, 1});
  ASSERT_EQ(s.Merges().size(), 1u);
  EXPECT_EQ(s.Merges()[0], (Range{1, 0, 3, 1}));
}

TEST(WorkbookTest, PaletteBothWays) {
  EXPECT_EQ(xl::PaletteRgb(1), 0x000000);
  EXPECT_EQ(xl::PaletteRgb(2), 0xFFFFFF);
  EXPECT_EQ(xl::PaletteRgb(3), 0xFF0000);
  EXPECT_EQ(xl::PaletteRgb(0), -1);
  EXPECT_EQ(xl::PaletteRgb(57), -1);
  EXPECT_EQ(xl::PaletteIndex(0xFF0000), 3);
  EXPECT_EQ(xl::PaletteIndex(0x123456), 0);
}

}  // namespace
