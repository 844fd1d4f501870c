// The standard reports of the browse script over a seeded generated company,
// run by name through the runner and checked against sums worked out here
// straight from the stored vouchers: trial balance, balance sheet, profit
// and loss, ledgers, monthly balances, day book and registers.
#include <gtest/gtest.h>

#include "browsers/br_builtins.h"

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "model/accounts/acc.h"
#include "tests/browsers/browse_fixture.h"

namespace {

using namespace browsers;
using browse_test::BrowseReportsTest;

// The reports whose figures do not grow more telling with the count, over
// fewer vouchers so that they stay quick.
class BrowseReportsSmallTest : public BrowseReportsTest {
 protected:
  // A virtual override, so the fixture seeds a smaller company for the tests of this class without
  // any change to the tests themselves.
  int VoucherCount() const override { return 3000; }
};

TEST_F(BrowseReportsTest, TrialBalanceBalancesAndEachRowIsItsAccountsPostings) {
  // Declared outside the callback because the grouped mode further down is compared with these
  // totals after the flat list has closed.
  double flatDr = 0, flatCr = 0;
  Open("tb", [&](const BrRun& run) {
    double dr = 0, cr = 0, closing = 0;
    int accounts = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      // The low 24 bits of the first cell are the row's label: bits 16 to 23 give its kind and the
      // low 16 bits an index. 0x30012 is kind 3, an account, with index 18.
      const int32_t label = GetCellInt(run, r, 0) & 0xffffff;
      const double o = GetCellAmt(run, r, 2), d = GetCellAmt(run, r, 3), c = GetCellAmt(run, r, 4),
                   cl = GetCellAmt(run, r, 5);
      dr += d;
      cr += c;
      closing += cl;
      // Balances are debit positive, so an opening of 100 with 50 debited and 30 credited must
      // close at 120. This is checked on rows of other kinds too.
      EXPECT_NEAR(cl, o + d - c, 1e-6) << "row " << r;
      // Rows that are not accounts have already gone into the column totals above; they have no
      // postings of their own to be compared with.
      if ((label & 0xff0000) != 0x30000) continue;
      const int a = label & 0xffff;
      ++accounts;
      EXPECT_NEAR(d, post.dr[a], 1e-6) << model::AccList().GetAccName(a);
      EXPECT_NEAR(c, post.cr[a], 1e-6) << model::AccList().GetAccName(a);
      EXPECT_NEAR(cl, model::AccList().GetPeriodBal(a, to, from), 1e-6) << model::AccList().GetAccName(a);
    }
    // Without a minimum the per-account checks would pass on a list that held no account rows.
    EXPECT_GT(accounts, 20);
    EXPECT_GT(dr, 0);
    EXPECT_NEAR(dr, cr, 1e-6) << "debit total equals credit total";
    // Debit balances are positive and credit balances negative, so a balanced set of accounts adds
    // up to zero here.
    EXPECT_NEAR(closing, 0, 1e-6) << "the closing column nets to zero";
    flatDr = dr;
    flatCr = cr;
  });
  EXPECT_EQ(view.title, "Trial Balance");
  // The grouped mode: its top-level groups total as the flat list.
  const int grouped = BrowserIndex("GroupedTrialBalance");
  // The index is used to run the browser below, so a name that is not found has to end the test
  // here.
  ASSERT_GE(grouped, 0);
  view.inspect = [&](const BrRun& run) {
    double dr = 0, cr = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      // The third argument receives the cell's flags, whose low byte is the depth of the row in
      // the tree. Deeper rows are left out because their amounts are already inside their
      // parent's, and adding both would count them twice.
      uint32_t f = 0;
      GetCellInt(run, r, 0, &f);
      if ((f & 0xff) != 0) continue;  // depth 0: the top of the tree
      dr += GetCellAmt(run, r, 3);
      cr += GetCellAmt(run, r, 4);
    }
    EXPECT_NEAR(dr, flatDr, 1e-6);
    EXPECT_NEAR(cr, flatCr, 1e-6);
  };
  // The grouped mode is run by its browser index and not through Open, so the callback has to be
  // put on the view by hand.
  Runner().RunBrowser(*browse, grouped, 0);
  // The callback holds references to locals of this test, so it must not stay on the fixture's
  // view.
  view.inspect = nullptr;
}

TEST_F(BrowseReportsTest, BalanceSheetBalancesAndItsResultIsTheProfitAndLossAccounts) {
  // Openings out by 100.
  model::AccRec r;
  // Fills the record with its defaults first; the fields that matter are set afterwards, as the
  // call would otherwise overwrite them.
  model::CAccList::InitAccRec(r);
  r.name = "Unmatched Opening";
  r.parent = model::kGrpBank;
  // No other account gets a matching credit opening, so the balance sheet can reach equal sides
  // only by showing a difference of 100.
  r.opBal = 100;
  ASSERT_GE(model::AccList().AddAcc(r), 0);
  const double net = model::GrpList().GetNetResult(from, to, 0);
  // A result near zero would leave neither a clear profit nor a clear loss, and the sign checks
  // below would prove nothing.
  ASSERT_GT(std::fabs(net), 1);
  double plResult = 0;
  Open("pl", [&](const BrRun& run) {
    bool profit = false, loss = false;
    // Net Profit is looked up on side 0 and Net Loss on side 1. The flags tell whether the row
    // exists at all, which the amount alone could not.
    const double p = SideAmount(run, 0, 0x90000, &profit), l = SideAmount(run, 1, 0x140000, &loss);
    EXPECT_NE(profit, loss) << "one of Net Profit and Net Loss";
    // Brings both cases to the sign of GetNetResult whatever sign the cell has: a profit of 500
    // becomes -500, a loss of 500 stays 500.
    plResult = profit ? -std::fabs(p) : std::fabs(l);
    EXPECT_NEAR(plResult, net, 1e-6) << "GetNetResult: debit positive, a loss";
  });
  Open("bs", [&](const BrRun& run) {
    EXPECT_NEAR(SideSum(run, 0), SideSum(run, 1), 1e-6) << "both sides";
    // The difference may stand on either side, so both lookups are added and the side without the
    // row has to contribute zero.
    EXPECT_NEAR(std::fabs(SideAmount(run, 1, 0xa0000) + SideAmount(run, 0, 0xa0000)), 100, 1e-6)
        << "Op. Bal. Difference";
    bool found = false;
    // The result has one label on side 0 and another on side 1. The second is tried only when the
    // first is absent, and just the sizes are compared, because the side already tells profit from
    // loss.
    double result = SideAmount(run, 0, 0x40000, &found);
    if (!found) result = SideAmount(run, 1, 0x120000, &found);
    ASSERT_TRUE(found) << "the result of the period";
    EXPECT_NEAR(std::fabs(result), std::fabs(plResult), 1e-6);
  });
}

TEST_F(BrowseReportsTest, LedgersEndAtTheClosingBalanceAndListTheVouchersOfTheAccount) {
  std::vector<int> accounts = b.customers;
  accounts.insert(accounts.end(), b.suppliers.begin(), b.suppliers.end());
  accounts.insert(accounts.end(), b.banks.begin(), b.banks.end());
  accounts.push_back(b.sales);
  accounts.push_back(b.tax);
  // The minimum keeps resize from growing the list with zero indexes when there are fewer than 50
  // accounts. The cut falls on the end, so what was appended last goes first.
  accounts.resize(std::min<size_t>(accounts.size(), 50));
  for (int a : accounts) {
    SCOPED_TRACE(model::AccList().GetAccName(a));
    // Open is given only the name of the report; the account it runs for comes from this call,
    // which therefore has to come first.
    SetPeriod(a);
    const double closing = model::AccList().GetPeriodBal(a, to, from);
    Open("accLed", [&](const BrRun& run) {
      std::vector<int32_t> ids;
      double last = 0;
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        // Rows that do not stand for a voucher have a blank or negative id in column 0. They
        // belong neither in the list nor in the balance check.
        if (Blank(run, r, 0)) continue;
        const int32_t id = GetCellInt(run, r, 0);
        if (id < 0) continue;
        // A voucher may fill several rows in succession and is recorded once: 7, 7, 9 gives 7, 9.
        // If its rows were split up by another voucher it would be recorded twice and the
        // comparison would fail.
        if (ids.empty() || ids.back() != id) ids.push_back(id);
        last = GetCellAmt(run, r, 8);
      }
      std::vector<int32_t> expected = post.vouchersOf[a];
      std::vector<int32_t> got = ids;
      // Both lists are sorted because only their content is compared, not the order in which the
      // ledger shows the vouchers.
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected);
      // With no voucher rows the running balance stays at 0, so such an account passes only if its
      // closing balance is zero as well.
      EXPECT_NEAR(last, closing, 1e-6) << "the last running balance";
    });
  }
}

TEST_F(BrowseReportsSmallTest, MonthlyBalancesAddUpToTheYear) {
  for (int a : {b.customers[0], b.banks[0], b.sales}) {
    SCOPED_TRACE(model::AccList().GetAccName(a));
    SetPeriod(a);
    Open("AccBal", [&](const BrRun& run) {
      // The loop reads twelve rows, so another count has to stop it. Inside a callback ASSERT
      // leaves just the callback, and the next account is still checked.
      ASSERT_EQ(run.table.RowCount(), 12);
      double dr = 0, cr = 0;
      for (int32_t r = 0; r < 12; ++r) {
        const int32_t month = GetCellInt(run, r, 0);
        // The key cell is the first day of the month, counted on from the company's first month.
        // Enter on the row passes this date on, as the drill test below shows.
        EXPECT_EQ(month, core::MakeDate(b.firstMonth + r, 1));
        dr += GetCellAmt(run, r, 2);
        cr += GetCellAmt(run, r, 3);
        // Each month opens with the closing balance of the month before; the first has no earlier
        // row to compare with.
        if (r > 0) {
          EXPECT_NEAR(GetCellAmt(run, r, 1), GetCellAmt(run, r - 1, 4), 1e-6) << "month " << r;
        }
        // Columns 1 to 4 are opening, debit, credit and closing, with the same debit-positive rule
        // as the trial balance.
        EXPECT_NEAR(GetCellAmt(run, r, 4), GetCellAmt(run, r, 1) + GetCellAmt(run, r, 2) - GetCellAmt(run, r, 3), 1e-6);
      }
      EXPECT_NEAR(dr, post.dr[a], 1e-6);
      EXPECT_NEAR(cr, post.cr[a], 1e-6);
      EXPECT_NEAR(GetCellAmt(run, 11, 4), model::AccList().GetPeriodBal(a, to, from), 1e-6);
    });
  }
}

// A window that presses Enter on a row of the first browser it shows and
// hands the browser opened from it to the test; every other showing closes.
class EnterOnRowView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    // Recorded before the tests below, so the number of titles is the number of this showing: 1
    // for the first browser, 2 for the one opened from it.
    titles.push_back(ctx.run.def.title);
    rows.push_back(ctx.run.table.RowCount());
    if (titles.size() == 1) {
      // Read now, while the first browser's table is at hand, and kept for DrillValue, which is
      // given no run to read from.
      drill = GetCellInt(ctx.run, row, 0);
      return 1;  // Enter on the key column
    }
    if (titles.size() == 2 && inspect) inspect(ctx.run);
    return kEndClose;
  }
  // Gives the runner the key of the row on which Show reported Enter.
  int32_t DrillValue() const override { return drill; }
  int row = 0;
  int32_t drill = 0;
  std::function<void(const BrRun&)> inspect;
  std::vector<std::string> titles;
  std::vector<int> rows;
};

// Enter on a month of the monthly day book or a monthly register once
// generated the same report again instead of opening that month.
TEST_F(BrowseReportsSmallTest, EnterOnAMonthOpensThatMonthsVouchers) {
  // The busiest type with a monthly register of its own.
  int type = -1;
  // Picks the type with the most vouchers, the first one on a tie. The names are compared as
  // std::string because two C strings would be compared by address.
  for (int t = 0; t < 24; ++t)
    if (std::string(model::kVouType[t].regBalBr) != model::kVouType[t].regBr &&
        (type < 0 || post.count[t] > post.count[type]))
      type = t;
  ASSERT_GE(type, 0);
  // Counts from 0 at the company's first month, so 4 is the fifth month. The same number serves as
  // row, as index into monthCount and as argument of Day.
  const int month = 4;
  struct Case {
    std::string group, opened;
    int count;  // the month's vouchers, from the store
  };
  int all = 0;
  for (int t = 0; t < 24; ++t) all += post.monthCount[t][month];
  // An empty title means that the exact wording is not checked for that case, only that it differs
  // from the first browser's.
  const Case cases[] = {
      {"balDaybook", "Day Book", all},
      {model::kVouType[type].regBalBr, "", post.monthCount[type][month]},
  };
  // A month without vouchers would leave the date limits below at their starting values, which
  // pass the range checks without proving anything.
  ASSERT_GT(post.monthCount[type][month], 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EnterOnRowView enter;
    enter.row = month;
    int32_t first = 0, last = 0;
    enter.inspect = [&](const BrRun& run) {
      // The starting values lie beyond any date, so the first row replaces both.
      first = INT32_MAX;
      last = INT32_MIN;
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        first = std::min(first, GetCellInt(run, r, 2));
        last = std::max(last, GetCellInt(run, r, 2));
      }
    };
    Runner().SetView(nullptr);  // one view at a time
    Runner().SetView(&enter);
    Runner().OpenBrowser(*browse, c.group, 0);
    Runner().SetView(nullptr);  // one view at a time
    // The fixture's view goes back before the local one goes out of scope, as the runner would
    // otherwise keep a pointer to a dead object.
    Runner().SetView(&view);
    // Three showings are the months, the opened month and the months again. ASSERT protects the
    // indexing below, and it stands after the views are restored because a failure leaves the test
    // at once.
    ASSERT_EQ(enter.titles.size(), 3u) << "the month, then the report again";
    EXPECT_EQ(enter.drill, Day(month, 1));
    if (!c.opened.empty()) {
      EXPECT_EQ(enter.titles[1], c.opened);
    }
    // The same report coming up again on Enter would repeat its title, so this is the check that
    // tells opening the month from regenerating the list.
    EXPECT_NE(enter.titles[1], enter.titles[0]);
    EXPECT_EQ(enter.rows[1], c.count);
    EXPECT_GE(first, Day(month, 1));
    // Day takes the month counted from the company's first, while DaysInMonth takes the running
    // month number, hence the added firstMonth.
    EXPECT_LE(last, Day(month, core::DaysInMonth(b.firstMonth + month)));
    // Twelve rows show that the single month used for the drill did not stay behind as the period
    // of the report.
    EXPECT_EQ(enter.rows[2], 12) << "the report comes back with the whole period";
    EXPECT_EQ(enter.titles[2], enter.titles[0]);
  }
}

// Enter on a month of "Monthly Balances" (an account's or a group's)
// generated the same months again instead of opening that month's ledger.
TEST_F(BrowseReportsSmallTest, EnterOnAMonthOfMonthlyBalancesOpensThatMonthsLedger) {
  const int month = 4;
  const int customer = b.customers[0];
  // Each case has its own test for an account: equality for the ledger of one customer, membership
  // below the group for the group ledger.
  const struct {
    std::string group, opened;
    int32_t param;
    std::function<bool(int acc)> counts;  // the accounts whose vouchers the ledger lists
  } cases[] = {
      {"AccBal", "Ledger - " + model::AccList().GetAccName(customer), customer,
       [&](int acc) { return acc == customer; }},
      {"GrpBal", "Group Ledger - Sundry Debtors", model::kGrpDebtors,
       [](int acc) { return model::AccList().IsUnder(acc, model::kGrpDebtors) != 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    // The month's vouchers that post to the account (or below the group), from the store.
    std::set<int32_t> expected;
    model::VouIter it;
    // The part asked for has to include the voucher's lines, since the loop below decides by their
    // accounts.
    model::VouList().IterStart(it, core::DateRange{Day(month, 1), Day(month, core::DaysInMonth(b.firstMonth + month))},
                               -1, -1, model::kVpLines, 0);
    model::CVoucher v(0);
    while (model::VouList().IterNext(it, v))
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (c.counts(v.lines[size_t(l)].acc)) expected.insert(it.lastId);
    // With nothing expected, an empty ledger would match and the date checks would have no rows to
    // look at.
    ASSERT_FALSE(expected.empty());

    SetPeriod(c.param);
    EnterOnRowView enter;
    enter.row = month;
    std::set<int32_t> listed;
    int32_t first = INT32_MAX, last = INT32_MIN;
    enter.inspect = [&](const BrRun& run) {
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        // Rows without a voucher are skipped before their date is read, so that they cannot shift
        // the first and last date.
        if (Blank(run, r, 0) || GetCellInt(run, r, 0) < 0) continue;
        listed.insert(GetCellInt(run, r, 0));
        first = std::min(first, GetCellInt(run, r, 2));
        last = std::max(last, GetCellInt(run, r, 2));
      }
    };
    Runner().SetView(nullptr);  // one view at a time
    Runner().SetView(&enter);
    Runner().OpenBrowser(*browse, c.group, 0);
    Runner().SetView(nullptr);  // one view at a time
    Runner().SetView(&view);
    ASSERT_EQ(enter.titles.size(), 3u) << "the month, then the months again";
    EXPECT_EQ(enter.titles[1], c.opened);
    // Both sides are sets, so neither the order of the ledger nor the number of rows a voucher
    // takes affects the result.
    EXPECT_EQ(listed, expected);
    EXPECT_GE(first, Day(month, 1));
    EXPECT_LE(last, Day(month, core::DaysInMonth(b.firstMonth + month)));
    EXPECT_EQ(enter.rows[2], 12) << "the months come back over the whole period";
    EXPECT_EQ(enter.titles[2], enter.titles[0]);
  }
}

// A selector of InternalBr, the browser of the script that reaches it and
// the column types of the procedure's layout.
struct SelectorBrowser {
  int selector;
  const char* browser;
  // One code per column from left to right, compared with the type of each BrCol: {8, 5} stands
  // for exactly two columns.
  std::vector<int> types;
};

// A selector may be listed more than once when several browsers reach it, as 35 is by BillAgeing
// and AgeingLetters; each entry is checked. The order of the entries does not matter.
std::vector<SelectorBrowser> SelectorBrowsers() {
  return {
      {0, "TrialBalance", {8, 3, 5, 5, 5, 5}},
      {3, "GroupedTrialBalance", {8, 3, 5, 5, 5, 5}},
      {5, "ProfitLoss", {8, 5, 8, 5}},
      {9, "BalanceSheet", {8, 5, 8, 5}},
      {22, "AccountLedger", {7, 17, 4, 4, 0, 0, 2, 1, 5}},
      {23, "PartyBills", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {35, "BillAgeing", {2, 5, 5, 5, 5, 5}},
      {4, "GroupedTrialBalanceAll", {8, 3, 5, 5, 5, 5}},
      {1, "RecoCleared", {7, 17, 4, 0, 0, 2, 1, 5}},
      {2, "RecoPending", {7, 17, 4, 0, 0, 2, 1, 5}},
      {73, "RecoPendingCredits", {7, 17, 4, 0, 0, 2, 1, 5}},
      {74, "RecoPendingDebits", {7, 17, 4, 0, 0, 2, 1, 5}},
      {6, "ProfitLossDetailed", {8, 5, 8, 5}},
      {7, "ProfitLossVertical", {8, 5}},
      {8, "ProfitLossVerticalDet", {8, 5}},
      {69, "ProfitLossPrev", {8, 5, 5, 8, 5, 5}},
      {70, "ProfitLossPrevDet", {8, 5, 5, 8, 5, 5}},
      {71, "ProfitLossVertPrev", {8, 5, 5}},
      {72, "ProfitLossVertPrevDet", {8, 5, 5}},
      {10, "BalanceSheetDetailed", {8, 5, 8, 5}},
      {11, "BalanceSheetVertical", {8, 5}},
      {12, "BalanceSheetVerticalDet", {8, 5}},
      {65, "BalanceSheetPrev", {8, 5, 5, 8, 5, 5}},
      {66, "BalanceSheetPrevDet", {8, 5, 5, 8, 5, 5}},
      {67, "BalanceSheetVertPrev", {8, 5, 5}},
      {68, "BalanceSheetVertPrevDet", {8, 5, 5}},
      {49, "CCProfitLoss", {8, 5, 8, 5}},
      {50, "CCProfitLossDet", {8, 5, 8, 5}},
      {51, "CCProfitLossVert", {8, 5}},
      {52, "CCProfitLossVertDet", {8, 5}},
      {53, "CCGrpProfitLoss", {8, 5, 8, 5}},
      {54, "CCGrpProfitLossDet", {8, 5, 8, 5}},
      {55, "CCGrpProfitLossVert", {8, 5}},
      {56, "CCGrpProfitLossVertDet", {8, 5}},
      {60, "RecPay", {8, 5, 8, 5}},
      {61, "RecPayDet", {8, 5, 8, 5}},
      {62, "RecPayVert", {8, 5}},
      {63, "RecPayVertDet", {8, 5}},
      {13, "BillsOfPeriod", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {24, "BillsReceivable", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {25, "BillsPayable", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {48, "BillsOfGroup", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {58, "BillsAll", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {59, "PartyBillsOfPeriod", {7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {57, "BillsStatement", {2, 7, 17, 4, 0, 2, 0, 1, 1, 6, 6, 6}},
      {33, "AgeingReceivable", {2, 5, 5, 5, 5, 5}},
      {34, "AgeingPayable", {2, 5, 5, 5, 5, 5}},
      {35, "AgeingLetters", {2, 5, 5, 5, 5, 5}},
      {14, "PendDocAll", {7, 17, 4, 0, 0, 2, 5, 0}},
      {15, "PendDocQuotationsOut", {7, 17, 4, 0, 0, 2, 5, 0}},
      {16, "PendDocPurchaseOrdersIn", {7, 17, 4, 0, 0, 2, 5, 0}},
      {17, "PendDocChallansOut", {7, 17, 4, 0, 0, 2, 5, 0}},
      {18, "PendDocQuotationsIn", {7, 17, 4, 0, 0, 2, 5, 0}},
      {19, "PendDocPurchaseOrdersOut", {7, 17, 4, 0, 0, 2, 5, 0}},
      {20, "PendDocChallansIn", {7, 17, 4, 0, 0, 2, 5, 0}},
      {21, "PendDocOftheParty", {7, 17, 4, 0, 0, 2, 5, 0}},
      {36, "PendItemsAll", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {37, "PendItemsQuotationsOut", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {38, "PendItemsPurchaseOrdersIn", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {39, "PendItemsChallansOut", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {40, "PendItemsQuotationsIn", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {41, "PendItemsPurchaseOrdersOut", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {42, "PendItemsChallansIn", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {43, "PendItemsOftheParty", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {44, "PendDocJobwork", {7, 17, 4, 0, 0, 2, 5, 0}},
      {45, "PendItemsJobwork", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {46, "PendDocProcessing", {7, 17, 4, 0, 0, 2, 5, 0}},
      {47, "PendItemsProcessing", {7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}},
      {64, "StockProjection", {2, 5, 5, 5, 5, 5}},
      {26, "Batches", {0, 2, 4, 4, 6, 5}},
      {27, "CashFlow", {8, 5, 5, 5}},
      {28, "CashFlowAll", {8, 5, 5, 5}},
      {29, "CashFlowGroup", {8, 5, 5, 5}},
      {31, "DrCrFlow", {8, 5, 5, 5}},
      {32, "DrCrFlowAll", {8, 5, 5, 5}},
      {30, "CashBankLedger", {7, 17, 4, 0, 2, 1, 5, 0, 14}},
  };
}

// Every selector of InternalBr is reached by a browser of the script whose
// columns are the procedure's layout and whose rows are the procedure's.
TEST_F(BrowseReportsSmallTest, EverySelectorHasABrowserWithItsLayout) {
  const std::vector<SelectorBrowser> cases = SelectorBrowsers();
  // Set once before the loop, so that the direct run of a selector and the run through its browser
  // work with the same slabs.
  br_test::SetSlabs({30, 60, 90});
  std::set<int> reached;
  const int32_t chosen = b.customers[0];
  SetPeriod(chosen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.browser);
    reached.insert(c.selector);
    const int index = BrowserIndex(c.browser);
    ASSERT_GE(index, 0);
    BrRun direct;
    // Runs the selector without the script, for the same account and period, to get the row count
    // that its browser has to reproduce.
    br_test::RunSelector(direct, c.types, c.selector, chosen, from, to);
    // Reset for each browser so that the count after the run is its own. Without that count, a
    // browser that was never shown would skip the checks in the callback and pass.
    view.shows = 0;
    view.inspect = [&](const BrRun& run) {
      std::vector<int> types;
      for (const BrCol& col : run.cols) types.push_back(col.type);
      EXPECT_EQ(types, c.types);
      EXPECT_EQ(run.table.Error(), 0);
      // Only the number of rows is compared with the direct run, not the contents of the cells.
      EXPECT_EQ(run.table.RowCount(), direct.table.RowCount());
    };
    Runner().RunBrowser(*browse, index, 1);  // with the chosen account: the reconciliation asks for none
    // The callback refers to this round's direct run, which ends with the loop body.
    view.inspect = nullptr;
    EXPECT_EQ(view.shows, 1);
  }
  // 74 is the highest selector. A new one needs an entry in SelectorBrowsers and a higher limit
  // here, or it goes unchecked.
  for (int sel = 0; sel <= 74; ++sel) EXPECT_TRUE(reached.count(sel)) << "selector " << sel;
}

TEST_F(BrowseReportsSmallTest, GroupDetailsAndMonthsAddUpToTheGroup) {
  double dr = 0, cr = 0;
  for (int a : b.customers) {
    dr += post.dr[a];
    cr += post.cr[a];
  }
  const double closing = model::GrpList().SumPeriodBal(model::kGrpDebtors, to, from, 0);
  SetPeriod(model::kGrpDebtors);
  Open("grpdet", [&](const BrRun& run) {
    // The group holds the generated customers and no other accounts, so the sums over b.customers
    // above are the sums of the group.
    EXPECT_EQ(run.table.RowCount(), int32_t(b.customers.size()));
    double d = 0, c = 0, cl = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const int a = GetCellInt(run, r, 0);
      EXPECT_NEAR(GetCellAmt(run, r, 2), post.dr[a], 1e-6) << model::AccList().GetAccName(a);
      d += GetCellAmt(run, r, 2);
      c += GetCellAmt(run, r, 3);
      cl += GetCellAmt(run, r, 4);
    }
    EXPECT_NEAR(d, dr, 1e-6);
    EXPECT_NEAR(c, cr, 1e-6);
    EXPECT_NEAR(cl, closing, 1e-6);
  });
  Open("GrpBal", [&](const BrRun& run) {
    ASSERT_EQ(run.table.RowCount(), 12);
    double d = 0, c = 0;
    for (int32_t r = 0; r < 12; ++r) {
      d += GetCellAmt(run, r, 2);
      c += GetCellAmt(run, r, 3);
    }
    EXPECT_NEAR(d, dr, 1e-6);
    EXPECT_NEAR(c, cr, 1e-6);
    // Debits and credits add up over the months, but the closing column is a running balance, so
    // only its last row is the group's closing balance.
    EXPECT_NEAR(GetCellAmt(run, 11, 4), closing, 1e-6);
  });
}

TEST_F(BrowseReportsTest, DayBookAgreesWithEveryRegisterAndItsMonths) {
  // Number of vouchers and sum of amounts by type name, collected from the day book and compared
  // with each register below.
  std::map<std::string, std::pair<int, double>> dayBook;
  int dayBookRows = 0;
  Open("daybook", [&](const BrRun& run) {
    dayBookRows = run.table.RowCount();
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      // A type seen for the first time starts at a count and a sum of zero.
      auto& e = dayBook[GetCellTextValue(run, r, 3)];
      ++e.first;
      e.second += GetCellAmt(run, r, 6);
    }
  });
  EXPECT_EQ(view.title, "Day Book");
  int all = 0;
  for (int t = 0; t < 24; ++t) all += post.count[t];
  EXPECT_EQ(dayBookRows, all);
  int typesSeen = 0;
  for (int t = 0; t < 24; ++t) {
    const model::VouType& info = model::kVouType[t];
    SCOPED_TRACE(info.name);
    Open(info.regBr, [&](const BrRun& run) {
      double amt = 0;
      // The amount is in column 5 of a register but in column 6 of the day book.
      for (int32_t r = 0; r < run.table.RowCount(); ++r) amt += GetCellAmt(run, r, 5);
      EXPECT_EQ(run.table.RowCount(), post.count[t]);
      EXPECT_NEAR(amt, post.amount[t], 1e-6);
      // Looking up a type the day book did not list creates a zero entry, which matches a register
      // without vouchers.
      EXPECT_EQ(dayBook[info.name].first, post.count[t]);
      EXPECT_NEAR(dayBook[info.name].second, post.amount[t], 1e-6);
    });
    if (post.count[t]) ++typesSeen;
    // A type whose two names are the same has no monthly report of its own, so there are no months
    // to compare.
    if (std::string(info.regBalBr) == info.regBr) continue;
    model::RegTotRec tot;
    // The store's own totals are a third source beside the report and the sums worked out by the
    // fixture.
    model::VouList().SumRegTot(core::DateRange{from, to}, t, tot);
    Open(info.regBalBr, [&](const BrRun& run) {
      ASSERT_EQ(run.table.RowCount(), 12);
      int n = 0;
      double amt = 0;
      for (int32_t r = 0; r < 12; ++r) {
        // The count is checked month by month, because a voucher put in the wrong month would
        // still leave the yearly total right.
        EXPECT_EQ(GetCellInt(run, r, 1), post.monthCount[t][r]) << "month " << r;
        n += GetCellInt(run, r, 1);
        amt += GetCellAmt(run, r, 2);
      }
      EXPECT_EQ(n, post.count[t]);
      EXPECT_NEAR(amt, post.amount[t], 1e-6);
      EXPECT_EQ(tot.count[t], post.count[t]) << "SumRegTot";
      EXPECT_NEAR(tot.amount[t], post.amount[t], 1e-6) << "SumRegTot";
    });
  }
  // Types without vouchers compare zero with zero, so a handful of them must really have been
  // generated.
  EXPECT_GE(typesSeen, 5);
}

// The same script without generated vouchers.
class BrowseScriptTest : public BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 0; }
};

TEST_F(BrowseScriptTest, EveryNamedGroupOpensWithoutAMessage) {
  std::vector<std::string> names = {"tb",      "AccBal",     "accLed", "pl",     "bs",     "OsBills", "Ageing",
                                    "daybook", "balDaybook", "recent", "grpdet", "GrpBal", "itemLed",
                                    "CCAccLed", "grpLed",  "regItem"};
  // A type with the same name for both is simply opened twice.
  for (int t = 0; t < 24; ++t) {
    names.push_back(model::kVouType[t].regBr);
    names.push_back(model::kVouType[t].regBalBr);
  }
  SetPeriod(b.customers[0]);
  for (const std::string& name : names) {
    ASSERT_GE(FindBrGroup(*browse, name), 0) << name;
    // Names compare without case.
    std::string upper = name;
    // The cast is needed because toupper is undefined for negative values, which a plain char may
    // hold.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindBrGroup(*browse, upper), FindBrGroup(*browse, name));
    Open(name.c_str(), [](const BrRun& run) { EXPECT_EQ(run.table.Error(), 0); });
  }
}

// Every browser belongs to the group it is opened by: the trial balance once
// sat in "AccBal", so closing it made it the remembered mode of the monthly
// balances and the next "AccBal" showed the trial balance.
TEST_F(BrowseScriptTest, TrialBalanceIsNotRememberedAsTheMonthlyBalancesMode) {
  const script::KsbFile& f = browse->File();
  for (int i = 0; i < f.Count(script::kTabGroups); ++i) {
    const uint8_t* g = f.Rec(script::kTabGroups, i);
    const std::string name = script::GetText(g, script::group::kName, script::group::kNameSize);
    const int32_t def = script::GetWord(g, script::group::kDefault);
    // The default is checked against both ends of the browser table before it is used as an index
    // into it.
    ASSERT_GE(def, 0) << name;
    ASSERT_LT(def, f.Count(script::kTabBrowsers)) << name;
    // The link has to hold both ways: group i names its default browser, and that browser's record
    // names group i.
    EXPECT_EQ(script::GetWord(f.Rec(script::kTabBrowsers, def), script::brw::kGroup), i)
        << "the default browser of " << name << " belongs to another group";
  }
  SetPeriod(b.customers[0]);
  // The order is the point here: the trial balance has to be opened and closed before the monthly
  // balances for a wrongly remembered mode to show.
  Open("tb", [](const BrRun&) {});
  EXPECT_EQ(view.title, "Trial Balance");
  Open("AccBal", [](const BrRun&) {});
  EXPECT_EQ(view.title, "Monthly Balances - " + model::AccList().GetAccName(b.customers[0]));
}

// The ledgers showed only "Ledger" / "Item Ledger": the account, item or
// group they are of was named nowhere on screen or on the print. Their
// titles (the window's caption and the print's first line) name it.
TEST_F(BrowseScriptTest, LedgerTitlesNameTheirAccountItemOrGroup) {
  const struct {
    const char* group;
    int32_t of;
    std::string title;
  } cases[] = {
      {"accLed", b.customers[0], "Ledger - " + model::AccList().GetAccName(b.customers[0])},
      {"itemLed", b.items[0], "Item Ledger - " + model::AccList().GetAccName(b.items[0])},
      {"AccBal", b.banks[0], "Monthly Balances - " + model::AccList().GetAccName(b.banks[0])},
      {"grpLed", model::kGrpDebtors, "Group Ledger - Sundry Debtors"},
      {"GrpBal", model::kGrpCreditors, "Group Monthly Balances - Sundry Creditors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    // The same call takes an account, an item or a group; the report opened next decides how the
    // number is read.
    SetPeriod(c.of);
    Open(c.group, [](const BrRun&) {});
    EXPECT_EQ(view.title, c.title);
  }
}

// Enter on a bank reconciliation row sets its reconciliation date, which
// the browser's "Reco" option allows.
TEST_F(BrowseScriptTest, BankReconciliationBrowserTookNoReconciliationDate) {
  SetPeriod(b.banks[0]);
  // Checks just the option in the browser's definition, not the setting of a date.
  Open("BankReco", [](const BrRun& run) { EXPECT_EQ(run.def.reco, 1); }, 1);
}

TEST_F(BrowseScriptTest, PercentageColumnsAreNamedAfterTheirAccountsAndGroups) {
  const int32_t group = model::AccList().GetGroup(b.customers[0]);
  // Each number joins a kind in the upper 16 bits, 3 for an account and 2 for a group, with an
  // index in the lower 16. Each yields an amount column and a percentage column after the given
  // ones, so two and two make 2 + 2 * 2 = 6.
  const std::vector<BrCol> cols =
      NewBrColsPctV({(3 << 16) | b.customers[0], (2 << 16) | group}, {{"Month", 4, kColId}, {"Note", 0, 0, 30}});
  ASSERT_EQ(cols.size(), 6u);
  // "Month" is given without a width and comes back with 13, while the 30 given for "Note" is
  // kept.
  const struct {
    std::string title;
    int type, width, right;
    uint32_t flags;
  } want[] = {
      {"Month", 4, 13, 0, kColId},
      {"Note", 0, 30, 0, 0},
      {model::AccList().GetAccName(b.customers[0]), 1, 25, 1, kColTotal},
      {"%", 13, 8, 1, 0},
      {model::GrpList().GetName(group), 1, 25, 1, kColTotal},
      {"%", 13, 8, 1, 0},
  };
  for (size_t i = 0; i < cols.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cols[i].title, want[i].title);
    EXPECT_EQ(cols[i].type, want[i].type);
    EXPECT_EQ(cols[i].width, want[i].width);
    EXPECT_EQ(cols[i].rightAlign, want[i].right);
    EXPECT_EQ(cols[i].flags, want[i].flags);
    EXPECT_EQ(cols[i].pos, int32_t(i));
  }
  // Empty or equal names would let the comparisons above pass even if the columns were named after
  // the wrong thing.
  EXPECT_FALSE(want[2].title.empty());
  EXPECT_NE(want[2].title, want[4].title);
}

TEST_F(BrowseScriptTest, RecentVouchersListsTheAddedOnesNewestFirst) {
  // The list is shared and may hold vouchers from before, so it is emptied to make the counts
  // below exact.
  model::VouAddedList().Clear();
  Open("recent", [](const BrRun& run) { EXPECT_EQ(run.table.RowCount(), 0); });
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    // The amounts 10, 11 and 12 differ so that each row can be told by its amount as well as by
    // its id.
    model::CVoucher v = Pair(model::kVtJournal, Day(1, 3 + i), b.expenses[0], b.capital, 10 + i);
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0);
  }
  Open("recent", [&](const BrRun& run) {
    ASSERT_EQ(run.table.RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
      // Newest first: row 0 is ids[2] with 12, row 2 is ids[0] with 10.
      EXPECT_EQ(GetCellInt(run, r, 0), ids[size_t(2 - r)]);
      EXPECT_NEAR(GetCellAmt(run, r, 6), 12 - r, 1e-9);
    }
  });
  EXPECT_EQ(view.title, "Recent Vouchers");
}

TEST_F(BrowseScriptTest, BrowsersMenuStartsWithTheFourFixedReportsAndFlagsRegisters) {
  ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
  core::Joins joins;
  JoinScripts(joins);  // the fixture's plain host runs the browsers
  // Comes after the script is installed and JoinScripts has run, as it needs both the file and the
  // hook.
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  const MenuItem& br = ScriptCmds().Menus().browsers;
  std::map<int32_t, std::string> textOf;
  // A std::function because the lambda calls itself for nested popups, which an auto variable
  // could not do by name.
  std::function<void(const MenuItem&)> walk = [&](const MenuItem& m) {
    for (const MenuItem& i : m.popup) {
      if (i.isPopup) walk(i);
      else if (!i.separator) {
        std::string shown;  // as shown: the access key's '&' left out
        for (char c : i.text)
          if (c != '&') shown += c;
        textOf[i.id] = shown;
      }
    }
  };
  walk(br);
  EXPECT_EQ(textOf[34000], "Trial Balance");
  EXPECT_EQ(textOf[34001], "Profit and Loss Account");
  EXPECT_EQ(textOf[34002], "Balance Sheet");
  EXPECT_EQ(textOf[34003], "Recent Vouchers");
  int registers = 0;
  for (int i = 0; i < ScriptCmds().Count(); ++i) {
    const CScriptCmds::Entry& e = ScriptCmds().At(i);
    // The position in the command list plus kScriptCmdBase is the menu id, which is how the
    // message finds the text shown.
    EXPECT_EQ(e.kind, 4) << textOf[kScriptCmdBase + i];
    // Bit 2 marks a register; other commands have no voucher type to check.
    if (!(e.flags & 2)) continue;
    ++registers;
    const model::VouType& t = model::kVouType[e.vouType];
    const std::string group =
        script::GetText(Scripts().Browse()->File().Rec(script::kTabGroups, e.index), script::group::kName,
                        script::group::kNameSize);
    EXPECT_TRUE(core::EqualNoCase(group, t.regBr) || core::EqualNoCase(group, t.regBalBr)) << group;
    // Bit 4 must agree with the type's invOnly, so a register of such a type has both bits set: 2
    // + 4 = 6.
    EXPECT_EQ((e.flags & 4) != 0, t.invOnly != 0) << group;
  }
  // An exact count, so adding or removing a register group in the script means changing it here.
  EXPECT_EQ(registers, 34);
  // The loaded scripts are shared, not owned by this test, so they are released before the hooks
  // are taken down, in the reverse order of setting up.
  Scripts().FreeScripts();
  joins.Reset();
}

}  // namespace
