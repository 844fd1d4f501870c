// Daily balances through the account and group balance queries; the yearly
// statistics always come from the closing balances, whatever the view.
#include "browsers/daily_bal.h"

#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

namespace browsers {

// Answers balance questions for one account or group and lays out a month's day grid. DayBalance
// and DayMovement choose between the group and account lists by s.group, and DailyYearStats runs
// DayBalance over twelve months. DayGrid is plain geometry and reads no balances. No state is kept
// here between calls.
double DayBalance(const DailySubject& s, core::PackedDate day, core::PackedDate start) {
  if (s.group) return model::GrpList().SumPeriodBal(s.index, day, start, 0);
  return model::AccList().GetPeriodBal(s.index, day, start);
}

double DayMovement(const DailySubject& s, core::PackedDate day) {
  if (s.group) return model::GrpList().SumMovement(s.index, day, day, 0);
  return model::AccList().GetMovement(s.index, day, day);
}

// Costs one balance query per day plus one for the seed, all counted from the same year start. The
// average weighs every day equally, also days without a movement.
YearStats DailyYearStats(const DailySubject& s, int32_t firstMonth, int decimals) {
  const core::PackedDate start = core::MakeDate(firstMonth, 1);
  YearStats st;
  // Seeded with the first day's balance rather than 0, which would be a false minimum for a year
  // whose balances all stay positive.
  st.minimum = st.maximum = DayBalance(s, start, start);
  double sum = 0;
  for (int32_t m = firstMonth; m < firstMonth + 12; ++m) {
    const int n = core::DaysInMonth(m);
    for (int d = 1; d <= n; ++d) {
      const double b = DayBalance(s, core::MakeDate(m, d), start);
      sum += b;
      if (core::AmtLt(b, st.minimum, decimals)) st.minimum = b;
      if (core::AmtGt(b, st.maximum, decimals)) st.maximum = b;
      ++st.days;
    }
  }
  st.average = st.days ? sum / st.days : 0;
  return st;
}

// Two gaps of h separate the three columns: width 320 and h 10 give columns of 100 starting at 0,
// 110 and 220. Integer division leaves spare pixels at the right and bottom.
std::vector<DayCell> DayGrid(int left, int top, int width, int height, int h, int days) {
  std::vector<DayCell> cells;
  const int colWidth = (width - 2 * h) / 3, rowHeight = height / 11;
  // s is zero-based, so the 12th day (s = 11) opens the second column; 33 is the grid's capacity.
  for (int s = 0; s < days && s < 33; ++s) {
    const int c = s / 11, r = s % 11;
    DayCell cell;
    cell.left = left + c * (h + colWidth);
    cell.right = cell.left + colWidth;
    cell.top = top + r * rowHeight + 1;
    cell.bottom = cell.top + rowHeight - 2;
    cell.dayRight = cell.left + 2 * h;
    cell.valueLeft = cell.left + 2 * h + 4;
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace browsers
