// Packed dates: texts, parsing, calendar arithmetic, financial years and
// the date test of new vouchers.
#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "tests/support/scripted_host.h"

namespace {

using core::MakeDate;

// A company whose books start in 2024 and whose year starts in April.
class DateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::CompanyContext ctx;
    ctx.bookStart = 2024;
    ctx.firstMonth = 3;  // April 2024
    ctx.booksCount = 15;
    ctx.curDate = MakeDate(5, 10);  // 10 June 2024
    core::CompanyCtx() = ctx;
  }
  void TearDown() override { core::CompanyCtx() = core::CompanyContext{}; }
};

TEST_F(DateTest, PackingSortsByDate) {
  EXPECT_EQ(MakeDate(3, 5), (3 << 8) | 4);
  EXPECT_LT(MakeDate(2, 31), MakeDate(3, 1));
  EXPECT_EQ(core::MonthOf(MakeDate(14, 5)), 14);
  EXPECT_EQ(core::DayOf(MakeDate(14, 5)), 5);
}

TEST_F(DateTest, Texts) {
  EXPECT_EQ(std::string(core::DateText(MakeDate(14, 5))), "05/03/2025");
  core::CompanyCtx().dateFormat = 1;
  EXPECT_EQ(std::string(core::DateText(MakeDate(14, 5))), "03/05/2025");
  EXPECT_EQ(std::string(core::DateText(MakeDate(14, 5), 1)), "05/03/2025");
  EXPECT_EQ(std::string(core::DateText(-1)), "");
  core::CompanyCtx().dateFormat = 0;
  char out[64];
  core::DateRangeText({MakeDate(3, 1), MakeDate(14, 31)}, out, sizeof out);
  EXPECT_EQ(std::string(out), "01/04/2024 to 31/03/2025");
  core::DateRangeText({MakeDate(3, 2), MakeDate(3, 1)}, out, sizeof out);
  EXPECT_EQ(std::string(out), "DATE RANGE ERROR");
  EXPECT_EQ(std::string(core::MonthName(14, 1)), "March 2025");
  EXPECT_EQ(std::string(core::MonthName(14, 0)), "March");
  EXPECT_EQ(std::string(core::MonthNameShort(8, 1)), "Sep 2024");
  EXPECT_EQ(core::WeekDay(MakeDate(0, 1)), 1);  // 1 January 2024 was a Monday
  EXPECT_EQ(std::string(core::WeekDayName(core::WeekDay(MakeDate(0, 7)))), "Sun");
}

struct ParseCase {
  const char* text;
  int dateFormat;
  int wantOk;
  core::PackedDate want;  // when ok
  int message;            // when refused
};

TEST_F(DateTest, ParseDateFillsMissingPartsFromTheFinancialYear) {
  const core::PackedDate given = MakeDate(5, 10);  // June 2024, year April 2024 - March 2025
  const ParseCase cases[] = {
      {"5/4", 0, 1, MakeDate(3, 5), 0},           // April: first calendar year
      {"5/3", 0, 1, MakeDate(14, 5), 0},          // March: next calendar year
      {"1/1", 0, 1, MakeDate(12, 1), 0},
      {"7", 0, 1, MakeDate(5, 7), 0},             // month of the given date
      {"  15.08.24", 0, 1, MakeDate(7, 15), 0},
      {"15-8-2024-", 0, 1, MakeDate(7, 15), 0},   // trailing separator dropped
      {"31/2", 0, 0, 0, 130},
      {"31/2/2025", 0, 0, 0, 130},
      {"29/2/2025", 0, 0, 0, 130},
      {"1/13/2025", 0, 0, 0, 61204},
      {"1/13", 0, 0, 0, 61204},
      {"x/4", 0, 0, 0, 130},
      {"5/y", 0, 0, 0, 61204},
      {"0/4", 0, 0, 0, 130},
      {"31/12/23", 0, 0, 0, 57698},
      {"1/1/85", 0, 0, 0, 57698},
      {"4/5/2024", 1, 1, MakeDate(3, 5), 0},      // month first
      {"3/5", 1, 1, MakeDate(14, 5), 0},
      {"9", 1, 1, MakeDate(5, 9), 0},
      {"13/5", 1, 0, 0, 61204},
      {"4/x", 1, 0, 0, 130},
  };
  for (const auto& c : cases) {
    core::CompanyCtx().dateFormat = c.dateFormat;
    testing_support::ScriptedHost host;
    if (!c.wantOk) host.ExpectMessage(c.message);
    core::PackedDate date = given;
    EXPECT_EQ(core::ParseDate(c.text, date, 1), c.wantOk) << c.text;
    EXPECT_EQ(date, c.wantOk ? c.want : given) << c.text;
  }
}

TEST_F(DateTest, ParseDateLeapDayAndQuietRefusal) {
  core::PackedDate date = MakeDate(5, 10);
  EXPECT_EQ(core::ParseDate("29/2/2024", date, 1), 1);
  EXPECT_EQ(date, MakeDate(1, 29));
  // Without the show flag a refusal asks nothing (the scripted host would fail).
  testing_support::ScriptedHost host;
  EXPECT_EQ(core::ParseDate("31/4", date, 0), 0);
  // Day first can be forced over a month-first company.
  core::CompanyCtx().dateFormat = 1;
  date = MakeDate(5, 10);
  EXPECT_EQ(core::ParseDate("5/3", date, 0, 1), 1);
  EXPECT_EQ(date, MakeDate(14, 5));
}

TEST_F(DateTest, CalendarArithmetic) {
  EXPECT_EQ(core::DaysInMonth(1), 29);                       // February 2024
  EXPECT_EQ(core::DaysInMonth(13), 28);                      // February 2025
  EXPECT_EQ(core::DaysInMonth((2100 - 2024) * 12 + 1), 28);  // not a leap year
  EXPECT_EQ(core::DaysInMonth((2000 - 2024) * 12 + 1), 29);
  EXPECT_EQ(core::DaysBetween(MakeDate(2, 1), MakeDate(3, 1)), 31);
  EXPECT_EQ(core::DaysBetween(MakeDate(3, 1), MakeDate(2, 1)), -31);
  EXPECT_EQ(core::DaysBetween(MakeDate(0, 1), MakeDate(12, 1)), 366);
  EXPECT_EQ(core::AddDays(MakeDate(1, 28), 2), MakeDate(2, 1));
  EXPECT_EQ(core::AddDays(MakeDate(12, 1), -366), MakeDate(0, 1));
  EXPECT_EQ(core::AddDays(MakeDate(0, 1), -1), -1);  // before the base year
  EXPECT_EQ(core::NextDay(MakeDate(1, 29)), MakeDate(2, 1));
  EXPECT_EQ(core::NextDay(MakeDate(11, 31)), MakeDate(12, 1));
  EXPECT_EQ(core::NextDay(MakeDate(3, 7)), MakeDate(3, 8));
}

// Whole days stay whole in a time zone with daylight-saving changes.
TEST_F(DateTest, DayArithmeticIsExactAcrossDaylightSaving) {
  std::string old = std::getenv("TZ") ? std::getenv("TZ") : "";
  for (const char* tz : {"America/New_York", "Europe/London", "Australia/Sydney"}) {
    setenv("TZ", tz, 1);
    tzset();
    for (int m = 0; m < 24; ++m) {
      core::PackedDate a = MakeDate(m, 1);
      core::PackedDate b = MakeDate(m + 1, 1);
      EXPECT_EQ(core::DaysBetween(a, b), core::DaysInMonth(m)) << tz << " month " << m;
      EXPECT_EQ(core::AddDays(a, core::DaysInMonth(m)), b) << tz << " month " << m;
      EXPECT_EQ(core::WeekDay(b), (core::WeekDay(a) + core::DaysInMonth(m)) % 7) << tz;
    }
  }
  setenv("TZ", old.c_str(), 1);
  tzset();
}

TEST_F(DateTest, FinancialYears) {
  EXPECT_EQ(core::YearStartMonthOf(MakeDate(14, 5)), 3);
  EXPECT_EQ(core::YearStartMonthOf(MakeDate(15, 1)), 15);
  EXPECT_EQ(core::YearStartMonthOf(MakeDate(2, 1)), -9);
  EXPECT_EQ(core::YearStartOf(MakeDate(14, 5)), MakeDate(3, 1));
  EXPECT_EQ(core::YearEndOf(MakeDate(3, 5)), MakeDate(14, 31));
  core::DateRange cur;
  core::CurYearRange(cur);
  EXPECT_EQ(cur.from, MakeDate(3, 1));
  EXPECT_EQ(cur.to, MakeDate(14, 31));
  EXPECT_TRUE(core::IsInCurYear(MakeDate(14, 31)));
  EXPECT_FALSE(core::IsInCurYear(MakeDate(15, 1)));
  EXPECT_FALSE(core::IsInCurYear(MakeDate(2, 31)));
  EXPECT_EQ(core::RangeYearStart({MakeDate(8, 5), MakeDate(10, 1)}), MakeDate(3, 1));
  EXPECT_EQ(core::RangeYearStart({MakeDate(8, 5), MakeDate(16, 1)}), MakeDate(8, 5));
}

TEST_F(DateTest, AbsoluteDatesPassBetweenCompanies) {
  core::PackedDate d = MakeDate(14, 5);
  core::DateToAbs(d);
  EXPECT_EQ(d, MakeDate(14, 5) + 2024 * 3072);
  EXPECT_EQ(d, MakeDate(2024 * 12 + 14, 5));
  core::CompanyCtx().bookStart = 2025;  // another company, books from 2025
  EXPECT_EQ(core::DateFromAbs(d), 1);
  EXPECT_EQ(d, MakeDate(2, 5));  // March 2025
  core::PackedDate early = MakeDate(2024 * 12 + 3, 1);
  EXPECT_EQ(core::DateFromAbs(early), 0);
  EXPECT_EQ(early, MakeDate(2024 * 12 + 3, 1));
  core::DateRange r{MakeDate(2025 * 12, 1), MakeDate(2024 * 12, 1)};
  EXPECT_EQ(core::RangeFromAbs(r), 0);
  EXPECT_EQ(r.from, MakeDate(2025 * 12, 1));  // unchanged when either end fails
}

TEST_F(DateTest, TodayBeforeTheBooksIsNoDate) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  core::CompanyCtx().bookStart = tm.tm_year + 1900;
  core::CompanyCtx().firstMonth = 0;
  EXPECT_EQ(core::TodayDate(), MakeDate(tm.tm_mon, tm.tm_mday));
  core::CompanyCtx().bookStart = tm.tm_year + 1901;
  EXPECT_EQ(core::TodayDate(), -1);
}

class CheckVouDateTest : public DateTest {
 protected:
  bool right_ = true;
  int rightAsked_ = 0;
  void SetUp() override {
    DateTest::SetUp();
    core::CompanyCtx().mayChangeCurYear = [this](bool) {
      ++rightAsked_;
      return right_;
    };
  }
};

TEST_F(CheckVouDateTest, DateInTheYearWithBooksPassesSilently) {
  testing_support::ScriptedHost host;
  EXPECT_EQ(core::CheckVouDate(MakeDate(8, 12)), 1);
  EXPECT_EQ(rightAsked_, 0);
}

TEST_F(CheckVouDateTest, OutOfRangeIsRefused) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(1416);
  EXPECT_EQ(core::CheckVouDate(614400), 0);
}

TEST_F(CheckVouDateTest, FarFutureAsksTwiceThenOffersTheBooks) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(1415, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(MakeDate(75, 1)), 0);
  host.ExpectMessage(1415, core::kIdYes);
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(61259, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(MakeDate(75, 1)), 1);
  EXPECT_NE(host.seen().back().text.find("by 72 months"), std::string::npos) << host.seen().back().text;
}

TEST_F(CheckVouDateTest, MistypedYearWouldSilentlyExtendTheBooksByYears) {
  // Books run to June 2025 (15 months); a date in April 2026 needs 24 more.
  testing_support::ScriptedHost host;
  const int32_t date = MakeDate(27, 10);
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(61259, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(date), 0);
  const std::string text = host.seen().back().text;
  EXPECT_NE(text.find(core::DateText(date, 1)), std::string::npos) << text;
  EXPECT_NE(text.find("by 24 months"), std::string::npos) << text;
  // Growth no one can undo: Enter answers No.
  EXPECT_TRUE(host.seen().back().style & core::kMbDefButton2) << "Yes is the default";
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(61259, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(date), 1);
  // Twelve months at once is the ordinary question about the year's books.
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(57741, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(MakeDate(16, 1)), 1);
}

TEST_F(CheckVouDateTest, OutsideTheYearNeedsTheRight) {
  right_ = false;
  testing_support::ScriptedHost host;
  host.ExpectMessage(1392);
  EXPECT_EQ(core::CheckVouDate(MakeDate(2, 1)), 0);
  EXPECT_EQ(host.seen().back().text, "Voucher date must be within current accounting year.");
  right_ = true;
  host.ExpectMessage(57742, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(MakeDate(2, 1)), 0);
  host.ExpectMessage(57742, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(MakeDate(2, 1)), 1);  // March 2024 has books
}

// A Yes to "Do you want to create account books for the year ?" returned 1
// and created nothing: the store then refused the voucher (1382). The
// books are created to the year's last month before the date passes, and
// a creation that fails refuses the date.
TEST_F(CheckVouDateTest, AYesCreatesTheBooksOfTheYear) {
  std::vector<int32_t> created;
  bool creates = true;
  core::CompanyCtx().createBooks = [&](int32_t lastMonth) {
    created.push_back(lastMonth);
    return creates;
  };
  testing_support::ScriptedHost host;
  const int32_t may2025 = MakeDate(13 + 3, 1);  // books end with March 2025 (month 14)
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(57741, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(may2025), 0);
  EXPECT_TRUE(created.empty()) << "nothing created after a No";
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(57741, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(may2025), 1);
  EXPECT_EQ(created, std::vector<int32_t>{3 + 12 + 11}) << "to March 2026, the year's last month";
  creates = false;
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(57741, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(may2025), 0);
  // More than a year at once: its own question, then the same creation.
  created.clear();
  creates = true;
  host.ExpectMessage(57742, core::kIdYes);
  host.ExpectMessage(61259, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(MakeDate(3 + 24, 1)), 1);
  EXPECT_EQ(created, std::vector<int32_t>{3 + 24 + 11});
}

TEST_F(CheckVouDateTest, MissingBooksInTheYear) {
  core::CompanyCtx().booksCount = 6;
  testing_support::ScriptedHost host;
  host.ExpectMessage(57741, core::kIdNo);
  EXPECT_EQ(core::CheckVouDate(MakeDate(8, 1)), 0);
  EXPECT_NE(host.seen().back().text.find("'2024-25'"), std::string::npos);
  right_ = false;
  host.ExpectMessage(1392);
  EXPECT_EQ(core::CheckVouDate(MakeDate(8, 1)), 0);
  // A year starting in January is labelled by its one calendar year.
  right_ = true;
  core::CompanyCtx().firstMonth = 12;
  core::CompanyCtx().booksCount = 12;
  host.ExpectMessage(57741, core::kIdYes);
  EXPECT_EQ(core::CheckVouDate(MakeDate(20, 1)), 1);
  EXPECT_NE(host.seen().back().text.find("'2025 '"), std::string::npos);
}

}  // namespace

namespace {

// The calendar helpers were written again in the company's year code and the
// typed-date reader; the one copy must hold for negative month indexes and
// century years.
TEST(CalendarHelpers, FloorDivisionLeapYearsMonthLengthsAndYearLabels) {
  struct Div {
    int32_t a, b, q, r;
  } divs[] = {{25, 12, 2, 1}, {-1, 12, -1, 11}, {-12, 12, -1, 0}, {-13, 12, -2, 11}, {0, 12, 0, 0}, {11, 12, 0, 11}};
  for (const Div& d : divs) {
    EXPECT_EQ(core::FloorDiv(d.a, d.b), d.q) << d.a;
    EXPECT_EQ(core::FloorMod(d.a, d.b), d.r) << d.a;
  }
  struct Month {
    int64_t year;
    int month, days;
  } months[] = {{2024, 2, 29}, {2025, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2025, 4, 30}, {2025, 12, 31}, {2025, 13, 0}};
  for (const Month& m : months) EXPECT_EQ(core::DaysInCalendarMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
  EXPECT_EQ(core::YearLabel(2025, true), "2025-26");
  EXPECT_EQ(core::YearLabel(2099, true), "2099-00");
  EXPECT_EQ(core::YearLabel(2025, false), "2025 ");
}

}  // namespace
