// Calendar arithmetic on the proleptic Gregorian calendar: a civil date as a
// count of days from 1970-01-01 and back, exact for every year (before 1970
// and before year 0 too). The one copy the dates of the books and the
// workbooks' date serials both count with.
#pragma once

#include <cstdint>

namespace plat {

struct CivilDate {
  int64_t year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Days from 1970-01-01 to `year`-`month`-`day` (negative before it). A day
// past the month's end counts on into the next month.
int64_t DaysFromCivil(int64_t year, int month, int day);
// The civil date `days` days after 1970-01-01.
CivilDate CivilFromDays(int64_t days);

}  // namespace plat
