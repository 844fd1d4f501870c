// A generated company of 1,000 accounts over 24 months: the trial balance
// read from the posting files equals one computed directly from the same
// postings; and the limit of 15,000 rows.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using namespace model;

// One side of a voucher, signed: a positive amount is a debit, a negative one a credit. The two
// sides of a voucher are stored next to each other, so each even index starts a pair.
struct Posting {
  int32_t date;
  int account;
  double amount;
};

TEST_F(BooksTest, TrialBalanceFromPostingFilesMatchesTheVouchers) {
  AsImport import;
  // The fixed seed gives the same accounts and vouchers on each run, so a failure can be repeated.
  std::mt19937 rng(20261214);
  const int groups[] = {kGrpDebtors, kGrpCreditors, kGrpBank, kGrpSales, kGrpPurchase,
                        kGrpExpIndirect, kGrpCapital, kGrpStock, kGrpFixedAssets, kGrpTaxes};
  std::vector<int> rows;
  std::map<int, double> opening;
  for (int i = 0; i < 1000; ++i) {
    // About one account in three gets an opening, from -1000.00 to 999.99. The cast to int comes
    // before the subtraction, which would wrap in unsigned arithmetic.
    double op = (rng() % 3 == 0) ? double(int(rng() % 200000) - 100000) / 100.0 : 0.0;
    int r = Add("Account " + std::to_string(i), groups[i % 10], op);
    ASSERT_GE(r, 2);
    rows.push_back(r);
    opening[r] = op;
  }
  // Months count from 0, so posting to month 23 extends the books to 24 before the vouchers arrive
  // in random date order.
  acc().PostVoucher(D(23, 1));
  ASSERT_EQ(core::Company().hdr.booksCount, 24);

  // Balanced two-line vouchers; a few are unposted again afterwards.
  std::vector<Posting> posted;
  for (int v = 0; v < 3000; ++v) {
    // Days stop at 28 so that the date exists in every month.
    int32_t date = D(int(rng() % 24), int(rng() % 28) + 1);
    // Both sides may draw the same account: its balance then stays put, but its debit and credit
    // totals both grow.
    int dr = rows[rng() % rows.size()], cr = rows[rng() % rows.size()];
    double amt = double(rng() % 1000000 + 1) / 100.0;
    ASSERT_EQ(acc().PostAmount(date, dr, amt, -1, 0), 1);
    ASSERT_EQ(acc().PostAmount(date, cr, -amt, -1, 0), 1);
    posted.push_back({date, dr, amt});
    posted.push_back({date, cr, -amt});
  }
  // The step of 74 entries takes every 37th voucher and keeps v on a debit side.
  for (size_t v = 0; v < posted.size(); v += 2 * 37) {
    for (size_t i = v; i < v + 2; ++i) {
      ASSERT_EQ(acc().UnpostAmount(posted[i].date, posted[i].account, posted[i].amount, -1, 0), 1);
      // A zero amount drops the entry from all the sums below, debits and credits included.
      posted[i].amount = 0;
    }
  }

  // The same figures straight from the postings.
  std::map<int, double> closing = opening, dr, cr, firstYear = opening;
  const int32_t yearEnd = D(11, 31);
  for (const Posting& p : posted) {
    closing[p.account] += p.amount;
    if (p.date <= yearEnd) firstYear[p.account] += p.amount;
    if (p.amount > 0) dr[p.account] += p.amount;
    if (p.amount < 0) cr[p.account] -= p.amount;
  }
  double total = 0, totalOpening = 0;
  for (int r : rows) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(acc().GetBal(r, -1), closing[r], 1e-6);
    EXPECT_NEAR(acc().GetBal(r, yearEnd), firstYear[r], 1e-6);
    int32_t from = D(0, 1), to = D(23, 31);
    double d = 0, c = 0;
    acc().GetDrCr(r, from, to, d, c);
    EXPECT_NEAR(d, dr[r], 1e-6);
    EXPECT_NEAR(c, cr[r], 1e-6);
    total += acc().GetBal(r, -1);
    totalOpening += opening[r];
  }
  EXPECT_NEAR(total, totalOpening, 1e-4) << "the vouchers balance, so only the openings remain";
  // The group tree's sums agree with the rows.
  double debtors = 0;
  // Accounts were dealt to the groups by i % 10, so every tenth row from 0 is a debtor.
  for (int i = 0; i < 1000; i += 10) debtors += closing[rows[size_t(i)]];
  EXPECT_NEAR(grp().SumBal(kGrpDebtors, -1, 0), debtors, 1e-6);
}

TEST_F(BooksTest, TheRowAfterFifteenThousandIsRefused) {
  AsImport import;
  const int before = acc().GetRecCount();
  for (int i = before; i < CAccList::kMaxAccs; ++i)
    ASSERT_EQ(Add("A" + std::to_string(i), kGrpExpDirect), i);
  ASSERT_EQ(acc().GetRecCount(), 15000);
  // The lock marks the last row, to show below that the refused add left it untouched.
  acc().ToggleLock(14999);
  const int64_t size = acc().GetRecCount();
  host.ExpectMessage(57704);
  EXPECT_EQ(Add("One too many", kGrpExpDirect), -1);
  EXPECT_NE(host.seen().back().text.find("15000"), std::string::npos);
  EXPECT_EQ(acc().GetRecCount(), size);
  EXPECT_EQ(acc().GetLiveCount(), 15000);
  EXPECT_EQ(acc().IsLocked(14999), 1);
  EXPECT_EQ(acc().FindByName("One too many", -1), -1);
  EXPECT_EQ(acc().NameIndex().Count(), 15000);
  // A deleted row makes room again, in its own slot.
  ASSERT_EQ(acc().DeleteAcc(700), 1);
  EXPECT_EQ(Add("One too many", kGrpExpDirect), 700);
}

}  // namespace
}  // namespace books_test
