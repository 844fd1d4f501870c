// The browser window on a voucher browser and a trial balance: marks, quick
// search with its time-out and cap, moves of the current cell, Enter on a
// key column, and pictures of the running window.
#include <gtest/gtest.h>

#include <filesystem>

#include "browsers/browse_context.h"
#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "tests/browsers/ui/brcol.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "dialogs/keyroute.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"

namespace {

using browsers::BrCol;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

using browsers_ui_test::Col;

// A test fills ctx with rows, queues one handler per modal window in script, then calls Setup and
// Show. Show is modal, so a handler has to be queued before it; the handler drives the window from
// inside the call and must end it.
class BrowseDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // Keys() is shared by the whole process, so each test starts from a fresh routing and installs
    // it again; otherwise state from the test before would carry over.
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    core::CompanyCtx().decimals = 2;
    core::Company().hdr.name = "Sample Traders";
    core::Company().hdr.firstMonth = 3;
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    // A handler still pending here belongs to a window that never opened.
    EXPECT_EQ(script.Pending(), 0u);
  }

  // A voucher browser: id and status columns, a narration and an amount.
  void MakeVoucherBrowser(const std::vector<std::pair<std::string, int>>& rows, int textWidth = 30) {
    browsers::BrRun& run = ctx.run;
    run.def = browsers::NewBrDef("vou");
    run.def.title = "Day Book";
    run.cols = {Col(7, 6, browsers::kColId | browsers::kColInternal | browsers::kColHidden, "Id"),
                Col(17, 4, browsers::kColInternal | browsers::kColHidden, "Status"),
                Col(0, textWidth, 0, "Narration"), Col(9, 14, browsers::kColTotal, "Amount", 1)};
    // The place on screen equals the declared index, so tests can use one number for both.
    for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
    ASSERT_EQ(browsers::BrStartPass(run), 1);
    int id = 100;
    for (const auto& [text, status] : rows) {
      browsers::SetCellInt(run, 0, 0, id++);
      browsers::SetCellInt(run, 1, 0, status);
      browsers::SetCellText(run, 2, 0, text);
      // The id was already stepped on when the Id cell was written, so the first row has id 100
      // and amount 250 * 101 = 25250.
      browsers::SetCellAmt(run, 3, 0, 250.0 * id);
      browsers::BrWriteRowNow(run);
    }
  }

  script::BrowseContext ctx;
  ModalScript script;
};

TEST_F(BrowseDlgTest, SpaceMarksCtrlAMarksAllThenNone) {
  MakeVoucherBrowser({{"Rent", 0}, {"Salary", 1}, {"Power", 2}});
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1063), "No vouchers marked");
    d.Key(ui::kVkSpace);
    EXPECT_EQ(dlg.MarkedCount(), 1);
    EXPECT_EQ(d.Text(1063), "1 voucher marked");
    // GetMarkState gives 2 for a marked row and 1 for an unmarked one in a voucher browser; the
    // check after Ctrl+A sees row 0 go back to 1.
    EXPECT_EQ(dlg.GetMarkState(0), 2);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkSpace);
    EXPECT_EQ(d.Text(1063), "2 vouchers marked");
    // Two of the three rows are marked here, so a partial selection is cleared rather than
    // completed; only from no marks does Ctrl+A mark all.
    d.Key('A', ui::KeyMods{true, false, false});  // Ctrl+A with marks: none
    EXPECT_EQ(d.Text(1063), "No vouchers marked");
    EXPECT_EQ(dlg.GetMarkState(0), 1);
    d.Key('A', ui::KeyMods{true, false, false});  // and again: all
    EXPECT_EQ(d.Text(1063), "3 vouchers marked");
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.Show(ctx), ui::kIdCancel);
}

// Outside voucher browsers Space was dead where it is the calculator, and
// the font buttons "&+" and "&-" were on no control at all.
TEST_F(BrowseDlgTest, SpaceOutsideVoucherBrowsersAndTheFontButtonsWereDead) {
  browsers::BrRun& run = ctx.run;
  // Without the "vou" option the window keeps no marks, so Space is free to open the calculator.
  run.def = browsers::NewBrDef("Sort");
  run.def.title = "Trial Balance";
  run.cols = {Col(0, 30, browsers::kColId, "Account"), Col(9, 14, browsers::kColTotal, "Closing", 1)};
  for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
  ASSERT_EQ(browsers::BrStartPass(run), 1);
  for (const char* name : {"Cash", "Bank"}) {
    browsers::SetCellText(run, 0, 0, name);
    browsers::SetCellAmt(run, 1, 0, 100);
    browsers::BrWriteRowNow(run);
  }
  browsers::BrEndRows(run);
  core::ProgCnf& cnf = core::Global().cnf;
  // The font height lives in the global settings and outlasts the window, so it is put back after
  // Show.
  const int saved = cnf.FontHeight();
  cnf.SetFontHeight(-34);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  std::vector<int> heights;
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkSpace);
    EXPECT_EQ(dlg.MarkedCount(), 0);
    // Each click moves the height by 2. From -34, 1012 gives -36 and then stops at that limit;
    // three clicks on 1013 give -34, -32 and -30.
    for (int id : {1012, 1012, 1013, 1013, 1013}) {
      d.Click(id);
      heights.push_back(cnf.FontHeight());
    }
    d.Key(ui::kVkEscape);
  });
  // Space opens this window while the first handler is still running, so it is queued second; the
  // clicks on the font buttons follow once it is closed.
  script.Expect(103, [&](DialogDriver& d) { d.Key(ui::kVkEscape); });  // the calculator
  dlg.Show(ctx);
  cnf.SetFontHeight(saved);
  EXPECT_EQ(heights, (std::vector<int>{-36, -36, -34, -32, -30})) << "larger up to -36, then smaller";
}

TEST_F(BrowseDlgTest, QuickSearchSkipsPunctuationWrapsAndTimesOut) {
  MakeVoucherBrowser({{"A.B Traders", 0}, {"Apex", 0}, {"Zeta", 0}, {"Cash", 0}});
  browsers::CBrowseDlg dlg;
  int64_t now = 1000000;
  // The window reads this variable through the lambda, so a test can move time on without waiting.
  dlg.SetClock([&] { return now; });
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // Start past the last row: the search wraps to row 0.
    d.Key(ui::kVkNext, ui::KeyMods{true, false, false});
    ASSERT_EQ(ctx.run.def.curRow, 3);
    d.Key('A');
    EXPECT_EQ(ctx.run.def.curRow, 0);
    // The text is now "AB" and matches "A.B Traders" because the full stop is skipped. The current
    // row is tried again when the text grows, so the cell stays on row 0.
    d.Key('B');
    EXPECT_EQ(ctx.run.def.curRow, 0);
    EXPECT_EQ(dlg.SearchText(), "AB");
    // Control 1063 shows the search text while a search runs, in place of the count of marked
    // vouchers.
    EXPECT_EQ(d.Text(1063), "AB");
    // Six seconds later the search has ended: A starts anew after row 0.
    now += 6000;
    // Lets the window run its events and notice the moved clock by itself; the text must be empty
    // before another key is pressed.
    d.Pump(1100);
    EXPECT_EQ(dlg.SearchText(), "");
    d.Key('A');
    EXPECT_EQ(ctx.run.def.curRow, 1);
    EXPECT_EQ(dlg.SearchText(), "A");
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseDlgTest, QuickSearchTextStopsGrowingAt99Characters) {
  // The column is 150 wide so that it has room for all 120 characters, more than the search text
  // may hold.
  MakeVoucherBrowser({{"Other", 0}, {std::string(120, 'Q'), 0}}, 150);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // The first key moves from row 0 to row 1. Keys 100 to 110 are dropped, and the cell must stay
    // on the match instead of starting a new search.
    for (int i = 0; i < 110; ++i) d.Key('Q');
    EXPECT_EQ(ctx.run.def.curRow, 1);
    EXPECT_EQ(dlg.SearchText(), std::string(99, 'Q'));
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseDlgTest, EnterOnAKeyColumnEndsWithItsValue) {
  browsers::BrRun& run = ctx.run;
  run.def = browsers::NewBrDef("");
  run.def.title = "Trial Balance";
  run.cols = {Col(6, 6, browsers::kColId | browsers::kColInternal | browsers::kColHidden, "Id"),
              Col(0, 20, 0, "Account")};
  for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
  ASSERT_EQ(browsers::BrStartPass(run), 1);
  // The hidden Id cells hold 40, 41 and 42. The third Down has no further row, so Enter is pressed
  // on row 2 and the window ends with 42.
  for (int i = 0; i < 3; ++i) {
    browsers::SetCellInt(run, 0, 0, 40 + i);
    browsers::SetCellText(run, 1, 0, "Acc");
    browsers::BrWriteRowNow(run);
  }
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);  // stays on the last row
    d.Key(ui::kVkReturn);
  });
  EXPECT_EQ(dlg.Show(ctx), ui::kIdOk);
  EXPECT_EQ(dlg.DrillValue(), 42);
}

}  // namespace
