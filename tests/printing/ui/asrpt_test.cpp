// Print Report: columns and options chosen in the dialog reach the report
// record, wide columns start compressed, columns that never fit give 1358,
// "&View" shows the view file in View Report, Cancel keeps the options.
#include <gtest/gtest.h>

#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/asrpt.h"
#include "printing/ui/dlgview.h"
#include "tests/printing/report_fixture.h"

namespace {

using printing::CAsRpt;
using printing::RptRecord;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Each test runs a report through its dialog and then checks the report and its record. RunReport
// opens the dialog modally and does not return before it closes, so the callback that plays the
// user is queued with script.Expect first. The dialog's choices land in `rec`, while `rep` holds
// the running report. TearDown fails a test whose script went wrong or whose expected dialog never
// opened.
class AsRptTest : public report_testing::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ui::EnsureApplication();
    rec.AddColumn("Account", 30, false, 0);
    rec.AddColumn("Debit", 20, true, 1);
    rec.AddColumn("Credit", 20, true, 2);
    rec.AddOption("Show Zero Balances", false);
    rec.AddOption("Group Totals", true);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  RptRecord rec;
  ModalScript script;
};

TEST_F(AsRptTest, WideColumnsStartCompressedAndOptionsFollowTheSelection) {
  script.Expect(275, [&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    ASSERT_EQ(dlg.GetCount(dlgid::as_rpt::Columns), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg.IsItemSelected(dlgid::as_rpt::Columns, i));
    EXPECT_FALSE(dlg.IsItemSelected(dlgid::as_rpt::Options, 0));
    EXPECT_TRUE(dlg.IsItemSelected(dlgid::as_rpt::Options, 1));
    // Both options are flipped from their starting values, so the checks on `rec` cannot pass by
    // leaving them alone.
    dlg.SetItemSelected(dlgid::as_rpt::Options, 0, true);
    dlg.SetItemSelected(dlgid::as_rpt::Options, 1, false);
    d.Click(ui::kIdOk);
  });
  host.ExpectNotes(false);
  ASSERT_EQ(printing::RunReport(rep, rec), 1);
  EXPECT_TRUE(rep.Started());
  EXPECT_TRUE(rep.Compressed()) << "1 + 31 + 21 + 21 = 74 characters need compressed print";
  EXPECT_EQ(rep.GetColumnsPerLine(), 120);
  EXPECT_EQ(rec.printedCount, 3);
  EXPECT_TRUE(rec.GetOption(0));
  EXPECT_FALSE(rec.GetOption(1));
  rep.End();
}

TEST_F(AsRptTest, ColumnsThatNeverFitGive1358AndNoReport) {
  // Column mode 0 is 80 wide even when compressed, so compression gains nothing for the 74
  // characters needed.
  rep.GetFormat(0).colMode = 0;
  script.Expect(275, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  host.ExpectMessage(printing::kMsgReportTooWide);
  EXPECT_EQ(printing::RunReport(rep, rec), 0);
  EXPECT_FALSE(rep.Started());
}

TEST_F(AsRptTest, DeselectedColumnsAreNotPrintedAndViewShowsTheReport) {
  script.Expect(275, [&](DialogDriver& d) {
    // Without Debit the printed positions close up: Credit, defined as number 2, is printed as
    // number 1, and Debit gets -1.
    d.dialog().SetItemSelected(dlgid::as_rpt::Columns, 1, false);
    d.Click(dlgid::as_rpt::View);
  });
  ASSERT_EQ(printing::RunReport(rep, rec), 1);
  EXPECT_FALSE(rep.Compressed()) << "1 + 31 + 21 = 53 fit in 71";
  EXPECT_EQ(rec.printedCount, 2);
  EXPECT_EQ(rec.defined[1].printed, -1);
  EXPECT_EQ(rec.defined[2].printed, 1);
  printing::InstallViewReport(rep);
  // The texts go by defined column, so the deselected one still has its empty place.
  rep.WriteLine(rec.LineText({"Cash", "", "100.00"}), printing::kLineData, nullptr, 0);
  bool viewed = false;
  // The viewer opens from within End, so it has to be expected before that call.
  script.Expect(250, [&](DialogDriver& d) {
    viewed = true;
    EXPECT_GT(static_cast<printing::CDlgView&>(d.dialog()).RecordsFit(), 0);
    d.Click(ui::kIdOk);
  });
  rep.End();
  EXPECT_TRUE(viewed);
}

TEST_F(AsRptTest, CancelKeepsTheOptionsAndStartsNothing) {
  script.Expect(275, [&](DialogDriver& d) {
    // The change lives only in the dialog's list; Cancel closes it without copying the selection
    // to the record.
    d.dialog().SetItemSelected(dlgid::as_rpt::Options, 0, true);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(printing::RunReport(rep, rec), 0);
  EXPECT_FALSE(rep.Started());
  EXPECT_FALSE(rec.GetOption(0));
  EXPECT_TRUE(rec.GetOption(1));
}

}  // namespace
