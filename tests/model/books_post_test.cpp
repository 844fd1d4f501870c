// Posting files and balances: forced balances, debit and credit totals,
// the amount tolerance, forwarding and the extension of the books.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "platform/sys/fs.h"
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using namespace model;

// A ledger account with an opening balance, books for months 0..n-1.
class PostTest : public BooksTest {
 protected:
  // The base setup must run first because it creates the tables that Add writes to. Rows 0 and 1
  // belong to the internal accounts, so the first added account gets row 2 or higher. Its opening
  // balance of 20 is part of most expected figures below.
  void SetUp() override {
    BooksTest::SetUp();
    x = Add("Stores", kGrpExpDirect, 20.0);
    ASSERT_GE(x, 2);
  }
  // Grows the books by announcing a voucher date in the last wanted month; no amount is posted.
  // Books(14) passes month index 13 and leaves a books count of 14. Tests call it before
  // PostAmount, which refuses a month without books.
  void Books(int months) { acc().PostVoucher(D(months - 1, 1)); }
  int x = -1;
};

TEST_F(PostTest, ForcedBalanceOnDayTen) {
  Books(1);
  ASSERT_EQ(acc().PostAmount(D(0, 5), x, 100.0, -1, 0), 1);
  ASSERT_EQ(acc().PostAmount(D(0, 10), x, 30.0, -1, 0), 1);
  ASSERT_EQ(acc().PostAmount(D(0, 10), x, -5.0, -1, 0), 1);
  // The balance stands at 20 + 100 = 120 before day 10. That day's own movement of 30 - 5 = 25 is
  // hidden by the forced 500, and day 12 builds on it: 500 + 7 = 507. GetBookBal shows the hidden
  // side on the forced day, 120 + 25 = 145.
  acc().SetForcedBal(x, D(0, 10), 500.0, 1);
  ASSERT_EQ(acc().PostAmount(D(0, 12), x, 7.0, -1, 0), 1);
  struct Case {
    const char* what;
    double (CAccList::*query)(int, int32_t);
    int day;
    double expected;
  } const cases[] = {
      {"GetBal before the forced day", &CAccList::GetBal, 9, 120.0},
      {"GetBal on the forced day", &CAccList::GetBal, 10, 500.0},
      {"GetBal after it", &CAccList::GetBal, 11, 500.0},
      {"GetBal after a later posting", &CAccList::GetBal, 12, 507.0},
      {"GetBal at the month's end", &CAccList::GetBal, 31, 507.0},
      {"GetBookBal on the forced day adds its movement", &CAccList::GetBookBal, 10, 145.0},
      {"GetBookBal later follows the forced value", &CAccList::GetBookBal, 12, 507.0},
      {"GetBalAtStart of the forced day", &CAccList::GetBalAtStart, 10, 120.0},
      {"GetBalAtStart of the next day", &CAccList::GetBalAtStart, 11, 500.0},
      {"GetBalAtStart of day 1", &CAccList::GetBalAtStart, 1, 20.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ((acc().*c.query)(x, D(0, c.day)), c.expected) << c.what;
  double value = 0;
  EXPECT_EQ(acc().GetForcedBal(x, D(0, 10), &value), 1);
  EXPECT_EQ(value, 500.0);
  // A forced value belongs to its own day only; later days carry its effect in the balance but
  // report none themselves.
  EXPECT_EQ(acc().GetForcedBal(x, D(0, 11), &value), 0);
  EXPECT_EQ(acc().GetForcedBal(x, D(3, 10), &value), 0) << "a month without books";
  acc().ClearForcedBal(x, D(0, 10));
  // Forcing never removed the postings of day 10, so clearing it brings them back: 20 + 100 + 25 +
  // 7 = 152.
  EXPECT_DOUBLE_EQ(acc().GetBal(x, D(0, 31)), 152.0);
}

TEST_F(PostTest, DebitAndCreditTotalsCountForcedSteps) {
  Books(2);
  acc().PostAmount(D(0, 5), x, 100.0, -1, 0);
  acc().PostAmount(D(0, 10), x, 30.0, -1, 0);  // hidden by the forced value
  acc().SetForcedBal(x, D(0, 10), 500.0, 1);   // up from 120: +380
  acc().PostAmount(D(0, 12), x, -7.0, -1, 0);
  acc().SetForcedBal(x, D(1, 3), 200.0, 1);    // down from 493: -293
  acc().PostAmount(D(1, 4), x, 1.0, -1, 0);
  // A forced day counts as one step from the balance before it, in place of its own postings. The
  // first month's debit is therefore 100 + 380 = 480, without the 30 of day 10. The step down, 200
  // - 493 = -293, counts as a credit.
  struct Case {
    const char* what;
    int32_t from, to;
    double dr, cr;
  } const cases[] = {
      {"whole data", D(0, 1), D(1, 31), 100.0 + 380.0 + 1.0, 7.0 + 293.0},
      {"first month", D(0, 1), D(0, 31), 480.0, 7.0},
      {"only the forced day up", D(0, 10), D(0, 10), 380.0, 0.0},
      {"only the forced day down", D(1, 3), D(1, 3), 0.0, 293.0},
      {"end before start", D(1, 1), D(0, 1), 0.0, 0.0},
      {"range past the data ends at its end", D(1, 4), D(9, 1), 1.0, 0.0},
  };
  for (const Case& c : cases) {
    // GetDrCr takes both ends of the range by reference and can move them, so each case hands over
    // copies.
    int32_t from = c.from, to = c.to;
    // Starting at -1 shows that the totals are written even when the range is empty.
    double dr = -1, cr = -1;
    acc().GetDrCr(x, from, to, dr, cr);
    EXPECT_DOUBLE_EQ(dr, c.dr) << c.what;
    EXPECT_DOUBLE_EQ(cr, c.cr) << c.what;
  }
  int32_t from = D(0, 1), to = D(9, 1);
  double dr, cr;
  acc().GetDrCr(x, from, to, dr, cr);
  EXPECT_EQ(to, D(1, 31)) << "the range end moves to the last day of the data";
}

TEST_F(PostTest, AmountsWithinTheToleranceCountAsNotBelowZero) {
  Books(1);
  // The sign picks the side, except close to zero: -0.0004 stays on the debit side as a negative
  // amount, while -0.002 moves to the credit side as 0.002. The limit lies somewhere between these
  // two.
  struct Case {
    double amount;
    double dr, cr;
  } const cases[] = {{-0.0004, -0.0004, 0.0}, {-0.002, 0.0, 0.002}, {0.0, 0.0, 0.0}, {-5.0, 0.0, 5.0}};
  int day = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(acc().PostAmount(D(0, day), x, c.amount, -1, 0), 1);
    PostRow row;
    ASSERT_EQ(acc().ReadPostRow(0, x, row), 1);
    // The day arrays count from 0, so day 1 is read from element 0.
    EXPECT_DOUBLE_EQ(row.dr[size_t(day - 1)], c.dr) << c.amount;
    EXPECT_DOUBLE_EQ(row.cr[size_t(day - 1)], c.cr) << c.amount;
    ++day;
  }
  // The zero amount counts as a posting too, which makes four.
  EXPECT_EQ(acc().GetPostingCount(x), 4);
  // Unposting takes the same signed amount as the posting, so it picks the same side and empties
  // the credit of day 2.
  ASSERT_EQ(acc().UnpostAmount(D(0, 2), x, -0.002, -1, 0), 1);
  PostRow row;
  acc().ReadPostRow(0, x, row);
  EXPECT_DOUBLE_EQ(row.cr[1], 0.0);
  EXPECT_EQ(row.count, 3);
  EXPECT_EQ(acc().GetPostingCount(x), 3);
}

TEST_F(PostTest, PostingInMonthZeroReachesEveryLaterOpening) {
  Books(36);  // three financial years
  ASSERT_EQ(acc().PostAmount(D(0, 3), x, 50.0, -1, 0), 1);
  for (int m = 1; m < 36; ++m) {
    PostRow row;
    ASSERT_EQ(acc().ReadPostRow(m, x, row), 1);
    // Each month's row stores its own opening, so a late entry in month 0 has to be carried into
    // all 35 later rows: 20 + 50 = 70.
    EXPECT_DOUBLE_EQ(row.opening, 70.0) << "month " << m;
  }
  // Day 31 uses the last day slot of the month. From month 14 on, the openings follow the forced
  // 10 instead of 70.
  acc().SetForcedBal(x, D(13, 31), 10.0, 1);
  PostRow row;
  acc().ReadPostRow(35, x, row);
  EXPECT_DOUBLE_EQ(row.opening, 10.0);
  // A date of -1 asks for the balance at the end of the data.
  EXPECT_DOUBLE_EQ(acc().GetBal(x, -1), 10.0);
  EXPECT_DOUBLE_EQ(acc().GetBal(x, D(90, 1)), 10.0) << "a date past the data reads as its end";
  EXPECT_DOUBLE_EQ(acc().GetBalAtStart(x, D(90, 1)), 10.0);
}

TEST_F(PostTest, NoBooksGiveTheOpeningBalance) {
  EXPECT_EQ(core::Company().hdr.booksCount, 0);
  EXPECT_DOUBLE_EQ(acc().GetBal(x, D(0, 5)), 20.0);
  // Without books the two queries differ: GetBal falls back on the account's opening balance,
  // GetBalAtStart gives 0.
  EXPECT_DOUBLE_EQ(acc().GetBalAtStart(x, D(0, 5)), 0.0);
  int32_t from = D(0, 1), to = D(0, 5);
  // The totals start at 1 so that a call leaving them untouched would show.
  double dr = 1, cr = 1;
  acc().GetDrCr(x, from, to, dr, cr);
  EXPECT_EQ(dr, 0.0);
  EXPECT_EQ(cr, 0.0);
  EXPECT_EQ(acc().PostAmount(D(0, 1), x, 5.0, -1, 0), 0) << "no books for the month: refused";
}

TEST_F(PostTest, ExtendingFromMonthFourteenToSeventeen) {
  int y = Add("Stock", kGrpStock);
  Books(14);
  acc().PostAmount(D(2, 1), x, 11.0, -1, 0);
  acc().PostAmount(D(13, 30), x, -1.5, -1, 0);
  acc().SetForcedBal(y, D(13, 20), 75.0, 1);
  acc().PostAmount(D(13, 25), y, 5.0, -1, 0);
  ASSERT_EQ(core::Company().hdr.booksCount, 14);
  // The new months take their openings from the end of month 13: 20 + 11 - 1.5 = 29.5 for x. For y
  // the forced 75 plus the later 5 gives 80.
  acc().PostVoucher(D(17, 9));
  EXPECT_EQ(core::Company().hdr.booksCount, 18);
  for (int m = 14; m <= 17; ++m) {
    char name[8];
    std::snprintf(name, sizeof name, "t%04d", m);
    // A new file is written at full length at once, with one row of 792 bytes for each account
    // row.
    EXPECT_EQ(plat::FileSize(dir / name), int64_t(acc().GetRecCount()) * 792) << name;
    PostRow row;
    acc().ReadPostRow(m, x, row);
    EXPECT_DOUBLE_EQ(row.opening, 29.5) << name;
    acc().ReadPostRow(m, y, row);
    EXPECT_DOUBLE_EQ(row.opening, 80.0) << name;
    acc().ReadPostRow(m, 0, row);
    EXPECT_DOUBLE_EQ(row.opening, 0.0) << name;
  }
  EXPECT_FALSE(plat::FileExists(dir / "t0018"));
}

TEST_F(PostTest, ProfitAndLossOpeningEqualsThePeriodFigureOfTheDayBefore) {
  Books(12);
  int sales = Add("Sales", kGrpSales);
  int costs = Add("Rent", kGrpExpIndirect);
  // Each amount is posted twice with opposite signs, the other half going to internal account 0,
  // so the books balance.
  acc().PostAmount(D(0, 5), sales, -300.0, -1, 0);
  acc().PostAmount(D(0, 5), 0, 300.0, -1, 0);
  acc().PostAmount(D(2, 9), costs, 120.0, -1, 0);
  acc().PostAmount(D(2, 9), 0, -120.0, -1, 0);
  // This goes directly to internal account 1 and is the whole of GetPLMovement. Dated in month 4,
  // it is too late for the result before month 3, which is -300 + 120 + 20 = -160.
  acc().PostAmount(D(4, 1), 1, 40.0, -1, 0);
  acc().PostAmount(D(4, 1), 0, -40.0, -1, 0);
  int32_t from = D(0, 1);
  for (int32_t date : {D(0, 6), D(3, 1), D(4, 2), D(8, 15)}) {
    int32_t before = date - 1;  // days 2..31 of a month
    EXPECT_DOUBLE_EQ(acc().GetOpeningBal(1, date, from), acc().GetPeriodBal(1, before, from)) << date;
    EXPECT_DOUBLE_EQ(acc().GetOpeningBal(sales, date, from), acc().GetPeriodBal(sales, before, from));
  }
  // Income is negative here. The opening 20 of Stores stays out, since this figure counts
  // movements within the range.
  EXPECT_DOUBLE_EQ(grp().GetGrossResult(D(0, 1), D(11, 31)), -300.0);
  // The rent of 120 sits under indirect expenses, so it enters only the net figure: -300 + 120 =
  // -180.
  EXPECT_DOUBLE_EQ(grp().GetNetResult(D(0, 1), D(11, 31), 0), -180.0);
  EXPECT_DOUBLE_EQ(grp().GetPLMovement(D(0, 1), D(11, 31)), 40.0);
  // Balances, not movements: the opening 20 of "Stores" (under Expenses
  // (Direct)) is part of the result carried.
  EXPECT_DOUBLE_EQ(grp().GetResultBefore(D(3, 1)), -160.0);
}

TEST_F(PostTest, ClearPostingsKeepsOpeningsAndStockForcedValues) {
  int stock = Add("Closing Stock", kGrpStock);
  Books(3);
  acc().PostAmount(D(0, 2), x, 9.0, -1, 0);
  acc().SetForcedBal(x, D(0, 4), 1.0, 1);
  acc().SetForcedBal(stock, D(1, 4), 60.0, 1);
  // Before this call x stands at the forced 1 and stock at the forced 60. Openings are worked out
  // again afterwards, so the kept stock value still reaches month 2.
  acc().ClearPostings();
  EXPECT_DOUBLE_EQ(acc().GetBal(x, -1), 20.0) << "postings and the ledger's forced value are gone";
  EXPECT_DOUBLE_EQ(acc().GetBal(stock, -1), 60.0) << "stock keeps its forced value";
  PostRow row;
  acc().ReadPostRow(2, stock, row);
  EXPECT_DOUBLE_EQ(row.opening, 60.0);
  EXPECT_EQ(acc().GetPostingCount(x), 0);
  acc().ReadPostRow(0, x, row);
  EXPECT_EQ(row.count, 0);
}

}  // namespace
}  // namespace books_test

namespace books_test {
namespace {

using namespace model;

TEST_F(BooksTest, AMissingPostingFileIsRecreatedAndRequestsARebuild) {
  int x = Add("Stores", kGrpExpDirect, 5.0);
  acc().PostVoucher(D(2, 1));
  // The books hold months 0 to 2; taking out the middle file leaves a gap between months that
  // still exist.
  ASSERT_TRUE(plat::RemoveFile(dir / "t0001"));
  ASSERT_EQ(acc().Open(901133), 1);
  EXPECT_TRUE(plat::FileExists(dir / "t0001"));
  // The file comes back empty, not filled with rows, so its postings and openings are absent until
  // the rebuild.
  EXPECT_EQ(plat::FileSize(dir / "t0001"), 0);
  EXPECT_TRUE(core::Global().RebuildPending());
  EXPECT_EQ(core::Global().RebuildReasonCode(), core::CGlobal::kRebuildMissingPostings);
  // Until the rebuild, the empty month reads as zeros.
  PostRow row;
  // Reading a row from the empty file still succeeds, so the return value does not reveal the gap.
  // The opening reads 0 instead of the account's 5.
  EXPECT_EQ(acc().ReadPostRow(1, x, row), 1);
  EXPECT_EQ(row.opening, 0.0);
}

TEST_F(BooksTest, PostingsWithBadArgumentsAreRefused) {
  int x = Add("Stores", kGrpExpDirect);
  int gone = Add("Gone", kGrpExpDirect);
  ASSERT_EQ(acc().DeleteAcc(gone), 1);
  // Only month 0 gets books, so D(1, 1) is the first date beyond them, and in the account cases
  // the date is valid and only the account is at fault.
  acc().PostVoucher(D(0, 1));
  struct Case {
    const char* what;
    int32_t date;
    int account;
  } const cases[] = {
      {"no date", -1, x},
      {"day field past the 31 slots", (0 << 8) | 31, x},
      {"month without books", D(1, 1), x},
      {"account outside the table", D(0, 1), 15000},
      {"negative account", D(0, 1), -2},
      {"deleted account", D(0, 1), gone},
  };
  for (const Case& c : cases) {
    // Posting and unposting must refuse the same arguments. A day field of 31 would mean day 32,
    // as the valid fields run from 0 to 30.
    EXPECT_EQ(acc().PostAmount(c.date, c.account, 1.0, -1, 0), 0) << c.what;
    EXPECT_EQ(acc().UnpostAmount(c.date, c.account, 1.0, -1, 0), 0) << c.what;
  }
  EXPECT_EQ(acc().GetPostingCount(x), 0);
  EXPECT_DOUBLE_EQ(acc().GetBal(x, -1), 0.0);
}

}  // namespace
}  // namespace books_test
