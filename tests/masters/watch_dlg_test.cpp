// The watch-set dialogs: page and item limits, a new watch's defaults, the
// pick that a cancel leaves open.
#include <gtest/gtest.h>

#include "core/values/company_context.h"
#include "dialogs/basedlg.h"
#include "masters/watch/watchdlgs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/store_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// These tests cover the limits of ten pages and twenty items, the values a new watch starts with,
// and a cancelled account pick. Each dialog gets a page, a set of pages or an item owned by the
// test, which is read again after DoModal. Where one dialog opens another, the inner script is
// queued by the outer one just before the click that needs it.
class WatchDlgTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    StoreTest::TearDown();
  }
  ModalScript script;
};

TEST_F(WatchDlgTest, EleventhPageCannotBeAdded) {
  model::CWatch::Pages pages{};
  int count = 10;
  for (int i = 0; i < 10; ++i) pages[size_t(i)].name = "P" + std::to_string(i);
  masters::CWatchSetName dlg(pages, count);
  host.ExpectMessage(61223, core::kIdYes);
  script.Expect(246, [this](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1013));
    d.Click(1013);  // nothing opens
    d.Select(1004, 0);
    d.Click(1015);
    EXPECT_EQ(d.dialog().GetCount(1004), 9);
    // Removing P0 moves the others up, so the free place is the tenth and the new page ends in
    // pages[9].
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "P1");
    EXPECT_TRUE(d.dialog().IsEnabled(1013));
    script.Expect(247, [](DialogDriver& e) {
      EXPECT_FALSE(e.dialog().IsEnabled(1));  // no name yet
      e.SetText(1000, "Banks");
      EXPECT_TRUE(e.dialog().IsEnabled(1));
      e.Click(1);
    });
    d.Click(1013);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(pages[9].name, "Banks");
}

TEST_F(WatchDlgTest, TwentyFirstItemCannotBeAdded) {
  model::WatchPage page;
  page.name = "Full";
  for (int i = 0; i < 20; ++i) page.items[size_t(i)] = model::CWatch::FreshItem();
  // The count is kept apart from the item array, so it is set by hand to match the twenty filled
  // places.
  page.count = 20;
  masters::CWatchSet dlg(page, 0);
  script.Expect(247, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1013));
    d.Click(1013);
    EXPECT_EQ(d.dialog().GetCount(1004), 20);
    d.Select(1004, 3);
    d.Click(1015);  // asks nothing
    EXPECT_EQ(d.dialog().GetCount(1004), 19);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(page.count, 19);
}

TEST_F(WatchDlgTest, NewWatchIsNetProfitOverTheCurrentYear) {
  model::WatchPage page;
  masters::CWatchSet dlg(page, 0);
  script.Expect(247, [this](DialogDriver& d) {
    // The page has no name yet, and 247 keeps OK disabled until it has one.
    d.SetText(1000, "Results");
    script.Expect(287, [](DialogDriver& e) {
      EXPECT_EQ(e.dialog().GetCheck(1195), 1);
      EXPECT_EQ(e.Text(1030), "&Date Range");
      // Accepted untouched, so the kind and dates checked below are the defaults.
      e.Click(1);
    });
    d.Click(1013);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(page.count, 1);
  const core::CompanyContext& c = core::CompanyCtx();
  EXPECT_EQ(page.items[0].kind, model::kWatchNetProfit);
  EXPECT_EQ(page.items[0].from, core::MakeDate(c.firstMonth, 1));
  // The year's last month is eleven after its first. If the first is April, the range runs from 1
  // April to 31 March.
  EXPECT_EQ(page.items[0].to, core::MakeDate(c.firstMonth + 11, core::DaysInMonth(c.firstMonth + 11)));
}

TEST_F(WatchDlgTest, CancelledAccountPickKeepsTheDialogWithItsKind) {
  model::WatchItem item = model::CWatch::FreshItem();
  item.kind = model::kWatchGrpTrans;
  masters::CEditWatch dlg(item);
  script.Expect(287, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(1194), 1);  // an existing group-transactions watch
    d.Click(1190);
    EXPECT_EQ(d.Text(1030), "&Date");
    script.Expect(135, [](DialogDriver& p) {
      EXPECT_EQ(p.dialog().GetWindowText(), "Select Account");
      p.Click(2);
    });
    // OK asks for the account first. Cancelling that pick ends only dialog 135: 287 stays open
    // with 1190 still checked and needs its own cancel.
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.dialog().GetCheck(1190), 1);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  // The kind picked in the dialog must not reach the caller's item unless the dialog ends with OK.
  EXPECT_EQ(item.kind, model::kWatchGrpTrans);
}

}  // namespace
