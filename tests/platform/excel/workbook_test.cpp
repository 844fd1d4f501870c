// The in-memory workbook: typed input, date serials, cell names and row copies.
#include "platform/excel/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  Sheet s;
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

  s.InsertRowCopies(2, 2);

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
