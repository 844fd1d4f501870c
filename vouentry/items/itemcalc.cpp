// Recalculation of an item line; see itemcalc.h.
#include "vouentry/items/itemcalc.h"

#include <cstdint>

#include "core/values/amount.h"

namespace vouentry {

// A line's money is worked in whole units of the last decimal: the gross
// (qty x rate on their decimal values) rounded first, the discount rounded
// from it, and the amount their exact difference, so that the figures
// shown add up as a person checks them and none depends on binary noise.
namespace {

using core::AmtUnits;
using core::UnitsAmt;

int64_t Gross(const ItemLineCalc& c, int d) { return AmtUnits(core::RoundProduct(c.qty, c.rate, d), d); }

double Percent(int64_t disc, int64_t gross) { return gross == 0 ? 0 : double(disc) * 100.0 / double(gross); }

}  // namespace

int Recalculate(ItemLineCalc& c, int kind, const RecalcRules& rules) {
  const int d = rules.decimals;
  int cut = 0;
  // A cut percent runs the whole step again as a typed percent; the second
  // pass cannot cut again, so this ends after two passes at most.
  for (int pass = 0; pass < 2; ++pass) {
    const int64_t gross = Gross(c, d);
    int64_t disc = AmtUnits(c.discAmt, d);
    // A discount is no more than the gross.
    auto capLess = [&] {
      if (!c.discAdd && disc > gross) disc = gross;
    };
    capLess();
    if (kind == kRecalcDiscPercent || (rules.askPercent && kind != kRecalcDiscAmount)) {
      disc = AmtUnits(core::RoundProduct(UnitsAmt(gross, d), c.discPct / 100.0, d), d);
      capLess();
    }
    int64_t amount;
    if (kind != kRecalcAmount) {
      amount = c.discAdd ? gross + disc : gross - disc;
    } else {
      amount = AmtUnits(c.amount, d);
      disc = gross - amount;
      c.discAdd = disc < 0 ? 1 : 0;
      if (c.discAdd) disc = -disc;
    }
    c.amount = UnitsAmt(amount, d);
    c.discAmt = UnitsAmt(disc, d);
    c.discPct = Percent(disc, gross);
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
  const int64_t gross = Gross(c, decimals);
  int64_t disc = gross - AmtUnits(c.amount, decimals);
  c.discAdd = disc < 0 ? 1 : 0;
  if (c.discAdd) disc = -disc;
  c.discAmt = UnitsAmt(disc, decimals);
  c.discPct = Percent(disc, gross);
}

double DiscountPercent(double gross, double amt, int decimals) {
  return core::AmtEq(gross, 0, decimals) ? 0 : amt * 100.0 / gross;
}

bool AboveMaxDiscount(double percent, double maxPercent) { return core::AmtGt(percent, maxPercent, 4); }

double DiscountAtPercent(double gross, double percent, int decimals) {
  return core::RoundProduct(core::RoundDec(gross, decimals), percent / 100.0, decimals);
}

}  // namespace vouentry
