// Closing-stock valuation of two items over two financial years, each
// figure worked out by hand from the valuation rules: an opening lot,
// freight on a purchase, returns both ways, stock owed before it is bought,
// the lines of stock-by-sign types that do not post, and cancelled,
// not-posted and unflagged vouchers that move nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/company/company.h"
#include "model/stock/valuation.h"
#include "tests/model/stock_fixture.h"

namespace stock_test {
namespace {

class StockCasesTest : public StockTest {
 protected:
  // A voucher of `type` with item lines (item, qty, amount) and no account lines.
  CVoucher Items(int type, int32_t date, std::vector<std::pair<int, std::pair<double, double>>> lines,
                 uint32_t flags = model::kVfPostItems) {
    CVoucher v(date);
    v.hdr.type = type;
    v.hdr.flags = flags;
    for (size_t n = 0; n < lines.size(); ++n) {
      model::ISplit& l = v.items[n];
      l.item = lines[n].first;
      l.qty = lines[n].second.first;
      l.amt = lines[n].second.second;
      l.rate = l.qty != 0 ? l.amt / l.qty : 0;
      l.acc = -1;  // job-work lines carry no account
    }
    v.hdr.cISplit = int32_t(lines.size());
    return v;
  }

  // A one-item trade whose trade-account line is the one the program
  // makes from the item lines (no landed charge).
  CVoucher Trade(int type, int32_t date, int party, int item, double qty, double rate) {
    CVoucher v = StockTest::Trade(type, date, party, item, qty, rate);
    v.lines[1].isCoocked = 1;
    return v;
  }

  // Item A: opening 10 at 5. Item B: sold before it is bought.
  void Build() {
    a = b.items[0];
    bb = b.items[1];
    SetOpening(a, 10, 50);
    // Purchase of 10 A at 6 with a freight of 20 entered by the user.
    CVoucher p = Trade(model::kVtPurchase, Day(1, 5), b.suppliers[0], a, 10, 6);
    p.lines[0].amt = -80;
    p.hdr.amtParty = -80;
    bookgen::VouGen::Line(p, b.expenses[0], 20);
    ASSERT_GE(Add(p), 0);
    CVoucher s = Trade(model::kVtSales, Day(2, 5), b.customers[0], bb, -4, 15);
    ASSERT_GE(Add(s), 0);
    CVoucher pb = Trade(model::kVtPurchase, Day(3, 5), b.suppliers[0], bb, 6, 10);
    ASSERT_GE(Add(pb), 0);
    // Nothing of these three moves the stock.
    CVoucher cancelled = Trade(model::kVtPurchase, Day(4, 1), b.suppliers[0], a, 100, 1);
    cancelled.hdr.flags |= model::kVfCanceled;
    ASSERT_GE(Add(cancelled), 0);
    CVoucher notPosted = Trade(model::kVtPurchase, Day(4, 2), b.suppliers[0], a, 100, 1);
    notPosted.hdr.flags |= model::kVfNoPost;
    ASSERT_GE(Add(notPosted), 0);
    CVoucher unflagged = Trade(model::kVtSales, Day(4, 3), b.customers[0], a, -7, 20);
    unflagged.hdr.flags = 0;
    ASSERT_GE(Add(unflagged), 0);
    CVoucher sale = Trade(model::kVtSales, Day(4, 5), b.customers[0], a, -15, 20);
    ASSERT_GE(Add(sale), 0);
    CVoucher salesReturn = Trade(model::kVtSalesReturn, Day(5, 5), b.customers[0], a, 3, 9);
    ASSERT_GE(Add(salesReturn), 0);
    CVoucher purcReturn = Trade(model::kVtPurchaseReturn, Day(6, 5), b.suppliers[0], a, -2, 6);
    ASSERT_GE(Add(purcReturn), 0);
    // Jobber production posts only what it produces, production for a
    // principal only what it consumes.
    CVoucher jobber = Items(model::kVtJobberProd, Day(7, 5), {{a, {4, 28}}, {bb, {-3, -30}}});
    jobber.hdr.party = b.customers[0];
    bookgen::VouGen::Line(jobber, b.customers[0], 0);
    ASSERT_GE(Add(jobber), 0);
    CVoucher principal = Items(model::kVtPrincipalProd, Day(8, 5), {{a, {-1, -6}}, {bb, {5, 60}}});
    principal.hdr.party = b.customers[0];
    bookgen::VouGen::Line(principal, b.customers[0], 0);
    ASSERT_GE(Add(principal), 0);
    // The next financial year.
    host.ExpectMessage(57741, core::kIdYes);
    core::Company().NextYear();
    ASSERT_EQ(core::Company().hdr.firstMonth, b.firstMonth + 12);
    CVoucher p2 = Trade(model::kVtPurchase, Day(13, 5), b.suppliers[0], a, 5, 11);
    ASSERT_GE(Add(p2), 0);
    CVoucher s2 = Trade(model::kVtSales, Day(14, 5), b.customers[0], a, -6, 25);
    ASSERT_GE(Add(s2), 0);
    ASSERT_DOUBLE_EQ(AccList().GetBal(a, Day(8, 31)), 9);
    ASSERT_DOUBLE_EQ(AccList().GetBal(bb, Day(8, 31)), 2);
    ASSERT_DOUBLE_EQ(AccList().GetBal(a, Day(14, 31)), 8);
  }

  int a = -1, bb = -1;
};

// Closing value and quantity of A and B by each lot choice, at the end of
// the first year and inside the second.
TEST_F(StockCasesTest, EachChoiceGivesTheHandWorkedClosingValues) {
  Build();
  struct Case {
    int choice;
    double a1, a2;  // A at the first year's end (qty 9) and in the second (qty 8)
  } const cases[] = {
      {0, 67, 76},           // FIFO: 2@6 3@9 4@7; then 3@7 5@11
      {1, 71, 76},           // FIFO landed: the purchase at 8
      {2, 55, 48},           // LIFO: 5@5 1@9 3@7; then 5@5 1@9 2@7
      {3, 55, 48},           // LIFO landed: the landed lot went first
      {4, 61.99, 66.85},     // average: 61.9875 to the paisa
      {5, 65.36, 68.78},     // average landed: 65.3625 and 68.778571...
  };
  for (const Case& c : cases) {
    const model::StockChoice m = model::StockChoiceOf(c.choice);
    ASSERT_EQ(AccList().ValueStock(m.method, Day(8, 31), m.landed, -1, nullptr), 1);
    EXPECT_NEAR(AccList().GetAccum(a), c.a1, 1e-9) << c.choice;
    EXPECT_DOUBLE_EQ(AccList().GetAccum2(a), 9) << c.choice;
    EXPECT_NEAR(AccList().GetAccum(bb), 20, 1e-9) << c.choice;  // 2 at 10
    EXPECT_DOUBLE_EQ(AccList().GetAccum2(bb), 2) << c.choice;
    ASSERT_EQ(AccList().ValueStock(m.method, Day(14, 10), m.landed, -1, nullptr), 1);
    EXPECT_NEAR(AccList().GetAccum(a), c.a2, 1e-9) << c.choice;
    EXPECT_DOUBLE_EQ(AccList().GetAccum2(a), 8) << c.choice;
    EXPECT_NEAR(AccList().GetAccum(bb), 20, 1e-9) << c.choice;
  }
}

// A FIFO valuation whose range crosses into the next year: each day of the
// range carries the stock value at its end, the days before it none, and
// the balance reaches the second year.
TEST_F(StockCasesTest, RangeAcrossYearsForcesEveryDaysValue) {
  Build();
  const core::DateRange range{Day(6, 1), Day(14, 10)};
  ASSERT_EQ(AccList().ValueStock(0, range.to, 0, stockAcc, &range), 1);
  // Running value: 50 opening, +60, +20 (B after its backlog), -80, +27,
  // -12, +28, -6; next year +55, -46.
  const std::pair<int32_t, double> steps[] = {{Day(6, 1), 77},  {Day(6, 5), 65},   {Day(7, 5), 93},
                                              {Day(8, 5), 87},  {Day(13, 5), 142}, {Day(14, 5), 96}};
  double expect = 0;
  size_t next = 0;
  for (int32_t d = Day(5, 20); d <= range.to; d = core::NextDay(d)) {
    if (next < std::size(steps) && d >= steps[next].first) expect = steps[next++].second;
    double forced = -1;
    const int flag = AccList().GetForcedBal(stockAcc, d, &forced);
    if (d < range.from) {
      EXPECT_EQ(flag, 0) << core::DateText(d);
      continue;
    }
    ASSERT_EQ(flag, 1) << core::DateText(d);
    ASSERT_NEAR(forced, expect, 1e-9) << core::DateText(d);
  }
  EXPECT_NEAR(AccList().GetBal(stockAcc, range.to), 96, 1e-9);
  EXPECT_NEAR(AccList().GetAccum(a), 76, 1e-9);
}

// From the first day of the books the opening stock becomes the stock
// account's opening balance.
TEST_F(StockCasesTest, RangeFromTheFirstDaySetsTheOpeningStock) {
  Build();
  const core::DateRange range{Day(0, 1), Day(2, 10)};
  ASSERT_EQ(AccList().ValueStock(2, range.to, 0, stockAcc, &range), 1);
  model::AccRec rec;
  ASSERT_EQ(AccList().GetAcc(stockAcc, rec), 1);
  EXPECT_DOUBLE_EQ(rec.opBal, 50);
  double forced = 0;
  ASSERT_EQ(AccList().GetForcedBal(stockAcc, Day(0, 1), &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 50);
  ASSERT_EQ(AccList().GetForcedBal(stockAcc, Day(1, 5), &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 110);
  ASSERT_EQ(AccList().GetForcedBal(stockAcc, Day(2, 5), &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 110);  // B sold with none held: no value moves
}

// The sale-price method across the years: price x the book quantity of
// each day (A at 10; B has neither a price nor an opening).
TEST_F(StockCasesTest, SalePriceValuesTheBookQuantityAcrossYears) {
  Build();
  model::PrList().SetPrice({.item = a, .side = model::kSalePrice}, 10);
  const core::DateRange range{Day(7, 20), Day(14, 10)};
  ASSERT_EQ(AccList().ValueStock(3, range.to, 0, stockAcc, &range), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(a), 10);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(bb), 0);
  const std::pair<int32_t, double> days[] = {{Day(7, 20), 100}, {Day(8, 5), 90}, {Day(13, 4), 90},
                                             {Day(13, 5), 140}, {Day(14, 10), 80}};
  for (const auto& [d, value] : days) {
    double forced = -1;
    ASSERT_EQ(AccList().GetForcedBal(stockAcc, d, &forced), 1) << core::DateText(d);
    EXPECT_NEAR(forced, value, 1e-9) << core::DateText(d);
  }
}


// A damaged price record (no number) or a damaged percentage gives no
// price: the price valuation takes the opening rate instead and the stock
// account's balances stay numbers.
TEST_F(StockCasesTest, DamagedPriceKeepsNanOutOfTheStockAccount) {
  Build();
  model::PrList().SetPrice({.item = a, .side = model::kSalePrice}, std::nan(""));
  model::PrList().SetPrice({.item = bb, .side = model::kSalePrice}, std::numeric_limits<double>::infinity());
  EXPECT_EQ(model::PrList().GetPrice({.item = a, .side = model::kSalePrice}), 0);
  EXPECT_EQ(model::PrList().GetPrice({.item = bb, .side = model::kSalePrice}), 0);
  const core::DateRange range{Day(0, 1), Day(2, 10)};
  ASSERT_EQ(AccList().ValueStock(3, range.to, 0, stockAcc, &range), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(a), 5);  // the opening's 50 for 10
  EXPECT_DOUBLE_EQ(AccList().GetAccum(bb), 0);
  double forced = 0;
  ASSERT_EQ(AccList().GetForcedBal(stockAcc, Day(1, 5), &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 5 * 20);
  EXPECT_DOUBLE_EQ(AccList().GetBal(stockAcc, Day(14, 1)), 5 * 20);  // the last forced day carries on
  // A list based on the default one whose percentage is no number.
  model::PrListDef d;
  d.name = "Damaged";
  d.flags = model::kPrBasedOnDef;
  d.percent = std::nan("");
  ASSERT_EQ(model::PrList().Add(d), 1);
  model::PrList().SetPrice({.item = a, .side = model::kSalePrice}, 8);
  EXPECT_EQ(model::PrList().GetPrice({.list = model::PrList().Find("Damaged"), .item = a, .side = model::kSalePrice}), 0);
}

}  // namespace
}  // namespace stock_test
