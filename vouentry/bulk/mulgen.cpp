// Generation of the Multiple Vouchers rows (see mulgen.h).
#include "vouentry/bulk/mulgen.h"

#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/values/date.h"

namespace vouentry {

namespace {

// A uniform integer from 0 to n - 1 (n > 0).
int64_t Draw(std::mt19937& random, int64_t n) { return std::uniform_int_distribution<int64_t>(0, n - 1)(random); }

}  // namespace

// Walks twelve months and passes each candidate day to `add`, which applies the date range and the
// row limit. Days count from 0 here: the 1st is 0. Rows already in the list count towards the
// limit.
void GenerateMulVouRows(const MulVouPattern& p, int32_t firstMonth, std::mt19937& random,
                        std::vector<MulVouRow>& rows) {
  // The range in hundredths, truncated toward 0.
  const int64_t w = p.vary ? 2 * int64_t(std::trunc(p.amount * p.percent)) : 0;
  // For 1000 at 5 percent w is 10000, r runs from 0 to 9999 and the change from -50.00 to +49.99
  // before rounding.
  auto amountOf = [&]() {
    if (w <= 0) return p.amount;
    const int64_t r = Draw(random, w);
    return core::RoundNearest(p.amount + double(r - w / 2) / 100.0, p.step);
  };
  auto add = [&](int32_t month, int day) {
    const int32_t date = (month << 8) | day;
    // Tested before amountOf, so a dropped date uses up no random number for its amount.
    if (date < p.from || date > p.to || int(rows.size()) >= kMaxMulVouRows) return;
    rows.push_back({date, amountOf()});
  };
  for (int32_t m = firstMonth; m < firstMonth + 12; ++m) {
    const int last = core::DaysInMonth(m) - 1;
    switch (p.kind) {
      case MulVouPattern::kMonthlyBetween: {
        // Days 1 to 5 give a = 0 and span = 5. A reversed pair gives span 0 and uses the first
        // day; day 31 falls back to the month's last.
        const int a = p.firstDay - 1, b = p.lastDay - 1;
        const int span = std::max(0, b - a + 1);
        int day = span > 0 ? a + int(Draw(random, span)) : a;
        add(m, std::max(std::min(day, last), 0));
        break;
      }
      case MulVouPattern::kMonthlyBeforeLast:
        add(m, std::max(std::min(last - p.daysBeforeLast, last), 0));
        break;
      case MulVouPattern::kWeekly:
        for (int d = 0; d <= last; ++d)
          if (core::WeekDay((m << 8) | d) == p.weekDay) add(m, d);
        break;
      case MulVouPattern::kDaily:
        for (int d = 0; d <= last; ++d) add(m, d);
        break;
    }
  }
}

}  // namespace vouentry
