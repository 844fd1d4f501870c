// The browser's spreadsheet export of a trial balance, written to .xlsx and
// read back: the data from row 8 (row 6 without titles), the merged title
// rows, debits in the first part of a Dr/Cr column and credits in the
// second, each cell's number format from the table of its class, layout and
// part, percentages in percentage mode, and the totals rows.
#include <gtest/gtest.h>

#include "browsers/excel_export.h"
#include "core/values/date.h"
#include "platform/excel/xlsx.h"
#include "tests/browsers/br_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace browsers;

class ExcelExportTest : public ::testing::Test {
 protected:
  // Account names and a Dr/Cr closing column: 150 Dr, 40 Cr, 0.
  void SetUp() override {
    run.def = NewBrDef("");
    run.def.title = "Trial Balance";
    range[0] = core::MakeDate(3, 1);
    range[1] = core::MakeDate(14, 31);
    run.def.dateRange = range;
    run.cols = br_test::Cols({{0, 30, 0}, {9, 14, kColTotal | kColDrCr}});
    run.cols[0].title = "Account";
    run.cols[1].title = "Closing";
    run.cols[1].decimals = 2;
    ASSERT_EQ(BrStartPass(run), 1);
    const std::pair<const char*, double> rows[] = {{"Cash", 150}, {"Capital", -40}, {"Bank", 0}};
    for (const auto& [name, amt] : rows) {
      SetCellText(run, 0, 0, name);
      SetCellAmt(run, 1, 0, amt);
      BrWriteRowNow(run);
    }
    BrEndRows(run);
    in.run = &run;
    in.order = {0, 1};
    in.companyName = "Sample Traders";
  }

  xl::Sheet ReadBack() {
    xl::Workbook book = xl::Workbook::New();
    EXPECT_EQ(BuildBrowserWorkbook(in, book), run.def.titles ? 7 : 5);
    const std::string path = dir.path() + "/tb.xlsx";
    EXPECT_TRUE(xl::SaveXlsx(book, path));
    xl::Workbook back;
    EXPECT_TRUE(xl::LoadXlsx(path, back));
    return back.SheetCount() ? back.SheetAt(0) : xl::Sheet();
  }

  static double Num(const xl::Sheet& s, const char* name) {
    int c = 0, r = 0;
    xl::ParseCellName(name, c, r);
    const xl::Cell* cell = s.Find(c, r);
    return cell && cell->kind == xl::Cell::kNumber ? cell->number : -999999;
  }
  static std::string Fmt(const xl::Sheet& s, const char* name) {
    int c = 0, r = 0;
    xl::ParseCellName(name, c, r);
    const xl::Cell* cell = s.Find(c, r);
    return cell ? cell->format.numberFormat : "?";
  }
  static std::string Text(const xl::Sheet& s, const char* name) {
    int c = 0, r = 0;
    xl::ParseCellName(name, c, r);
    const xl::Cell* cell = s.Find(c, r);
    return cell ? cell->text : "";
  }
  static bool Empty(const xl::Sheet& s, const char* name) {
    int c = 0, r = 0;
    xl::ParseCellName(name, c, r);
    const xl::Cell* cell = s.Find(c, r);
    return !cell || cell->kind == xl::Cell::kEmpty;
  }

  testing_support::TempDir dir;
  int32_t range[2] = {0, 0};
  BrRun run;
  XlExport in;
};

TEST_F(ExcelExportTest, NumberFormatsByKindAndDecimals) {
  EXPECT_EQ(XlNumberFormat(0, 2), "#,##0.00 \"Dr\";#,##0.00 \"Cr\"");
  EXPECT_EQ(XlNumberFormat(0, 0), "#,##0 \"Dr\";#,##0 \"Cr\"");
  EXPECT_EQ(XlNumberFormat(1, 3), "#,##0.000;#,##0.000");
  EXPECT_EQ(XlNumberFormat(2, 1), "#,##0.0;\"(-)\" #,##0.0");
  EXPECT_EQ(XlNumberFormat(2, 4), "#,##0.0000;\"(-)\" #,##0.0000");
  EXPECT_EQ(XlNumberFormat(3, 2), "");
  EXPECT_EQ(XlNumberFormat(0, 5), "");
  struct Case {
    int type;
    uint32_t flags;
    int kinds[3];
  } cases[] = {{1, 0, {0, 3, 3}},     {1, kColDrCr, {1, 1, 3}},  {5, 0, {2, 3, 3}},
               {5, kColSubAmt, {2, 2, 3}}, {9, kColDrCr | kColSubAmt, {0, 1, 1}}, {10, kColDrCr, {3, 3, 3}},
               {15, kColDrCr, {1, 1, 3}}, {16, kColDrCr | kColSubAmt, {2, 1, 1}}, {0, 0, {3, 3, 3}}};
  for (const Case& c : cases)
    for (int part = 0; part < 3; ++part)
      EXPECT_EQ(XlFormatKind(c.type, c.flags, part), c.kinds[part]) << c.type << "/" << c.flags << "/" << part;
}

TEST_F(ExcelExportTest, TrialBalanceReadBackWithTitles) {
  const xl::Sheet s = ReadBack();
  EXPECT_EQ(Text(s, "A3"), "Sample Traders");
  EXPECT_EQ(Text(s, "A4"), "Trial Balance");
  EXPECT_FALSE(Text(s, "A2").empty()) << "the period";
  int merged = 0;
  for (const xl::Range& r : s.Merges())
    if (r.col1 == 0 && r.col2 == 2 && r.row1 == r.row2 && r.row1 >= 1 && r.row1 <= 3) ++merged;
  EXPECT_EQ(merged, 3) << "the three title rows span the three sheet columns";
  EXPECT_EQ(Text(s, "A6"), "Account");
  EXPECT_EQ(Text(s, "B6"), "Closing");
  EXPECT_EQ(Text(s, "B7"), "Debit");
  EXPECT_EQ(Text(s, "C7"), "Credit");
  // Data from row 8: the debit in the first part, the credit in the second,
  // both with the absolute format of a type 9 Dr/Cr column.
  EXPECT_EQ(Text(s, "A8"), "Cash");
  EXPECT_DOUBLE_EQ(Num(s, "B8"), 150);
  EXPECT_TRUE(Empty(s, "C8"));
  EXPECT_EQ(Fmt(s, "B8"), "#,##0.00;#,##0.00");
  EXPECT_TRUE(Empty(s, "B9"));
  EXPECT_DOUBLE_EQ(Num(s, "C9"), -40);
  EXPECT_EQ(Fmt(s, "C9"), "#,##0.00;#,##0.00");
  EXPECT_EQ(Text(s, "A10"), "Bank");
  EXPECT_EQ(s.Find(0, 7)->format.interior, 2);
  EXPECT_EQ(s.Find(0, 8)->format.interior, 20);
  EXPECT_EQ(s.ColumnWidth(0), 30);
  EXPECT_EQ(s.ColumnWidth(2), 14);
  // Totals: 150 Dr and 40 Cr, then the net 110 on the debit side.
  EXPECT_DOUBLE_EQ(Num(s, "B11"), 150);
  EXPECT_DOUBLE_EQ(Num(s, "C11"), 40);
  EXPECT_EQ(Fmt(s, "C11"), "#,##0.00;#,##0.00");
  EXPECT_DOUBLE_EQ(Num(s, "B12"), 110);
  EXPECT_EQ(Text(s, "A14"), "Exported by KORVO");
}

TEST_F(ExcelExportTest, WithoutTitlesDataStartsInRow6AndAOneColumnAmountIsDrCr) {
  run.def.titles = 0;
  run.cols[1].flags = kColTotal;  // one column: kind 0, the Dr/Cr format
  const xl::Sheet s = ReadBack();
  EXPECT_EQ(Text(s, "A6"), "Cash");
  EXPECT_DOUBLE_EQ(Num(s, "B6"), 150);
  EXPECT_EQ(Fmt(s, "B6"), "#,##0.00 \"Dr\";#,##0.00 \"Cr\"");
  EXPECT_DOUBLE_EQ(Num(s, "B7"), -40);
  EXPECT_EQ(Fmt(s, "B7"), "#,##0.00 \"Dr\";#,##0.00 \"Cr\"");
}

TEST_F(ExcelExportTest, PercentageModeExportsPercentagesOfTheBase) {
  in.pct = PctMode{1, 200, 2};
  const xl::Sheet s = ReadBack();
  EXPECT_DOUBLE_EQ(Num(s, "B8"), 75);   // 150 of 200
  EXPECT_DOUBLE_EQ(Num(s, "C9"), -20);  // -40 of 200
}

}  // namespace

namespace {

// The format kind of every amount type, layout (Dr/Cr 1, sub-amount 2) and
// part, against the whole table written out.
TEST(ExcelFormatKindTable, EveryAmountClassLayoutAndPart) {
  const int types[6] = {1, 5, 9, 10, 15, 16};
  const char* table[6][4] = {{"033", "113", "333", "333"}, {"233", "333", "223", "333"},
                             {"033", "113", "003", "011"}, {"233", "333", "223", "333"},
                             {"233", "113", "333", "333"}, {"233", "113", "223", "211"}};
  for (int c = 0; c < 6; ++c)
    for (int layout = 0; layout < 4; ++layout) {
      const uint32_t flags = ((layout & 1) ? browsers::kColDrCr : 0u) | ((layout & 2) ? browsers::kColSubAmt : 0u);
      for (int part = 0; part < 3; ++part)
        EXPECT_EQ(browsers::XlFormatKind(types[c], flags, part), table[c][layout][part] - '0')
            << types[c] << " layout " << layout << " part " << part;
    }
}

}  // namespace
