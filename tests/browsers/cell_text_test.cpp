// Cell and totals texts of the browser window: the amount layouts by type,
// captions, indents, dates by period and the totals lines.
#include <gtest/gtest.h>

#include <cstring>

#include "browsers/cell_text.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "platform/sys/codec.h"

namespace {

using browsers::BrCol;
using browsers::CellTexts;

// Feeds raw cell bytes to browsers::CellText and pairs of side sums to browsers::FormatAmtCell,
// then compares the strings that come back. Amount builds a column and Text encodes a double for
// it, so a test mostly chooses a type, flags and a value. The formatters also depend on shared
// company state, which SetUp puts in a known condition before each test. A test that changes a
// setting SetUp does not cover has to put it back itself.
class CellTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::CompanyCtx().decimals = 2;
    core::CompanyCtx().amtInMillions = false;
    // With this set, a zero amount would come out as an empty text instead of "0.00".
    core::Company().CurUser().hideZeros = 0;
  }
  // Runs after a failed assertion too, so a hideZeros of 1 left by a test does not reach tests
  // outside this fixture.
  void TearDown() override { core::Company().CurUser().hideZeros = 0; }

  static BrCol Amount(int type, uint32_t flags) {
    BrCol c;
    c.type = type;
    c.flags = flags;
    c.decimals = 2;
    return c;
  }
  static int Text(const BrCol& c, uint32_t cellFlags, double v, CellTexts& out,
                  browsers::PctMode pct = browsers::PctMode{}) {
    // CellText takes the cell as stored bytes, so the double is encoded at offset 0 first.
    uint8_t value[8];
    plat::PutF64(value, 0, v);
    return browsers::CellText(c, cellFlags, value, pct, out);
  }
};

// Layouts: 0 one column, 1 Dr/Cr columns, 2 sub-amount column, 3 both.
constexpr uint32_t kLayoutFlags[4] = {0, browsers::kColDrCr, browsers::kColSubAmt,
                                      browsers::kColDrCr | browsers::kColSubAmt};

// layout indexes kLayoutFlags, parts is the expected return value of CellText, and text holds the
// three expected strings. A part can be in use and still blank: type 1 in layout 2 reports two
// parts, both empty.
struct AmountCase {
  int type, layout;
  double value;
  int parts;
  const char* text[3];
};

// 1,234.50 as each formatter shows it: Dr/Cr, plain (magnitude) and signed.
constexpr const char* D = "1,234.50 Dr";
constexpr const char* C = "1,234.50 Cr";
constexpr const char* A = "1,234.50";
constexpr const char* N = "(-)1,234.50";
// With Dr/Cr columns the position tells the side, so the bare magnitude is expected: type 9 in
// layout 3 puts -1234.5 into the third part as "1,234.50". In a single amount column the side has
// to be in the text, as "Cr" for types 1 and 9 and as "(-)" for the others.
const AmountCase kAmountCases[] = {
    {1, 0, 1234.5, 1, {D, "", ""}},   {1, 0, -1234.5, 1, {C, "", ""}},
    {1, 1, 1234.5, 2, {A, "", ""}},   {1, 1, -1234.5, 2, {"", A, ""}},
    {1, 2, 1234.5, 2, {"", "", ""}},  {1, 2, -1234.5, 2, {"", "", ""}},
    {1, 3, 1234.5, 3, {"", "", ""}},  {1, 3, -1234.5, 3, {"", "", ""}},
    {5, 0, 1234.5, 1, {A, "", ""}},   {5, 0, -1234.5, 1, {N, "", ""}},
    {5, 1, 1234.5, 2, {"", "", ""}},  {5, 1, -1234.5, 2, {"", "", ""}},
    {5, 2, 1234.5, 2, {"", A, ""}},   {5, 2, -1234.5, 2, {"", N, ""}},
    {5, 3, 1234.5, 3, {"", "", ""}},  {5, 3, -1234.5, 3, {"", "", ""}},
    {9, 0, 1234.5, 1, {D, "", ""}},   {9, 0, -1234.5, 1, {C, "", ""}},
    {9, 1, 1234.5, 2, {A, "", ""}},   {9, 1, -1234.5, 2, {"", A, ""}},
    {9, 2, 1234.5, 2, {"", D, ""}},   {9, 2, -1234.5, 2, {"", C, ""}},
    {9, 3, 1234.5, 3, {"", A, ""}},   {9, 3, -1234.5, 3, {"", "", A}},
    {10, 0, 1234.5, 1, {A, "", ""}},  {10, 0, -1234.5, 1, {N, "", ""}},
    {10, 1, 1234.5, 2, {"", "", ""}}, {10, 1, -1234.5, 2, {"", "", ""}},
    {10, 2, 1234.5, 2, {"", A, ""}},  {10, 2, -1234.5, 2, {"", N, ""}},
    {10, 3, 1234.5, 3, {"", "", ""}}, {10, 3, -1234.5, 3, {"", "", ""}},
    {15, 0, 1234.5, 1, {A, "", ""}},  {15, 0, -1234.5, 1, {N, "", ""}},
    {15, 1, 1234.5, 2, {A, "", ""}},  {15, 1, -1234.5, 2, {"", A, ""}},
    {15, 2, 1234.5, 2, {"", "", ""}}, {15, 2, -1234.5, 2, {"", "", ""}},
    {15, 3, 1234.5, 3, {"", "", ""}}, {15, 3, -1234.5, 3, {"", "", ""}},
    {16, 0, 1234.5, 1, {A, "", ""}},  {16, 0, -1234.5, 1, {N, "", ""}},
    {16, 1, 1234.5, 2, {A, "", ""}},  {16, 1, -1234.5, 2, {"", A, ""}},
    {16, 2, 1234.5, 2, {"", A, ""}},  {16, 2, -1234.5, 2, {"", N, ""}},
    {16, 3, 1234.5, 3, {"", A, ""}},  {16, 3, -1234.5, 3, {"", "", A}},
};

TEST_F(CellTextTest, AmountCellsFollowTheTableOfTypesLayoutsAndSigns) {
  for (const AmountCase& k : kAmountCases) {
    SCOPED_TRACE(testing::Message() << "type " << k.type << " layout " << k.layout << " value " << k.value);
    CellTexts t;
    EXPECT_EQ(Text(Amount(k.type, kLayoutFlags[k.layout]), 0, k.value, t), k.parts);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.text[i], k.text[i]) << "part " << i;
    // The numeric amount is kept even where the layout leaves every text blank.
    EXPECT_DOUBLE_EQ(t.amount, k.value);
  }
}

TEST_F(CellTextTest, ASubAmountGoesToTheFirstPartAndAnIndentOnlyBeforeTexts) {
  CellTexts t;
  // Low byte 2: a sub-amount of tree level 2 takes target 0 with no indent.
  EXPECT_EQ(Text(Amount(9, browsers::kColSubAmt), browsers::kCellIndent | 2, 1234.5, t), 2);
  // Without the level in the low byte, the same column shows this amount in the second part, as
  // the type 9, layout 2 rows of the table expect.
  EXPECT_EQ(t.text[0], D);
  EXPECT_EQ(t.text[1], "");
  BrCol text;
  text.type = 0;
  text.width = 8;
  uint8_t value[8];
  std::memcpy(value, "Cash1234", 8);  // the last byte is cut to keep room for the end
  EXPECT_EQ(browsers::CellText(text, browsers::kCellIndent | 2, value, {}, t), 1);
  EXPECT_EQ(t.text[0], "      Cash123");
  // The total row flag suppresses the six spaces although the indent flag and the level are still
  // given.
  browsers::CellText(text, browsers::kCellIndent | browsers::kCellTotalRow | 2, value, {}, t);
  EXPECT_EQ(t.text[0], "Cash123");
}

TEST_F(CellTextTest, HideZerosEmptiesOnlyZeroAmounts) {
  CellTexts t;
  const BrCol c = Amount(1, browsers::kColDrCr);
  EXPECT_EQ(Text(c, 0, 0, t), 2);
  EXPECT_EQ(t.text[0], "0.00");
  // The setting is read at each call, so the same column changes its output without being rebuilt.
  core::Company().CurUser().hideZeros = 1;
  EXPECT_EQ(Text(c, 0, 0, t), 2);
  EXPECT_EQ(t.text[0], "");
  EXPECT_EQ(t.text[1], "");
  EXPECT_EQ(Text(c, 0, 0.01, t), 2);
  EXPECT_EQ(t.text[0], "0.01");
}

TEST_F(CellTextTest, CaptionsBlanksAndSeparators) {
  CellTexts t;
  const BrCol c = Amount(9, browsers::kColDrCr | browsers::kColSubAmt);
  // A blank cell keeps the three parts of its layout, while the separator and the captions below
  // reduce the cell to one part and ignore the value 5.
  EXPECT_EQ(Text(c, browsers::kCellBlank, 5, t), 3);
  EXPECT_EQ(t.text[0], "");
  EXPECT_EQ(Text(c, browsers::kCellSeparator, 5, t), 1);
  EXPECT_EQ(Text(c, browsers::kCellOpBal, 5, t), 1);
  EXPECT_EQ(t.text[0], "Op. Bal.");
  EXPECT_EQ(Text(c, browsers::kCellStockAdj, 5, t), 1);
  EXPECT_EQ(t.text[0], "Stock Check Adjustment");
  EXPECT_EQ(Text(c, browsers::kCellFixedText, 5, t), 1);
  EXPECT_EQ(t.text[0], "On Account Transaction");
}

TEST_F(CellTextTest, AQuarterOfAYearFromAprilStartsInApril) {
  // SetUp does not reset firstMonth, so the test restores it at the end; the checks between are
  // EXPECTs, which do not leave the function early.
  const int32_t saved = core::CompanyCtx().firstMonth;
  core::CompanyCtx().firstMonth = 15;  // April of the second year
  BrCol q;
  q.type = 4;
  q.flags = browsers::kColQuarterly;
  // Months count on across years, and the quarter is (month - 15) / 3 + 1 in whole numbers: 17
  // gives 1, 18 gives 2, and 26 gives 11 / 3 + 1 = 4.
  const struct { int32_t month; const char* text; } cases[] = {
      {15, "Quarter 1"}, {17, "Quarter 1"}, {18, "Quarter 2"}, {24, "Quarter 4"}, {26, "Quarter 4"}};
  for (const auto& k : cases) {
    uint8_t value[4];
    plat::PutI32(value, 0, k.month);
    CellTexts t;
    browsers::CellText(q, 0, value, {}, t);
    EXPECT_EQ(t.text[0], k.text) << k.month;
  }
  core::CompanyCtx().firstMonth = saved;
}

TEST_F(CellTextTest, PercentageModeShowsValueTimesHundredOverBase) {
  CellTexts t;
  // 50 * 100 / 200 is 25, shown with the three decimals of the mode rather than the column's two.
  Text(Amount(5, 0), 0, 50, t, browsers::PctMode{1, 200, 3});
  EXPECT_EQ(t.text[0], "25.000");
}

TEST_F(CellTextTest, TotalsLinesOfOneAndTwoColumnColumns) {
  const browsers::PctMode none{};
  // The array is reused by all calls, so an expected empty part also proves that the call cleared
  // the earlier text.
  std::string out[3];
  browsers::FormatAmtCell(1500, 500, browsers::kColDrCr, 2, 9, none, out, 0);
  EXPECT_EQ(out[0], "1,500.00");
  EXPECT_EQ(out[1], "500.00");
  // The last argument picks the line: 0 shows both sums, 1 their net on the larger side, here
  // 1,500 - 500 = 1,000 on the first.
  browsers::FormatAmtCell(1500, 500, browsers::kColDrCr, 2, 9, none, out, 1);
  EXPECT_EQ(out[0], "1,000.00");
  EXPECT_EQ(out[1], "");
  // The sub-amount column takes the first part and moves the two sides one place on.
  browsers::FormatAmtCell(100, 400, browsers::kColDrCr | browsers::kColSubAmt, 2, 16, none, out, 0);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "100.00");
  EXPECT_EQ(out[2], "400.00");
  browsers::FormatAmtCell(100, 400, browsers::kColDrCr | browsers::kColSubAmt, 2, 16, none, out, 1);
  EXPECT_EQ(out[1], "");
  EXPECT_EQ(out[2], "300.00");
  browsers::FormatAmtCell(100, 400, 0, 2, 1, none, out, 0);
  EXPECT_EQ(out[0], "300.00 Cr");
  browsers::FormatAmtCell(100, 400, 0, 2, 16, none, out, 0);
  EXPECT_EQ(out[0], "(-)300.00");
  // A column holding both sides totals with the sign of its net (it showed
  // "300.00" for a net of 300 owed); a column of one side without a sign.
  browsers::FormatAmtCell(100, 400, 0, 2, 10, none, out, 0);
  EXPECT_EQ(out[0], "(-)300.00");
  browsers::FormatAmtCell(3719.62, 8355.15, 0, 2, 5, none, out, 0);
  EXPECT_EQ(out[0], "(-)4,635.53");
  browsers::FormatAmtCell(8355.15, 3719.62, 0, 2, 5, none, out, 0);
  EXPECT_EQ(out[0], "4,635.53");
  // One sum is zero, so no sign appears although the net is -400.
  browsers::FormatAmtCell(0, 400, 0, 2, 10, none, out, 0);
  EXPECT_EQ(out[0], "400.00");
  browsers::FormatAmtCell(400, 0, 0, 2, 5, none, out, 0);
  EXPECT_EQ(out[0], "400.00");
  browsers::FormatAmtCell(100, 400, 0, 2, 13, none, out, 0);
  EXPECT_EQ(out[0], "");
  browsers::FormatAmtCell(100, 400, 0, 2, 1, none, out, 1);  // no second line for one column
  EXPECT_EQ(out[0], "");
}

}  // namespace
