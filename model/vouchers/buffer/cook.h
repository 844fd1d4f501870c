// Account lines made from a voucher's item lines ("cooking"): one line per
// distinct item-line account after the party's line, with the sum of that
// account's item amounts and the cooked flag set.
#pragma once

#include <cstdint>

#include "model/vouchers/buffer/voucher.h"

namespace model {

// The most account lines a stored voucher holds (the store refuses more).
inline constexpr int32_t kMaxStoredASplit = kMaxASplit - 1;

// Inserts a cleared account line at `at` (0 <= at <= count), moving the later
// lines down with their cost-centre splits, bill adjustments, custom values
// and descriptions. 1, or 0 when the voucher holds the store's limit of lines
// already or the index is outside.
int InsertAccLine(CVoucher& v, int at);

// Cooks the item lines: for the k-th distinct account of the item lines, in
// the order the accounts first appear, a cooked account line at k + 1 with the
// sum of the amounts of the item lines that carry it; then the header's party
// and party amount become account line 0 (a buffer without lines gets it).
// 0, with the voucher unchanged, when the lines would not fit.
int MakeAccLines(CVoucher& v);

}  // namespace model
