// The arithmetic of an item line: quantity, rate, discount and amount worked
// into each other (the four recalculation kinds of the item-line dialog),
// without any control, so that every rule can be checked on its own.
#pragma once

namespace vouentry {

// What typed a recalculation.
enum RecalcKind : int {
  kRecalcAmount = 0,       // the amount was typed
  kRecalcQuantity = 1,     // quantity, rate, unit or item changed
  kRecalcDiscAmount = 2,   // discount amount typed, "Clear" or the discount kind changed
  kRecalcDiscPercent = 3,  // discount percent typed
};

struct ItemLineCalc {
  double qty = 0;      // in the chosen unit, positive
  double rate = 0;     // per the chosen unit
  double discAmt = 0;  // positive
  double discPct = 0;
  int discAdd = 0;     // 0 "Less Discount", 1 "Add" (a surcharge)
  double amount = 0;   // positive
};

struct RecalcRules {
  int decimals = 2;         // the company's decimals
  bool askPercent = false;  // "By Default Ask Percent"
  double maxDiscount = 0;   // the user's maximum discount percent (0 = none allowed)
};

// One recalculation of kind `kind` on values already rounded as shown.
// Returns 1 when the percent was cut to the user's maximum (the dialog shows
// the cut percent), else 0.
int Recalculate(ItemLineCalc& c, int kind, const RecalcRules& rules);

// The user's maximum discount ("Max. Discount in Sale Voucher"), held alike
// by an item line and a counter sale: the percent `amt` is of `gross`
// (0 on a zero gross), whether a percent is above the maximum, and the
// discount a percent gives, rounded to the company's decimals.
double DiscountPercent(double gross, double amt, int decimals);
bool AboveMaxDiscount(double percent, double maxPercent);
double DiscountAtPercent(double gross, double percent, int decimals);

// The discount a stored line implies: gross - amount, a negative difference
// being an "Add" of its magnitude; its percent of the gross.
void DeriveDiscount(ItemLineCalc& c, int decimals);

}  // namespace vouentry
