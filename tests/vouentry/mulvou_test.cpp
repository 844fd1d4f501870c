// Multiple Vouchers: the rows a pattern generates (days, varied amounts,
// the 500-row limit), the lines of each type, and the dialog's save with
// its progress and the rows the store refuses.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/mulgen.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry_test {
namespace {

vouentry::MulVouPattern Year(int32_t first) {
  vouentry::MulVouPattern p;
  p.from = core::MakeDate(first, 1);
  p.to = core::MakeDate(first + 11, core::DaysInMonth(first + 11));
  p.amount = 1000;
  return p;
}

TEST_F(BulkTest, RowsMonthlyBetweenOneAndFiveGivesTwelveRowsOnThoseDays) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(7);
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(Year(first), first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  std::set<int32_t> months;
  for (const auto& r : rows) {
    months.insert(core::MonthOf(r.date));
    EXPECT_GE(core::DayOf(r.date), 1);
    EXPECT_LE(core::DayOf(r.date), 5);
    EXPECT_DOUBLE_EQ(r.amount, 1000);
  }
  EXPECT_EQ(months.size(), 12u);
}

TEST_F(BulkTest, RowsDayBeyondTheMonthGivesItsLastDay) {
  // The year holding February 2028, a leap year.
  int32_t first = b.firstMonth;
  while (first < b.firstMonth + 120 && std::string(core::MonthName(first + 10, 1)) != "February 2028") first += 12;
  ASSERT_EQ(std::string(core::MonthName(first + 10, 1)), "February 2028");
  std::mt19937 random(1);
  vouentry::MulVouPattern p = Year(first);
  p.firstDay = p.lastDay = 31;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  const int lastDays[] = {30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29, 31};  // April to March
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(core::MonthOf(rows[size_t(n)].date), first + n);
    EXPECT_EQ(core::DayOf(rows[size_t(n)].date), lastDays[n]) << core::MonthName(first + n, 1);
  }
}

// The weekly and before-the-last-day patterns against the civil calendar of
// the standard library: every weekday's dates of the year, and the last day
// less c of every month (clamped to the month).
TEST_F(BulkTest, RowsWeeklyAndBeforeLastDayMatchTheCalendar) {
  using namespace std::chrono;
  const int32_t first = b.firstMonth;
  auto civil = [](int32_t packed) {
    const int32_t m = core::MonthOf(packed);
    return year_month_day{year{core::CalendarYear(m)}, month{unsigned(core::CalendarMonth(m))},
                          day{unsigned(core::DayOf(packed))}};
  };
  std::mt19937 random(9);
  for (int wd = 0; wd < 7; ++wd) {
    vouentry::MulVouPattern p = Year(first);
    p.kind = vouentry::MulVouPattern::kWeekly;
    p.weekDay = wd;
    std::vector<vouentry::MulVouRow> rows;
    vouentry::GenerateMulVouRows(p, first, random, rows);
    std::vector<sys_days> want;
    for (sys_days d = sys_days(civil(p.from)); d <= sys_days(civil(p.to)); d += days{1})
      if (weekday(d).c_encoding() == unsigned(wd)) want.push_back(d);
    ASSERT_EQ(rows.size(), want.size()) << "weekday " << wd;
    for (size_t n = 0; n < rows.size(); ++n) EXPECT_EQ(sys_days(civil(rows[n].date)), want[n]) << wd << " " << n;
  }
  for (int c : {0, 1, 5, 40, -3}) {
    vouentry::MulVouPattern p = Year(first);
    p.kind = vouentry::MulVouPattern::kMonthlyBeforeLast;
    p.daysBeforeLast = c;
    std::vector<vouentry::MulVouRow> rows;
    vouentry::GenerateMulVouRows(p, first, random, rows);
    ASSERT_EQ(rows.size(), 12u) << c;
    for (int n = 0; n < 12; ++n) {
      const year_month_day ymd = civil(core::MakeDate(first + n, 1));
      const int last = int(unsigned(year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day()));
      EXPECT_EQ(core::DayOf(rows[size_t(n)].date), std::clamp(last - c, 1, last)) << c << " month " << n;
    }
  }
}

TEST_F(BulkTest, RowsVariedAmountsStayWithinThePercentInStepMultiples) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(42);
  vouentry::MulVouPattern p = Year(first);
  p.kind = vouentry::MulVouPattern::kDaily;
  p.vary = true;
  p.percent = 5;
  p.step = 10;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  ASSERT_EQ(rows.size(), 365u);
  std::set<double> seen;
  for (const auto& r : rows) {
    EXPECT_GE(r.amount, 950);
    EXPECT_LE(r.amount, 1050);
    EXPECT_DOUBLE_EQ(std::fmod(r.amount, 10), 0) << r.amount;
    seen.insert(r.amount);
  }
  EXPECT_GT(seen.size(), 5u) << "the amounts vary";
}

TEST_F(BulkTest, RowsVariationRangeOfZeroGivesTheAmount) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(3);
  vouentry::MulVouPattern p = Year(first);
  p.amount = 0.5;  // 0.5 x 1 % is below one hundredth
  p.vary = true;
  p.percent = 1;
  p.step = 10;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(r.amount, 0.5);
}

TEST_F(BulkTest, RowsDailyRowsAppendedStopAt500) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(5);
  vouentry::MulVouPattern p = Year(first);
  p.kind = vouentry::MulVouPattern::kDaily;
  std::vector<vouentry::MulVouRow> rows(200, vouentry::MulVouRow{core::MakeDate(first, 1), 1});
  vouentry::GenerateMulVouRows(p, first, random, rows);
  EXPECT_EQ(rows.size(), 500u);
}

TEST_F(BulkTest, RowsPaymentStartsWithTheCreditedBank) {
  model::CVoucher v(0);
  vouentry::SetMulVouLines(model::kVtPayment, 11, 22, 500, v);
  EXPECT_EQ(v.lines[0].acc, 22);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -500);
  EXPECT_EQ(v.lines[1].acc, 11);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 500);
  vouentry::SetMulVouLines(model::kVtReceipt, 11, 22, 500, v);
  EXPECT_EQ(v.lines[0].acc, 11);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 500);
}

TEST_F(MulVouTest, PaymentStoresBankCreditAndPartyDebitRowByRow) {
  const int32_t before = model::VouList().VouCount();
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "the dialog stays open for the next batch";
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    EXPECT_TRUE(d.dialog().IsEnabled(kMvType)) << "an empty list frees the type again";
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  ASSERT_EQ(model::VouList().VouCount(), before + 3);
  for (int32_t id = before; id < before + 3; ++id) {
    const model::CVoucher v = Read(id);
    EXPECT_EQ(v.hdr.type, model::kVtPayment);
    EXPECT_EQ(v.lines[0].acc, b.banks[0]);
    EXPECT_DOUBLE_EQ(v.lines[0].amt, -500);
    EXPECT_EQ(v.lines[1].acc, b.expenses[0]);
    EXPECT_DOUBLE_EQ(v.lines[1].amt, 500);
    EXPECT_LE(core::DayOf(v.hdr.date), 5);
  }
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Adding Vouchers"), host.progress.end());
  EXPECT_EQ(host.progressSteps, (std::vector<int>{0, 0, 1, 2})) << "the bar starts at 0, then follows the rows";
}

// Esc with rows listed asks before they go: No keeps the dialog and its
// rows, Yes closes it; nothing is stored either way. An empty list closes
// without a question.
TEST_F(MulVouTest, EscWithListedRowsAsksBeforeDroppingThem) {
  const int32_t before = model::VouList().VouCount();
  host.ExpectMessage(57701, core::kIdNo);
  host.ExpectMessage(57701, core::kIdYes);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Key(ui::kVkEscape);
    EXPECT_FALSE(d.Ended()) << "No keeps the listed rows";
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
  });
  vouentry::CMulVou dlg;
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  script.Expect(249, [&](DialogDriver& d) {
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended()) << "nothing listed, nothing asked";
  });
  vouentry::CMulVou empty;
  EXPECT_EQ(empty.DoModal(), ui::kIdCancel);
  EXPECT_EQ(model::VouList().VouCount(), before);
}

TEST_F(MulVouTest, RefusedRowsStayAndTheSavedOnesGo) {
  const int32_t before = model::VouList().VouCount();
  const int32_t secondMonth = b.firstMonth + 1;
  model::VouList().hooks.beforeAdd = [&](model::CVoucher& v) { return core::MonthOf(v.hdr.date) != secondMonth; };
  host.ExpectMessage(61400);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    d.Click(ui::kIdOk);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_FALSE(d.dialog().IsEnabled(kMvType)) << "the kept row still binds the batch";
    host.ExpectMessage(57701, core::kIdYes);  // leaving the kept row
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  EXPECT_EQ(model::VouList().VouCount(), before + 2);
  ASSERT_EQ(dlg.RowCount(), 1);
  EXPECT_EQ(core::MonthOf(dlg.Row(0).date), secondMonth);
}


// Rows the trial pass refuses (here: dates before the lock date) are counted
// before anything is saved: all of them gives 1284 and saves nothing; some
// gives 1285 with the counts, No saves nothing, Yes saves the others and
// keeps the refused rows in the list, saying why each was refused.
TEST_F(MulVouTest, TrialRefusalsAreCountedBeforeAnythingIsSaved) {
  const int32_t before = model::VouList().VouCount();
  host.ExpectMessage(1284);
  host.ExpectMessage(1285, core::kIdNo);
  host.ExpectMessage(1285, core::kIdYes);
  host.ExpectMessage(61544);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 3);
    core::Company().hdr.lockDate = Date(1, 3);  // every row locked
    d.Click(ui::kIdOk);
    EXPECT_EQ(model::VouList().VouCount(), before);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    core::Company().hdr.lockDate = Date(1, 1);  // the first month's row locked
    d.Click(ui::kIdOk);
    EXPECT_NE(host.seen().back().text.find("Cannot add 1 vouchers out of 3 vouchers."), std::string::npos)
        << host.seen().back().text;
    EXPECT_EQ(model::VouList().VouCount(), before);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(ui::kIdOk);
    EXPECT_EQ(model::VouList().VouCount(), before + 2);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    host.ExpectMessage(57701, core::kIdYes);  // leaving the refused row
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  ASSERT_EQ(dlg.RowCount(), 1);
  EXPECT_EQ(core::MonthOf(dlg.Row(0).date), b.firstMonth) << "the locked row stays";
  std::string said;  // the refusals, told before the question on leaving
  for (const auto& seen : host.seen())
    if (seen.id == 61544) said = seen.text;
  EXPECT_NE(said.find("1 of 3 vouchers could not be saved"), std::string::npos) << said;
  // The row in the locked period is told in the lock's words (each date
  // taken apart: DateText's buffer is shared).
  const std::string rowDate = core::DateText(dlg.Row(0).date);
  const std::string lockedUpTo = core::DateText(core::Company().hdr.lockDate - 1);
  EXPECT_NE(said.find("Voucher 1 (" + rowDate + " 500.00): Data is locked up to " + lockedUpTo + ".\nCannot add voucher."),
            std::string::npos)
      << said;
}


// Generating again asks whether to clear the list, then whether to add to
// it; a variation above 80 % generates nothing and says nothing.
TEST_F(MulVouTest, GenerateAgainClearsOrAppendsAsAnswered) {
  host.ExpectMessage(1385, core::kIdNo);
  host.ExpectMessage(1386, core::kIdYes);
  host.ExpectMessage(1385, core::kIdYes);
  host.ExpectMessage(1385, core::kIdNo);
  host.ExpectMessage(1386, core::kIdNo);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(kMvGenerate);  // No, then Yes: appended
    EXPECT_EQ(d.dialog().GetRowCount(kList), 6);
    EXPECT_EQ(d.Text(1547), "6 vouchers");
    EXPECT_EQ(d.Text(1044), "3,000.00");
    d.Click(kMvGenerate);  // Yes: cleared first
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(kMvGenerate);  // No, No: nothing
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(1019);
    d.Click(1532);  // vary
    d.SetText(1060, "81");
    d.Click(kMvGenerate);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
}


}  // namespace
}  // namespace vouentry_test
