// Runs every annotated source under tests/script/run: the texts its command
// `main` shows with Alert must be its "// expect:" lines, in order.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/values/date.h"
#include "tests/script/script_fixture.h"
#include "tests/support/large_sum_cases.h"
#include "tests/support/step_round_cases.h"
#include "tests/support/scripted_host.h"

namespace {

namespace fs = std::filesystem;
using namespace script;

std::vector<std::string> Expected(const std::string& src) {
  std::vector<std::string> out;
  const std::string tag = "// expect: ";
  for (size_t p = src.find(tag); p != std::string::npos; p = src.find(tag, p + 1)) {
    size_t e = src.find('\n', p);
    out.push_back(src.substr(p + tag.size(), e - p - tag.size()));
  }
  return out;
}

std::vector<std::string> Shown(const testing_support::ScriptedHost& host) {
  std::vector<std::string> out;
  for (const auto& s : host.seen())
    if (s.kind == "message") out.push_back(s.id == 0 ? s.text : "message " + std::to_string(s.id) + ": " + s.text);
  return out;
}

TEST(ScriptRun, AnnotatedSources) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(std::string(KORVO_SOURCE_DIR) + "/tests/script/run"))
    if (e.path().extension() == ".kvs") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 8u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    script_test::ScriptFixture fx;
    testing_support::ScriptedHost host;
    host.AllowMessage(0);
    std::string src = script_test::ReadSourceFile(file.string());
    auto s = fx.Load(src);
    s->RunCommand("main");
    EXPECT_EQ(Shown(host), Expected(src));
  }
}

// A script's RoundTo, RoundUp and RoundDown first rounded the value to 5
// decimals: RoundTo(1.5449974, 0.01) gave 1.55. Every case of the table of
// step roundings, run as a script, shows the figure counted in whole numbers.
TEST(ScriptRun, StepRoundingsOfAScriptRoundedNearATieTheWrongWay) {
  const std::vector<step_round::Case> cases = step_round::Cases();
  std::string src = "command main {\n";
  std::vector<std::string> want;
  const char* fn[] = {"RoundTo", "RoundUp", "RoundDown"};
  for (const step_round::Case& c : cases) {
    const std::string value = c.value[0] == '-' ? "0 - " + c.value.substr(1) : c.value;
    src += "  Alert(AmtToStrRaw(" + std::string(fn[c.mode]) + "(" + value + ", " + c.step + ")));\n";
    want.push_back(c.want);
  }
  src += "}\n";
  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  host.AllowMessage(0);
  auto s = fx.Load(src);
  s->RunCommand("main");
  const std::vector<std::string> shown = Shown(host);
  ASSERT_EQ(shown.size(), want.size());
  int differences = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    if (shown[i] != want[i]) {
      ++differences;
      ADD_FAILURE() << fn[cases[i].mode] << "(" << cases[i].value << ", " << cases[i].step << "): " << shown[i]
                    << ", want " << want[i];
    }
  }
  EXPECT_EQ(differences, 0);
}

// A script's difference of two large figures was a binary one: RoundUp(
// 1000000000.11 - 1000000000, 0.01) showed 0.12. Every pair of the table of
// large sums and differences, added or subtracted in the script (by an
// operator and by an assignment) and rounded by RoundTo, RoundUp or
// RoundDown, shows the figure counted in whole numbers.
TEST(ScriptRun, RoundUpOfADifferenceOfLargeFiguresInAScriptRoundedItsBinaryTail) {
  const std::vector<large_sum::Case> cases = large_sum::Cases();
  std::string src = "var amount x;\ncommand main {\n";
  std::vector<std::string> want;
  const char* fn[] = {"RoundTo", "RoundUp", "RoundDown"};
  for (size_t i = 0; i < cases.size(); ++i) {
    const large_sum::Case& c = cases[i];
    const std::string call = std::string(fn[c.mode]) + "(";
    if (i % 2 == 0) {
      src += "  Alert(AmtToStrRaw(" + call + c.a + " " + c.op + " " + c.b + ", " + c.step + ")));\n";
    } else {
      src += "  x = " + c.a + ";\n  x " + c.op + "= " + c.b + ";\n";
      src += "  Alert(AmtToStrRaw(" + call + "x, " + c.step + ")));\n";
    }
    want.push_back(c.want);
  }
  src += "}\n";
  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  host.AllowMessage(0);
  auto s = fx.Load(src);
  s->RunCommand("main");
  const std::vector<std::string> shown = Shown(host);
  ASSERT_EQ(shown.size(), want.size());
  int differences = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    if (shown[i] != want[i]) {
      ++differences;
      ADD_FAILURE() << fn[cases[i].mode] << "(" << cases[i].a << " " << cases[i].op << " " << cases[i].b << ", "
                    << cases[i].step << "): " << shown[i] << ", want " << want[i];
    }
  }
  EXPECT_EQ(differences, 0);
}

// A script's product or quotient less a figure carried the product's binary
// tail into the difference: RoundTo(82069.54 * 5.25 - 430865, 0.01) showed
// 0.08 for 0.085 and RoundTo(584.81 * 50 - 29240, 1) showed 0. Every row of
// the table, by an operator and by an assignment, shows the figure counted
// in whole numbers.
TEST(ScriptRun, RoundingOfAProductLessAFigureInAScriptTookTheProductsBinaryTail) {
  const std::vector<large_sum::ScaledCase> cases = large_sum::ScaledCases();
  std::string src = "var amount x;\ncommand main {\n";
  const char* fn[] = {"RoundTo", "RoundUp", "RoundDown"};
  for (size_t i = 0; i < cases.size(); ++i) {
    const large_sum::ScaledCase& c = cases[i];
    const std::string call = std::string(fn[c.mode]) + "(";
    if (i % 2 == 0) {
      src += "  Alert(AmtToStrRaw(" + call + c.a + " " + c.op + " " + c.k + " - " + c.b + ", " + c.step + ")));\n";
    } else {
      src += "  x = " + c.a + ";\n  x " + c.op + "= " + c.k + ";\n  x -= " + c.b + ";\n";
      src += "  Alert(AmtToStrRaw(" + call + "x, " + c.step + ")));\n";
    }
  }
  src += "}\n";
  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  host.AllowMessage(0);
  auto s = fx.Load(src);
  s->RunCommand("main");
  const std::vector<std::string> shown = Shown(host);
  ASSERT_EQ(shown.size(), cases.size());
  int differences = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const large_sum::ScaledCase& c = cases[i];
    if (shown[i] != c.want) {
      ++differences;
      ADD_FAILURE() << fn[c.mode] << "(" << c.a << " " << c.op << " " << c.k << " - " << c.b << ", " << c.step
                    << "): " << shown[i] << ", want " << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
}

// The period walks, each over its own period.
TEST(ScriptRun, PeriodWalks) {
  struct Case {
    const char* command;
    int fromMonth, fromDay, toMonth, toDay;
    const char* shown;
  } cases[] = {
      {"months", 0, 15, 2, 10, "01/01/2025-31/01/2025 01/02/2025-28/02/2025 01/03/2025-31/03/2025 "},
      {"months", 13, 15, 14, 10, "01/02/2026-28/02/2026 01/03/2026-31/03/2026 "},
      {"days", 0, 30, 1, 2, "4 02/02/2025"},
      {"days", 5, 3, 5, 3, "1 03/06/2025"},
      {"quarters", 4, 1, 7, 31, "Apr 2025-Jun 2025 Jul 2025-Sep 2025 "},
      {"quarters", 0, 1, 0, 1, "Jan 2025-Mar 2025 "},
  };
  std::string src = script_test::ReadSourceFile(std::string(KORVO_SOURCE_DIR) + "/tests/script/run/walks/periods.kvs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    script_test::ScriptFixture fx;
    testing_support::ScriptedHost host;
    host.AllowMessage(0);
    auto s = fx.Load(src);
    Period p;
    p.from = core::MakeDate(c.fromMonth, c.fromDay);
    p.to = core::MakeDate(c.toMonth, c.toDay);
    s->UsePeriod(&p);
    s->RunCommand(c.command);
    s->UsePeriod(nullptr);
    ASSERT_EQ(Shown(host).size(), 1u);
    EXPECT_EQ(Shown(host)[0], c.shown);
  }
}

}  // namespace
