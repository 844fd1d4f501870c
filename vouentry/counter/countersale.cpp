// CounterSale: the line table of a counter sale and its voucher.
#include "vouentry/counter/countersale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/entry_amounts.h"

namespace vouentry {

// Looks for the first line that a quantity of this kind may join. The rate must be equal to the
// last bit, while the sign is judged to 4 decimals. A line whose quantity counts as zero is
// neither sale nor return and is never matched.
int CounterSale::Find(int32_t item, double qty, double rate) const {
  const bool ret = core::AmtLt(qty, 0, 4);
  for (int i = 0; i < count_; ++i) {
    const CounterLine& l = lines_[size_t(i)];
    if (l.item != item || l.rate != rate) continue;
    if (ret ? core::AmtLt(l.qty, 0, 4) : core::AmtGt(l.qty, 0, 4)) return i;
  }
  return -1;
}

int CounterSale::Add(int32_t item, double qty, double rate) {
  const int at = Find(item, qty, rate);
  if (at >= 0) {
    // The merged line keeps its own custom text.
    lines_[size_t(at)].qty += qty;
    return at;
  }
  // Tested only after the merge has failed, so a full table still takes repeated scans of items it
  // already holds.
  if (count_ >= kMaxLines) return -1;
  lines_[size_t(count_)] = CounterLine{item, qty, rate, {}};
  return count_++;
}

int CounterSale::Remove(int i) {
  if (i < 0 || i >= count_) return 0;
  for (int k = i; k + 1 < count_; ++k) lines_[size_t(k)] = std::move(lines_[size_t(k + 1)]);
  lines_[size_t(--count_)] = CounterLine{};
  return 1;
}

int CounterSale::StepUp(int i) {
  if (i < 0 || i >= count_) return 0;
  // The step is towards plus for a return as well: -3 becomes -2.
  lines_[size_t(i)].qty += 1.0;
  return 1;
}

int CounterSale::StepDown(int i) {
  if (i < 0 || i >= count_) return 0;
  CounterLine& l = lines_[size_t(i)];
  // A quantity of 2.5 goes to 1.5, then 0.5, and the next step removes the line. A return is below
  // 1 from the start, so its first step down removes it whole.
  if (l.qty > 1.0) l.qty -= 1.0;
  else Remove(i);
  return 1;
}

void CounterSale::Clear() {
  for (int i = 0; i < count_; ++i) lines_[size_t(i)] = CounterLine{};
  count_ = 0;
}

namespace {
}  // namespace

// A line's amount rounds as every amount does (half a paisa goes up), from
// the decimal product of its quantity and rate.
double CounterSale::LineAmount(const CounterLine& l) { return core::RoundProduct(l.qty, l.rate, Dec()); }

// Totals are counted in whole units of the last decimal: the lines as shown
// added up, in any order.
double CounterSale::Sale() const {
  // Adding integers avoids the drift of summed doubles: with 2 decimals, 10.10 and 0.20 count as
  // 1010 + 20 = 1030 units, which is 10.30.
  int64_t s = 0;
  for (int i = 0; i < count_; ++i)
    if (!(lines_[size_t(i)].qty < 0)) s += core::AmtUnits(LineAmount(lines_[size_t(i)]), Dec());
  return core::UnitsAmt(s, Dec());
}

double CounterSale::Gross() const {
  int64_t s = 0;
  for (int i = 0; i < count_; ++i) s += core::AmtUnits(LineAmount(lines_[size_t(i)]), Dec());
  return core::UnitsAmt(s, Dec());
}

// Mirrors Add: it uses the same Find, so the line tested is the one Add would leave. A result of
// -1 passes on to FitsWith as a new line. Room in the table isn't tested here; Add reports that
// itself.
int CounterSale::FitsAfterAdd(int32_t item, double qty, double rate) const {
  const int at = Find(item, qty, rate);
  CounterLine line{item, qty, rate, {}};
  if (at >= 0) line.qty += lines_[size_t(at)].qty;
  return FitsWith(at, line);
}

// Works out the totals as if the change were made, without touching the table: the old line's
// amount is taken out and the new one put in. With a gross of 500, a line going from 100 to 150
// tests 550.
int CounterSale::FitsWith(int at, const CounterLine& line) const {
  const int d = Dec();
  int64_t gross = core::AmtUnits(Gross(), d), sale = core::AmtUnits(Sale(), d);
  if (at >= 0 && at < count_) {
    const CounterLine& old = lines_[size_t(at)];
    gross -= core::AmtUnits(LineAmount(old), d);
    // The old and the new quantity are each tested for their sign, as only lines that are not
    // returns count in the sale.
    if (!(old.qty < 0)) sale -= core::AmtUnits(LineAmount(old), d);
  }
  const double amount = LineAmount(line);
  gross += core::AmtUnits(amount, d);
  if (!(line.qty < 0)) sale += core::AmtUnits(amount, d);
  // An overflowing product is no amount: every figure is tested as it stands.
  for (double x : {line.qty, line.rate, line.qty * line.rate, amount, core::UnitsAmt(gross, d), core::UnitsAmt(sale, d)})
    if (!std::isfinite(x) || !core::IsAmtOk(x)) return 0;
  return 1;
}

void CounterSale::Build(model::CVoucher& v, const model::CcConfigRec& cfg, int slot, int32_t date, double discount) {
  model::CVouList::InitVoucher(v);
  v.hdr.flags |= model::kVfCcVou | model::kVfPostItems;
  v.hdr.date = date;
  v.hdr.type = model::kVtSales;
  v.hdr.cusVouId = slot;
  v.hdr.cISplit = count_;
  int64_t s = 0;
  for (int i = 0; i < count_; ++i) {
    CounterLine& l = lines_[size_t(i)];
    model::ISplit& it = v.items[size_t(i)];
    model::CVouList::InitISplit(it);
    it.acc = cfg.accSale;
    it.item = l.item;
    it.rate = l.rate;
    it.qty = -l.qty;
    it.amt = -LineAmount(l);
    it.secUnit = 0;
    it.secQty = -l.qty;
    v.itemCusData[size_t(i)] = l.cusText;
    // Summing the rounded item amounts, not the raw products, makes the sale account line equal
    // the item lines exactly.
    s += core::AmtUnits(it.amt, Dec());
  }
  model::ASplit* a = v.lines.data();
  // All three lines are initialised, but cASplit decides whether the third belongs to the voucher.
  for (int n = 0; n < 3; ++n) model::CVouList::InitASplit(a[n]);
  a[0].acc = cfg.drAcc;
  // The discount is taken off the net whether or not a discount line follows, so the lines balance
  // only if `discount` is 0 when the configuration has no discount account.
  a[0].amt = -core::UnitsAmt(s + core::AmtUnits(discount, Dec()), Dec());
  v.hdr.party = cfg.drAcc;
  v.hdr.amtParty = a[0].amt;
  a[1].acc = cfg.accSale;
  a[1].amt = core::UnitsAmt(s, Dec());
  // CCcViewVou leaves lines with this mark out when it adds up the discount.
  a[1].isCoocked = 1;
  v.hdr.cASplit = 2;
  if (cfg.accDiscount != -1 && discount != 0) {
    a[2].acc = cfg.accDiscount;
    a[2].amt = discount;
    a[2].isCoocked = 0;
    v.hdr.cASplit = 3;
  }
}

}  // namespace vouentry
