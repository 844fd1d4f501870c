// A script's report through the program's report seam: "rptStart" shows
// Print Report and starts compressed when the columns need it, or refuses
// with message 1358; a viewed report's lines reach View Report.
#include <gtest/gtest.h>

#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/report.h"
#include "printing/ui/asrpt.h"
#include "printing/ui/dlgview.h"
#include "printing/ui/script_report.h"
#include "script/builtins.h"
#include "script/script.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Compiles a small script and runs its commands against the program's one shared report,
// printing::Report(). "start" declares the columns and calls rptStart, which shows Print Report;
// "lines" adds a line and ends the report, which opens View Report; "titled" does all of it in one
// command. The script's variables carry the cell values in and the outcome of rptStart back, and
// the viewed text is read from "report.tmp". "lines" needs a report that "start" has left running.
constexpr const char* kSource = R"(
var layout rep;
var string acc, dr, cr;
var boolean ok, started;
command start {
  create rep;
  ok = rptAddCol(rep, "Account", 30, false, acc);
  ok = rptAddCol(rep, "Debit", 20, true, dr);
  ok = rptAddCol(rep, "Credit", 20, true, cr);
  started = rptStart(rep);
}
command lines {
  reportline rep (acc, dr, cr);
  rptEnd(rep);
}
command titled {
  create rep;
  ok = rptAddCol(rep, "Account", 30, false, acc);
  ok = rptSetTitle(rep, "Trial Balance");
  started = rptStart(rep);
  reportline rep (acc);
  rptEnd(rep);
}
)";

class ScriptReportTest : public ::testing::Test {
 protected:
  // Format 0 is saved and replaced by the defaults, because the widths checked in the tests depend
  // on it. The joins and the built-in provider connect the script's rpt calls to the printing
  // side, so they are in place before a command runs.
  void SetUp() override {
    ui::EnsureApplication();
    printing::CReport& r = printing::Report();
    saved_ = r.GetFormat(0);
    r.GetFormat(0) = printing::DefaultRptFormat(0);
    r.programFolder = prog.path();
    r.viewFolder = prog.path();
    printing::JoinScriptReports(joins);
    script::SetBuiltinProvider(script::BuiltinFamily::kReport, &script::ReportProvider());
    s = fx.Load(kSource);
    s->SetVarText(s->FindVar("acc"), "Cash in Hand");
    s->SetVarText(s->FindVar("dr"), "1250.00");
  }
  // The report outlives the test, so it is ended while the joins still stand, and its format is
  // put back for whatever runs next.
  void TearDown() override {
    printing::Report().End();
    joins.Reset();
    script::SetBuiltinProvider(script::BuiltinFamily::kReport, nullptr);
    printing::Report().GetFormat(0) = saved_;
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  int32_t W(const char* v) { return s->VarWord(s->FindVar(v)); }

  script_test::ScriptFixture fx;
  testing_support::TempDir prog;
  testing_support::ScriptedHost host;
  ModalScript script;
  std::unique_ptr<script::CScript> s;
  printing::RptFormat saved_;
  core::Joins joins;
};

TEST_F(ScriptReportTest, WideColumnsStartCompressedAndTheViewShowsTheLines) {
  script.Expect(dlgid::as_rpt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCount(dlgid::as_rpt::Columns), 3);
    d.Click(dlgid::as_rpt::View);
  });
  s->RunCommand("start");
  ASSERT_EQ(W("started"), 1);
  // 1 + 31 + 21 + 21 = 74 characters do not fit 71: compressed, 120.
  EXPECT_TRUE(printing::Report().Compressed());
  EXPECT_EQ(printing::Report().GetColumnsPerLine(), 120);
  // rptEnd opens the view inside "lines", so its handler is queued before that command.
  script.Expect(dlgid::dlg_view::kDialog, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  s->RunCommand("lines");
  const std::string view = testing_support::ReadFileBytes(prog / "report.tmp");
  ASSERT_FALSE(view.empty());
  EXPECT_EQ(view.size() % 122, 0u) << "records of 120 characters and two marks";
  EXPECT_NE(view.find("Cash in Hand"), std::string::npos);
  EXPECT_NE(view.find("1250.00"), std::string::npos);
}

// Format entry 0 leaves 80 - 9 = 71 characters, short of the 74 needed, and has no compressed mode
// to fall back on. The refusal comes after OK in Print Report, since the width depends on the
// columns selected there.
TEST_F(ScriptReportTest, ColumnsThatNeverFitGive1358AndNoReport) {
  printing::Report().GetFormat(0).colMode = 0;  // 80 columns, never compressed
  script.Expect(dlgid::as_rpt::kDialog, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  host.ExpectMessage(printing::kMsgReportTooWide);
  s->RunCommand("start");
  EXPECT_EQ(W("started"), 0);
  EXPECT_FALSE(printing::Report().Started());
}

// Entry 2 is Credit, counted from 0. Without its 21 characters the line fits uncompressed, and the
// total is then stretched to 71 - 1 = 70.
TEST_F(ScriptReportTest, DeselectedColumnsAreLeftOutOfTheLines) {
  script.Expect(dlgid::as_rpt::kDialog, [](DialogDriver& d) {
    d.dialog().SetItemSelected(dlgid::as_rpt::Columns, 2, false);
    d.Click(dlgid::as_rpt::View);
  });
  s->RunCommand("start");
  ASSERT_EQ(W("started"), 1);
  EXPECT_FALSE(printing::Report().Compressed()) << "1 + 31 + 21 = 53 fit 71";
  EXPECT_EQ(printing::Report().TotalWidth(), 70) << "widened to the line less one";
  script.Expect(dlgid::dlg_view::kDialog, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  // Credit gets a value although it is deselected, so that its absence from the view proves the
  // column was skipped and not merely blank.
  s->SetVarText(s->FindVar("cr"), "999.99");
  s->RunCommand("lines");
  const std::string view = testing_support::ReadFileBytes(prog / "report.tmp");
  EXPECT_NE(view.find("1250.00"), std::string::npos);
  EXPECT_EQ(view.find("999.99"), std::string::npos) << "the Credit column is not printed";
}

// Starting the report cleared its whole print context, so a title set
// before "rptStart" and the period the start points the report at never
// reached the header: {rptName} and {dateRange} printed empty.
TEST_F(ScriptReportTest, TitleAndPeriodSetBeforeTheStartReachTheHeader) {
  // Both dialogs are queued at once, because "titled" goes from rptStart to rptEnd without
  // returning to the test.
  script.Expect(dlgid::as_rpt::kDialog, [](DialogDriver& d) { d.Click(dlgid::as_rpt::View); });
  script.Expect(dlgid::dlg_view::kDialog, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  s->RunCommand("titled");
  const std::string view = testing_support::ReadFileBytes(prog / "report.tmp");
  EXPECT_NE(view.find("Trial Balance"), std::string::npos);
  // The script's period: the fixture's first year of books, April 2025 to March 2026.
  EXPECT_NE(view.find("01/04/2025 to 31/03/2026"), std::string::npos);
  EXPECT_NE(view.find("Cash in Hand"), std::string::npos);
}

}  // namespace
