// Numbering without files: the series and slot records, the standard series,
// the counter block of a date, and the number format tokens.
#include "model/vouchers/numbering/vnumrec.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sys/codec.h"

namespace model {
namespace {

// Checks the numbering rules that need no files: a date picks a counter block, a slot in that
// block yields the next number, and a format turns number and date into text. The calendar passed
// in gives the base year, the first month of the books and the first month of the numbering year,
// so no company context is set up. The record tests then pin the byte positions of a series and a
// slot. Month indexes run on past December, so D(15, 1) is 1 April 2025.
int32_t D(int32_t month, int32_t day) { return (month << 8) | (day - 1); }

// Books from April 2024: base year 2024, first month index 3, numbering years from April.
const VNumCalendar kApril{2024, 3, 3};

TEST(VNumFormat, Tokens) {
  struct C {
    const char* format;
    int32_t number;
    int32_t date;
    const char* want;
  };
  // The digit after "#" is a least width, not a limit: 123456 under "#4" keeps its six digits. A
  // minus sign counts towards the width, so -3 under "#5" is "-0003", and "#0" pads nothing. The
  // day is printed as packed, without a look at the month's length: D(20, 31) gives 31 with Sep.
  const C cases[] = {
      {"INV/$Y/#5", 1, D(4, 5), "INV/2024/00001"},
      {"S-$Y-X-#5", 42, D(15, 1), "S-2025-X-00042"},
      {"$D-$Z-$X #0", 17, D(4, 5), "05-05-24 17"},
      {"$A/$M $N", 3, D(4, 5), "5/5 May"},
      {"$a$m$n$y", 3, D(20, 31), "319Sep2025"},
      {"#4|#6|#7|#8", 12, D(3, 1), "0012|000012|0000012|00000012"},
      {"#4", 123456, D(3, 1), "123456"},
      {"#5|#0", -3, D(3, 1), "-0003|-3"},
      // Financial years April to March: March 2025 lies in 2024-25, April 2025 in 2025-26.
      {"$F-$G/$H-$I", 1, D(14, 31), "2024-24/2025-25"},
      {"$f-$g/$h-$i", 1, D(15, 1), "2025-25/2026-26"},
      // A "#" or "$" without a known letter is copied as it is.
      {"#1#9#x$Q$", 5, D(4, 5), "#1#9#x$Q$"},
      {"No#", 5, D(4, 5), "No#"},
      {"", 5, D(4, 5), ""},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatVNum(c.format, c.number, c.date, kApril), c.want);
  }
}

TEST(VNumFormat, MonthsBeforeTheFirstFinancialYearBelongToTheYearBefore) {
  // Month 2 lies before first month 3, so the financial year starts in 2023, not in the base year;
  // one month later it starts in 2024.
  EXPECT_EQ(FormatVNum("$F-$H $G-$I", 1, D(2, 15), kApril), "2023-2024 23-24");
  EXPECT_EQ(FormatVNum("$F-$H", 1, D(3, 1), kApril), "2024-2025");
}

TEST(VNumFormat, CalendarYearFollowsTheBaseYearNotTheFinancialYear) {
  const VNumCalendar jan{2020, 0, 0};
  // Month 25 is two whole years and one month after January 2020, hence 2022. With books from
  // January the financial year starts in that same year, and "$H" gives the year after.
  EXPECT_EQ(FormatVNum("$Y $F $H", 1, D(25, 1), jan), "2022 2022 2023");
}

TEST(VNumPeriods, BlockOfADate) {
  struct C {
    int32_t reset, date, block;
  };
  // A yearly block is the count of whole years since the first numbering month, times 12: month 27
  // is 24 months after month 3, two years, so block 24. Months before it share block 11, which
  // later years cannot reach because their blocks are multiples of 12. Monthly and daily series
  // use the month index itself.
  const C cases[] = {
      {kResetNever, D(40, 3), 0},
      {kResetYearly, D(3, 1), 0},     // April 2024
      {kResetYearly, D(14, 31), 0},   // March 2025 still in the first numbering year
      {kResetYearly, D(15, 1), 12},   // April 2025 restarts
      {kResetYearly, D(27, 1), 24},
      {kResetYearly, D(0, 1), 11},    // January 2024: before the first numbering year
      {kResetYearly, D(2, 31), 11},   // March 2024 too; never block 0 with April on
      {kResetMonthly, D(15, 9), 15},
      {kResetDaily, D(15, 9), 15},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reset << " " << c.date);
    EXPECT_EQ(VNumBlockFor(c.reset, c.date, kApril), c.block);
  }
}

TEST(VNumPeriods, TakingNumbersFromASlot) {
  VNumSer yearly = StandardSeries(3);
  yearly.start = 10;
  VNumSlot slot;
  // An unused slot yields the series' start, and peeking leaves it unused, so the first take gets
  // 10 as well.
  EXPECT_EQ(PeekSlot(slot, yearly, D(3, 4)), 10);
  EXPECT_EQ(TakeSlot(slot, yearly, D(3, 4)), 10);
  EXPECT_EQ(TakeSlot(slot, yearly, D(3, 2)), 11);
  EXPECT_EQ(slot.next, 12);
  EXPECT_EQ(slot.lastDate, D(3, 4));  // only raised, never lowered
  EXPECT_EQ(PeekSlot(slot, yearly, D(3, 9)), 12);

  VNumSer daily = yearly;
  daily.reset = kResetDaily;
  daily.start = 1;
  // A daily series keeps a counter and a date for each day, indexed by day less one: two takes on
  // the 1st leave dayNext[0] at 3, one on the 2nd leaves dayNext[1] at 2, and the 3rd still shows
  // the start.
  VNumSlot d;
  EXPECT_EQ(TakeSlot(d, daily, D(5, 1)), 1);
  EXPECT_EQ(TakeSlot(d, daily, D(5, 1)), 2);
  EXPECT_EQ(TakeSlot(d, daily, D(5, 2)), 1);
  EXPECT_EQ(PeekSlot(d, daily, D(5, 3)), 1);
  EXPECT_EQ(d.dayNext[0], 3);
  EXPECT_EQ(d.dayNext[1], 2);
  EXPECT_EQ(d.dayDate[1], D(5, 2));
  EXPECT_EQ(d.next, -1);  // the period counter is not touched by a daily series
}

TEST(VNumRecords, StandardSeries) {
  for (int t = 0; t < 24; ++t) {
    SCOPED_TRACE(t);
    const VNumSer s = StandardSeries(t);
    EXPECT_EQ(s.type, t);
    EXPECT_EQ(s.inUse, 1);
    EXPECT_EQ(s.reset, kResetYearly);
    EXPECT_EQ(s.start, 1);
    EXPECT_EQ(s.isManual, 0);
    EXPECT_EQ(s.isEditable, 0);
    EXPECT_EQ(s.isBlank, 0);
    // Types 5, 9 and 11 stay out of renumbering; the other standard series take part.
    EXPECT_EQ(s.isRenumber, (t == 5 || t == 9 || t == 11) ? 0 : 1);
  }
  EXPECT_EQ(StandardSeries(5).name, "Sales (Standard)");
  EXPECT_EQ(StandardSeries(5).format, "Sale#4");
  EXPECT_EQ(StandardSeries(18).format, "JOut#4");
}

TEST(VNumRecords, SeriesAndSlotLayouts) {
  VNumSer s = StandardSeries(7);
  s.reset = kResetDaily; s.start = 5; s.isManual = 1; s.isEditable = 1; s.isBlank = 1;
  // The 0xEE filling shows bytes that Store leaves unwritten. The text field ends at 84 + 26 =
  // 110, and the last two bytes up to 112 must come out as 0.
  std::vector<uint8_t> r(kVNumSerSize, 0xEE);
  s.Store(r.data());
  EXPECT_EQ(plat::GetI32(r.data(), 0), 7);
  EXPECT_EQ(plat::GetI32(r.data(), 4), 1);
  EXPECT_EQ(plat::GetStr(r.data(), 8, 52), "Challan Out (Standard)");
  EXPECT_EQ(plat::GetI32(r.data(), 60), kResetDaily);
  EXPECT_EQ(plat::GetI32(r.data(), 64), 5);
  EXPECT_EQ(plat::GetI32(r.data(), 68), 1);
  EXPECT_EQ(plat::GetI32(r.data(), 72), 1);
  EXPECT_EQ(plat::GetI32(r.data(), 76), 1);
  EXPECT_EQ(plat::GetI32(r.data(), 80), 1);
  EXPECT_EQ(plat::GetStr(r.data(), 84, 26), "DcOut#4");
  EXPECT_EQ(r[110], 0);
  EXPECT_EQ(r[111], 0);
  VNumSer back;
  back.Load(r.data());
  EXPECT_EQ(back, s);

  // Day 31 has index 30, the last entry of each array: 8 + 4 * 30 = 128 is the final counter
  // before the dates begin at 132. An unused day is stored with counter -1 and date 0.
  VNumSlot slot;
  slot.next = 4; slot.lastDate = D(2, 3); slot.dayNext[30] = 9; slot.dayDate[30] = D(2, 31);
  std::vector<uint8_t> sr(kVNumSlotSize, 0xEE);
  slot.Store(sr.data());
  EXPECT_EQ(plat::GetI32(sr.data(), 0), 4);
  EXPECT_EQ(plat::GetI32(sr.data(), 4), D(2, 3));
  EXPECT_EQ(plat::GetI32(sr.data(), 8), -1);
  EXPECT_EQ(plat::GetI32(sr.data(), 8 + 4 * 30), 9);
  EXPECT_EQ(plat::GetI32(sr.data(), 132), 0);
  EXPECT_EQ(plat::GetI32(sr.data(), 132 + 4 * 30), D(2, 31));
  VNumSlot sBack;
  sBack.Load(sr.data());
  EXPECT_EQ(sBack, slot);
}

}  // namespace
}  // namespace model
