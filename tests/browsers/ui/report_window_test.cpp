// The standard reports in the running browser window: the trial balance, a
// ledger, an item ledger, the two-sided balance sheet and a register sorted by
// a header click, opened by name through the runner over a seeded company,
// each pictured for a look by hand; the day book filtered and marked.
#include <gtest/gtest.h>
#include "tests/support/temp_dir.h"

#include <filesystem>

#include "browsers/rows.h"
#include "core/amount.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"

#include "browsers/ui/browsedlg.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/browsers/browse_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class ReportWindowTest : public browse_test::BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 1200; }
  void SetUp() override {
    ui::EnsureApplication();
    shell::Keys() = shell::KeyRouting{};
    shell::Keys().Install();
    shell::Skin().LoadBitmap(shell::kDefaultSkinBitmap, "", true);
    BrowseReportsTest::SetUp();
    if (HasFatalFailure()) return;
    browsers::Runner().SetView(&browsers::BrowseDlg());
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    BrowseReportsTest::TearDown();
  }
  // Opens group `name` in the window and pictures it as `png`.
  void Picture(const char* name, const std::string& png) {
    const std::filesystem::path out = testing_support::PictureFolder("korvo_report_png");
    const std::filesystem::path file = out / png;
    std::filesystem::remove(file);
    int rows = -1;
    script.Expect(134, [&](DialogDriver& d) {
      d.PressTool(32801);  // Fit Columns, as a user would on a narrow screen
      d.Pump(50);
      rows = browsers::BrowseDlg().RowCount();
      EXPECT_TRUE(d.Render(file.string()));
      d.Key(ui::kVkEscape);
    });
    browsers::Runner().OpenBrowser(*browse, name, 0);
    EXPECT_GT(rows, 3) << name;
    EXPECT_TRUE(host.seen().empty()) << name;
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
  }
  ModalScript script;
};

TEST_F(ReportWindowTest, TrialBalanceLedgersAndBalanceSheetShowInTheWindow) {
  Picture("tb", "trial_balance.png");
  SetPeriod(b.customers[0]);
  Picture("accLed", "ledger.png");
  SetPeriod(b.items[0]);
  Picture("itemLed", "item_ledger.png");
  SetPeriod(-1);
  Picture("bs", "balance_sheet.png");
}

// The shipped script's browsers were each one row group: a header click on a
// register left it unsorted, a filter kept every row of the day book once
// any row passed, and Ctrl+A marked only row 0.
TEST_F(ReportWindowTest, ScriptBrowsersWereOneRowGroupSoSortFilterAndMarksFailed) {
  // The busiest register.
  int type = 0;
  for (int t = 0; t < 24; ++t)
    if (post.count[t] > post.count[type]) type = t;
  ASSERT_GE(post.count[type], 20);
  constexpr int kRegAmount = 5;  // Voucher, Status, Date, No., Party, Amount
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    const int col = dlg.DisplayIndex(kRegAmount);
    ASSERT_GE(col, 0);
    d.ClickAt(1004, dlg.ColumnLeft(col) + 10, dlg.RowHeight() / 2);  // the header
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    ASSERT_EQ(run.def.sortKeys[0].column, col);
    ASSERT_EQ(run.table.RowCount(), post.count[type]);
    for (int32_t r = 1; r < run.table.RowCount(); ++r)
      ASSERT_LE(core::RoundDec(browsers::GetCellAmt(run, r - 1, kRegAmount), 2),
                core::RoundDec(browsers::GetCellAmt(run, r, kRegAmount), 2))
          << "row " << r;
    const std::filesystem::path out = testing_support::PictureFolder("korvo_report_png");
    d.PressTool(32801);  // Fit Columns, so that the amounts show in the picture
    d.Pump(50);
    EXPECT_TRUE(d.Render((out / "sorted_register.png").string()));
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().OpenBrowser(*browse, model::kVouType[type].regBr, 0);

  // The day book's vouchers of 1,000 or more, from the store: the amount a
  // voucher shows is the sum of its debit lines.
  int atLeast = 0, all = 0;
  model::VouIter it;
  model::VouList().IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpLines, 0);
  model::CVoucher v(0);
  while (model::VouList().IterNext(it, v)) {
    double amount = 0;
    for (int l = 0; l < v.hdr.cASplit; ++l)
      if (v.lines[size_t(l)].amt > 0.005) amount += v.lines[size_t(l)].amt;
    ++all;
    if (amount >= 1000 - 0.005) ++atLeast;
  }
  ASSERT_GT(atLeast, 0);
  ASSERT_LT(atLeast, all);
  constexpr int kDayAmount = 6;
  int marked = -1, rows = -1;
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(browsers::BrowseDlg().RowCount(), all);
    d.PressTool(32789);
  });
  script.Expect(204, [&](DialogDriver& d) {
    d.Click(1013);  // Add a condition
    d.Click(ui::kIdOk);
  });
  script.Expect(137, [&](DialogDriver& d) {
    int amountItem = -1;
    for (int i = 0; i < d.dialog().GetCount(1281); ++i)
      if (d.dialog().GetItemText(1281, i) == "Amount") amountItem = i;
    ASSERT_GE(amountItem, 0);
    d.Select(1281, amountItem);
    d.Select(1004, 3);  // Amounts Greater or Equal
    d.Focus(1029);
    d.Key(ui::kVkHome);
    d.Key(ui::kVkEnd, ui::KeyMods{false, true, false});  // the shown amount selected
    d.Type("1000");
    EXPECT_EQ(d.Text(1029), "1000");
    d.Click(ui::kIdOk);
  });
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    rows = dlg.RowCount();
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    for (int32_t r = 0; r < rows; ++r)
      ASSERT_GE(browsers::GetCellAmt(run, r, kDayAmount), 1000 - 0.005) << "row " << r;
    d.Key('A', ui::KeyMods{true, false, false});  // Ctrl+A
    marked = dlg.MarkedCount();
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().OpenBrowser(*browse, "daybook", 0);
  EXPECT_EQ(rows, atLeast);
  EXPECT_EQ(marked, atLeast) << "Ctrl+A marks every voucher";
}

}  // namespace
