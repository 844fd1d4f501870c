// Account lines made from a voucher's item lines ("cooking"): one line per
// distinct item-line account after the party's line, with the sum of that
// account's item amounts and the cooked flag set.
#pragma once

#include <cstdint>

#include "model/vouchers/voucher.h"

namespace model {

// The most account lines a stored voucher holds (the store refuses more).
inline constexpr int32_t kMaxStoredASplit = kMaxASplit - 1;

// Inserts a cleared account line at index `at` (0 <= at <= count), moving the
// later lines with their parts down. 0 when the voucher has no room.
int InsertAccLine(CVoucher& v, int at);

// Cooks the item lines: for each distinct account of the item lines, in the
// order the accounts first appear, a cooked account line after line 0 (line
// 1, 2, ...) with the sum of the amounts of the item lines that carry it;
// then the header's party and party amount from account line 0. 0, with the
// voucher unchanged, when the lines would not fit.
int MakeAccLines(CVoucher& v);

}  // namespace model
