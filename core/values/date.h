// Packed dates: int32 (month index << 8) | (day - 1), the month index
// counting months from January of the open company's base year, so packed
// dates sort in date order; -1 is no date. Financial years run 12 months
// from a month index congruent to the company's first month F (mod 12).
// Day arithmetic is done on the civil calendar in whole days, so no
// daylight-saving change can shift a result. Texts come back in a static
// buffer per routine, valid until its next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

using PackedDate = int32_t;

struct DateRange {
  PackedDate from = -1;
  PackedDate to = -1;
};

constexpr PackedDate kNoDate = -1;
constexpr PackedDate MakeDate(int32_t monthIndex, int32_t day) { return (monthIndex << 8) | (day - 1); }
constexpr int32_t MonthOf(PackedDate d) { return d >> 8; }
constexpr int32_t DayOf(PackedDate d) { return (d & 0xFF) + 1; }

// Calendar year and month (1 to 12) of a month index.
int32_t CalendarYear(int32_t monthIndex);
int32_t CalendarMonth(int32_t monthIndex);

// Calendar arithmetic, said once. Division rounding towards minus infinity
// and its remainder (0 to b - 1 for b > 0): month indexes may be negative.
constexpr int32_t FloorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int32_t FloorMod(int32_t a, int32_t b) { return a - FloorDiv(a, b) * b; }
// Gregorian leap years: divisible by 4 and not by 100 unless by 400.
constexpr bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// Days of a calendar month (1 to 12) of a calendar year.
int DaysInCalendarMonth(int64_t year, int month);
// The label of an accounting year starting in `calendarYear`: "2025-26" for
// a year that runs into the next calendar year, "2025 " for one that starts
// in January.
std::string YearLabel(int32_t calendarYear, bool spansTwoYears);

// "%02d/%02d/%04d", day first, or month first when the company's date
// format says so and `forceDayFirst` is 0. Empty for no date.
const char* DateText(PackedDate date, int forceDayFirst = 0);
// "<from> to <to>", or "DATE RANGE ERROR" when to < from.
void DateRangeText(const DateRange& range, char* out, size_t size);
// "January 2025" (with year) or "January"; the short forms "Jan 2025", "Jan".
const char* MonthName(int32_t monthIndex, int withYear);
const char* MonthNameShort(int32_t monthIndex, int withYear);
// 0 (Sunday) to 6 (Saturday); "Sun" ... "Sat".
int WeekDay(PackedDate date);
const char* WeekDayName(int n);

// Reads a typed date (day, month, year separated by '.', '-' or '/');
// missing parts come from `date`. On success stores it and returns 1;
// otherwise 0, after message 130, 61204 or 57698 when `show` is set.
int ParseDate(const char* text, PackedDate& date, int show, int forceDayFirst = 0);

int DaysInMonth(int32_t monthIndex);
// Whole days from a to b (negative when b is earlier).
int32_t DaysBetween(PackedDate a, PackedDate b);
// The date n days later (earlier for negative n); -1 before the base year.
PackedDate AddDays(PackedDate date, int32_t n);
PackedDate NextDay(PackedDate date);
// Today (local time); -1 when today lies before month F mod 12 of the base year.
PackedDate TodayDate();

// The financial year holding a date: its first month index, first and last day.
int32_t YearStartMonthOf(PackedDate date);
PackedDate YearStartOf(PackedDate date);
PackedDate YearEndOf(PackedDate date);
// YearStartOf(from) when both ends lie in one financial year, else from.
PackedDate RangeYearStart(const DateRange& range);
void CurYearRange(DateRange& range);
int IsInCurYear(PackedDate date);

// Absolute dates count months from year 0, for dates passed between companies.
void DateToAbs(PackedDate& date);
void RangeToAbs(DateRange& range);
// 0 (date unchanged) for a date before the base year.
int DateFromAbs(PackedDate& date);
int RangeFromAbs(DateRange& range);

// The date test of every new voucher: 1 when a voucher may be added with
// this date, after the questions it needs; 0 when refused (a locked date
// first, told as the refusal of `action`).
int CheckVouDate(PackedDate date, const char* action = "add voucher");

}  // namespace core
