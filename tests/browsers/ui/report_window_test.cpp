// The standard reports in the running browser window: the trial balance, a
// ledger, an item ledger and the two-sided balance sheet opened by name through the runner
// over a seeded company, each pictured for a look by hand.
#include <gtest/gtest.h>
#include "tests/support/temp_dir.h"

#include <filesystem>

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

}  // namespace
