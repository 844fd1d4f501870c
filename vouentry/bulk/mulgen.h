// The rows of the Multiple Vouchers dialog and their generation from a
// date pattern over the current accounting year, with an optional random
// variation of the amount rounded to a step.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace vouentry {

struct MulVouRow {
  int32_t date = 0;  // packed date
  double amount = 0;
};

constexpr int kMaxMulVouRows = 500;

struct MulVouPattern {
  enum Kind { kMonthlyBetween, kMonthlyBeforeLast, kWeekly, kDaily };
  Kind kind = kMonthlyBetween;
  int firstDay = 1, lastDay = 5;  // kMonthlyBetween, as typed (1-based)
  int daysBeforeLast = 0;         // kMonthlyBeforeLast
  int weekDay = 1;                // kWeekly, 0 Sunday to 6 Saturday
  int32_t from = 0, to = 0;       // packed dates, both included
  double amount = 0;
  bool vary = false;
  double percent = 0;             // of the amount, when vary
  double step = 1;                // rounding of varied amounts
};

// Appends the rows of the pattern for the 12 months from `firstMonth`
// while `rows` holds fewer than kMaxMulVouRows. Without variation each row
// gets the amount exactly; with it, an amount spread evenly from amount -
// percent to amount + percent, rounded to the step (a range of 0 hundredths
// gives the amount itself).
void GenerateMulVouRows(const MulVouPattern& p, int32_t firstMonth, std::mt19937& random,
                        std::vector<MulVouRow>& rows);

}  // namespace vouentry
