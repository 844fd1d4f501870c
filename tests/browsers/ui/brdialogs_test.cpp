// The browser window's small dialogs: Manage Columns (moves that follow the
// sort column, widths within 5 and 200 steps, hiding every column refused),
// Jump to Browser (submenus in and out, "Main Menu", a command chosen) and
// Browser Font (faces of the display, size stored as a negative height).
#include <gtest/gtest.h>

#include "browsers/ui/brfontdlg.h"
#include "browsers/ui/brjumpdlg.h"
#include "browsers/ui/colmastdlg.h"
#include "core/company/global.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace browsers;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Each test queues its dialog scripts on the inherited script member before it calls DoModal,
// because the modal call does not return until a script has ended the dialog.
class BrDialogsTest : public testing_support::ModalDialogTest {};

TEST_F(BrDialogsTest, ManageColumnsMovesHidesAndKeepsWidthsInSteps) {
  std::vector<BrCol> cols(4);
  const char* titles[] = {"Id", "Account", "Closing", "Remark"};
  for (int i = 0; i < 4; ++i) {
    cols[size_t(i)].title = titles[i];
    cols[size_t(i)].pixelWidth = 70;
  }
  // An internal column keeps its place in the order but not in the list, so list row 0 is
  // order[1], and Closing, order[2], is list row 1.
  cols[0].flags = kColInternal | kColHidden;
  cols[2].type = 9;
  // The dialog rearranges these pointers while the columns stay where they are in cols. The checks
  // at the end therefore read places from order, and widths and flags from cols.
  std::vector<BrCol*> order = {&cols[0], &cols[1], &cols[2], &cols[3]};
  int tracked = 2;  // sorted on Closing
  script.Expect(266, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 3) << "internal columns are not listed";
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Account");
    d.Click(1369);  // Move Up on the first listed column: nothing
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Account");
    d.Select(1004, 1);  // Closing
    EXPECT_TRUE(d.dialog().IsEnabled(1106));
    EXPECT_EQ(d.Text(1113), "Width : 10");
    d.Click(1369);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Closing");
    EXPECT_EQ(d.dialog().GetSelRow(1004), 0) << "the moved column stays selected";
    // 300 clicks overrun both limits, as 10 up to 200 takes 190 steps and 200 down to 5 takes 195.
    for (int i = 0; i < 300; ++i) d.Click(1661);
    EXPECT_EQ(d.Text(1113), "Width : 200");
    for (int i = 0; i < 300; ++i) d.Click(1662);
    EXPECT_EQ(d.Text(1113), "Width : 5");
    // The width had been driven down to 5 steps. Two parts of 5 make 10, and 10 steps of 7 pixels
    // are the 70 pixels checked after the dialog closes.
    d.Click(1106);  // two parts: the width per part stays
    EXPECT_EQ(d.Text(1113), "Width : 10");
    d.Click(1652);  // hide all: OK stays open
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Click(1651);
    // The hide-all is undone first, so this hides Remark alone and OK finds Account and Closing
    // still visible.
    d.Select(1004, 2);
    d.Click(1259);
    EXPECT_EQ(d.dialog().GetCell(1004, 2, 1), "Hidden");
    d.Click(ui::kIdOk);
  });
  CColMastDlg dlg(order, tracked, 7);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(order[1], &cols[2]);
  EXPECT_EQ(order[2], &cols[1]);
  EXPECT_EQ(tracked, 1) << "the sort column followed its move";
  EXPECT_EQ(cols[2].pixelWidth, 70);
  EXPECT_TRUE(cols[2].flags & kColDrCr);
  EXPECT_TRUE(cols[3].flags & kColHidden);
  EXPECT_FALSE(cols[1].flags & kColHidden);
}

TEST_F(BrDialogsTest, JumpWalksTheBrowseMenuAndCancelGoesUp) {
  // The top popup itself is passed, not the whole menu. Its tree is declared here so that it
  // outlives both dialogs.
  const ui::MenuItem menu = ui::ParseMenu(
      "popup \"&Browsers\"\n"
      "  item 32868 \"Saved Bro&wsers ...\"\n"
      "  separator\n"
      "  popup \"&Accounts\"\n"
      "    popup \"&Ledgers\"\n"
      "      item 34010 \"&Cash Book\"\n"
      "    end\n"
      "  end\n"
      "  item 34001 \"&Trial Balance\\tF9\"\n"
      "end\n").items[0];
  script.Expect(256, [&](DialogDriver& d) {
    // The saved-browsers command and the separator are left out. A star marks a submenu, and the
    // ampersand and the text after the tab are dropped.
    ASSERT_EQ(d.dialog().GetCount(1004), 2);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "* Accounts");
    EXPECT_EQ(d.dialog().GetItemText(1004, 1), "  Trial Balance");
    EXPECT_EQ(d.Text(1695), "Browse");
    d.Select(1004, 0);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.Text(1695), "Browse : Accounts");
    d.Select(1004, 0);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.Text(1695), "Browse : Accounts : Ledgers");
    d.Click(ui::kIdCancel);
    EXPECT_EQ(d.Text(1695), "Browse : Accounts");
    d.Click(ui::kIdCancel);
    EXPECT_EQ(d.Text(1695), "Main Menu");
    EXPECT_FALSE(d.Ended());
    d.Click(ui::kIdCancel);
  });
  CBrJumpDlg first(menu);
  EXPECT_EQ(first.DoModal(), ui::kIdCancel);

  // Row 1 is a command and not a submenu, so the same OK that went down a level before now ends
  // the dialog with its id.
  script.Expect(256, [&](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(ui::kIdOk);
  });
  CBrJumpDlg second(menu);
  EXPECT_EQ(second.DoModal(), ui::kIdOk);
  EXPECT_EQ(second.Chosen(), 34001);
}

TEST_F(BrDialogsTest, FontDialogStoresTheFaceAndANegativeHeight) {
  core::ProgCnf& cnf = core::Global().cnf;
  // The configuration is shared by the whole process, so a copy is kept and put back at the end.
  const core::ProgCnf saved = cnf;
  cnf.SetFontFace("Liberation Sans");
  cnf.SetFontHeight(-12);
  script.Expect(180, [&](DialogDriver& d) {
    ASSERT_GT(d.dialog().GetCount(1408), 0);
    EXPECT_EQ(d.dialog().GetCount(1409), 33);
    EXPECT_EQ(d.dialog().GetItemText(1409, 0), "04");
    EXPECT_EQ(d.dialog().GetItemText(1409, d.dialog().GetCurSel(1409)), "12");
    EXPECT_EQ(d.dialog().GetItemText(1408, d.dialog().GetCurSel(1408)), "Liberation Sans");
    // Sizes start at 4, so row 10 is 4 + 10 = 14, stored as -14.
    d.Select(1409, 10);  // "14"
    d.Click(ui::kIdOk);
  });
  CBrFontDlg dlg;
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(cnf.FontHeight(), -14);
  EXPECT_EQ(cnf.FontFace(), "Liberation Sans");
  cnf = saved;
}

}  // namespace
