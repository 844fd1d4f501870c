// The report built-ins and statement kind 32 on a recording report printer:
// the entries handed to the printer's start and its answer, the entry and
// option limits, titles at line 0 and the totals block before each eject.
#include <gtest/gtest.h>

#include "core/values/date.h"
#include "script/report_seam.h"
#include "script/script.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

// Lies outside the line kinds 0 to 3 and 5 that the tests expect, so ejects can share one list
// with the written lines and keep their order.
constexpr int kEject = -1;

// Records every line and eject; the dialog selects every entry as its
// column and the start answers `startAnswer` (the fit check is the report
// printer's).
class RecordingReport : public ReportSeam {
 public:
  // The counters tell the outcomes apart: a cancelled dialog raises only dialogs, a refusal also
  // records the widths, and only a successful start raises starts.
  int StartReport(ReportLayout& l) override {
    ++dialogs;
    if (!okDialog) return 0;
    l.columns.clear();
    for (size_t i = 0; i < l.entries.size(); ++i) {
      l.columns.push_back({l.entries[i].width, l.entries[i].right, l.entries[i].title, 0});
      l.entries[i].column = int32_t(i);
    }
    // Plays a user who changes the start date in the dialog; -1 leaves the date as it was handed
    // in.
    if (newFrom >= 0) l.from = newFrom;
    widths.clear();
    for (const ReportColumn& c : l.columns) widths.push_back(c.width);
    if (!startAnswer) return 0;
    SetColumns(l.columns);
    return ++starts, 1;
  }
  void SetRange(int32_t f, int32_t t) override { from = f, to = t; }
  void SetColumns(std::vector<ReportColumn>& cols) override {
    // Columns print exactly as wide as the script asked, which the line texts expected below
    // depend on.
    for (ReportColumn& c : cols) c.printWidth = c.width;
  }
  void WriteLine(const std::string& text, int kind) override {
    lines.push_back({kind, text});
    ++line;
  }
  // Setting the line back to 0 is what makes the next reportline begin with the titles again.
  void Eject() override {
    lines.push_back({kEject, ""});
    line = 0;
    ++page;
  }
  void End() override { ++ends; }
  int PageLength() const override { return pageLength; }
  int CurrentLine() const override { return line; }
  int Page() const override { return page; }
  void SetTitle(const std::string& t, int32_t, int32_t) override { title = t; }

  std::vector<std::pair<int, std::string>> lines;
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const auto& l : lines) k.push_back(l.first);
    return k;
  }
  bool okDialog = true, startAnswer = true;
  std::vector<int32_t> widths;
  int32_t from = -1, to = -1, newFrom = -1;
  int dialogs = 0, starts = 0, ends = 0, line = 0, page = 1, pageLength = -1;
  std::string title;
};

// In limits, cols counts only the accepted columns, while opt keeps just the answer to the last,
// eleventh, option. Options are read back by an index from 0, so 9 is the tenth.
constexpr const char* kSource = R"(
var layout rep;
var string v1, v2, a, b;
var integer w1, w2, cols, opt, i;
var boolean ok, started;
command wide {
  create rep;
  ok = rptAddCol(rep, "Name", w1, false, v1);
  ok = rptAddCol(rep, "Amount", w2, true, v2);
  started = rptStart(rep);
}
command limits {
  create rep;
  cols = 0;
  for i = 1 to 20 { ok = rptAddCol(rep, "c", 1, false, v1); if (ok) { cols++; } }
  for i = 1 to 11 { opt = rptAddOption(rep, "Option", true); }
  ok = rptGetOption(rep, 9);
  started = rptGetOption(rep, 10);
}
command lines {
  create rep;
  ok = rptAddCol(rep, "Name", 5, false, v1);
  ok = rptAddCol(rep, "Amount", 5, true, v2);
  rptSetCols(rep);
  for i = 1 to 4 { reportline rep (a, b); }
}
command begin { create rep; started = rptStart(rep); }
command end { rptEnd(rep); }
)";

class ReportBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReportSeam(&rpt);
    SetBuiltinProvider(BuiltinFamily::kReport, &ReportProvider());
    s = fx.Load(kSource);
  }
  // The seam holds a plain pointer to rpt, a member of this fixture, so it must be cleared before
  // the fixture is destroyed.
  void TearDown() override {
    SetReportSeam(nullptr);
    SetBuiltinProvider(BuiltinFamily::kReport, nullptr);
  }
  int32_t W(const char* v) { return s->VarWord(s->FindVar(v)); }

  ScriptFixture fx;
  ScriptedHost host;
  RecordingReport rpt;
  std::unique_ptr<CScript> s;
};

TEST_F(ReportBuiltinsTest, StartHandsTheEntriesToThePrinterAndReturnsItsAnswer) {
  s->SetVarWord(s->FindVar("w1"), 68);
  s->SetVarWord(s->FindVar("w2"), 69);
  s->RunCommand("wide");
  EXPECT_EQ(W("started"), 1);
  EXPECT_EQ(rpt.widths, (std::vector<int32_t>{68, 69})) << "both entries reach the printer with their widths";
  EXPECT_EQ(rpt.starts, 1);

  // Assigning over rpt resets its records and counters but keeps its address, so the seam set in
  // SetUp still points to it.
  rpt = RecordingReport();
  rpt.startAnswer = false;  // the printer refused (the columns do not fit)
  s->RunCommand("wide");
  EXPECT_EQ(W("started"), 0);
  EXPECT_EQ(rpt.dialogs, 1);

  rpt = RecordingReport();
  rpt.okDialog = false;
  s->RunCommand("wide");
  EXPECT_EQ(W("started"), 0) << "cancelled";
  EXPECT_EQ(rpt.starts, 0);
}

// Of 20 columns tried 19 are accepted, and of 11 options the last gives -1.
TEST_F(ReportBuiltinsTest, The20thColumnAndThe11thOptionAreRefused) {
  s->RunCommand("limits");
  EXPECT_EQ(W("cols"), 19);
  EXPECT_EQ(W("opt"), -1);
  EXPECT_EQ(W("ok"), 1) << "the tenth option holds its default";
  EXPECT_EQ(W("started"), 0) << "n equal to the option count";
}

// With a page length of 6, the first pass writes titles and a row and the second a row, bringing
// the line to 3. The third pass therefore writes the three totals lines and ejects, then titles
// and its row; the fourth writes only a row.
TEST_F(ReportBuiltinsTest, LinesStartWithTitlesAndEjectAfterATotalsBlock) {
  rpt.pageLength = 6;
  s->SetVarText(s->FindVar("a"), "ab");
  s->SetVarText(s->FindVar("b"), "7");
  s->SetVarText(s->FindVar("v1"), "Total");
  s->SetVarText(s->FindVar("v2"), "1234567");
  s->RunCommand("lines");
  // Line 0 gets the titles; once the current line reaches 6 - 3 the totals
  // block (kinds 1, 2, 3) and an eject come first.
  const std::vector<int> want = {5, 0, 0, 1, 2, 3, kEject, 5, 0, 0};
  EXPECT_EQ(rpt.Kinds(), want);
  // Both columns are 5 wide with nothing between them: "ab" is padded on the right and "7" on the
  // left, which makes seven spaces.
  EXPECT_EQ(rpt.lines[1].second, "ab       7");
  // Cutting keeps the start of the text even in a right-aligned column: 1234567 becomes 12345.
  EXPECT_EQ(rpt.lines[3].second, "Total12345") << "the totals texts cut to their widths";
}

// Three start dates are kept apart here, with months counted from 0: the script's own 10 May, the
// 2 June chosen in the dialog, and the 1 April given to the printer as its range.
TEST_F(ReportBuiltinsTest, EndRestoresThePeriodActiveBeforeStart) {
  Period mine;
  mine.from = core::MakeDate(4, 10);
  s->UsePeriod(&mine);
  rpt.newFrom = core::MakeDate(5, 2);
  s->RunCommand("begin");
  ASSERT_EQ(W("started"), 1);
  EXPECT_EQ(s->ActivePeriod().from, core::MakeDate(5, 2)) << "the report period follows the dialog";
  EXPECT_EQ(rpt.from, core::MakeDate(3, 1)) << "the printer got the year from April";
  s->RunCommand("end");
  EXPECT_EQ(rpt.ends, 1);
  // Compares addresses: the script must return to the caller's own Period object, not to a copy
  // with equal dates.
  EXPECT_EQ(&s->ActivePeriod(), &mine);
  EXPECT_EQ(s->ActivePeriod().from, core::MakeDate(4, 10));
  // The script refers to mine by pointer, so it is detached before mine goes out of scope.
  s->UsePeriod(nullptr);
}

}  // namespace
