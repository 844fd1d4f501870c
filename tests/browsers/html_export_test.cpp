// The browser's HTML export of a trial balance, read back from the page:
// one HTML column per part of an amount column with "(Debit)"/"(Credit)"
// titles, widths in per cent of the visible widths, debits in the first part
// and credits in the second, the totals and net rows; cancelling writes
// nothing; the part kinds of cells, headers and totals by column layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "browsers/html_export.h"
#include "core/values/date.h"
#include "tests/browsers/br_fixture.h"
#include "tests/browsers/html_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace browsers;

using browse_test::HtmlTableRows;

class HtmlExportTest : public ::testing::Test {
 protected:
  // Account names and a Dr/Cr closing column: 150 Dr, 40 Cr, 0.
  void SetUp() override {
    core::CompanyCtx().decimals = 2;
    core::Company().hdr.name = "Sample Traders";
    if (core::Company().GetHideZeros()) core::Company().ToggleHideZeros();
    run.def = NewBrDef("");
    run.def.title = "Trial Balance";
    range[0] = core::MakeDate(3, 1);
    range[1] = core::MakeDate(14, 31);
    run.def.dateRange = range;
    run.cols = br_test::Cols({{0, 30, 0}, {9, 14, kColTotal | kColDrCr}, {0, 6, kColHidden}});
    run.cols[0].title = "Account";
    run.cols[1].title = "Closing";
    run.cols[1].decimals = 2;
    run.cols[2].title = "Hidden";
    ASSERT_EQ(BrStartPass(run), 1);
    const std::pair<const char*, double> rows[] = {{"Cash", 150}, {"Capital", -40}, {"Bank", 0}};
    for (const auto& [name, amt] : rows) {
      SetCellText(run, 0, 0, name);
      SetCellAmt(run, 1, 0, amt);
      SetCellText(run, 2, 0, "secret");
      BrWriteRowNow(run);
    }
    BrEndRows(run);
    in.run = &run;
    in.order = {0, 1, 2};
    in.progress = [this](int32_t r) { progressed.push_back(r); };
  }

  // Exports through a scripted parameter answer; the page's text.
  std::string Export(int expect = 1) {
    const std::string path = dir.path() + "/tb.htm";
    exchange::CHtmlExp h([&](exchange::HtmlParam& p) {
      p.path = path;
      p.comments = "for the bank";
      return true;
    });
    EXPECT_EQ(WriteBrowserHtml(in, h), expect);
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  int32_t range[2] = {0, 0};
  BrRun run;
  HtmlExport in;
  std::vector<int32_t> progressed;
};

TEST_F(HtmlExportTest, TrialBalancePageReadBack) {
  const std::string page = Export();
  EXPECT_NE(page.find("Sample Traders"), std::string::npos);
  EXPECT_NE(page.find("Trial Balance"), std::string::npos);
  EXPECT_NE(page.find("for the bank"), std::string::npos);
  EXPECT_EQ(page.find("secret"), std::string::npos) << "hidden columns stay out";
  const auto rows = HtmlTableRows(page);
  ASSERT_EQ(rows.size(), 6u);  // header, three rows, totals, net
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Account", "Closing(Debit)", "Closing(Credit)"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Cash", "150.00", ""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Capital", "", "40.00"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Bank", "0.00", ""}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"", "150.00", "40.00"}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"", "110.00", ""}));
  // Widths: 30 and 14 twice of 58 characters.
  EXPECT_NE(page.find("width=\"51%\""), std::string::npos);
  EXPECT_NE(page.find("width=\"24%\""), std::string::npos);
  EXPECT_EQ(progressed, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(HtmlExportTest, ACreditNetGoesToTheSecondPartAndPercentagesFollowTheBase) {
  run.cols[1].totalDr = 10;
  run.cols[1].totalCr = 50;
  in.pct = PctMode{1, 200, 2};
  const auto rows = HtmlTableRows(Export());
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1][1], "75.00");  // 150 of 200
  EXPECT_EQ(rows[2][2], "20.00");  // 40 of 200
  EXPECT_EQ(rows[5], (std::vector<std::string>{"", "", "20.00"}));  // net 40 Cr of 200
}

TEST_F(HtmlExportTest, WithoutTitlesAOneColumnAmountShowsDrCr) {
  run.def.titles = 0;
  run.cols[1].flags = kColTotal;
  const std::string page = Export();
  EXPECT_EQ(page.find(">Trial Balance<"), std::string::npos) << "no title line without titles";
  const auto rows = HtmlTableRows(page);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Cash", "150.00Dr"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Capital", "40.00Cr"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"", "110.00Dr"}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"", ""}));
}

TEST_F(HtmlExportTest, CancelledParametersWriteNothing) {
  exchange::CHtmlExp h([](exchange::HtmlParam&) { return false; });
  EXPECT_EQ(WriteBrowserHtml(in, h), 0);
  EXPECT_TRUE(progressed.empty());
}

TEST_F(HtmlExportTest, AFolderThatCannotBeWrittenShows57756AndAsksAgain) {
  int asked = 0;
  host.ExpectMessage(57756);
  exchange::CHtmlExp h([&](exchange::HtmlParam& p) {
    p.path = ++asked == 1 ? dir.path() + "/missing/tb.htm" : dir.path() + "/tb.htm";
    return true;
  });
  EXPECT_EQ(WriteBrowserHtml(in, h), 1);
  EXPECT_EQ(asked, 2);
}

// The page wrote every amount of a column without Dr/Cr parts as a debit:
// the Trial Balance's closing of GST 18, "(-)225.00" in the window and in
// print, read "225.00". An amount part without sides (kind 2) now carries the
// window's text, its sign kept, and the totals rows the window's; a part with
// sides (kind 1: the one-column amounts and in/out figures) writes the amount
// with its side ("7.00 Cr"). Both in the decimals the window shows, a
// quantity in its item's, and a zero is judged in those decimals: with Hide
// Zeros on, a quantity of 0.0005 g, shown in the window, was left blank.
TEST_F(HtmlExportTest, AmountsAndTotalsShowTheirSignAsTheWindowShowsThem) {
  constexpr uint32_t kQty3 = (3 + 1) << kCellQtyDigitsShift, kQty0 = (0 + 1) << kCellQtyDigitsShift;
  constexpr uint32_t kQty4 = (4 + 1) << kCellQtyDigitsShift;
  struct Cell {
    double value;
    uint32_t flags;
  };
  const struct {
    const char* why;
    int type;
    uint32_t colFlags;
    std::vector<Cell> cells;
    std::vector<std::vector<std::string>> want;  // the amount parts of each row, then totals and net
    bool hideZeros;
  } cases[] = {
      {"signed closings of both sides (the Trial Balance's)", kColTypeSigned, kColTotal,
       {{150, 0}, {-225, 0}, {-5279.5, 0}},
       {{"150.00"}, {"(-)225.00"}, {"(-)5,279.50"}, {"(-)5,354.50"}, {""}}, false},
      {"signed credits only: the total without a sign", kColTypeSigned, kColTotal,
       {{-225, 0}, {-100, 0}},
       {{"(-)225.00"}, {"(-)100.00"}, {"325.00"}, {""}}, false},
      {"in and out, with their sides", kColTypeInOut, kColTotal, {{12, 0}, {-7, 0}},
       {{"12.00Dr"}, {"7.00Cr"}, {"5.00Dr"}, {""}}, false},
      {"in and out of a sub-amount column", kColTypeInOutSub, kColSubAmt, {{-5, 0}, {3, 1}},
       {{"", "5.00Cr"}, {"3.00Dr", ""}, {"", ""}, {"", ""}}, false},
      {"in and out quantities in their items' decimals", kColTypeInOut, 0, {{0.0005, kQty4}, {-3, kQty0}},
       {{"0.0005Dr"}, {"3Cr"}, {""}, {""}}, false},
      {"sided amounts", kColTypeAmount, kColTotal, {{-40, 0}, {15, 0}},
       {{"40.00Cr"}, {"15.00Dr"}, {"25.00Cr"}, {""}}, false},
      {"signed with its sub-amount part", kColTypeSignedSub, kColSubAmt, {{-5, 0}, {3, 1}},
       {{"", "(-)5.00"}, {"3.00", ""}, {"", ""}, {"", ""}}, false},
      {"quantities in their items' decimals", kColTypeSigned, 0, {{2.125, kQty3}, {-3, kQty0}},
       {{"2.125"}, {"(-)3"}, {""}, {""}}, false},
      {"Hide Zeros: a quantity zero in the company's decimals, not in its item's", kColTypeSigned, 0,
       {{0.0005, kQty4}, {0, kQty4}, {0.0005, 0}},
       {{"0.0005"}, {""}, {""}, {""}, {""}}, true},
      {"Hide Zeros: in and out", kColTypeInOut, 0, {{-0.0005, kQty4}, {0, kQty4}},
       {{"0.0005Cr"}, {""}, {""}, {""}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    if (core::Company().GetHideZeros() != c.hideZeros) core::Company().ToggleHideZeros();
    run.cols = br_test::Cols({{0, 30, 0}, {c.type, 14, c.colFlags}});
    run.cols[0].title = "Account";
    run.cols[1].title = "Closing";
    run.cols[1].decimals = 2;
    ASSERT_EQ(BrStartPass(run), 1);
    for (const Cell& cell : c.cells) {
      SetCellText(run, 0, 0, "GST 18");
      SetCellAmt(run, 1, cell.flags, cell.value);
      BrWriteRowNow(run);
    }
    BrEndRows(run);
    in.order = {0, 1};
    std::remove((dir.path() + "/tb.htm").c_str());  // each case a new page
    const auto rows = HtmlTableRows(Export());
    ASSERT_EQ(rows.size(), c.want.size() + 1);  // the header first
    for (size_t r = 0; r < c.want.size(); ++r) {
      const std::vector<std::string> amounts(rows[r + 1].begin() + 1, rows[r + 1].end());
      EXPECT_EQ(amounts, c.want[r]) << "row " << r;
    }
  }
}

TEST(HtmlPartKindsTest, KindsByColumnLayout) {
  BrCol c;
  c.type = 9;
  int k[3];
  double a[3];
  struct Case {
    uint32_t flags;
    double value;
    uint32_t level;
    std::vector<int> cell, header, total, net;
  } cases[] = {
      {kColDrCr | kColSubAmt, 5, 1, {1, 0, 0}, {0, 3, 4}, {0, 2, 2}, {0, 2, 0}},
      {kColDrCr | kColSubAmt, -5, 0, {0, 0, 2}, {0, 3, 4}, {0, 2, 2}, {0, 2, 0}},
      {kColDrCr | kColSubAmt, 5, 0, {0, 2, 0}, {0, 3, 4}, {0, 2, 2}, {0, 2, 0}},
      {kColSubAmt, 5, 2, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
      {kColSubAmt, 5, 0, {0, 1}, {1, 1}, {0, 1}, {0, 0}},
      {kColDrCr, 5, 0, {2, 0}, {3, 4}, {2, 2}, {2, 0}},
      {kColDrCr, -0.0001, 0, {2, 0}, {3, 4}, {2, 2}, {2, 0}},  // zero within the decimals
      {kColDrCr, -5, 0, {0, 2}, {3, 4}, {2, 2}, {2, 0}},
      {0, -5, 0, {1}, {1}, {1}, {0}},
  };
  c.totalDr = 30;
  c.totalCr = 10;
  for (const Case& t : cases) {
    c.flags = t.flags;
    EXPECT_EQ(std::vector<int>(k, k + CellPartKinds(c, t.value, t.level, 2, k)), t.cell) << t.flags << " " << t.value;
    EXPECT_EQ(std::vector<int>(k, k + HeaderPartKinds(c, k)), t.header) << t.flags;
    EXPECT_EQ(std::vector<int>(k, k + TotalPartKinds(c, k, a)), t.total) << t.flags;
    EXPECT_EQ(std::vector<int>(k, k + NetPartKinds(c, 2, k, a)), t.net) << t.flags;
  }
  // A type 5 amount stands without sign; a credit net moves to the last part.
  c.type = 5;
  c.flags = 0;
  EXPECT_EQ(CellPartKinds(c, 1, 0, 2, k), 1);
  EXPECT_EQ(k[0], 2);
  c.type = 9;
  c.flags = kColDrCr | kColSubAmt;
  c.totalCr = 50;
  EXPECT_EQ(NetPartKinds(c, 2, k, a), 3);
  EXPECT_EQ(std::vector<int>(k, k + 3), (std::vector<int>{0, 0, 2}));
  EXPECT_DOUBLE_EQ(a[2], -20);
}

}  // namespace
