// The browse script built with the program: every standard browser group
// opens by name over a generated company and fills its table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "model/accounts/acc.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tests/browsers/browse_script.h"

namespace {

using namespace browsers;

// Takes the place of a browser window. Show notes the row count and title of the finished run and
// returns kEndClose at once, so opening a browser does not wait for a user.
class CountingView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    rows = ctx.run.table.RowCount();
    title = ctx.run.def.title;
    ++shows;
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int32_t rows = -1;
  std::string title;
  int shows = 0;
};

class StandardBrowsersTest : public store_test::StoreTest {
 protected:
  // A failed ASSERT inside a helper only leaves that helper, hence the HasFatalFailure checks
  // before anything is built on its result.
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browse_test::LoadBrowseScript(browse);
    if (HasFatalFailure()) return;
    InstallBrowserSeams();
    script::SetScriptHostSeam(&PlainBrowserHost());
    Runner().SetView(&view);
    // The last member is the current account, which the ledger opens on and names in its title.
    script::CScript::ProgramPeriod() = script::Period{Day(0, 1), Day(0, 1), Day(11, 31), b.customers[0]};
    model::CVoucher sale = Pair(model::kVtSales, Day(1, 5), b.customers[0], b.sales, 400);
    sale.hdr.party = b.customers[0];
    // The bill browsers each need at least one row, so this sale of 400 is flagged to create a
    // bill for the customer.
    sale.hdr.flags = model::kVfCreateOsb;
    sale.hdr.amtParty = 400;
    ASSERT_GE(Add(sale), 0);
  }
  // The view and the script belong to this fixture while the runner, seams and program period are
  // global, so the globals let go before the members are destroyed.
  void TearDown() override {
    Runner().SetView(nullptr);
    script::SetScriptHostSeam(nullptr);
    RemoveBrowserSeams();
    browse.reset();
    script::CScript::ProgramPeriod() = script::Period{};
    StoreTest::TearDown();
  }
  std::unique_ptr<script::CScript> browse;
  CountingView view;
};

TEST_F(StandardBrowsersTest, EveryGroupOpensByName) {
  const struct {
    const char* group;
    const char* title;
    int minRows;
  } cases[] = {
      {"tb", "Trial Balance", 2},
      {"accLed", "Ledger", 2},
      {"pl", "Trading and Profit & Loss Account", 3},
      {"bs", "Balance Sheet", 1},
      {"OsBills", "Outstanding Bills", 1},
      {"Ageing", "Bills Ageing", 1},
  };
  for (const auto& c : cases) {
    // Reset for each group, so a count of 1 means that this very group was shown exactly once.
    view.shows = 0;
    Runner().OpenBrowser(*browse, c.group, 0);
    EXPECT_EQ(view.shows, 1) << c.group;
    // The ledger names the account it is of.
    const std::string title = std::string(c.group) == "accLed"
                                  ? std::string(c.title) + " - " +
                                        model::AccList().GetAccName(script::CScript::ProgramPeriod().curAcc)
                                  : std::string(c.title);
    EXPECT_EQ(view.title, title);
    EXPECT_GE(view.rows, c.minRows) << c.group;
  }
}

}  // namespace
