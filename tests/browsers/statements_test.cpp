// The trading and profit and loss account and the balance sheet over
// postings made directly into the books, against figures worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include "model/groups/grprec.h"
#include "tests/model/books_fixture.h"

namespace {

using namespace browsers;
using books_test::BooksTest;

// Runs the statements over accounts posted directly. Debits are positive and credits negative
// throughout, in opening balances as well as postings.
class StatementTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    acc().PostVoucher(D(11, 1));
  }
  // Posts both halves of an entry with opposite signs, which keeps the books balanced. A failed
  // ASSERT leaves only this helper.
  void Post(int32_t date, int dr, int cr, double amt) {
    ASSERT_EQ(acc().PostAmount(date, dr, amt, -1, 0), 1);
    ASSERT_EQ(acc().PostAmount(date, cr, -amt, -1, 0), 1);
  }
  // Sets up the columns, then fills the table with the statement chosen by `selector`. The columns
  // are cleared first, so a second call does not add to those of the first.
  void Run(int selector, int columns) {
    run.cols.clear();
    for (int i = 0; i < columns; ++i) {
      BrCol c;
      c.pos = i;
      // The label column (8) comes first on each side and amounts (5) follow. Four columns give 8,
      // 5, 8, 5. Six give 8, 5, 5, 8, 5, 5, with room for a second amount.
      c.type = i % (columns / 2 == 3 || columns == 3 ? 3 : 2) == 0 ? 8 : 5;
      c.flags = c.type == 5 ? uint32_t(kColTotal) : 0u;
      run.cols.push_back(c);
    }
    run.range[0] = D(0, 1);
    run.range[1] = D(11, 31);
    ASSERT_EQ(BrStartPass(run), 1);
    InternalBr(run, selector);
    BrEndRows(run);
  }
  // The amount beside label `label` on `side` (two columns per side), or NaN.
  double Find(int32_t label, int side, int perSide = 2) {
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      // Side 1 with two columns reads its label from column 2 and its amount from column 3. Blank
      // label cells are passed over, so the unused half of a row is not taken for a line.
      if (GetCellInt(run, r, side * perSide, &f) == label && !(f & kCellBlank)) return GetCellAmt(run, r, side * perSide + 1);
    }
    // NaN equals nothing, so a check on a line that is absent fails, even where the expected
    // amount is 0.
    return std::nan("");
  }
  BrRun run;
};

TEST_F(StatementTest, TradingGrossProfitCarriedAndBroughtForward) {
  const int stock = Add("Stock", model::kGrpStock, 500);
  const int capital = Add("Capital", model::kGrpCapital, -500);
  const int purchases = Add("Purchases", model::kGrpPurchase);
  const int sales = Add("Sales", model::kGrpSales);
  const int cash = Add("Cash Box", model::kGrpCash);
  Post(D(2, 1), purchases, cash, 1000);
  Post(D(3, 1), cash, sales, 2000);
  Post(D(5, 1), capital, stock, 200);  // closing stock 300
  const Period p = MakePeriod(D(0, 1), D(11, 31));
  Sides s;
  TradingTotals t;
  BrTradingSides(p, s, t, false, false);
  // Sales of 2000 and closing stock of 300 exceed opening stock of 500 and purchases of 1000 by
  // 800. The profit is negative because it is a credit, and the left total includes it as the
  // balancing amount.
  EXPECT_DOUBLE_EQ(t.gross, -800);
  EXPECT_DOUBLE_EQ(t.left, 500 + 1000 + 800);

  Run(5, 4);
  EXPECT_DOUBLE_EQ(Find(0x18001b, 0), 500) << "opening stock, left";
  EXPECT_DOUBLE_EQ(Find(0x20000 | model::kGrpPurchase, 0), 1000);
  EXPECT_DOUBLE_EQ(Find(0x50000, 0), 800) << "Gross Profit c/o, left";
  EXPECT_DOUBLE_EQ(Find(0x1a001b, 1), 300) << "closing stock, right";
  EXPECT_DOUBLE_EQ(Find(0x20000 | model::kGrpSales, 1), 2000);
  EXPECT_DOUBLE_EQ(Find(0x60000, 1), 800) << "Gross Profit b/f, right";
  // No indirect expenses are posted, so the whole gross profit becomes net profit.
  EXPECT_DOUBLE_EQ(Find(0x90000, 0), 800) << "Net Profit, left";
  // The trading totals row on both sides: 2,300.
  EXPECT_DOUBLE_EQ(Find(0x80000, 0), 2300);
  EXPECT_DOUBLE_EQ(Find(0x80000, 1), 2300);
  (void)stock;
}

TEST_F(StatementTest, BalanceSheetOutByHundredGetsOpeningDifference) {
  Add("Capital", model::kGrpCapital, -1000);
  Add("Bank", model::kGrpBank, 1100);
  const Period p = MakePeriod(D(0, 1), D(11, 31));
  Sides s;
  double total = 0, total2 = 0;
  BrBalSheetSides(p, s, total, total2, false);
  // The total is that of the larger side: assets of 1100 against capital of 1000.
  EXPECT_DOUBLE_EQ(total, 1100);
  Run(9, 4);
  EXPECT_DOUBLE_EQ(Find(0xa0000, 0), 100) << "Op. Bal. Difference on the smaller (liabilities) side";
  EXPECT_DOUBLE_EQ(Find(0x2000d, 0), 1000);
  EXPECT_DOUBLE_EQ(Find(0x2000e, 1), 1100) << "Current Assets";
  double left = 0, right = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    GetCellAmt(run, r, 1, &f);
    // The amount is first read only for its flags. Rows with both indent and level bits are the
    // expansion of a line above and would count its money twice.
    if (!(f & kCellBlank) && !(f & kCellIndent && f & kCellLevel)) left += GetCellAmt(run, r, 1);
    GetCellAmt(run, r, 3, &f);
    if (!(f & kCellBlank) && !(f & kCellIndent && f & kCellLevel)) right += GetCellAmt(run, r, 3);
  }
  EXPECT_DOUBLE_EQ(left, right) << "the sides agree";
}

TEST_F(StatementTest, GroupLinesExpandByTheMap) {
  const int bank1 = Add("Bank One", model::kGrpBank, 300);
  const int bank2 = Add("Bank Two", model::kGrpBank, 200);
  Add("Capital", model::kGrpCapital, -500);
  std::vector<int32_t> entries;
  uint8_t map[kExpandMapSize] = {};
  GrpTreeList(model::kGrpBank, entries, 0, map);
  EXPECT_EQ(entries.size(), 1u) << "mark 0: the group alone";
  map[model::kGrpBank] = 1;
  // The list is started afresh on each call: the group and its two accounts make 3 entries, where
  // appending to the earlier result would make 4.
  GrpTreeList(model::kGrpBank, entries, 0, map);
  ASSERT_EQ(entries.size(), 3u);
  // An entry packs three things: the number in the low bits, 0x30000 for an account or 0x20000 for
  // a group, and the depth from bit 24 up.
  EXPECT_EQ(entries[1], bank1 | 0x30000 | (1 << 24));
  EXPECT_EQ(entries[2], bank2 | 0x30000 | (1 << 24));
  // Current Assets open (mark 3) lists Bank Accounts at depth 1 and, open
  // itself, its accounts at depth 2.
  map[14] = 3;
  map[model::kGrpBank] = 3;
  GrpTreeList(14, entries, 0, map);
  bool sawBank = false;
  for (int32_t e : entries) {
    // The mask removes the depth, so the entry is found by kind and number and its depth is
    // checked separately.
    if ((e & 0xffffff) == (model::kGrpBank | 0x20000)) {
      EXPECT_EQ(e >> 24, 1);
      sawBank = true;
    }
    if ((e & 0xffffff) == (bank1 | 0x30000)) {
      EXPECT_EQ(e >> 24, 2);
    }
  }
  EXPECT_TRUE(sawBank);
  // Written into the balance sheet as indented sub-rows that stay out of totals.
  run.expand[14] = 3;
  run.expand[model::kGrpBank] = 1;
  Run(9, 4);
  bool sawBank1 = false;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    if (GetCellInt(run, r, 2, &f) == (bank1 | 0x30000)) {
      sawBank1 = true;
      // The level bits hold the depth itself: 2 for an account under Bank Accounts under Current
      // Assets.
      EXPECT_EQ(f & (kCellIndent | kCellLevel), uint32_t(kCellIndent | 2));
      EXPECT_DOUBLE_EQ(GetCellAmt(run, r, 3), 300);
    }
  }
  EXPECT_TRUE(sawBank1);
  // The two banks, 300 and 200, make up the 500. Adding the indented rows would count the same
  // money again.
  EXPECT_DOUBLE_EQ(run.cols[3].totalDr, 500) << "Current Assets only; its expansion is not added";
}

TEST_F(StatementTest, NetLossShowsOnTheRightOfTradingPL) {
  const int cash = Add("Cash Box", model::kGrpCash, 1000);
  Add("Capital", model::kGrpCapital, -1000);
  const int rent = Add("Rent", model::kGrpExpIndirect);
  const int sales = Add("Sales", model::kGrpSales);
  Post(D(1, 1), rent, cash, 300);
  Post(D(2, 1), cash, sales, 100);
  script::StmtSides t;
  GetTradingPL(MakePeriod(D(0, 1), D(11, 31)), t);
  EXPECT_EQ(t.stmtKind, 1);
  // Gross profit 100 brought forward on the right, rent 300 on the left,
  // net loss 200 on the right; totals of the left lines on both sides.
  ASSERT_EQ(t.leftCount, 2);
  ASSERT_EQ(t.rightCount, 3);
  EXPECT_EQ(t.left[0].label, 0x20000 | model::kGrpExpIndirect);
  EXPECT_DOUBLE_EQ(t.left[0].amount, 300);
  EXPECT_EQ(t.right[0].label, 0x60000);
  // The gross profit keeps its credit sign here, while the net loss is given as a positive 200,
  // that is rent of 300 less the 100. By size the right side comes to 300, equal to the left.
  EXPECT_DOUBLE_EQ(t.right[0].amount, -100);
  EXPECT_EQ(t.right[1].label, 0x140000) << "Net Loss";
  EXPECT_DOUBLE_EQ(t.right[1].amount, 200);
  EXPECT_EQ(t.left[1].label, 0x80000);
  EXPECT_DOUBLE_EQ(t.left[1].amount, 300);
  EXPECT_DOUBLE_EQ(t.right[2].amount, 300);
  script::StmtSides b;
  GetBalSheet(MakePeriod(D(0, 1), D(11, 31)), b);
  EXPECT_EQ(b.stmtKind, 0);
  EXPECT_EQ(b.leftCount, 1) << "Capital";
  EXPECT_EQ(b.rightCount, 5) << "Current Assets and the loss with its three parts";
  EXPECT_EQ(b.right[1].label, 0x120000);
  // Cash is 1000 - 300 + 100 = 800, and the loss of 200 brings the right side up to the capital of
  // 1000.
  EXPECT_DOUBLE_EQ(b.right[1].amount, 200);
}

TEST_F(StatementTest, NoPreviousYearInFirstYear) {
  Add("Capital", model::kGrpCapital, -1000);
  Add("Bank", model::kGrpBank, 1000);
  Run(65, 6);
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    // With three columns a side, columns 2 and 5 hold the second amounts, those of the previous
    // year.
    EXPECT_DOUBLE_EQ(GetCellAmt(run, r, 2), 0);
    EXPECT_DOUBLE_EQ(GetCellAmt(run, r, 5), 0);
  }
  // Without this check an empty table would pass, as the loop would compare nothing.
  EXPECT_GT(run.table.RowCount(), 0);
}

}  // namespace
