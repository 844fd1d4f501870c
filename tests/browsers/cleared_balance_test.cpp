// The cleared bank entries' running balance: the procedure writes the
// balance column as 0 and leaves it to the window's opening, which sorts the
// rows on their reconciliation date and makes the balance the running sum of
// the amounts from the opening row. The shipped "RecoCleared" browser is run
// over a bank with entries cleared before and inside the period; the balance
// is checked against sums worked out here from the stored vouchers, after the
// opening, after a sort on the amount and after re-dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "browsers/running_total.h"
#include "browsers/sort.h"
#include "core/values/date.h"
#include "model/vouchers/store/voulist.h"
#include "tests/browsers/browse_fixture.h"
#include "tests/browsers/cleared_bank.h"

namespace {

using namespace browsers;

constexpr int kId = 0, kDate = 2, kAmount = 6, kBalance = 7;

using browse_test::ClearedEntry;

// A view that hands the run to the test, as the window would show it.
class RunView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    ++shows;
    if (check) check(ctx.run);
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  std::function<void(BrRun&)> check;
  int shows = 0;
};

class ClearedBalanceTest : public browse_test::BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 800; }

  // `n` of the bank's vouchers cleared; the period starts in its fourth month.
  void Reconcile(int bank, size_t n) {
    ASSERT_GE(post.vouchersOf[bank].size(), n + 10);
    bank_.Reconcile(bank, post.vouchersOf[bank], n, Day(3, 1), to, [this](int i) { return Day(11, 28 - i); });
    from = bank_.from;
  }
  double Opening() const { return bank_.Opening(); }
  std::vector<ClearedEntry> InPeriod() const { return bank_.InPeriod(); }

  // The table against the expected entries in order: ids, amounts, and the
  // balance as the opening plus the amounts down to each row.
  static void ExpectRows(const BrRun& run, double opening, const std::vector<ClearedEntry>& want) {
    ASSERT_EQ(run.table.RowCount(), int32_t(want.size()) + 1);
    EXPECT_NEAR(GetCellAmt(run, 0, kAmount), opening, 0.001) << "the opening row";
    EXPECT_NEAR(GetCellAmt(run, 0, kBalance), opening, 0.001);
    double balance = opening;
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const int32_t r = int32_t(i) + 1;
      balance += want[i].amount;
      EXPECT_EQ(GetCellInt(run, r, kId), want[i].id);
      EXPECT_EQ(GetCellInt(run, r, kDate), want[i].recon);
      EXPECT_NEAR(GetCellAmt(run, r, kAmount), want[i].amount, 0.001);
      EXPECT_NEAR(GetCellAmt(run, r, kBalance), balance, 0.001);
    }
  }

  browse_test::ClearedBank bank_;
  RunView runView;
};

TEST_F(ClearedBalanceTest, BalanceIsTheRunningSumFromTheOpeningAfterOpeningSortAndReDate) {
  const int bank = b.banks[0];
  Reconcile(bank, 8);
  if (HasFatalFailure()) return;
  SetPeriod(bank);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&runView);
  runView.check = [&](BrRun& run) {
    ASSERT_EQ(run.def.sortOnShow, 1);
    ASSERT_TRUE(run.def.flags & kBrOp) << "the opening row is held first";
    for (int32_t r = 0; r < run.table.RowCount(); ++r) EXPECT_EQ(GetCellAmt(run, r, kBalance), 0) << "as written";
    const std::vector<int> order;  // declared order

    // Opening: sorted on the reconciliation date, the balance made.
    SortOnShow(run, order);
    EXPECT_EQ(run.def.sortKeys[0].column, kDate);
    ExpectRows(run, Opening(), InPeriod());
    if (HasFailure()) return;

    // A sort on the amount, largest first: the balance follows the new order.
    SetSortKey(run.def, kAmount, {.ascending = false, .explicitKey = true});
    ASSERT_EQ(SortRows(run, order), 1);
    std::vector<ClearedEntry> byAmount = InPeriod();
    std::stable_sort(byAmount.begin(), byAmount.end(),
                     [](const ClearedEntry& a, const ClearedEntry& b) { return std::fabs(a.amount) > std::fabs(b.amount); });
    ExpectRows(run, Opening(), byAmount);
    if (HasFailure()) return;

    // Back on the date; then the earliest cleared entry re-dated to the last
    // day of the period moves to the end and the balances under it change.
    SetSortKey(run.def, kDate, {.ascending = true, .explicitKey = true});
    SortRows(run, order);
    std::vector<ClearedEntry> rows = InPeriod();
    ASSERT_GE(rows.size(), 3u);
    const int32_t moved = rows.front().id;
    const core::PackedDate later = Day(11, 31);
    bank_.Find(moved)->recon = later;
    ASSERT_EQ(model::VouList().SetReconDate(moved, later), 1);
    const int32_t now = ReDateRow(run, order, 1, kId, kDate, later);
    ASSERT_EQ(now, run.table.RowCount() - 1);
    EXPECT_EQ(GetCellInt(run, now, kId), moved);
    ExpectRows(run, Opening(), InPeriod());

    // Re-dated before the period or cleared, an entry leaves the rows: they
    // must be made again (its amount goes into the opening, or nowhere).
    const int32_t row = 2;
    const int32_t id = GetCellInt(run, row, kId);
    EXPECT_EQ(ReDateRow(run, order, row, kId, kDate, from - 1), -1);
    EXPECT_EQ(ReDateRow(run, order, row, kId, kDate, core::kNoDate), -1);
    EXPECT_EQ(ReDateRow(run, order, row, kId, kDate, to + 1), -1);
    EXPECT_EQ(GetCellInt(run, row, kId), id) << "the rows stay for the regeneration";
  };
  Runner().OpenBrowser(*browse, "BankReco", 1);  // with the period's bank, as from its ledger
  EXPECT_EQ(runView.shows, 1);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&view);
}

// A regeneration after an entry moved before the period: the procedure puts
// its amount into the opening and the balance starts from there.
TEST_F(ClearedBalanceTest, AnEntryReDatedBeforeThePeriodJoinsTheOpening) {
  const int bank = b.banks[0];
  Reconcile(bank, 6);
  if (HasFatalFailure()) return;
  std::vector<ClearedEntry> in = InPeriod();
  ASSERT_GE(in.size(), 2u);
  ClearedEntry& e = *bank_.Find(in.back().id);
  if (e.date >= from) GTEST_SKIP() << "the voucher itself lies in the period";
  e.recon = e.date;
  ASSERT_EQ(model::VouList().SetReconDate(e.id, e.recon), 1);
  SetPeriod(bank);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&runView);
  runView.check = [&](BrRun& run) {
    SortOnShow(run, {});
    ExpectRows(run, Opening(), InPeriod());
  };
  Runner().OpenBrowser(*browse, "BankReco", 1);  // with the period's bank, as from its ledger
  EXPECT_EQ(runView.shows, 1);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&view);
}

// The running total writes only into amount columns and adds every row's
// amount in file order, the opening row included.
TEST_F(ClearedBalanceTest, RunningTotalRefusesColumnsThatHoldNoAmount) {
  const int bank = b.banks[0];
  Reconcile(bank, 5);
  if (HasFatalFailure()) return;
  SetPeriod(bank);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&runView);
  runView.check = [&](BrRun& run) {
    EXPECT_EQ(RunningTotal(run, kAmount, kDate), 0) << "a date column";
    EXPECT_EQ(RunningTotal(run, kId, kBalance), 0) << "a voucher id column";
    EXPECT_EQ(RunningTotal(run, kAmount, 99), 0);
    for (int32_t r = 0; r < run.table.RowCount(); ++r) EXPECT_EQ(GetCellAmt(run, r, kBalance), 0);
    ASSERT_EQ(RunningTotal(run, kAmount, kBalance), 1);
    double sum = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      sum += GetCellAmt(run, r, kAmount);
      EXPECT_NEAR(GetCellAmt(run, r, kBalance), sum, 0.001);
    }
  };
  Runner().OpenBrowser(*browse, "BankReco", 1);  // with the period's bank, as from its ledger
  EXPECT_EQ(runView.shows, 1);
  Runner().SetView(nullptr);  // one view at a time
  Runner().SetView(&view);
}

}  // namespace
