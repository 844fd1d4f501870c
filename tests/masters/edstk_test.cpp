// Edit Stock: daily and monthly rows, a digit that starts an edit, and the
// valuation that leaves the locked days alone.
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "masters/edstk.h"
#include "masters/stockcheck.h"
#include "model/groups/grprec.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

// Runs Edit Stock and Stock Check as scripted modal dialogs and compares their grids with the
// forced balances held by the account list. The Edit Stock tests work on one stock account, added
// afresh in SetUp. Scripts and expected messages are queued before DoModal, which returns once a
// script has closed the dialog; stored figures are read back after that.
class EdStkTest : public MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Closing Stock";
    r.parent = model::kGrpStock;
    stock = model::AccList().AddAcc(r);
    // A fatal failure in SetUp keeps the test body from running, so no dialog is opened on a
    // negative account id.
    ASSERT_GE(stock, 0);
  }
  int stock = -1;
};

TEST_F(EdStkTest, ALeapYearHas366DailyRowsAndTwelveMonthEnds) {
  // April 2027 to March 2028: February has 29 days.
  int32_t saved = core::CompanyCtx().firstMonth, savedStart = core::CompanyCtx().bookStart;
  // Months count from zero at January of bookStart, so with 2025 the first month 27 is April 2027
  // (24 + 3) and month 37 is February 2028, the leap month.
  core::CompanyCtx().bookStart = 2025;
  core::CompanyCtx().firstMonth = 27;
  const int monthEnds[12] = {30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29, 31};
  masters::CEdStk dlg(stock);
  script.Expect(185, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 366);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), core::DateText(core::MakeDate(27, 1)));
    // Rows count from zero, so 365 is the last of 366 days: 31 March 2028, in month 38 (27 + 11).
    EXPECT_EQ(d.dialog().GetCell(1004, 365, 0), core::DateText(core::MakeDate(38, 31)));
    EXPECT_EQ(d.Text(1189), "Monthly");
    d.Click(1189);
    EXPECT_EQ(d.Text(1189), "Daily");
    ASSERT_EQ(d.dialog().GetRowCount(1004), 12);
    for (int r = 0; r < 12; ++r)
      EXPECT_EQ(d.dialog().GetCell(1004, r, 0), core::DateText(core::MakeDate(27 + r, monthEnds[r]))) << r;
    d.Click(2);
  });
  dlg.DoModal();
  // The company context outlives the dialog, so the test puts back the values it saved.
  core::CompanyCtx().firstMonth = saved;
  core::CompanyCtx().bookStart = savedStart;
}

TEST_F(EdStkTest, TypingADigitOpensClosingBalanceWithItAndMovesDown) {
  masters::CEdStk dlg(stock);
  int32_t day3 = core::MakeDate(b.firstMonth, 3);
  script.Expect(185, [&](DialogDriver& d) {
    // Row 2 is the third day, the date read back as day3 after the dialog closes.
    d.Select(1004, 2);
    d.Focus(1004);
    d.Pump(20);
    // The digit opens the amount dialog, whose script runs to its end inside this call. The next
    // lines therefore already see 5.00 in row 2 and the selection one row down.
    d.Key('5');
    EXPECT_EQ(d.dialog().GetSelRow(1004), 3);
    EXPECT_EQ(d.dialog().GetCell(1004, 2, 1), "5.00");
    d.Click(2);
  });
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Closing Balance");
    EXPECT_EQ(d.Text(1005), "5");
    d.Click(1);
  });
  dlg.DoModal();
  double forced = 0;
  EXPECT_EQ(model::AccList().GetForcedBal(stock, day3, &forced), 1);
  EXPECT_DOUBLE_EQ(forced, 5.0);
}

TEST_F(EdStkTest, FifoWithDataLockedToMidYearValuesOnlyTheUnlockedDays) {
  core::Company().hdr.lockDate = core::MakeDate(b.firstMonth + 6, 1);  // locked up to the sixth month's end
  host.ExpectMessage(1187, core::kIdYes);
  masters::CEdStk dlg(stock);
  script.Expect(185, [](DialogDriver& d) {
    d.Click(1190);
    d.Click(2);
  });
  dlg.DoModal();
  // The lock date itself is the first open day: the last day of the sixth month stays without a
  // forced figure, while the first of the seventh gets one.
  const struct {
    int32_t date;
    int forced;
  } cases[] = {{core::MakeDate(b.firstMonth, 1), 0},
               {core::MakeDate(b.firstMonth + 5, core::DaysInMonth(b.firstMonth + 5)), 0},
               {core::MakeDate(b.firstMonth + 6, 1), 1},
               {core::MakeDate(b.firstMonth + 11, 15), 1}};
  for (const auto& c : cases) EXPECT_EQ(model::AccList().GetForcedBal(stock, c.date, nullptr), c.forced) << c.date;
}

TEST_F(EdStkTest, ClearAllKeepsTheLockedDays) {
  int32_t early = core::MakeDate(b.firstMonth, 10), late = core::MakeDate(b.firstMonth + 8, 10);
  model::AccList().SetForcedBal(stock, early, 40, 1);
  model::AccList().SetForcedBal(stock, late, 70, 1);
  // With the lock at the start of the third month, the figure in the first month is locked and the
  // one in the ninth is open, so clearing must tell them apart.
  core::Company().hdr.lockDate = core::MakeDate(b.firstMonth + 2, 1);
  masters::CEdStk dlg(stock);
  script.Expect(185, [](DialogDriver& d) {
    d.Click(1019);
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_EQ(model::AccList().GetForcedBal(stock, early, nullptr), 1);
  EXPECT_EQ(model::AccList().GetForcedBal(stock, late, nullptr), 0);
}

TEST_F(EdStkTest, WithoutTheStockCheckRightNoForcedBalanceChanges) {
  // The whole mask is replaced, leaving account editing as its only right.
  core::Company().CurUser().maskA = core::kRightAccEdit;
  int32_t day = core::MakeDate(b.firstMonth, 5);
  // The account list takes this figure even without the right, which gives the buttons below
  // something they must leave alone.
  model::AccList().SetForcedBal(stock, day, 12, 1);
  masters::CEdStk dlg(stock);
  host.AllowMessage(57727);
  script.Expect(185, [](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(1005);  // no amount prompt
    d.Click(1190);
    d.Click(1019);
    d.Click(2);
  });
  dlg.DoModal();
  double value = 0;
  EXPECT_EQ(model::AccList().GetForcedBal(stock, day, &value), 1);
  EXPECT_DOUBLE_EQ(value, 12);
  // A day that never had a figure shows that the valuation button added none either.
  EXPECT_EQ(model::AccList().GetForcedBal(stock, core::MakeDate(b.firstMonth + 9, 5), nullptr), 0);
}

TEST_F(EdStkTest, StockCheckForcesAndResetsAnItemsBalanceOnTheDate) {
  int32_t date = core::MakeDate(b.firstMonth + 1, 12);
  masters::CStockCheck dlg(date);
  std::string first = model::AccList().GetAccName(b.items[0]);
  script.Expect(212, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), int(b.items.size()));
    d.Select(1004, 0);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 3), "");  // nothing forced yet
    d.Focus(1004);
    d.Key('3');
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 3), "3.00 Dr");
    EXPECT_EQ(d.dialog().GetSelRow(1004), 1);
    // Accepting the amount moved the selection to row 1, so the first item has to be selected
    // again before its figure is reset.
    d.Select(1004, 0);
    d.Click(1273);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 3), "");
    d.Click(2);
  });
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Forced Closing Balance");
    d.Click(1);
  });
  dlg.DoModal();
}

}  // namespace
}  // namespace masters_test

namespace masters_test {
namespace {

// Balances drawn by Stock Check and Edit Stock, against figures worked out
// here: the generated items have no stock movements, so a balance is the
// last forced figure carried forward.
TEST_F(EdStkTest, StockCheckAndEditStockShowTheCarriedForwardForcedFigures) {
  int32_t date = core::MakeDate(b.firstMonth + 1, 12);
  int item = b.items[0];
  // Different amounts on neighbouring days keep the two columns distinguishable: 7 is carried into
  // the date, 3 is forced on it.
  model::AccList().SetForcedBal(item, core::AddDays(date, -1), 7, 1);
  model::AccList().SetForcedBal(item, date, 3, 0);
  masters::CStockCheck check(date);
  std::string name = model::AccList().GetAccName(item);
  script.Expect(212, [&](DialogDriver& d) {
    // The row is looked up by name, so the test does not depend on the order in which the items
    // are listed.
    int row = -1;
    for (int r = 0; r < d.dialog().GetRowCount(1004); ++r)
      if (d.dialog().GetCell(1004, r, 0) == name) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(d.dialog().GetCell(1004, row, 2), "7.00 Dr");  // the books before the day's forced figure
    EXPECT_EQ(d.dialog().GetCell(1004, row, 3), "3.00 Dr");
    d.Click(2);
  });
  check.DoModal();

  int32_t forced = core::MakeDate(b.firstMonth, 10);
  model::AccList().SetForcedBal(stock, forced, 40, 1);
  masters::CEdStk edit(stock);
  script.Expect(185, [&](DialogDriver& d) {
    const int at = 9;  // daily rows from the year's first day: the tenth is row 9
    // The day before the forced figure has nothing to carry, so it shows zero; twenty days after
    // it, row 29 still shows 40 because no later figure replaces it.
    EXPECT_EQ(d.dialog().GetCell(1004, at - 1, 1), "0.00");
    EXPECT_EQ(d.dialog().GetCell(1004, at, 1), "40.00");
    EXPECT_EQ(d.dialog().GetCell(1004, at + 20, 1), "40.00");
    d.Click(2);
  });
  edit.DoModal();
}

}  // namespace
}  // namespace masters_test
