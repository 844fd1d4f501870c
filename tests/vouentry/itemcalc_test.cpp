// The item line's arithmetic: the four recalculation kinds, the cap of a
// "Less" discount at the gross and the user's maximum discount.
#include <gtest/gtest.h>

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

}  // namespace
