// The browser window driven by the mouse, the scroll bars, the toolbar and
// the context menus: cells chosen by clicks, mark boxes, header sorting,
// column-edge drags, the wheel, command states, menu entries with their
// states, Fit Columns, percentage mode and the pictures of the window.
#include <gtest/gtest.h>
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "browsers/browse_context.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/printing.h"
#include "tests/browsers/ui/brcol.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "platform/ui/app.h"
#include "platform/excel/xlsx.h"
#include "platform/ui/harness.h"
#include "printing/statn.h"
#include "printing/ui/brprnopt.h"
#include "tests/support/scripted_host.h"

namespace {

using browsers::BrCol;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

using browsers_ui_test::Col;

// A test fills ctx.run with rows, hands ctx to the window with Setup, queues scripts and then
// calls Show, which runs them. The scripts ask the window for its row heights and column widths
// rather than use fixed pixels, so the clicks land properly with any font.
class BrowseMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // Key routing is shared by the process. It is reset before Install so that nothing set by an
    // earlier test reaches this window.
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    core::CompanyCtx().decimals = 2;
    core::Company().hdr.name = "Sample Traders";
    core::Company().hdr.firstMonth = 3;
    dialogs::Skin().LoadBitmap(dialogs::kDefaultSkinBitmap, "", true);
  }
  void TearDown() override {
    // Takes out the filter that SetUp installed, so that later tests in the process do not have
    // their keys routed through it.
    ui::SetKeyFilter(nullptr);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u);
  }

  // A voucher browser of `n` rows: id, status, narration, amount.
  void MakeVoucherBrowser(int n, const char* options = "vou") {
    browsers::BrRun& run = ctx.run;
    run.def = browsers::NewBrDef(options);
    run.def.title = "Day Book";
    // The two hidden columns come first, so the visible ones are display columns 2 and 3. The
    // tests below rely on these numbers.
    run.cols = {Col(7, 6, browsers::kColId | browsers::kColInternal | browsers::kColHidden, "Id"),
                Col(17, 4, browsers::kColInternal | browsers::kColHidden, "Status"), Col(0, 30, 0, "Narration"),
                Col(9, 14, browsers::kColTotal, "Amount", 1)};
    // Places equal indexes at the start, so a display number is also the column's index until
    // something moves.
    for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
    // The pass must be open before a cell is written. ASSERT can be used here because the helper
    // returns void.
    ASSERT_EQ(browsers::BrStartPass(run), 1);
    for (int i = 0; i < n; ++i) {
      // The SetCell calls fill the row being made and BrWriteRowNow adds it to the table. Row i
      // gets id 100 + i.
      browsers::SetCellInt(run, 0, 0, 100 + i);
      // Row 1 gets status 1, row 2 status 2 and the others 0, so that three or more rows show each
      // of the three.
      browsers::SetCellInt(run, 1, 0, i == 1 ? 1 : i == 2 ? 2 : 0);
      browsers::SetCellText(run, 2, 0, "Voucher " + std::to_string(i));
      // The signs alternate and the sizes grow: 100, -200, 300, -400 and so on.
      browsers::SetCellAmt(run, 3, 0, i % 2 ? -100.0 * (i + 1) : 100.0 * (i + 1));
      browsers::BrWriteRowNow(run);
    }
    browsers::BrEndRows(run);
  }

  // A trial balance: account names and a Dr/Cr closing column, sortable.
  void MakeTrialBalance(int n) {
    browsers::BrRun& run = ctx.run;
    // The Sort option is what lets a click on the header sort this browser.
    run.def = browsers::NewBrDef("Sort");
    run.def.title = "Trial Balance";
    run.cols = {Col(0, 30, 0, "Account"), Col(9, 14, browsers::kColTotal | browsers::kColDrCr, "Closing", 1)};
    for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
    ASSERT_EQ(browsers::BrStartPass(run), 1);
    for (int i = 0; i < n; ++i) {
      // Names start at Z and go down the alphabet, so an ascending sort visibly reverses the rows.
      // The letters begin again at Z after 26 rows.
      browsers::SetCellText(run, 0, 0, std::string(1, char('Z' - i % 26)) + " Account " + std::to_string(i));
      // Each third row, from row 0, is a credit: the first four amounts are 0, 50, 100 and -225.
      browsers::SetCellAmt(run, 1, 0, i % 3 ? 50.0 * i : -75.0 * i);
      browsers::BrWriteRowNow(run);
    }
    browsers::BrEndRows(run);
  }

  // The centre of a cell in the grid's coordinates.
  static ui::Point Cell(const browsers::CBrowseDlg& dlg, int row, int display) {
    // Call this from inside a script. Column widths are measured when the window lays out, so
    // before that the centre would be wrong.
    return ui::Point{dlg.ColumnLeft(display) + dlg.Col(display).pixelWidth / 2,
                     dlg.RowTop(row) + dlg.RowHeight() / 2};
  }

  script::BrowseContext ctx;
  testing_support::ScriptedHost host;
  ModalScript script;
};

TEST_F(BrowseMouseTest, ClicksChooseCellsAndToggleMarks) {
  MakeVoucherBrowser(5);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // Display column 3 is the amount, the last of the four.
    const ui::Point p = Cell(dlg, 3, 3);
    d.ClickAt(1004, p.x, p.y);
    EXPECT_EQ(ctx.run.def.curRow, 3);
    EXPECT_EQ(ctx.run.def.curCol, 3);
    // The row's check box in the mark column.
    const int inset = dlg.RowHeight() / 8;
    // The box sits at the right of the mark column, so the click goes half a row height in from
    // its right edge and two pixels below the box's top.
    d.ClickAt(1004, dlg.MarkWidth() - dlg.RowHeight() / 2, dlg.RowTop(2) + inset + 2);
    EXPECT_EQ(dlg.GetMarkState(2), 2);
    EXPECT_EQ(d.Text(1063), "1 voucher marked");
    // The mark-all box in the header: marks are cleared, then all set.
    d.ClickAt(1004, dlg.MarkWidth() / 2, dlg.RowHeight());
    EXPECT_EQ(d.Text(1063), "No vouchers marked");
    d.ClickAt(1004, dlg.MarkWidth() / 2, dlg.RowHeight());
    EXPECT_EQ(d.Text(1063), "5 vouchers marked");
    // A double click opens the row (no voucher editor here: it stays).
    d.Key(ui::kVkEscape);
  });
  // Esc ends the window with the same code as Cancel.
  EXPECT_EQ(dlg.Show(ctx), ui::kIdCancel);
}

TEST_F(BrowseMouseTest, CaptionBoxesCloseOrMinimiseTheWindow) {
  MakeTrialBalance(6);
  struct Case {
    int box;
    int endCode;
  };
  for (const Case c : {Case{dlgid::browse::MinimiseBox, browsers::kEndMinimise},
                       Case{dlgid::browse::CloseBox, ui::kIdCancel}}) {
    // Each case gets a new window over the same rows, as one Show ends with one end code.
    browsers::CBrowseDlg dlg;
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) { d.ClickAt(c.box, 3, 3); });
    EXPECT_EQ(dlg.Show(ctx), c.endCode) << "box " << c.box;
  }
}

TEST_F(BrowseMouseTest, HeaderClickSortsAndEdgeDragResizesWithinFiveCharacters) {
  MakeTrialBalance(6);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    const int left = dlg.ColumnLeft(0);
    // Half a row down is inside the header, and 20 pixels in keeps clear of the column edge, where
    // a press would start a drag.
    d.ClickAt(1004, left + 20, dlg.RowHeight() / 2);
    EXPECT_EQ(ctx.run.def.sortKeys[0].column, 0);
    // Sorted ascending on the name: row 0 begins with the smallest letter.
    EXPECT_EQ(browsers::GetCellTextValue(ctx.run, 0, 0).substr(0, 1), "U");
    // Drag the first column's right edge 40 pixels right, then far left.
    const int w0 = dlg.Col(0).pixelWidth, edge = left + w0 - 1;
    d.Mouse(1004, ui::MouseEvent::kMove, edge, dlg.RowTop(1));
    EXPECT_EQ(dlg.OwnerCursor(1004), ui::CursorKind::kSizeWE);
    d.Mouse(1004, ui::MouseEvent::kLeftDown, edge, dlg.RowTop(1));
    d.Mouse(1004, ui::MouseEvent::kMove, edge + 40, dlg.RowTop(1));
    d.Mouse(1004, ui::MouseEvent::kLeftUp, edge + 40, dlg.RowTop(1));
    EXPECT_EQ(dlg.Col(0).pixelWidth, w0 + 40);
    // The column is 40 pixels wider now, so the edge must be worked out again before the second
    // drag.
    const int edge2 = dlg.ColumnLeft(0) + dlg.Col(0).pixelWidth - 1;
    d.Mouse(1004, ui::MouseEvent::kLeftDown, edge2, dlg.RowTop(1));
    // There is no move between press and release, so the release position alone must set the
    // width. At x = 0 the width would be negative, and the limit of five characters holds it.
    d.Mouse(1004, ui::MouseEvent::kLeftUp, 0, dlg.RowTop(1));
    EXPECT_EQ(dlg.Col(0).pixelWidth, 5 * dlg.CharWidth());
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseMouseTest, WheelAndScrollBarsMoveTheTopRowWithinTheTable) {
  MakeVoucherBrowser(200);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    const int visible = dlg.VisibleRows();
    ASSERT_GE(visible, 8);
    // One notch of the wheel is 120, and a negative value scrolls down.
    d.Mouse(1004, ui::MouseEvent::kWheel, 50, 50, -120);
    EXPECT_EQ(ctx.run.def.topRow, 1);
    d.Mouse(1004, ui::MouseEvent::kWheel, 50, 50, 120);
    d.Mouse(1004, ui::MouseEvent::kWheel, 50, 50, 120);
    EXPECT_EQ(ctx.run.def.topRow, 0) << "never above row 0";
    d.Scroll(1010, ui::kSbPageDown);
    // A page is one row less than what is visible, so the last row of the old page stays in view
    // as the first. With 20 visible rows the top row becomes 19.
    EXPECT_EQ(ctx.run.def.topRow, visible - 1);
    EXPECT_EQ(dlg.GetPos(1010), visible - 1);
    // The tracked position lies far past the end and is cut to the last full page: with 20 visible
    // rows, 200 - 20 = 180. The line down that follows must not go beyond it.
    d.Scroll(1010, ui::kSbThumbTrack, 10000);
    EXPECT_EQ(ctx.run.def.topRow, 200 - visible) << "the last page at most";
    d.Scroll(1010, ui::kSbLineDown);
    EXPECT_EQ(ctx.run.def.topRow, 200 - visible);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseMouseTest, ToolbarStatesFollowTheBrowserAndTheCurrentCell) {
  MakeVoucherBrowser(3, "vou Op NoSave");
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // State 4 is a command that can be used and 0 one that is disabled, such as Save (1669) under
    // NoSave. These states hold for the opening row with the current cell on the narration, and
    // three of them change below as the cell moves.
    struct Case {
      int id, state;
    } onRow0Text[] = {{32999, 8}, {33002, 8}, {1670, 4}, {1015, 0}, {1183, 0}, {1066, 4}, {1669, 0},
                      {1365, 8},  {1442, 0},  {1529, 8}, {42775, 4}, {32789, 0}, {2, 4},  {1064, 4}, {1448, 4}, {1100, 4},
                      {1261, 4},  {1059, 4},  {1354, 4}};
    for (const Case& c : onRow0Text) EXPECT_EQ(d.dialog().GetToolState(c.id), c.state) << c.id;
    EXPECT_EQ(d.Text(1017), "3 Entries") << "no period set";
    EXPECT_EQ(d.dialog().GetToolTip(1669), "Save Browser (Ctrl+S)");
    EXPECT_EQ(d.dialog().GetToolTip(1281), "");
    // The Op option makes row 0 an opening row, which has no voucher commands. One row down they
    // become available.
    d.Key(ui::kVkDown);
    d.Key(ui::kVkRight);  // onto the amount column
    EXPECT_EQ(d.dialog().GetToolState(1015), 4) << "row 1 is no opening row";
    EXPECT_EQ(d.dialog().GetToolState(1183), 4) << "row 1 is no opening row";
    EXPECT_EQ(d.dialog().GetToolState(1442), 4) << "an amount column";
    d.PressTool(1669);  // disabled under NoSave: nothing
    EXPECT_FALSE(d.Ended());
    // This tool ends the window, and the end code that Show returns, 33004, is not the tool's own
    // id.
    d.PressTool(2057);
  });
  EXPECT_EQ(dlg.Show(ctx), 33004);
}

TEST_F(BrowseMouseTest, RightClickOffersTheColumnsPopupWithItsStates) {
  MakeTrialBalance(4);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  // The user's setting is shared by later tests, so it is set back at the end. It is what gives
  // the Show Zero as Blank entry its check mark.
  core::Company().CurUser().hideZeros = 1;
  // Answers are used in the order they are queued: the first right click takes 42774 and the
  // second 42773.
  script.ExpectPicker("popup", "42774");  // Show in Two Columns: off
  script.ExpectPicker("popup", "42773");  // Hide Column
  script.Expect(134, [&](DialogDriver& d) {
    const ui::Point p = Cell(dlg, 1, 1);
    d.Mouse(1004, ui::MouseEvent::kRightDown, p.x, p.y);
    // The right click moves the current cell first, so the popup's commands act on the cell under
    // the mouse.
    EXPECT_EQ(ctx.run.def.curRow, 1);
    EXPECT_FALSE(dlg.Col(1).flags & browsers::kColDrCr);
    ASSERT_EQ(script.PickerCaptions().size(), 1u);
    const std::string& menu = script.PickerCaptions()[0];
    // The letters after an id give the entry's state as the popup opened: e for enabled and c for
    // checked. Two Columns is therefore still checked here, although choosing it has since cleared
    // the flag.
    EXPECT_NE(menu.find("1442 e  Percentage ..."), std::string::npos) << menu;
    EXPECT_NE(menu.find("42774 ec Show in Two Columns"), std::string::npos) << menu;
    EXPECT_NE(menu.find("42775 ec Show Zero as Blank"), std::string::npos) << menu;
    const ui::Point q = Cell(dlg, 0, 0);
    d.Mouse(1004, ui::MouseEvent::kRightDown, q.x, q.y);
    EXPECT_TRUE(dlg.Col(0).flags & browsers::kColHidden);
    EXPECT_EQ(ctx.run.def.curCol, 1) << "the current column moved right off the hidden one";
    EXPECT_EQ(dlg.CommandState(42773), 0) << "one visible column is not hidden";
    EXPECT_FALSE(d.dialog().IsEnabled(42773));
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  core::Company().CurUser().hideZeros = 0;
}

TEST_F(BrowseMouseTest, FitColumnsFillsTheGridWidthAndLeavesWideBrowsersOnOpen) {
  MakeTrialBalance(3);
  // A browser with the default layout is fitted on opening unless its columns are too wide for the
  // grid. This test needs the second case.
  ctx.run.def.layoutIsDefault = 1;
  ctx.run.cols[0].width = 200;  // 214 characters: too wide to fit on opening
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    const int cw = dlg.CharWidth();
    EXPECT_EQ(dlg.Col(0).pixelWidth, 200 * cw) << "left as it was on opening";
    // The command fits the columns whatever their widths, unlike the fit on opening.
    d.PressTool(32801);
    const ui::Rect g = d.dialog().CtrlRect(1004);
    const int vw = g.Width() - dlg.MarkWidth();
    // The two widths must fill the room exactly, so the last column takes the pixels lost in
    // rounding. With 700 pixels of room the first gets 200 * 700 / 228 = 614 and the second the
    // remaining 86.
    EXPECT_EQ(dlg.Col(0).pixelWidth + dlg.Col(1).pixelWidth, vw);
    // Shares by characters: 200 of 200 + 14 x 2 parts.
    EXPECT_EQ(dlg.Col(0).pixelWidth, int(int64_t(200) * vw / 228));
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseMouseTest, PercentageModeRefusesZeroAndBadDecimals) {
  MakeTrialBalance(2);  // row 0 holds 0.00; the column nets to 50 - 0
  // The totals are cleared so that on row 0 neither the cell nor the column total can serve as the
  // base for percentages.
  ctx.run.cols[1].totalDr = 0;
  ctx.run.cols[1].totalCr = 0;
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  // The messages are expected in this order: the refused base first, then the refused number of
  // decimals.
  host.ExpectMessage(57720);
  host.ExpectMessage(57674);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkRight);
    d.PressTool(1442);  // zero amount and zero total: 57720
    EXPECT_EQ(ctx.run.def.pctMode, 0);
    d.Key(ui::kVkDown);  // 50.00 on row 1
    d.PressTool(1442);
    EXPECT_EQ(ctx.run.def.pctMode, 1);
    EXPECT_EQ(ctx.run.def.pctDecimals, 1);
    // The base is the amount of the current cell, as the column total is still zero.
    EXPECT_DOUBLE_EQ(ctx.run.def.pctBase, 50);
    // The tool's state goes from 4 to 5 while the mode is on.
    EXPECT_EQ(d.dialog().GetToolState(1442), 5);
    d.Key(ui::kVkEscape);
  });
  // Only the second press gets as far as this dialog. It refuses 5 decimals and stays open, then
  // accepts 1.
  script.Expect(223, [&](DialogDriver& d) {
    d.SetText(1281, "5");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.SetText(1281, "1");
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseMouseTest, ExcelExportWritesTheWorkbookAndOpensIt) {
  MakeTrialBalance(5);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetToolState(1064), 4);
    // The press returns after the options dialog and the export are done, and the browser window
    // stays open behind them.
    d.PressTool(1064);
    EXPECT_FALSE(d.Ended());
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [&](DialogDriver& d) {
    d.Click(1672);  // without formatting
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
  ASSERT_FALSE(dlg.LastExport().empty());
  xl::Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(dlg.LastExport(), book));
  // Find takes the column and then the row. The data begins at sheet row 7, and the unsorted first
  // account starts with Z.
  const xl::Cell* first = book.SheetAt(0).Find(0, 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text.substr(0, 1), "Z");
  EXPECT_EQ(first->format.interior, 0) << "plain: no fill";
  ASSERT_FALSE(host.seen().empty());
  // The last thing asked of the host is to open the saved workbook, so its text is the path.
  EXPECT_EQ(host.seen().back().text, dlg.LastExport());
  std::filesystem::remove(dlg.LastExport());
}

// Every column once showed 0 decimals ("54,340" for 54,340.50), in the grid,
// its totals, the Hide Zeros and Dr/Cr decisions and the Excel export: the
// window never turned a column's decimals code (decSpec) into its decimals.
TEST_F(BrowseMouseTest, AmountsAndQuantitiesShowTheirColumnsDecimals) {
  browsers::BrRun& run = ctx.run;
  run.def = browsers::NewBrDef("Sort");
  run.def.title = "Ledger";
  BrCol qty = Col(5, 14, browsers::kColTotal, "Quantity", 1);
  // The code 4 stands for 3 decimals. The amount and balance columns keep the default code and
  // take the company's 2.
  qty.decSpec = 4;  // 3 decimals
  run.cols = {Col(0, 20, 0, "Account"), Col(9, 16, browsers::kColTotal, "Amount", 1), qty,
              Col(1, 14, browsers::kColTotal | browsers::kColDrCr, "Balance", 1)};
  for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
  ASSERT_EQ(browsers::BrStartPass(run), 1);
  struct Row {
    const char* account;
    double amount, qty, balance;
  };
  // The last row holds 0.0004, which counts as zero at two decimals and at three is still over the
  // limit for hiding.
  const Row rows[] = {{"Sales", 54340.50, 12.345, -0.30}, {"Cash", -1234.25, 0.5, 0.40}, {"Round off", 0.0004, 0.0004, 0}};
  for (const Row& r : rows) {
    browsers::SetCellText(run, 0, 0, r.account);
    browsers::SetCellAmt(run, 1, 0, r.amount);
    browsers::SetCellAmt(run, 2, 0, r.qty);
    browsers::SetCellAmt(run, 3, 0, r.balance);
    browsers::BrWriteRowNow(run);
  }
  browsers::BrEndRows(run);
  // The setting can only be toggled, so it is read first. The checks below need it on.
  if (!core::Company().GetHideZeros()) core::Company().ToggleHideZeros();
  ASSERT_TRUE(core::Company().GetHideZeros());
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  // Part 0 is the whole text of an ordinary column, or the debit side of a two-part one, and part
  // 1 is the credit side.
  auto text = [&](int row, int col, int part) {
    browsers::CellTexts t;
    uint32_t f = 0;
    dlg.GetCellText(row, col, t, f);
    return t.text[part];
  };
  auto total = [&](int col, int line, int part) {
    std::string out[3];
    const BrCol& c = dlg.Col(col);
    dlg.FormatAmtCell(c.totalDr, c.totalCr, c.flags, c.decimals, c.type, out, line);
    return out[part];
  };
  struct Expect {
    int row, col, part;
    const char* text;
  };
  const Expect cells[] = {
      {0, 1, 0, "54,340.50 Dr"}, {1, 1, 0, "1,234.25 Cr"}, {0, 2, 0, "12.345"}, {1, 2, 0, "0.500"},
      {0, 3, 0, ""},             {0, 3, 1, "0.30"},        {1, 3, 0, "0.40"},   {1, 3, 1, ""},
      // Within 2 decimals' tolerance 0.0004 is zero and hidden; with 3 it is not.
      {2, 1, 0, ""},             {2, 2, 0, "0.000"},       {2, 3, 0, ""},
  };
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_TRUE(core::Company().GetHideZeros());
    EXPECT_EQ(dlg.Col(1).decimals, 2);
    EXPECT_EQ(dlg.Col(2).decimals, 3);
    for (const Expect& e : cells)
      EXPECT_EQ(text(e.row, e.col, e.part), e.text) << "row " << e.row << " column " << e.col << " part " << e.part;
    // 54,340.50 less 1,234.25 is 53,106.25. The 0.0004 of the last row is lost in the rounding.
    EXPECT_EQ(total(1, 0, 0), "53,106.25 Dr");
    EXPECT_EQ(total(2, 0, 0), "12.845");
    EXPECT_EQ(total(3, 0, 0), "0.40");
    EXPECT_EQ(total(3, 0, 1), "0.30");
    // The balances total 0.40 debit and 0.30 credit, so the net line shows 0.10 on the debit side.
    EXPECT_EQ(total(3, 1, 0), "0.10");
    d.PressTool(1064);
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [&](DialogDriver& d) { d.Click(ui::kIdOk); });  // formatted
  dlg.Show(ctx);
  core::Company().ToggleHideZeros();
  ASSERT_FALSE(dlg.LastExport().empty());
  xl::Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(dlg.LastExport(), book));
  std::filesystem::remove(dlg.LastExport());
  const xl::Sheet& sheet = book.SheetAt(0);
  // A cell that is not there gives -1, a value none of the checks expects, so the test fails
  // cleanly instead of reading through a null pointer.
  auto number = [&](int col, int row) {
    const xl::Cell* c = sheet.Find(col, row);
    return c ? c->number : -1.0;
  };
  auto format = [&](int col, int row) {
    const xl::Cell* c = sheet.Find(col, row);
    return c ? c->format.numberFormat : std::string("(none)");
  };
  // Data from sheet row 7: account, amount, quantity, balance debit and credit.
  EXPECT_DOUBLE_EQ(number(1, 7), 54340.50);
  // A number format has a part for positive and one for negative values. The sign in the cell
  // chooses Dr or Cr, and no minus is shown.
  EXPECT_EQ(format(1, 7), "#,##0.00 \"Dr\";#,##0.00 \"Cr\"");
  EXPECT_DOUBLE_EQ(number(2, 7), 12.345) << "a quantity keeps its third decimal";
  EXPECT_EQ(format(2, 7), "#,##0.000;\"(-)\" #,##0.000");
  // Balance takes sheet columns 3 and 4, so the credit of the first row is in column 4. The value
  // stays negative, which keeps sums over both columns right.
  EXPECT_DOUBLE_EQ(number(4, 7), -0.30) << "a credit goes to the credit part (its format shows no sign)";
  EXPECT_EQ(format(4, 7), "#,##0.00;#,##0.00");
}

// Every report window opened at the layout's size whatever the main
// window's, and resizing it left the grid as it was, so columns were clipped.
TEST_F(BrowseMouseTest, WindowTakesTheMainFrameAndResizingLaysTheGridOutAgain) {
  ui::FrameWindow frame;
  // The window takes its size from the main frame, so the frame has to exist, and be that one,
  // before the window opens.
  ASSERT_EQ(ui::MainFrame(), &frame) << "the first frame is the main frame";
  frame.ShowMaximized();
  int spins = 0;
  // Maximising takes effect through events, so they are run until the frame is wide enough. The
  // count ends the wait after 100 rounds if that never happens.
  ui::RunEventsUntil([&] { return ++spins > 100 || frame.WindowRect().Width() > 720; });
  MakeTrialBalance(80);
  ctx.run.def.layoutIsDefault = 1;
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    ui::Dialog& w = d.dialog();
    const ui::Rect fr = frame.WindowRect(), wr = w.WindowRect();
    // Before it shows the window cannot know its frame's few pixels.
    EXPECT_NEAR(wr.Width(), fr.Width(), 8);
    EXPECT_NEAR(wr.Height(), fr.Height(), 8);
    const ui::Rect layout = w.DialogUnitsToPixels({0, 0, w.Template().cx, w.Template().cy});
    // Without this the window would have the layout's own size, and the checks on stretched
    // controls would prove nothing.
    ASSERT_GT(w.ClientRect().right, layout.right) << "a main frame wider than the layout";
    const ui::Rect grid = w.CtrlRect(1004), status = w.CtrlRect(1099), close = w.CtrlRect(1401);
    // 468 dialog units is the grid's right edge in the layout. The distance from there to the
    // layout's right side must be the same in the stretched window.
    EXPECT_EQ(w.ClientRect().right - grid.right, layout.right - w.DialogUnitsToPixels({0, 0, 468, 0}).right)
        << "the grid keeps its margin to the right edge";
    const int rows = dlg.VisibleRows(), total = dlg.Col(0).pixelWidth + dlg.Col(1).pixelWidth;
    EXPECT_GE(total, grid.right - grid.left - 4) << "fitted to the grid on opening";
    // The user makes the window larger.
    ui::Rect bigger = wr;
    // Only the right and bottom edges move. The grid should grow by both amounts, the status line
    // move down and the close box move right.
    bigger.right += 120;
    bigger.bottom += 90;
    w.MoveWindow(bigger);
    // The new size reaches the controls through events, so these must run before the positions are
    // read.
    d.Pump(20);
    EXPECT_EQ(w.CtrlRect(1004).right, grid.right + 120);
    EXPECT_EQ(w.CtrlRect(1004).bottom, grid.bottom + 90);
    EXPECT_EQ(w.CtrlRect(1099).top, status.top + 90);
    EXPECT_EQ(w.CtrlRect(1401).left, close.left + 120);
    EXPECT_GT(dlg.VisibleRows(), rows) << "more rows fit";
    // The frame restored or maximised: the window takes its rectangle again.
    dlg.LayoutAgain();
    d.Pump(20);
    EXPECT_NEAR(w.WindowRect().Width(), fr.Width(), 8);
    EXPECT_NEAR(w.CtrlRect(1004).right, grid.right, 8);
    EXPECT_NEAR(dlg.VisibleRows(), rows, 1);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

// A voucher browser's first display column is its hidden voucher id, whose
// width of 0 counted as "not measured yet": every new client size measured
// all widths again from their characters, so the fit on opening (and any
// width the user dragged) was lost as soon as the window showed.
TEST_F(BrowseMouseTest, VoucherBrowserKeepsItsFittedWidthsWhenTheWindowResizes) {
  ui::FrameWindow frame;
  // As in the test before, a wide frame leaves room to spare, so that fitted widths differ from
  // measured ones.
  frame.ShowMaximized();
  int spins = 0;
  ui::RunEventsUntil([&] { return ++spins > 100 || frame.WindowRect().Width() > 720; });
  MakeVoucherBrowser(30);
  // As a script makes them: the id and status columns take their types'
  // width of 0, and column 0 is "not measured yet".
  ctx.run.cols[0].width = ctx.run.cols[1].width = 0;
  ctx.run.cols[0].pixelWidth = -1;
  ctx.run.def.layoutIsDefault = 1;
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    ui::Dialog& w = d.dialog();
    // The first showing brings a resize of its own. It must be over before the widths are noted,
    // as it is one of the events that must not change them.
    d.Pump(20);
    auto widths = [&] { return std::vector<int>{dlg.Col(2).pixelWidth, dlg.Col(3).pixelWidth}; };
    const ui::Rect grid = w.CtrlRect(1004);
    // The mark column is taken as two row heights wide, and the rest of the grid is for the two
    // visible columns.
    const int room = grid.right - grid.left - 2 * dlg.RowHeight();
    // The columns need 30 + 14 = 44 characters. Room for more than 60 makes sure that going back
    // to measured widths would show.
    ASSERT_GT(room, 30 * 2 * dlg.CharWidth()) << "a main frame wider than the columns' characters";
    EXPECT_GE(dlg.Col(2).pixelWidth + dlg.Col(3).pixelWidth, room - 4) << "fitted to the grid on opening";
    // These widths are the reference: after the larger size both must be the same to the pixel,
    // even though the grid has 60 more to give.
    const std::vector<int> fitted = widths();
    ui::Rect bigger = w.WindowRect();
    bigger.right += 60;
    bigger.bottom += 40;
    w.MoveWindow(bigger);
    d.Pump(20);
    EXPECT_EQ(w.CtrlRect(1004).right, grid.right + 60);
    EXPECT_EQ(widths(), fitted) << "a new size keeps the columns' widths";
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

// A regeneration (a filter, a new period, a return from a drill-down) keeps
// the sort keys, but the window never sorted the new rows when it opened:
// the header showed the sort mark over rows in the order they were made.
TEST_F(BrowseMouseTest, RowsMadeAgainAreSortedOnTheKeptKeysWhenTheWindowOpens) {
  struct Case {
    int column, ascending;
    bool hidden;
    std::vector<std::string> first;  // the first letters of the accounts, top down
    int keyAfter;
  };
  // Rows are made from Z down to V. An ascending key must turn them round, while a descending key
  // and a dropped key both leave Z on top.
  const Case cases[] = {
      {0, 1, false, {"V", "W", "X", "Y", "Z"}, 0},
      {0, 0, false, {"Z", "Y", "X", "W", "V"}, 0},
      // A key on a column that is hidden now is dropped, the order kept.
      {0, 1, true, {"Z", "Y", "X", "W", "V"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ascending);
    MakeTrialBalance(5);
    ctx.run.def.shown = 1;  // shown before: this is a later pass of the run
    ctx.run.def.sortKeys[0] = {c.column, c.ascending};
    if (c.hidden) {
      ctx.run.cols[0].flags |= browsers::kColHidden;
      // The current column must be a visible one, and column 0 has just been hidden.
      ctx.run.def.curCol = 1;
    }
    browsers::CBrowseDlg dlg;
    dlg.Setup(ctx);
    std::vector<std::string> first;
    script.Expect(134, [&](DialogDriver& d) {
      // The rows are read inside the script, so what is noted is the order the window shows once
      // it is open.
      for (int r = 0; r < dlg.RowCount(); ++r) first.push_back(browsers::GetCellTextValue(ctx.run, r, 0).substr(0, 1));
      d.Key(ui::kVkEscape);
    });
    dlg.Show(ctx);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(ctx.run.def.sortKeys[0].column, c.keyAfter);
    // The next case builds its rows in the same ctx, so this table is given up first.
    ctx.run.table.Delete();
  }
}

TEST_F(BrowseMouseTest, ExcelExportShowsItsProgressText) {
  MakeTrialBalance(3);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1064);
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  dlg.Show(ctx);
  // The host keeps every progress text it is shown, so the text can be looked for after the window
  // has closed.
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Exporting to Excel"), host.progress.end());
  std::filesystem::remove(dlg.LastExport());
}

// With nothing to open the workbook, the export said only that Excel was
// needed, not where the workbook it had saved was.
TEST_F(BrowseMouseTest, ExcelExportWithoutASpreadsheetProgramDidNotSayWhereTheWorkbookWas) {
  MakeTrialBalance(3);
  // The host now answers that nothing could open the file, which leads to message 61731.
  host.openExternalResult = false;
  host.ExpectMessage(61731);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1064);
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  dlg.Show(ctx);
  ASSERT_FALSE(dlg.LastExport().empty()) << "the workbook is written before it is shown";
  EXPECT_TRUE(std::filesystem::exists(dlg.LastExport()));
  ASSERT_FALSE(host.seen().empty());
  // The path stands among the words of the message, so it is searched for and not compared whole.
  EXPECT_NE(host.seen().back().text.find(dlg.LastExport()), std::string::npos) << host.seen().back().text;
  std::filesystem::remove(dlg.LastExport());
}

TEST_F(BrowseMouseTest, ExcelExportWithoutATemporaryFolderShows57756) {
  MakeTrialBalance(3);
  const char* old = std::getenv("TMPDIR");
  // The value is copied before the variable is set, because setenv may invalidate the text that
  // getenv returned.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent/korvo-no-such-folder", 1);
  host.ExpectMessage(57756);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1064);
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  dlg.Show(ctx);
  // The environment is put back before the checks. A variable that was not set is removed again
  // and not left empty, which would be a different state.
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(dlg.LastExport().empty());
  // With no workbook written, the last request to the host must not be one to open a file.
  EXPECT_TRUE(host.seen().empty() || host.seen().back().kind != "open");
}

TEST_F(BrowseMouseTest, HtmlExportWritesThePageAndOpensIt) {
  MakeTrialBalance(4);
  const std::string path = (std::filesystem::temp_directory_path() / "korvo_br_test.htm").string();
  // A page left from an earlier run would satisfy the checks below, so it is removed first.
  std::filesystem::remove(path);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetToolState(1448), 4);
    d.PressTool(1448);
    d.Key(ui::kVkEscape);
  });
  script.Expect(291, [&](DialogDriver& d) {
    d.SetText(1496, path);
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
  EXPECT_EQ(dlg.LastExport(), path);
  std::ifstream f(path);
  // The extra brackets round the first iterator keep this from being read as a function
  // declaration.
  const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A Dr/Cr column becomes two columns on the page, each with its side in the heading.
  EXPECT_NE(page.find("Closing (Debit)"), std::string::npos);
  EXPECT_NE(page.find("Z Account 0"), std::string::npos);
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Exporting to HTML"), host.progress.end());
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text, path);
  std::filesystem::remove(path);
}

TEST_F(BrowseMouseTest, PrintOpensThePrintDialogAndTheWidthsGoBackOnEsc) {
  MakeTrialBalance(30);
  // This is a reference to the shared format, so the changes below act on the real one. The copy
  // puts it back at the end.
  printing::StatnFormat& f = printing::Statn().GetFormat(0);
  const printing::StatnFormat saved = f;
  f.windows = 1;
  // The name differs from the one in the printer list only in its capitals.
  f.printer = "Office Laser";
  printing::Statn().printerNames = [] { return std::vector<std::string>{"OFFICE LASER"}; };
  browsers::CBrowseDlg dlg;
  // Pages are made as images, so the test prints without a printer.
  dlg.printMaker = [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 60); };
  dlg.Setup(ctx);
  int pages = 0;
  // Four dialogs are nested here: the window opens Print, Print opens the widths list (333), and
  // that opens the width box (132). Each script runs while the one that opened its dialog waits.
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetToolState(1100), 4);
    EXPECT_EQ(d.dialog().GetToolState(1261), 4);
    d.PressTool(1100);
    d.Key(ui::kVkEscape);
  });
  script.Expect(299, [&](DialogDriver& d) {
    // The cast to a reference throws if some other dialog opened under this number.
    auto& print = dynamic_cast<printing::CBrPrnOpt&>(d.dialog());
    d.Click(dlgid::br_prn_opt::Print);
    pages = print.PagesOutput();
    d.Click(dlgid::br_prn_opt::Widths);
    d.Key(ui::kVkEscape);  // Esc ends the Print dialog as Close does
  });
  script.Expect(333, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(1005);
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    d.SetText(1375, "21");
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
  EXPECT_GE(pages, 1);
  const std::vector<printing::PrnCol> cols = dlg.PrintColumns();
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[1].subCols, 2);  // a Dr/Cr amount prints in two parts
  EXPECT_EQ(cols[1].width, 21) << "the typed width went back as the column's print width";
  // A print column knows the browser column it came from, and the width has to be stored there to
  // last beyond the dialog.
  EXPECT_EQ(ctx.run.cols[size_t(cols[1].column)].printWidth, 21);
  f = saved;
  printing::Statn().printerNames = nullptr;
}

TEST_F(BrowseMouseTest, StationeryEditsTheReportOrTheLetterheadFormat) {
  for (const char* options : {"", "ltrHead"}) {
    MakeTrialBalance(3);
    ctx.run.def.flags |= std::string(options).empty() ? 0u : uint32_t(browsers::kBrLtrHead);
    browsers::CBrowseDlg dlg;
    std::vector<int> edited;
    printing::StatnFormat* which = nullptr;
    // Takes the place of the stationery editor and notes which format it was given and its number.
    dlg.editStationery = [&](printing::StatnFormat& f, int n) {
      edited.push_back(n);
      which = &f;
      return 0;
    };
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) {
      d.PressTool(1261);
      d.Key(ui::kVkEscape);
    });
    dlg.Show(ctx);
    const int n = std::string(options).empty() ? 0 : 1;
    EXPECT_EQ(edited, std::vector<int>{n}) << options;
    // Addresses are compared, because the editor must receive the stored format itself. Edits made
    // to a copy would be lost.
    EXPECT_EQ(which, &printing::Statn().GetFormat(n));
  }
}

// Where the pictures of the running window go (looked at by hand).
std::filesystem::path PictureDir() {
  return testing_support::PictureFolder("korvo_browse_png");
}

TEST_F(BrowseMouseTest, PictureOfATrialBalance) {
  MakeTrialBalance(12);
  // The key is set only so that the picture includes the sort mark in the header.
  ctx.run.def.sortKeys[0] = browsers::SortKey{0, 1};
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // Gives the window time to paint before its picture is taken.
    d.Pump(50);
    EXPECT_TRUE(d.Render((PictureDir() / "trial_balance.png").string()));
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseMouseTest, PictureOfAVoucherBrowser) {
  MakeVoucherBrowser(12);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // Space is pressed on row 0 and again on row 2, with row 1 between them passed over, so the
    // picture has both kinds of row.
    d.Key(ui::kVkSpace);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);
    d.Key(ui::kVkSpace);
    d.Pump(50);
    EXPECT_TRUE(d.Render((PictureDir() / "voucher_browser.png").string()));
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

}  // namespace
