// Calendar arithmetic: day counts of civil dates checked against counts made
// independently, and the way back for every day across leap-rule edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/sys/civil.h"

namespace {

TEST(CivilTest, DaysOfKnownDatesBothWays) {
  struct Case {
    int64_t year;
    int month, day;
    int64_t days;
  };
  const Case cases[] = {
      {1970, 1, 1, 0},          {1969, 12, 31, -1},        {1899, 12, 30, -25569},  // the workbooks' day 0
      {2000, 2, 29, 11016},     {2000, 3, 1, 11017},       {1900, 3, 1, -25508},    // 1900 has no 29 February
      {1600, 2, 29, -135081},   {2026, 12, 15, 20802},     {9999, 12, 31, 2932896},
      {1, 1, 1, -719162},       {0, 3, 1, -719468},        {-1, 3, 1, -719834},     // before year 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(plat::DaysFromCivil(c.year, c.month, c.day), c.days);
    const plat::CivilDate back = plat::CivilFromDays(c.days);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
  }
}

TEST(CivilTest, DayPastMonthEndCountsOn) {
  EXPECT_EQ(plat::DaysFromCivil(1700, 2, 29), plat::DaysFromCivil(1700, 3, 1));
  EXPECT_EQ(plat::DaysFromCivil(2023, 4, 31), plat::DaysFromCivil(2023, 5, 1));
}

TEST(CivilTest, EveryDayFollowsTheLastAcrossCenturies) {
  // From 1 March 1599 to 1 March 2401 day by day: each date is the day after
  // the one before, months have their lengths, and leap days fall as the
  // Gregorian rule says.
  const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  plat::CivilDate prev = plat::CivilFromDays(plat::DaysFromCivil(1599, 3, 1));
  for (int64_t z = plat::DaysFromCivil(1599, 3, 2); z <= plat::DaysFromCivil(2401, 3, 1); ++z) {
    const plat::CivilDate c = plat::CivilFromDays(z);
    ASSERT_EQ(plat::DaysFromCivil(c.year, c.month, c.day), z);
    const bool leap = (prev.year % 4 == 0 && prev.year % 100 != 0) || prev.year % 400 == 0;
    const int length = kMonthDays[prev.month - 1] + (prev.month == 2 && leap);
    if (prev.day < length) {
      ASSERT_EQ(c.year, prev.year);
      ASSERT_EQ(c.month, prev.month);
      ASSERT_EQ(c.day, prev.day + 1);
    } else {
      ASSERT_EQ(c.day, 1) << z;
      ASSERT_EQ(c.month, prev.month == 12 ? 1 : prev.month + 1) << z;
      ASSERT_EQ(c.year, prev.year + (prev.month == 12)) << z;
    }
    prev = c;
  }
}

}  // namespace
