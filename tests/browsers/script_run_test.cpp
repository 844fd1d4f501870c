// Scripts run with the browsers joined over a generated company: what loads
// runs its commands, statement lists and browsers within a step limit, and
// nothing crashes or stops the program (the suite also runs under the
// sanitizers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "script/format/ksb_file.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tests/support/refusing_host.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace browsers;
using script::CScript;
using script::KsbFile;

// Browsers with rows of no width: no columns at all, and static columns the
// per-run handler replaces by none; two row groups each.
constexpr const char* kZeroWidth = R"(
var integer n;
var boolean ok;
group "empty" default Empty;
group "noneleft" default NoneLeft;
browser Empty {
  mode "Empty"; group "empty"; id 90; version 1;
  on rows { for n = 1 to 3 { row () rowgroup 1; row (); } }
}
browser NoneLeft {
  mode "None Left"; group "noneleft"; id 91; version 1;
  column "Name" 0 width 20;
  on perrun { ok = brResetCols(); }
  on rows { for n = 1 to 3 { row () rowgroup 1; row (); } }
}
)";

class ClosingView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    rows += ctx.run.table.RowCount();
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int64_t rows = 0;
};

class ScriptRunTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    InstallBrowserSeams();
    Runner().SetView(&view);
    script::CScript::ProgramPeriod() = script::Period{Day(0, 1), Day(0, 1), Day(11, 31), b.customers[0]};
    model::CVoucher sale = Pair(model::kVtSales, Day(1, 5), b.customers[0], b.sales, 400);
    sale.hdr.party = b.customers[0];
    sale.hdr.amtParty = 400;
    ASSERT_GE(Add(sale), 0);
  }
  void TearDown() override {
    Runner().SetView(nullptr);
    RemoveBrowserSeams();
    script::CScript::ProgramPeriod() = script::Period{};
    StoreTest::TearDown();
  }

  // Loads `bytes`; when they load, runs every command, statement list and
  // browser of the file. True when it loaded.
  bool LoadAndRun(const std::vector<uint8_t>& bytes) {
    CScript s;
    s.SetStepLimit(300);  // shared by everything this case runs (a browser run is one step)
    if (!s.LoadBytes("fuzz", "fuzz.ksb", bytes.data(), bytes.size())) return false;
    const KsbFile& f = s.File();
    for (int c = 0; c < f.Count(script::kTabCmds) && s.IsLoaded(); ++c)
      s.RunCommand(script::GetText(f.Rec(script::kTabCmds, c), script::cmd::kName, script::cmd::kNameSize));
    for (int i = 0; i < f.Count(script::kTabBrowsers) && s.IsLoaded(); ++i) Runner().RunBrowser(s, i, 0);
    for (int g = 0; g < f.Count(script::kTabGroups) && s.IsLoaded(); ++g)
      Runner().OpenBrowser(s, script::GetText(f.Rec(script::kTabGroups, g), script::group::kName, script::group::kNameSize), 0);
    for (int i = 0; i < f.Count(script::kTabStmts) && i < 400 && s.IsLoaded(); ++i) s.Exec(i);
    return true;
  }

  ClosingView view;
  testing_support::RefusingHost refusing;
};

TEST_F(ScriptRunTest, ZeroWidthRowsOfBrowsersRunAsEmptyRows) {
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(kZeroWidth, "zero", &f, &error)) << error;
  // Their second row group once read through a null row (under the
  // sanitizers, a null copy before it).
  EXPECT_TRUE(LoadAndRun(f.Serialize()));
}

}  // namespace
