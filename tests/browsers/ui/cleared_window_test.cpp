// The cleared bank entries in the browser window: the Balance column showed
// 0.00 on every row, as the procedure writes it. The window now sorts the
// rows on their reconciliation date when it opens and shows the balance as
// the running sum of the Amount column from the opening row; a header click
// and a re-date typed in the Reconciliation Date dialog keep it so. The
// shown texts are compared with sums worked out from the stored vouchers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/values/amount.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/browsers/browse_fixture.h"
#include "tests/browsers/cleared_bank.h"
#include "tests/browsers/ui/shown_cell.h"

namespace {

using browse_test::ClearedEntry;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kBrowser = 134, kReconDialog = 271, kReconDate = 1654, kFitColumns = 32801;
constexpr int kId = 0, kDate = 2, kAmount = 6, kBalance = 7;
constexpr ui::KeyMods kCtrl{true, false, false};

class ClearedWindowTest : public browse_test::BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 800; }
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    dialogs::Skin().LoadBitmap(dialogs::kDefaultSkinBitmap, "", true);
    BrowseReportsTest::SetUp();
    if (HasFatalFailure()) return;
    // The window replaces the fixture's plain view: a seam has one filler.
    browsers::Runner().SetView(nullptr);
    browsers::Runner().SetView(&browsers::BrowseDlg());
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    BrowseReportsTest::TearDown();
  }

  static std::string Signed(double x) { return core::Trim(core::AmtTextSigned(x, 2)); }

  // The window's rows against the entries in order: the opening row, then
  // each entry's amount and the balance down to it, as the window shows them.
  void ExpectShown(const std::vector<ClearedEntry>& want) {
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    ASSERT_EQ(browsers::BrowseDlg().RowCount(), int32_t(want.size()) + 1);
    double balance = bank.Opening();
    EXPECT_EQ(browse_test::ShownCell(0, kBalance), Signed(balance)) << "the opening row";
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const int32_t r = int32_t(i) + 1;
      balance += want[i].amount;
      EXPECT_EQ(browsers::GetCellInt(run, r, kId), want[i].id);
      EXPECT_EQ(browse_test::ShownCell(r, kDate), core::DateText(want[i].recon));
      EXPECT_EQ(browse_test::ShownCell(r, kBalance), Signed(balance));
    }
  }

  // A click on the header of declared column `declared`.
  static void ClickHeader(DialogDriver& d, int declared) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    const int col = dlg.DisplayIndex(declared);
    ASSERT_GE(col, 0);
    d.ClickAt(1004, dlg.ColumnLeft(col) + 10, dlg.RowHeight() / 2);
  }

  browse_test::ClearedBank bank;
  ModalScript script;
};

TEST_F(ClearedWindowTest, BalanceShowedZeroOnEveryRowInsteadOfTheRunningSum) {
  const int account = b.banks[0];
  ASSERT_GE(post.vouchersOf[account].size(), 20u);
  bank.Reconcile(account, post.vouchersOf[account], 8, Day(3, 1), to, [this](int i) { return Day(11, 28 - i); });
  if (HasFatalFailure()) return;
  from = bank.from;
  SetPeriod(account);
  const int index = BrowserIndex("RecoCleared");
  ASSERT_GE(index, 0);
  const std::vector<ClearedEntry> byDate = bank.InPeriod();
  ASSERT_GE(byDate.size(), 4u);
  const core::PackedDate later = Day(11, 31);
  script.Expect(kBrowser, [&](DialogDriver& d) {
    // Opened: by the reconciliation date, the balance from the opening.
    ExpectShown(byDate);
    if (HasFailure()) return d.Key(ui::kVkEscape);

    // A click on the Amount header (the columns fitted into the window
    // first): smallest first, the balance follows.
    d.PressTool(kFitColumns);
    d.Pump(50);
    ClickHeader(d, kAmount);
    std::vector<ClearedEntry> byAmount = byDate;
    std::stable_sort(byAmount.begin(), byAmount.end(),
                     [](const ClearedEntry& a, const ClearedEntry& b) { return std::fabs(a.amount) < std::fabs(b.amount); });
    ExpectShown(byAmount);

    // Back on the date; the earliest cleared entry re-dated to the period's
    // last day with Enter and the date typed: it moves to the end, the
    // cursor with it, and every balance from its old place changes.
    ClickHeader(d, kDate);
    ExpectShown(byDate);
    d.Key(ui::kVkPrior, kCtrl);  // the first row
    d.Key(ui::kVkDown);
    ASSERT_EQ(browsers::Runner().Current()->run.def.curRow, 1);
    d.Key(ui::kVkReturn);
    bank.Find(byDate.front().id)->recon = later;
    ExpectShown(bank.InPeriod());
    EXPECT_EQ(browsers::Runner().Current()->run.def.curRow, browsers::BrowseDlg().RowCount() - 1);
    d.Key(ui::kVkEscape);
  });
  script.Expect(kReconDialog, [&](DialogDriver& d) {
    d.Focus(kReconDate);
    d.Key(ui::kVkHome);
    d.Key(ui::kVkEnd, ui::KeyMods{false, true, false});
    d.Type(core::DateText(later));
    d.Key(ui::kVkReturn, kCtrl);
    EXPECT_TRUE(d.Ended());
  });
  browsers::Runner().RunBrowser(*browse, index, 1);  // on the chosen bank: no bank asked
  model::VouHdr h;
  ASSERT_TRUE(model::VouList().GetHdr(byDate.front().id, h));
  EXPECT_EQ(h.reConDate, later);
}

// Clearing an entry's reconciliation takes it out of the cleared entries:
// the rows are made again and the balance runs without it.
TEST_F(ClearedWindowTest, AnEntryWhoseReconciliationIsClearedLeavesTheRows) {
  const int account = b.banks[0];
  ASSERT_GE(post.vouchersOf[account].size(), 20u);
  bank.Reconcile(account, post.vouchersOf[account], 6, Day(3, 1), to, [this](int i) { return Day(11, 28 - i); });
  if (HasFatalFailure()) return;
  from = bank.from;
  SetPeriod(account);
  const int index = BrowserIndex("RecoCleared");
  ASSERT_GE(index, 0);
  const std::vector<ClearedEntry> byDate = bank.InPeriod();
  ASSERT_GE(byDate.size(), 3u);
  const int32_t cleared = byDate[1].id;
  script.Expect(kBrowser, [&](DialogDriver& d) {
    ExpectShown(byDate);
    d.Key(ui::kVkPrior, kCtrl);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);  // the second entry
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended()) << "the rows are made again";
  });
  script.Expect(kReconDialog, [&](DialogDriver& d) {
    d.Key('C', ui::KeyMods{false, false, true});  // Alt+C: Clear Reconciliation
    if (!d.Ended()) d.Key(ui::kVkReturn, kCtrl);
  });
  script.Expect(kBrowser, [&](DialogDriver& d) {
    bank.Find(cleared)->recon = core::kNoDate;
    ExpectShown(bank.InPeriod());
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().RunBrowser(*browse, index, 1);  // on the chosen bank: no bank asked
  EXPECT_FALSE(model::VouList().IsReconciled(cleared));
}

}  // namespace
