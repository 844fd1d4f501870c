// The item line's arithmetic: the four recalculation kinds, the cap of a
// "Less" discount at the gross and the user's maximum discount.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vouentry/items/itemcalc.h"

namespace {

using vouentry::ItemLineCalc;
using vouentry::RecalcRules;

TEST(ItemCalcTest, RecalculationKindsAgainstHandWorkedLines) {
  struct Case {
    const char* what;
    ItemLineCalc in;
    int kind;
    RecalcRules rules;
    ItemLineCalc out;  // expected, worked by hand
    int cut;
  };
  const RecalcRules plain{2, false, 100};
  const Case cases[] = {
      {"10 % less of 2 x 100", {2, 100, 0, 10, 0, 0}, vouentry::kRecalcDiscPercent, plain, {2, 100, 20, 10, 0, 180}, 0},
      {"amount 210 typed: a surcharge of 10 (5 %)", {2, 100, 20, 10, 0, 210}, vouentry::kRecalcAmount, plain,
       {2, 100, 10, 5, 1, 210}, 0},
      {"amount 150 typed: 50 less (25 %)", {2, 100, 0, 0, 0, 150}, vouentry::kRecalcAmount, plain,
       {2, 100, 50, 25, 0, 150}, 0},
      {"discount above the gross is cut to it", {2, 100, 250, 0, 0, 0}, vouentry::kRecalcDiscAmount, plain,
       {2, 100, 200, 100, 0, 0}, 0},
      {"an Add is not cut", {2, 100, 250, 0, 1, 0}, vouentry::kRecalcDiscAmount, plain, {2, 100, 250, 125, 1, 450}, 0},
      {"quantity changed keeps the amount of discount", {3, 100, 20, 10, 0, 180}, vouentry::kRecalcQuantity, plain,
       {3, 100, 20, 20.0 / 3.0, 0, 280}, 0},
      {"quantity changed with percent by default", {3, 100, 20, 10, 0, 180}, vouentry::kRecalcQuantity,
       {2, true, 100}, {3, 100, 30, 10, 0, 270}, 0},
      {"percent default does not override a typed amount", {3, 100, 45, 10, 0, 0}, vouentry::kRecalcDiscAmount,
       {2, true, 100}, {3, 100, 45, 15, 0, 255}, 0},
      {"10 % for a user allowed 5 %", {2, 100, 0, 10, 0, 0}, vouentry::kRecalcDiscPercent, {2, false, 5},
       {2, 100, 10, 5, 0, 190}, 1},
      {"typed amount past the user's maximum", {2, 100, 0, 0, 0, 100}, vouentry::kRecalcAmount, {2, false, 5},
       {2, 100, 10, 5, 0, 190}, 1},
      {"a surcharge is never limited", {2, 100, 0, 0, 0, 300}, vouentry::kRecalcAmount, {2, false, 5},
       {2, 100, 100, 50, 1, 300}, 0},
      {"zero gross gives zero percent", {0, 100, 0, 10, 0, 40}, vouentry::kRecalcAmount, plain,
       {0, 100, 40, 0, 1, 40}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemLineCalc v = c.in;
    EXPECT_EQ(vouentry::Recalculate(v, c.kind, c.rules), c.cut);
    EXPECT_NEAR(v.discAmt, c.out.discAmt, 1e-9);
    EXPECT_NEAR(v.discPct, c.out.discPct, 1e-9);
    EXPECT_EQ(v.discAdd, c.out.discAdd);
    EXPECT_NEAR(v.amount, c.out.amount, 1e-9);
  }
}

TEST(ItemCalcTest, StoredLineImpliesItsDiscount) {
  ItemLineCalc less{2, 100, 0, 0, 0, 180};
  vouentry::DeriveDiscount(less, 2);
  EXPECT_EQ(less.discAdd, 0);
  EXPECT_NEAR(less.discAmt, 20, 1e-9);
  EXPECT_NEAR(less.discPct, 10, 1e-9);
  ItemLineCalc add{2, 100, 0, 0, 0, 210};
  vouentry::DeriveDiscount(add, 2);
  EXPECT_EQ(add.discAdd, 1);
  EXPECT_NEAR(add.discAmt, 10, 1e-9);
  EXPECT_NEAR(add.discPct, 5, 1e-9);
}

// Lines with a large discount lost half a paisa: 38.333 x 9,715.00 less
// 76.76 % stored 86,546.94, the binary gross less the discount landing a
// hair below the tie. Random lines (quantity of 3 decimals, rate of 2, a
// discount of up to 99.99 %) are checked against the figures counted in
// whole paise: gross = qty x rate rounded, the discount that percent of
// the gross rounded, the amount their difference, half away from zero.
TEST(ItemCalcTest, LineWithALargeDiscountLostHalfAPaisa) {
  auto half = [](int64_t num, int64_t den) { return (2 * num + den) / (2 * den); };
  const RecalcRules rules{2, false, 100};
  uint64_t seed = 85;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  int differences = 0;
  for (int i = 0; i < 300000; ++i) {
    int64_t qtyMilli = 1 + next(999999), ratePaise = 1 + next(9999999), pct = next(10000);
    if (i == 0) qtyMilli = 38333, ratePaise = 971500, pct = 7676;  // the line reported
    char text[96];
    std::snprintf(text, sizeof text, "%lld.%03lld %lld.%02lld %lld.%02lld", (long long)(qtyMilli / 1000),
                  (long long)(qtyMilli % 1000), (long long)(ratePaise / 100), (long long)(ratePaise % 100),
                  (long long)(pct / 100), (long long)(pct % 100));
    char* p = text;
    ItemLineCalc v;
    v.qty = std::strtod(p, &p);
    v.rate = std::strtod(p, &p);
    v.discPct = std::strtod(p, &p);
    vouentry::Recalculate(v, vouentry::kRecalcDiscPercent, rules);
    const int64_t gross = half(qtyMilli * ratePaise, 1000);
    const int64_t disc = half(gross * pct, 10000);
    if (i == 0) { EXPECT_EQ(v.amount, 86546.95); }
    if (v.amount != double(gross - disc) / 100 || v.discAmt != double(disc) / 100) {
      if (++differences < 10) ADD_FAILURE() << text << ": " << v.amount << " less " << v.discAmt;
    }
    // The amount typed back gives the same discount in whole paise.
    ItemLineCalc typed{v.qty, v.rate, 0, 0, 0, v.amount};
    vouentry::Recalculate(typed, vouentry::kRecalcAmount, rules);
    if (typed.discAmt != double(disc) / 100 || typed.discAdd != 0) {
      if (++differences < 10) ADD_FAILURE() << text << " typed back: less " << typed.discAmt;
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
