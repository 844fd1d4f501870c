// Packed dates: calendar arithmetic, financial years, texts.
#include "core/values/date.h"

#include <cstdio>
#include <ctime>

#include "core/values/company_context.h"
#include "platform/sys/civil.h"

namespace core {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Puts a date on a running count of days, so that differences, weekdays and day steps need no
// month lengths. The count depends on the company's base year, since the month index does.
int64_t DaysOf(PackedDate date) {
  int32_t m = MonthOf(date);
  return plat::DaysFromCivil(CalendarYear(m), CalendarMonth(m), DayOf(date));
}

// firstMonth is an index that may lie years past the base year; its place within a year is what
// finds any other financial year (15 gives 3).
int32_t FirstMonthMod() { return FloorMod(CompanyCtx().firstMonth, 12); }

}  // namespace

// Floor division keeps months before the base year right: with base 2000, index -1 is month 12 of
// 1999.
int32_t CalendarYear(int32_t monthIndex) { return CompanyCtx().bookStart + FloorDiv(monthIndex, 12); }
int32_t CalendarMonth(int32_t monthIndex) { return FloorMod(monthIndex, 12) + 1; }

const char* DateText(PackedDate date, int forceDayFirst) {
  thread_local char buf[32];
  if (date < 0) {
    buf[0] = 0;
    return buf;
  }
  int32_t m = MonthOf(date);
  int day = DayOf(date), month = CalendarMonth(m), year = CalendarYear(m);
  if (CompanyCtx().dateFormat == 1 && !forceDayFirst)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  return buf;
}

void DateRangeText(const DateRange& range, char* out, size_t size) {
  if (range.to < range.from) {
    std::snprintf(out, size, "DATE RANGE ERROR");
    return;
  }
  // The first text is copied out because the second DateText call overwrites the same buffer.
  char from[32];
  std::snprintf(from, sizeof from, "%s", DateText(range.from));
  std::snprintf(out, size, "%s to %s", from, DateText(range.to));
}

const char* MonthName(int32_t monthIndex, int withYear) {
  thread_local char buf[32];
  const char* name = kMonths[FloorMod(monthIndex, 12)];
  if (withYear)
    std::snprintf(buf, sizeof buf, "%s %04d", name, CalendarYear(monthIndex));
  else
    std::snprintf(buf, sizeof buf, "%s", name);
  return buf;
}

const char* MonthNameShort(int32_t monthIndex, int withYear) {
  thread_local char buf[32];
  const char* name = kMonthsShort[FloorMod(monthIndex, 12)];
  if (withYear)
    std::snprintf(buf, sizeof buf, "%s %04d", name, CalendarYear(monthIndex));
  else
    std::snprintf(buf, sizeof buf, "%s", name);
  return buf;
}

// The added 7 lifts the negative remainder of days before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3,
// a Wednesday.
int WeekDay(PackedDate date) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DaysOf(date) % 7) + 7 + 4) % 7);
}

const char* WeekDayName(int n) { return kWeekDays[FloorMod(n, 7)]; }

int DaysInCalendarMonth(int64_t year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

int DaysInMonth(int32_t monthIndex) { return DaysInCalendarMonth(CalendarYear(monthIndex), CalendarMonth(monthIndex)); }

// A label over two years ends in two digits that wrap at the century: 1999 gives "1999-00". The
// single-year label ends in a space.
std::string YearLabel(int32_t calendarYear, bool spansTwoYears) {
  char label[24];
  if (spansTwoYears)
    std::snprintf(label, sizeof label, "%04d-%02d", int(calendarYear), int(FloorMod(calendarYear + 1, 100)));
  else
    std::snprintf(label, sizeof label, "%04d ", int(calendarYear));
  return label;
}

int32_t DaysBetween(PackedDate a, PackedDate b) { return static_cast<int32_t>(DaysOf(b) - DaysOf(a)); }

PackedDate AddDays(PackedDate date, int32_t n) {
  const plat::CivilDate c = plat::CivilFromDays(DaysOf(date) + n);
  int64_t index = (c.year - CompanyCtx().bookStart) * 12 + (c.month - 1);
  // The month index sits above the 8 bits of the day, so a larger one would not fit in 32 bits.
  if (index < 0 || index > (INT32_MAX >> 8)) return kNoDate;
  return MakeDate(static_cast<int32_t>(index), c.day);
}

PackedDate NextDay(PackedDate date) {
  int32_t m = MonthOf(date);
  // The day is the lowest part of the packed value, so within a month adding 1 is enough.
  if (DayOf(date) < DaysInMonth(m)) return date + 1;
  return MakeDate(m + 1, 1);
}

PackedDate TodayDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  int32_t index = (tm.tm_year + 1900 - CompanyCtx().bookStart) * 12 + tm.tm_mon;
  // Months of the base year before the financial year's first month give no date: with a first
  // month of 3, indexes 0 to 2 are refused.
  if (index < FirstMonthMod()) return kNoDate;
  return MakeDate(index, tm.tm_mday);
}

int32_t YearStartMonthOf(PackedDate date) {
  int32_t f = FirstMonthMod();
  // With f = 3, month 14 gives 3 and month 15 gives 15; month 1 floors to -9, a start before the
  // base year.
  return f + FloorDiv(MonthOf(date) - f, 12) * 12;
}

PackedDate YearStartOf(PackedDate date) { return MakeDate(YearStartMonthOf(date), 1); }

PackedDate YearEndOf(PackedDate date) {
  int32_t last = YearStartMonthOf(date) + 11;
  return MakeDate(last, DaysInMonth(last));
}

PackedDate RangeYearStart(const DateRange& range) {
  // A range across financial years has no single year start, so its own first day stands.
  if (YearStartMonthOf(range.from) == YearStartMonthOf(range.to)) return YearStartOf(range.from);
  return range.from;
}

void CurYearRange(DateRange& range) {
  // Taken whole, not modulo 12, as this is one particular year: 15 gives months 15 to 26.
  int32_t f = CompanyCtx().firstMonth;
  range.from = MakeDate(f, 1);
  range.to = MakeDate(f + 11, DaysInMonth(f + 11));
}

int IsInCurYear(PackedDate date) {
  DateRange r;
  CurYearRange(r);
  return date >= r.from && date <= r.to ? 1 : 0;
}

void DateToAbs(PackedDate& date) {
  // 3072 is 12 months of 256, one packed year. The result no longer depends on the base year; a
  // second call would shift it again.
  if (date >= 0) date += CompanyCtx().bookStart * 3072;
}

void RangeToAbs(DateRange& range) {
  DateToAbs(range.from);
  DateToAbs(range.to);
}

// Undoes DateToAbs. A negative date passes unchanged as success; one before the base year returns
// 0 and stays as it was.
int DateFromAbs(PackedDate& date) {
  if (date < 0) return 1;
  PackedDate rel = date - CompanyCtx().bookStart * 3072;
  if (rel < 0) return 0;
  date = rel;
  return 1;
}

int RangeFromAbs(DateRange& range) {
  // Worked on a copy, so a failure at either end leaves the caller's range whole.
  DateRange r = range;
  if (!DateFromAbs(r.from) || !DateFromAbs(r.to)) return 0;
  range = r;
  return 1;
}

}  // namespace core
