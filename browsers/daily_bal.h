// Daily balances of an account or a group over the current accounting year:
// the balance or movement of one day, the yearly statistics of the daily
// closing balances, and the day grid's cell layout.
#pragma once

#include <cstdint>
#include <vector>

#include "core/values/date.h"

namespace browsers {

struct DailySubject {
  int index = -1;
  bool group = false;
};

// The balance at the end of `day` counted from the year start `start` (for
// revenue accounts and cost centres the movement since `start`).
double DayBalance(const DailySubject& s, core::PackedDate day, core::PackedDate start);
// The movement of `day` alone.
double DayMovement(const DailySubject& s, core::PackedDate day);

struct YearStats {
  double minimum = 0, maximum = 0, average = 0;
  int days = 0;
};
// The statistics of the daily closing balances of the twelve months from
// `firstMonth` (a month index), compared with `decimals`.
YearStats DailyYearStats(const DailySubject& s, int32_t firstMonth, int decimals);

// One day's place in the grid: the day box and the value box.
struct DayCell {
  int left = 0, top = 0, right = 0, bottom = 0;  // the whole cell
  int dayRight = 0, valueLeft = 0;
};
// The cells of a month of `days` days in an area of `width` x `height`
// pixels with the font height `h`: three columns of 11 rows, day s in
// column s / 11, row s % 11.
std::vector<DayCell> DayGrid(int left, int top, int width, int height, int h, int days);

}  // namespace browsers
