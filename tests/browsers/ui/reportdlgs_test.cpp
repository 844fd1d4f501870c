// The Ratios and Statistics dialogs run in the harness over a small company:
// the current ratio's text, "Can not find" without sales, Details opening
// the nested dialog, "grpdet", "pl" and the registers over the dialog's
// period, and the statistics against vouchers counted here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browsers/ui/ratiodlg.h"
#include "browsers/ui/statdlg.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/store_fixture.h"

namespace {

using namespace browsers;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// One call the dialog under test made to its report opener, kept by the fixture in call order so
// that a test can check which report was asked for, over which period and for which account.
struct Opened {
  std::string group;
  core::DateRange range;
  int32_t account;
};

class ReportDlgsTest : public store_test::StoreTest {
 protected:
  // The company context is global, so it is copied before the decimals change and put back in
  // TearDown. Two decimals match the 2 the tests pass to AmtText and AmtTextDrCr when they build
  // expected texts.
  void SetUp() override {
    ui::EnsureApplication();
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    saved = core::CompanyCtx();
    core::CompanyCtx().decimals = 2;
    range = {Day(0, 1), Day(11, 31)};
  }
  // Script failures are gathered while the dialogs run and reported here. A pending count of 0
  // proves that every scripted dialog did open.
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    core::CompanyCtx() = saved;
    StoreTest::TearDown();
  }
  int AddAcc(const std::string& name, int group) {
    return bookgen::AddLedgerAccount(name, group);
  }
  // Stands in for the real opener: no report window opens, the request is only appended to
  // `opened`. The function holds `this`, so it must not outlive the fixture.
  ReportOpener Recorder() {
    return [this](const std::string& g, const core::DateRange& r, int32_t a) { opened.push_back({g, r, a}); };
  }
  // Reads the texts of one column of list 1004 from the top row down, so a comparison checks the
  // order and number of rows too.
  static std::vector<std::string> Column(DialogDriver& d, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < d.dialog().GetRowCount(1004); ++r) out.push_back(d.dialog().GetCell(1004, r, col));
    return out;
  }

  ModalScript script;
  std::vector<Opened> opened;
  core::CompanyContext saved;
  core::DateRange range{};
};

TEST_F(ReportDlgsTest, RatiosShowTheCurrentRatioAndOpenTheFiguresBehindIt) {
  const int till = AddAcc("Till", model::kGrpCash);
  const int loan = AddAcc("Short Loan", 15 /* Current Liabilities */);
  ASSERT_GE(till, 0);
  ASSERT_GE(loan, 0);
  // The two journals fix the current ratio: 250000 in the till against 100000 owed on the loan
  // gives 100000 / 250000 * 100 = 40, shown as "100 :  40". Neither is a sale, which leaves the
  // sales-based ratios without a divisor.
  model::CVoucher j = Pair(model::kVtJournal, Day(1, 1), till, b.capital, 250000);
  ASSERT_GE(Add(j), 0);
  model::CVoucher l = Pair(model::kVtJournal, Day(1, 2), b.expenses[0], loan, 100000);
  ASSERT_GE(Add(l), 0);

  // All three scripts name dialog 193 and are taken in the order given. This one is still running
  // when its Details click opens the second and its double click opens the third, so reordering
  // them would run the checks against the wrong dialog.
  script.Expect(193, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1000), "All Ratios");
    EXPECT_EQ(d.Text(1245), "");
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Working Capital", "Current Ratio", "Gross Profit %",
                                                      "Net Profit %", "Operating Cost %", "Working Capital Turnover",
                                                      "Return on Investment %", "Return on Working Capital %"}));
    const std::vector<std::string> values = Column(d, 1);
    EXPECT_EQ(values[1], "100 :  40");
    for (int r : {2, 3, 4}) EXPECT_EQ(values[size_t(r)], "Can not find") << r;
    char period[80];
    core::DateRangeText(range, period, sizeof period);
    EXPECT_EQ(d.Text(1507), period);
    d.Select(1004, 1);
    EXPECT_EQ(d.Text(1174).rfind("Current ratio is the ratio", 0), 0u) << d.Text(1174);
    d.Click(1);  // Details: the nested dialog for the Current Ratio
    d.Select(1004, 3);
    d.DoubleClick(1004, 3);  // Net Profit %: Net Profit, Sales
    d.Click(2);
  });
  script.Expect(193, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1000), "Current Ratio");
    EXPECT_EQ(d.Text(1245), "100 :  40");
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Current Assets", "Current Liability"}));
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), core::AmtTextDrCr(250000, 2));
    // A row without its own explanation shows the ratio's.
    EXPECT_EQ(d.Text(1174).rfind("Current ratio is the ratio", 0), 0u);
    // No row is selected first: Details acts on the top row when the dialog opens, which gives the
    // first recorded request, account 14. Row 1 then gives account 15.
    d.Click(1);  // Current Assets: the group's details
    d.Select(1004, 1);
    d.Click(1);
    d.Click(2);
  });
  script.Expect(193, [&](DialogDriver& d) {
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Net Profit", "Sales"}));
    d.Select(1004, 0);
    d.Click(1);  // Net Profit: the profit and loss account
    d.Click(2);
  });
  // DoModal returns only after the outer dialog closes, so all scripts must be queued before it
  // and the recorded requests are checked after it.
  CRatioDlg(-1, Recorder(), &range).DoModal();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].group, "grpdet");
  EXPECT_EQ(opened[0].account, 14);
  EXPECT_EQ(opened[1].group, "grpdet");
  // The same group number the loan account was created under.
  EXPECT_EQ(opened[1].account, 15);
  EXPECT_EQ(opened[2].group, "pl");
  for (const Opened& o : opened) {
    EXPECT_EQ(o.range.from, range.from);
    EXPECT_EQ(o.range.to, range.to);
  }
}

TEST_F(ReportDlgsTest, StatisticsCountTheVouchersOfEachTypeAndOpenItsRegister) {
  // Journals in two months, one contra; no other type.
  const double journals[] = {100, 250.5, 40};
  // Months count from 0: the journals fall on days 5 and 6 of the first month and day 7 of the
  // fourth. The whole period thus holds 100 + 250.5 + 40 = 390.5, the first month alone 350.5.
  const int months[] = {0, 0, 3};
  for (int i = 0; i < 3; ++i) {
    model::CVoucher v = Pair(model::kVtJournal, Day(months[i], 5 + i), b.expenses[0], b.capital, journals[i]);
    ASSERT_GE(Add(v), 0);
  }
  model::CVoucher c = Pair(model::kVtContra, Day(2, 9), b.banks[0], b.cash, 75);
  ASSERT_GE(Add(c), 0);
  // The sorted names with the journal and contra rows found by name.
  std::vector<std::string> sorted;
  for (int t = 0; t < 24; ++t) sorted.push_back(model::kVouType[t].name);
  // Case is folded because the dialog's name column is compared with this list row by row; a plain
  // byte order would put capitals before small letters.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& x, const std::string& y) {
    return core::FoldCase(x) < core::FoldCase(y);
  });
  // A name that isn't found yields the list's size, one past the last row.
  auto rowOf = [&](const char* name) { return int(std::find(sorted.begin(), sorted.end(), name) - sorted.begin()); };
  const int journal = rowOf(model::kVouType[model::kVtJournal].name);
  const int contra = rowOf(model::kVouType[model::kVtContra].name);
  const int sales = rowOf(model::kVouType[model::kVtSales].name);

  script.Expect(274, [&](DialogDriver& d) {
    EXPECT_EQ(Column(d, 0), sorted);
    EXPECT_EQ(d.dialog().GetCell(1004, journal, 1), "3");
    EXPECT_EQ(d.dialog().GetCell(1004, journal, 2), core::AmtText(390.5, 2));
    EXPECT_EQ(d.dialog().GetCell(1004, contra, 1), "1");
    EXPECT_EQ(d.dialog().GetCell(1004, sales, 1), "") << "a type without vouchers shows empty cells";
    EXPECT_EQ(d.dialog().GetCell(1004, sales, 2), "");
    d.Select(1004, journal);
    // Asks for the journal register while the full period is still set; the range is narrowed only
    // afterwards.
    d.Click(1790);
    // Script 286 runs inside this click, so the cells read next already reflect the new dates. The
    // contra of the third month drops out and its count turns empty rather than 0.
    d.Click(1507);  // Date Range: the first month only
    EXPECT_EQ(d.dialog().GetCell(1004, journal, 1), "2");
    EXPECT_EQ(d.dialog().GetCell(1004, journal, 2), core::AmtText(350.5, 2));
    EXPECT_EQ(d.dialog().GetCell(1004, contra, 1), "");
    d.Click(ui::kIdOk);
  });
  // Both texts are captured by reference and must stay alive until DoModal returns.
  const std::string first = core::DateText(Day(0, 1)), last = core::DateText(Day(0, 28));
  script.Expect(286, [&](DialogDriver& d) {
    d.SetText(1073, first);
    d.SetText(1074, last);
    d.Click(ui::kIdOk);
  });
  CStatDlg(Recorder(), &range).DoModal();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].group, "regJrnl");
  EXPECT_EQ(opened[0].range.from, range.from);
  // A register covers a voucher type, not an account, hence -1.
  EXPECT_EQ(opened[0].account, -1);
}

}  // namespace
