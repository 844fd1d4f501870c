// The computation behind the formula sundry entries of custom voucher
// types: the formula language (left to right, no precedence: stored
// formulas rely on it) and the pass that turns the entries' definitions
// into working amounts and running totals. No window is involved.
#pragma once

#include <array>
#include <string>

#include "model/custom/cusrec.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

class SundCalc {
 public:
  // Over working copies of `count` entries (at most 20) of voucher `v`.
  SundCalc(std::array<model::CusVouEntry, model::kCusVouMaxEntries>& entries, int count, const model::CVoucher& v,
           bool journal);

  // The formula of entry `m` over the entries before it.
  double EvalFormula(const std::string& formula, int m) const;
  // Recomputes entries from `start` on (see the notes in the source). In
  // journal mode the first balancing entry takes the amount that balances
  // the voucher with its own amount taken out; without one nothing is
  // assigned.
  void Recalc(int start);
  // The working amount typed for entry m (entered positive), signed by the entry.
  void SetTyped(int m, double value);
  // The wording of an entry's sign: "Add"/"Less" or "Dr"/"Cr".
  std::string SignText(int m) const;
  // The positive amount reads "Add" (inward vouchers) or "Less" (outward).
  bool PositiveIsAdd() const;
  // A `signType` 2 entry set to Add (or Less) by the user.
  void SetAdd(int m, bool add);
  bool Negative(int m) const { return negative_[size_t(m)] != 0; }
  // The multiplier of an item-tax entry from its working account's tax rate.
  static double TaxMultiplier(int account);

  double spTotal = 0;
  double qty = 0;
  int nItems = 0;
  int keepTyped = 0;
  int typedKept = 0;

 private:
  static double AddTo(double total, double amount);
  double RawValue(int m, double rTotal);
  double ItemTaxes(int account) const;
  bool Signed(int m) const;

  std::array<model::CusVouEntry, model::kCusVouMaxEntries>& e_;
  int count_;
  const model::CVoucher& v_;
  bool journal_;
  std::array<int, model::kCusVouMaxEntries> negative_{};
};

}  // namespace vouentry
