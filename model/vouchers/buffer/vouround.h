// The money of a voucher put on the company's decimals before it is stored:
// every amount as a screen shows it, the voucher still balanced, and what
// had to move to keep it so reported to the caller.
#pragma once

#include <string>
#include <vector>

#include "model/vouchers/buffer/voucher.h"

namespace model {

// An account line the rounding moved off its own rounding so that the
// voucher's lines still balance.
struct MovedMoneyLine {
  int line;        // index of the account line
  double written;  // its amount before the rounding
  double stored;   // its amount after
};

// Rounds the amounts of `v` to `decimals`: lines that balance as written
// still balance (the gap put on the lines rounding moved most, listed in
// `moved`), parts that make up a line (cost-centre shares, bill adjustments,
// the item lines of a cooked line) still make it up, others each to its
// own. False when amounts were written but all of them round to zero and no
// quantity moves: a voucher of nothing, which is not to be stored.
bool RoundVoucherMoney(CVoucher& v, int decimals, std::vector<MovedMoneyLine>* moved);

// "Sales 12 of 10/04/2025" (the number and reference when it has them).
std::string DescribeVoucher(const CVoucher& v);

}  // namespace model
