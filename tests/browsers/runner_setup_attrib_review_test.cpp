// The attribute and the setup handler, either of them, make a browser's
// definition: a report that makes it in its setup handler alone is shown
// without a word about a missing attribute handler.
#include <gtest/gtest.h>

#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/model/store_fixture.h"

namespace runner_setup_attrib_review_test {

using namespace browsers;

constexpr const char* kSetupMakesItSource = R"(
var boolean ok;
group "Dues" default Dues;
browser Dues {
  mode "Party Dues"; group "Dues"; id 1; version 1;
  column "Particulars" 8;
  on setup { ok = brSetAttrib(""); ok = brSetTitle("Party Dues"); }
  on rows { ok = brFlushRecord(true); }
}
)";

class SetupAttribShownView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext&) override {
    ++shown;
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int shown = 0;
};

class RunnerSetupAttribReviewTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browse_test::LoadCompiled(reports, kSetupMakesItSource, "reports");
    if (HasFatalFailure()) return;
    InstallBrowserSeams();
    script::SetScriptHostSeam(&PlainBrowserHost());
    Runner().SetView(&view);
  }
  void TearDown() override {
    Runner().SetView(nullptr);
    script::SetScriptHostSeam(nullptr);
    RemoveBrowserSeams();
    StoreTest::TearDown();
  }
  script::CScript reports;
  SetupAttribShownView view;
};

TEST_F(RunnerSetupAttribReviewTest, AReportWhoseSetupHandlerMakesItsDefinitionIsShown) {
  const size_t before = host.seen().size();
  Runner().OpenBrowser(reports, "Dues", 0);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(host.seen().size(), before) << "nothing is said of a report that shows";
}

}  // namespace runner_setup_attrib_review_test
