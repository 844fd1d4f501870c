// Custom values texts within their bounds, the running panel's controls, the
// pickers of commands and drawn panels, and the small system built-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "script/custom_builtins.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

class CustomSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBuiltinProvider(BuiltinFamily::kCustom, &CustomProvider());
    SetBuiltinProvider(BuiltinFamily::kSystem, &SystemProvider());
  }
  void TearDown() override {
    SetBuiltinProvider(BuiltinFamily::kCustom, nullptr);
    SetBuiltinProvider(BuiltinFamily::kSystem, nullptr);
    SetScriptHostSeam(nullptr);
    ScriptHooks().SetScripts(nullptr, nullptr);
  }
  std::string T(CScript& s, const char* v) { return s.VarText(s.FindVar(v)).value_or("<none>"); }
  int32_t W(CScript& s, const char* v) { return s.VarWord(s.FindVar(v)); }

  ScriptFixture fx;
  ScriptedHost host;
};

TEST_F(CustomSysTest, ValuesTextsKeepToFiftyFieldsAnd3050Bytes) {
  auto s = fx.Load(R"(
var cusdata c;
var string long, s3, s9;
var amount a;
var boolean ok, far, big;
command main {
  ok = SetCusStr(c, 3, "Blue");
  s3 = GetCusStr(c, 3);
  s9 = GetCusStr(c, 9);
  SetCusAmt(c, 1, 12.5);
  a = GetCusAmt(c, 1);
  far = SetCusStr(c, 50, "x");
  big = SetCusStr(c, 4, long);
}
)");
  s->SetVarText(s->FindVar("long"), std::string(3100, 'y'));
  s->RunCommand("main");
  EXPECT_EQ(W(*s, "ok"), 1);
  EXPECT_EQ(T(*s, "s3"), "Blue");
  EXPECT_EQ(T(*s, "s9"), "") << "a field past the last reads empty";
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("a")), 12.5);
  EXPECT_EQ(T(*s, "c"), "\t12.50\t\tBlue") << "three empty fields, then the text; field 1 set after";
  EXPECT_EQ(W(*s, "far"), 0) << "a place holds 50 fields";
  EXPECT_EQ(W(*s, "big"), 0) << "a values text holds 3,050 bytes";
}

// A tab inside one value is the separator of the values text: SetCusStr
// kept it and every later field moved along by one (the next store wrote
// the shifted values). The text is refused, false, the values unchanged.
TEST_F(CustomSysTest, SetCusStrWithATabShiftedEveryLaterField) {
  auto s = fx.Load(R"(
var cusdata c;
var string text, after;
var boolean ok;
command main { ok = SetCusStr(c, 1, text); after = GetCusStr(c, 2); }
)");
  struct Case {
    std::string text;
    int ok;
    std::string values;
  } const cases[] = {
      {"plain", 1, "a\tplain\tc"},
      {"x\ty", 0, "a\tb\tc"},
      {"\t", 0, "a\tb\tc"},
      {"", 1, "a\t\tc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s->SetVarText(s->FindVar("c"), "a\tb\tc");
    s->SetVarText(s->FindVar("text"), c.text);
    s->RunCommand("main");
    EXPECT_EQ(W(*s, "ok"), c.ok);
    EXPECT_EQ(T(*s, "c"), c.values);
    EXPECT_EQ(T(*s, "after"), "c") << "the later field stays where it was";
  }
}

// The running panel's dialog as a map of control texts.
class Controls : public PanelWindow {
 public:
  std::string GetText(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(int id, const std::string& t) override { texts[id] = t; }
  void Show(int id, bool show) override { shown[id] = show; }
  int32_t ComboSel(int) const override { return 17; }
  std::map<int, std::string> texts;
  std::map<int, bool> shown;
};

TEST_F(CustomSysTest, APanelsControlsThroughItsBuiltins) {
  auto s = fx.Load(R"(
var amount got;
var string text;
var account acc;
var boolean set;
panel 500 {
  on setfocus {
    set = SetFldAmt(1001, -12.5);
    got = GetFldAmt(1002);
    text = GetFldString(1003);
    acc = GetFldACC(1004);
    ShowFld(1005, false);
  }
}
command outside { set = SetFldAmt(1001, 3.0); text = GetFldString(1003); got = GetFldAmt(1002); }
)");
  ScriptHooks().SetScripts(s.get(), nullptr);
  Controls win;
  win.texts[1002] = "1,5";
  win.texts[1002] = "250.75";
  win.texts[1003] = "Note";
  const int h = ScriptHooks().AttachPanel(500, &win);
  ScriptHooks().OnSetFocus(h, 1001);
  EXPECT_EQ(W(*s, "set"), 1);
  EXPECT_EQ(win.texts[1001], "12.5000");
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("got")), 250.75);
  EXPECT_EQ(T(*s, "text"), "Note");
  EXPECT_EQ(W(*s, "acc"), 17);
  EXPECT_FALSE(win.shown[1005]);

  // Outside a panel nothing reaches a dialog.
  s->RunCommand("outside");
  EXPECT_EQ(W(*s, "set"), 0);
  EXPECT_EQ(T(*s, "text"), "<none>");
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("got")), 0);
  EXPECT_EQ(win.texts[1001], "12.5000");
}

// Records the drawn panels shown.
class PanelSeam : public ScriptHostSeam {
 public:
  void ShowPanel(CScript&, int panel) override { shown.push_back(panel); }
  std::vector<int> shown;
};

TEST_F(CustomSysTest, ThePickersRunOrShowTheChoice) {
  auto s = fx.Load(R"(
var integer ran;
command zeta { ran = 26; }
command alpha { ran = 1; }
drawpanel Second { size 10, 10; }
drawpanel First { size 10, 10; }
)");
  PanelSeam seam;
  SetScriptHostSeam(&seam);
  host.ExpectPick({0});  // "zeta" is command 0
  s->SelectCommand();
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select Command");
  ASSERT_EQ(host.picks[0].rows.size(), 2u);
  EXPECT_EQ(host.picks[0].rows[0].first, "alpha") << "sorted by name";
  EXPECT_EQ(W(*s, "ran"), 26);
  host.ExpectPick({}, false);
  s->SelectCommand();
  EXPECT_EQ(W(*s, "ran"), 26) << "Cancel runs nothing";
  host.ExpectPick({1});
  s->SelectPanel();
  EXPECT_EQ(host.picks.back().caption, "Select Panel");
  EXPECT_EQ(seam.shown, std::vector<int>{1});

  auto none = fx.Load("var integer x;");
  none->SelectCommand();  // no commands: no picker (the host fails on one)
  none->SelectPanel();
}

TEST_F(CustomSysTest, RandSleepAndProfileLines) {
  auto s = fx.Load(R"(
var integer r0, r, lo = 99, hi = -1, i;
command main {
  r0 = Rand(0);
  for i = 1 to 200 { r = Rand(6); if (r < lo) { lo = r; } if (r > hi) { hi = r; } }
  Sleep(-50);
  Sleep(5);
}
)");
  const auto start = std::chrono::steady_clock::now();
  s->RunCommand("main");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(W(*s, "r0"), 0);
  EXPECT_EQ(W(*s, "lo"), 0);
  EXPECT_EQ(W(*s, "hi"), 5);
  // Statements that ran are listed: duration 8 digits, line and count 5.
  std::vector<std::string> lines = s->ProfileLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].size(), std::string("00000000    00003   00001").size());
  auto quiet = fx.Load("var integer x; command c { x = 1; }");
  EXPECT_TRUE(quiet->ProfileLines().empty()) << "statements that never ran";
}

// A statement's last duration is kept in milliseconds: a statement that
// sleeps 60 ms records about 60, not seconds, microseconds or nothing.
TEST_F(CustomSysTest, ProfileDurationIsInMilliseconds) {
  auto s = fx.Load("var integer n; command go { Sleep(60); n++; }");
  s->RunCommand("go");
  const script::KsbFile& f = s->File();
  int slept = -1;
  for (int i = 0; i < f.Count(script::kTabStmts); ++i) {
    const uint8_t* st = f.Rec(script::kTabStmts, i);
    if (script::GetWord(st, script::stmt::kRunCount) == 1)
      slept = std::max(slept, script::GetWord(st, script::stmt::kDuration));
  }
  EXPECT_GE(slept, 45);  // the clock may step in ticks of a few milliseconds
  EXPECT_LT(slept, 60000);
}

}  // namespace
