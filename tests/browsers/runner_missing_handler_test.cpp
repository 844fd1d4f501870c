// A report whose handlers make no definition showed nothing and said
// nothing: the runner says why, naming the report, its browser and its
// script and whether the "on attrib" handler is missing or never calls
// brSetAttrib, and shows no window. Either the attribute or the setup
// handler may make the definition: a report whose setup handler alone makes
// it shows without a word.
#include <gtest/gtest.h>

#include <string>

#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "core/host/msgbox.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/model/store_fixture.h"

namespace runner_missing_handler_test {

using namespace browsers;

constexpr const char* kSource = R"(
var boolean ok;
group "Bare" default Bare;
group "Unnamed" default Unnamed;
group "Whole" default Whole;
group "Silent" default Silent;
group "Aborted" default Aborted;
group "Dues" default Dues;
browser Bare {
  mode "Party Dues"; group "Bare"; id 1; version 1;
  column "Particulars" 8;
  on setup { ok = brSetTitle("Party Dues"); }
  on rows { ok = brFlushRecord(true); }
}
browser Unnamed {
  group "Unnamed"; id 2; version 1;
  column "Particulars" 8;
  on rows { ok = brFlushRecord(true); }
}
browser Whole {
  mode "Whole"; group "Whole"; id 3; version 1;
  column "Particulars" 8;
  on attrib { ok = brSetAttrib(""); }
  on rows { ok = brFlushRecord(true); }
}
browser Silent {
  mode "Stock Aging"; group "Silent"; id 4; version 1;
  column "Particulars" 8;
  on attrib { ok = brSetTitle("Stock Aging"); }
  on setup { ok = brSetTitle("Stock Aging"); }
  on rows { ok = brFlushRecord(true); }
}
browser Dues {
  mode "Party Dues"; group "Dues"; id 6; version 1;
  column "Particulars" 8;
  on setup { ok = brSetAttrib(""); ok = brSetTitle("Party Dues"); }
  on rows { ok = brFlushRecord(true); }
}
browser Aborted {
  mode "Aborted"; group "Aborted"; id 5; version 1;
  column "Particulars" 8;
  on attrib { ok = BrAbort(); }
  on rows { ok = brFlushRecord(true); }
}
)";

// A window that counts its showings and closes at once.
class CountingView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext&) override {
    ++shown;
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int shown = 0;
};

class RunnerMissingHandlerTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browse_test::LoadCompiled(reports, kSource, "reports");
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
  CountingView view;
};

TEST_F(RunnerMissingHandlerTest, AReportWhoseHandlersMakeNoDefinitionSaysWhyItShowsNothing) {
  const struct {
    const char* group;
    const char* told;  // empty: nothing said
    bool shown = false;
  } cases[] = {
      {"Bare", "The report \"Party Dues\" cannot be shown: its browser \"Bare\" in the script \"reports\" has no "
               "\"on attrib\" handler, and no other handler of it calls brSetAttrib, where a report sets its "
               "attributes."},
      {"Unnamed", "The report \"Unnamed\" cannot be shown: its browser \"Unnamed\" in the script \"reports\" has no "
                  "\"on attrib\" handler, and no other handler of it calls brSetAttrib, where a report sets its "
                  "attributes."},
      {"Silent", "The report \"Stock Aging\" cannot be shown: its browser \"Silent\" in the script \"reports\" has an "
                 "\"on attrib\" handler, but no handler of it calls brSetAttrib, where a report sets its attributes."},
      {"Whole", "", true},
      {"Aborted", ""},  // its handler stopped it: nothing to say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const size_t before = host.seen().size();
    const int shown = view.shown;
    const bool told = *c.told != '\0';
    if (told) host.ExpectMessage(kMsgNoDefinition);
    Runner().OpenBrowser(reports, c.group, 0);
    EXPECT_EQ(view.shown - shown, c.shown ? 1 : 0);
    ASSERT_EQ(host.seen().size() - before, told ? 1u : 0u);
    if (told) {
      EXPECT_EQ(host.seen().back().text, c.told);
    }
  }
}

// Either handler may make the definition: its setup handler alone did.
TEST_F(RunnerMissingHandlerTest, AReportWhoseSetupHandlerMakesItsDefinitionIsShown) {
  const size_t before = host.seen().size();
  Runner().OpenBrowser(reports, "Dues", 0);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(host.seen().size(), before) << "nothing is said of a report that shows";
}

}  // namespace runner_missing_handler_test
