// The lines of one counter sale and the sales voucher they become: the
// merge of repeated scans, the line commands, the totals and the voucher's
// item and account lines. No windows; CCashCtr drives it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/counter/ccrec.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

// One rung-up line: item (account-list index), quantity (negative for a
// return), rate and the line's custom values (empty when none).
struct CounterLine {
  int32_t item = -1;
  double qty = 0;
  double rate = 0;
  std::string cusText;
};

class CounterSale {
 public:
  // The store takes at most 499 item lines; the line table stops there.
  static constexpr int kMaxLines = model::kMaxISplit - 1;

  int Count() const { return count_; }
  CounterLine& Line(int i) { return lines_[size_t(i)]; }
  const CounterLine& Line(int i) const { return lines_[size_t(i)]; }

  // Adds `qty` of `item` at `rate`: merged into the first line of the same
  // item, exactly the same rate and the same kind (return or not); else
  // appended. The line's index, or -1 when the table is full.
  int Add(int32_t item, double qty, double rate);
  // True when Add would append (no line to merge into).
  bool WouldAppend(int32_t item, double qty, double rate) const { return Find(item, qty, rate) < 0; }
  // Removes line i; the later lines move up. 0 outside the table.
  int Remove(int i);
  // Quantity + 1 / - 1 of line i; - 1 on a quantity of 1 or less deletes the
  // line. 0 outside the table.
  int StepUp(int i);
  int StepDown(int i);
  void Clear();

  // A line's amount: qty x rate rounded to the company's decimals, as the
  // screen shows it, the voucher stores it and the cashier collects it.
  static double LineAmount(const CounterLine& l);
  // Sum of the line amounts over the lines that are not returns.
  double Sale() const;
  // Sum of the line amounts over every line.
  double Gross() const;
  // 1 when Add(item, qty, rate) leaves every amount of the sale's voucher
  // (the line's quantity, rate and amount, the sale and its total) within
  // what a voucher keeps; 0 when the store would refuse the sale.
  int FitsAfterAdd(int32_t item, double qty, double rate) const;
  // The same with line `at` (-1: a new line) made `line`: the check of a
  // line changed after it was rung up.
  int FitsWith(int at, const CounterLine& line) const;

  // Fills `v` (initialised here) as the counter-sale voucher of
  // configuration `slot` (record `cfg`) dated `date` with `discount`: item
  // lines on the sale account, the debit account carrying the net, the
  // sale account the gross and the discount account the discount (left out
  // without a discount account or a zero discount). The line custom texts
  // are copied: a sale the store refuses keeps them.
  void Build(model::CVoucher& v, const model::CcConfigRec& cfg, int slot, int32_t date, double discount);

 private:
  int Find(int32_t item, double qty, double rate) const;

  std::array<CounterLine, kMaxLines> lines_{};
  int count_ = 0;
};

}  // namespace vouentry
