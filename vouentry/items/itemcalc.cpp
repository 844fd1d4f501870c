// Recalculation of an item line; see itemcalc.h.
#include "vouentry/items/itemcalc.h"

#include "core/values/amount.h"

namespace vouentry {

namespace {

void CapLess(ItemLineCalc& c, double gross, int decimals) {
  if (!c.discAdd && core::AmtGt(c.discAmt, gross, decimals)) c.discAmt = gross;
}

}  // namespace

int Recalculate(ItemLineCalc& c, int kind, const RecalcRules& rules) {
  const int d = rules.decimals;
  int cut = 0;
  // A cut percent runs the whole step again as a typed percent; the second
  // pass cannot cut again, so this ends after two passes at most.
  for (int pass = 0; pass < 2; ++pass) {
    const double gross = c.qty * c.rate;
    CapLess(c, gross, d);
    if (kind == kRecalcDiscPercent || (rules.askPercent && kind != kRecalcDiscAmount)) {
      c.discAmt = DiscountAtPercent(gross, c.discPct, d);
      CapLess(c, gross, d);
    }
    if (kind != kRecalcAmount) {
      // The line's amount is money: rounded as every amount is, so the
      // figure shown is the figure stored.
      c.amount = core::RoundDec(c.discAdd ? gross + c.discAmt : gross - c.discAmt, d);
    } else {
      c.discAmt = gross - c.amount;
      c.discAdd = core::AmtLt(c.discAmt, 0, d) ? 1 : 0;
      if (c.discAdd) c.discAmt = -c.discAmt;
    }
    c.discPct = DiscountPercent(gross, c.discAmt, d);
    if (!c.discAdd && pass == 0 && AboveMaxDiscount(c.discPct, rules.maxDiscount)) {
      c.discPct = rules.maxDiscount;
      kind = kRecalcDiscPercent;
      cut = 1;
      continue;
    }
    break;
  }
  return cut;
}

void DeriveDiscount(ItemLineCalc& c, int decimals) {
  const double gross = c.qty * c.rate;
  c.discAmt = gross - c.amount;
  c.discAdd = core::AmtLt(c.discAmt, 0, decimals) ? 1 : 0;
  if (c.discAdd) c.discAmt = -c.discAmt;
  c.discPct = DiscountPercent(gross, c.discAmt, decimals);
}

double DiscountPercent(double gross, double amt, int decimals) {
  return core::AmtEq(gross, 0, decimals) ? 0 : amt * 100.0 / gross;
}

bool AboveMaxDiscount(double percent, double maxPercent) { return core::AmtGt(percent, maxPercent, 4); }

double DiscountAtPercent(double gross, double percent, int decimals) {
  return core::RoundDec(gross * percent / 100.0, decimals);
}

}  // namespace vouentry
