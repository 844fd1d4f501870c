// Scripts run with the browsers joined over a generated company: what loads
// runs its commands, statement lists and browsers within a step limit, and
// nothing crashes or stops the program (the suite also runs under the
// sanitizers).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "platform/sys/codec.h"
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
  on attrib { ok = brSetAttrib("Sort"); }
  on rows { for n = 1 to 3 { row () rowgroup 1; row (); } }
}
browser NoneLeft {
  mode "None Left"; group "noneleft"; id 91; version 1;
  column "Name" 0 width 20;
  on attrib { ok = brSetAttrib("Sort"); }
  on perrun { ok = brResetCols(); }
  on rows { for n = 1 to 3 { row () rowgroup 1; row (); } }
}
)";

class ClosingView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    rows += ctx.run.table.RowCount();
    ++shown;
    return kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  int64_t rows = 0;
  int shown = 0;
};

class ScriptRunTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    InstallBrowserSeams();
    script::SetScriptHostSeam(&PlainBrowserHost());
    Runner().SetView(&view);
    script::CScript::ProgramPeriod() = script::Period{Day(0, 1), Day(0, 1), Day(11, 31), b.customers[0]};
    model::CVoucher sale = Pair(model::kVtSales, Day(1, 5), b.customers[0], b.sales, 400);
    sale.hdr.party = b.customers[0];
    sale.hdr.amtParty = 400;
    ASSERT_GE(Add(sale), 0);
  }
  void TearDown() override {
    Runner().SetView(nullptr);
    script::SetScriptHostSeam(nullptr);
    RemoveBrowserSeams();
    script::CScript::ProgramPeriod() = script::Period{};
    StoreTest::TearDown();
  }

  // Loads `bytes`; when they load, runs every command, statement list and
  // browser of the file. True when it loaded.
  bool LoadAndRun(const std::vector<uint8_t>& bytes) {
    CScript s;
    s.SetStepLimit(1500);  // shared by everything this case runs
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

  // Compiled `source`, or nothing when it does not compile.
  static std::vector<uint8_t> Compiled(const std::string& source) {
    KsbFile f;
    std::string error;
    if (!ksc::Compile(source, "fuzz", &f, &error)) return {};
    return f.Serialize();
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
  EXPECT_GE(view.shown, 2);  // each browser reached its window
}

// A browser run counts many statements against a step limit, and a browser
// that asks parameters ends once the limit is reached (its handler can no
// longer stop it).
TEST_F(ScriptRunTest, BrowserRunsAreBoundedByTheStepLimit) {
  const std::string source = std::string(kZeroWidth) + R"(
browser Asks {
  mode "Asks"; id 92; version 1;
  column "Name" 0 width 20;
  on attrib { ok = brSetAttrib("Sort"); }
  on param { n = n + 1; }
  on rows { row ("x"); }
}
)";
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, "bounded", &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  CScript s;
  s.SetStepLimit(1000);
  ASSERT_TRUE(s.LoadBytes("bounded", "bounded.ksb", bytes.data(), bytes.size()));
  for (int round = 0; round < 200 && s.IsLoaded(); ++round) Runner().RunBrowser(s, 0, 0);
  EXPECT_GT(view.shown, 0);
  EXPECT_LT(view.shown, 20);
  // Re-asks its parameters after every close; with no limit left it returns.
  CScript asks;
  asks.SetStepLimit(1000);
  ASSERT_TRUE(asks.LoadBytes("bounded", "bounded.ksb", bytes.data(), bytes.size()));
  view.shown = 0;
  Runner().RunBrowser(asks, 2, 0);
  EXPECT_GT(view.shown, 0);
  EXPECT_LT(view.shown, 20);
}

// Seeded mutations of compiled scripts and of their sources (the shipped
// browse script and the browsers of no width): whatever loads runs with the
// browsers joined and nothing crashes (the suite also runs under the
// sanitizers).
TEST_F(ScriptRunTest, MutatedScriptsWithBrowsersNeverCrash) {
  std::ifstream in(std::string(KORVO_SOURCE_DIR) + "/resources/scripts/browse.kvs", std::ios::binary);
  const std::string browse{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(browse.empty());
  std::mt19937 rng(20261215);
  int loaded = 0;
  for (const std::string& source : {browse, std::string(kZeroWidth)}) {
    const std::vector<uint8_t> base = Compiled(source);
    ASSERT_FALSE(base.empty());
    for (int round = 0; round < 60; ++round) {
      std::vector<uint8_t> b = base;
      const int edits = 1 + int(rng() % 8);
      for (int e = 0; e < edits && !b.empty(); ++e) {
        const size_t at = rng() % b.size();
        switch (rng() % 4) {
          case 0: b[at] = uint8_t(rng()); break;
          case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;
          case 2: if (at + 4 <= b.size()) plat::PutI32(b.data(), at & ~size_t(3), int32_t(rng() % 2 ? -1 : rng() % 5000)); break;
          case 3: b.resize(at); break;
        }
      }
      if (b.empty()) b.push_back(0);
      SCOPED_TRACE("bytes round " + std::to_string(round));
      loaded += LoadAndRun(b);
    }
    static const char* const kPieces[] = {"{", "}", "(", ")", ";", ",", "\"", "0", "-1", "2147483647", "row ()",
                                          "rowgroup 1", "brResetCols()", "width 0", "column \"C\" 0 width 0;"};
    for (int round = 0; round < 60; ++round) {
      std::string m = source;
      const int edits = 1 + int(rng() % 4);
      for (int e = 0; e < edits && !m.empty(); ++e) {
        const size_t at = rng() % m.size();
        switch (rng() % 3) {
          case 0: m.erase(at, 1 + rng() % 40); break;
          case 1: m.insert(at, kPieces[rng() % std::size(kPieces)]); break;
          case 2: m.insert(at, m.substr(rng() % m.size(), 1 + rng() % 80)); break;
        }
      }
      const std::vector<uint8_t> b = Compiled(m);
      if (b.empty()) continue;
      SCOPED_TRACE("source round " + std::to_string(round));
      loaded += LoadAndRun(b);
    }
  }
  EXPECT_GT(loaded, 0);  // some mutations leave a sound script
}

}  // namespace
