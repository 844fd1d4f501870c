// Report Columns: the columns listed, the options each column type offers,
// flags and widths changed on the selected column, the placement shown
// again (or the refusal texts), the file choices, and the start fields
// that OK and Count Pages check and store.
#include <gtest/gtest.h>

#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/rptcoldlg.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CRptColDlg;
using printing::RptColEntry;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// This fixture starts the application and checks the script's leftovers by itself. Run opens the
// dialog on the fixture's columns, placement and start values, and the tests read the same members
// afterwards. The replaced members count their calls or return fixed answers, so no real
// placement, printer or format editor is involved.
class RptColTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // The values of an entry are its name, type, flags and print width. The first column is
    // internal and not listed, so list row 0 is cols[1] and row 1 is cols[2].
    cols = {{"Id", 7, printing::kRptColInternal, 6}, {"Account", 2, 0, 28}, {"Closing", 1, 0, 14}};
    // Each band lists indexes into cols: one band holding Account and Closing.
    placement.bands = {{1, 2}};
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    // A script still pending means that an expected dialog never opened.
    EXPECT_EQ(script.Pending(), 0u);
  }
  int Run(std::function<void(CRptColDlg&, DialogDriver&)> action) {
    // Values other than zero make the clearing by the constructor visible.
    startPage = 7;
    startSubPage = 3;
    CRptColDlg dlg(cols, placement, title, exportToFile, printToFile, startPage, startSubPage);
    EXPECT_EQ(startPage, 0) << "the constructor clears the start words";
    EXPECT_EQ(startSubPage, 0);
    dlg.place = [this](const std::vector<RptColEntry>& c, printing::RptPlacement& p) {
      ++placed;
      // Fits while the widths add up to the page.
      int sum = 0;
      // Each printed column takes its width plus one: 28 and 14 add up to 29 + 15 = 44. Hidden and
      // internal columns take nothing.
      for (const RptColEntry& e : c)
        if (!(e.flags & (printing::kRptColHidden | printing::kRptColInternal))) sum += e.printWidth + 1;
      p.bands.clear();
      if (sum <= p.pageWidth) p.bands = {{1, 2}};
      else if (sum <= 2 * p.pageWidth) p.bands = {{1}, {2}};
    };
    dlg.windowsPrinter = [this] { return windows; };
    dlg.printerDesc = [] { return std::string("Local Printer"); };
    dlg.editReportFormat = [this] { ++formatEdits; };
    // The script borrows dlg and action by reference; both live until DoModal returns.
    script.Expect(dlgid::rpt_col::kDialog, [&](DialogDriver& d) { action(dlg, d); });
    return dlg.DoModal();
  }
  testing_support::ScriptedHost host;
  ModalScript script;
  std::vector<RptColEntry> cols;
  printing::RptPlacement placement;
  std::string title = "Trial Balance";
  int32_t exportToFile = 0, printToFile = 0, startPage = 0, startSubPage = 0;
  bool windows = false;
  int placed = 0, formatEdits = 0;
};

TEST_F(RptColTest, OffersTheOptionsOfEachColumnType) {
  const struct {
    int type;
    bool amount, two, sub;
  } cases[] = {{0, false, false, false}, {2, false, false, false}, {1, true, true, false},  {5, true, false, false},
               {9, true, true, true},    {10, true, false, true},  {15, true, true, false}, {16, true, true, true}};
  for (const auto& c : cases) {
    // Only the last column changes its type, so the script selects row 1 before it looks at the
    // options.
    cols[2].type = c.type;
    Run([&](CRptColDlg& dlg, DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCount(dlgid::rpt_col::List), 2) << "the internal column is not listed";
      EXPECT_EQ(d.dialog().GetItemText(dlgid::rpt_col::List, 0), "Account");
      // Selected gives the index in cols, not the list row: row 0 is column 1, since the internal
      // column comes first.
      EXPECT_EQ(dlg.Selected(), 1);
      d.Select(dlgid::rpt_col::List, 1);
      EXPECT_EQ(dlg.Selected(), 2);
      EXPECT_EQ(dlg.IsEnabled(dlgid::rpt_col::AmountGroup), c.amount) << c.type;
      EXPECT_EQ(dlg.IsEnabled(dlgid::rpt_col::Totals), c.amount) << c.type;
      EXPECT_EQ(dlg.IsEnabled(dlgid::rpt_col::TwoColumns), c.two) << c.type;
      EXPECT_EQ(dlg.IsEnabled(dlgid::rpt_col::SubAmounts), c.sub) << c.type;
      d.Click(ui::kIdCancel);
    });
  }
}

TEST_F(RptColTest, ChecksAndWidthChangeTheSelectedColumn) {
  Run([&](CRptColDlg& dlg, DialogDriver& d) {
    EXPECT_EQ(dlg.GetText(dlgid::rpt_col::Title), "Trial Balance");
    // Pages are shown counting from 1, although the start word is 0 at this point.
    EXPECT_EQ(dlg.GetText(dlgid::rpt_col::StartPage), "1");
    d.Select(dlgid::rpt_col::List, 1);
    EXPECT_EQ(dlg.GetPos(dlgid::rpt_col::Spin), 14);
    d.Click(dlgid::rpt_col::TwoColumns);
    d.Click(dlgid::rpt_col::Totals);
    d.Click(dlgid::rpt_col::Repeat);
    dlg.SetPos(dlgid::rpt_col::Spin, 40);
    // The change command is sent by hand so that the dialog reads the new position.
    dlg.SendCommand(dlgid::rpt_col::Spin, ui::kEnChange);
    d.Click(dlgid::rpt_col::Totals);  // and off again
    d.Select(dlgid::rpt_col::List, 0);
    d.Click(dlgid::rpt_col::Hide);
    d.Click(ui::kIdOk);
  });
  // Equality also shows that the second click on Totals cleared its flag.
  EXPECT_EQ(cols[2].flags, uint32_t(printing::kRptColTwoAmounts | printing::kRptColRepeat));
  EXPECT_EQ(cols[2].printWidth, 40);
  EXPECT_EQ(cols[1].flags, uint32_t(printing::kRptColHidden));
  // The script makes six changes; the check is a lower bound, so the exact number of placements is
  // left open.
  EXPECT_GE(placed, 5) << "the placement is shown again after each change";
}

TEST_F(RptColTest, NoPlacementShowsTheTextsAndDisablesOk) {
  // The starting widths need 44 of these 50, so the dialog opens with one band and OK enabled.
  placement.pageWidth = 50;
  Run([&](CRptColDlg& dlg, DialogDriver& d) {
    EXPECT_FALSE(dlg.IsVisible(dlgid::rpt_col::NoFit1));
    EXPECT_TRUE(dlg.IsEnabled(ui::kIdOk));
    EXPECT_FALSE(dlg.IsEnabled(dlgid::rpt_col::StartBand)) << "one band";
    d.Select(dlgid::rpt_col::List, 0);
    // 56 is over one page of 50 but within two, so the start band becomes a real choice.
    dlg.SetPos(dlgid::rpt_col::Spin, 40);  // 41 + 15: two bands
    dlg.SendCommand(dlgid::rpt_col::Spin, ui::kEnChange);
    EXPECT_TRUE(dlg.IsEnabled(dlgid::rpt_col::StartBand));
    EXPECT_TRUE(dlg.IsEnabled(ui::kIdOk));
    // 116 is more than two pages of 50, so the refusal texts appear and OK is disabled.
    dlg.SetPos(dlgid::rpt_col::Spin, 100);  // 101 + 15: no placement
    dlg.SendCommand(dlgid::rpt_col::Spin, ui::kEnChange);
    for (int id : {dlgid::rpt_col::NoFit1, dlgid::rpt_col::NoFit2, dlgid::rpt_col::NoFit3}) EXPECT_TRUE(dlg.IsVisible(id));
    EXPECT_FALSE(dlg.IsEnabled(ui::kIdOk));
    d.Click(ui::kIdCancel);
  });
}

TEST_F(RptColTest, StartFieldsAreCheckedAndStored) {
  // 44 is more than 30 but within 60; with a single band the StartBand field would be disabled.
  placement.pageWidth = 30;  // 29 + 15 needs two bands
  const int code = Run([&](CRptColDlg& dlg, DialogDriver& d) {
    d.SetText(dlgid::rpt_col::Title, "Balances");
    d.Click(dlgid::rpt_col::ExportToFile);
    // Page numbers start at 1, so 0 is refused: the dialog stays open and the focus goes to the
    // field.
    d.SetText(dlgid::rpt_col::StartPage, "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), dlgid::rpt_col::StartPage);
    d.SetText(dlgid::rpt_col::StartPage, "4");
    d.SetText(dlgid::rpt_col::StartBand, "0");
    // Count Pages checks the start fields just as OK does, here refusing band 0.
    d.Click(dlgid::rpt_col::CountPages);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), dlgid::rpt_col::StartBand);
    d.SetText(dlgid::rpt_col::StartBand, "2");
    d.Click(dlgid::rpt_col::PrintToFile);
    EXPECT_EQ(dlg.GetCheck(dlgid::rpt_col::ExportToFile), 0) << "the two file choices exclude each other";
    d.Click(dlgid::rpt_col::CountPages);
  });
  // The dialog ends with the button's own id, so the caller can tell counting from printing.
  EXPECT_EQ(code, dlgid::rpt_col::CountPages);
  // The start values are stored from zero: page 4 becomes 3 and band 2 becomes 1.
  EXPECT_EQ(startPage, 3);
  EXPECT_EQ(startSubPage, 1);
  EXPECT_EQ(title, "Balances");
  EXPECT_EQ(printToFile, 1);
  // Export to file was clicked first, but choosing print to file cleared it before the values were
  // stored.
  EXPECT_EQ(exportToFile, 0);
}

TEST_F(RptColTest, PrintToFileIsOffForAPagePrinter) {
  windows = true;
  // The choice comes in switched on, so the test can show that a page printer clears it when the
  // dialog opens and that OK stores the 0.
  printToFile = 1;
  Run([&](CRptColDlg& dlg, DialogDriver& d) {
    EXPECT_EQ(dlg.GetText(dlgid::rpt_col::Printer), "Local Printer");
    d.Click(dlgid::rpt_col::ReportFormat);
    EXPECT_EQ(formatEdits, 1);
    EXPECT_FALSE(dlg.IsEnabled(dlgid::rpt_col::PrintToFile));
    EXPECT_EQ(dlg.GetCheck(dlgid::rpt_col::PrintToFile), 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(printToFile, 0);
}

}  // namespace
