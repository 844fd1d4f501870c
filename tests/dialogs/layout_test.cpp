// Fitting list dialogs to the main view, control placement and the year badge.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"
#include "dialogs/dlglayout.h"
#include "dialogs/dlgpaint.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The group box encloses the list and the label, and both buttons stand to its right. The fitting
// test relies on this arrangement when it checks how the spare width is shared out.
const char* kSmall = R"(dialog 9931 "Small list" 160 100
group    1193   7   7 100  86 ""
listview 1004  14  16  86  60 ""
static   1044  14  80  60   8 ""
button      1 110   7  40  14 "OK"
button      2 110  25  40  14 "Cancel"
)";
const char* kHuge = R"(dialog 9932 "Huge" 3000 3000
button      1 10 10 40 14 "OK"
)";

// Makes the application object before the fixture's frame window.
struct AppFirst {
  AppFirst() { ui::EnsureApplication(); }
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kSmall));
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kHuge));
    frame.ShowMaximized();
  }
  // Members are constructed in declaration order, so this one must stay above the frame window.
  // Creating the application in SetUp would be too late, as the frame exists by then.
  AppFirst app;
  ui::FrameWindow frame;
  ModalScript script;
};

TEST_F(LayoutTest, ADialogTooLargeForTheViewIsNotFitted) {
  ui::Dialog dlg(9932);
  // The steps are handed over before DoModal, which runs the dialog until the click at their end
  // closes it.
  script.Expect(9932, [](DialogDriver& d) {
    const int buttons[] = {1};
    EXPECT_EQ(dialogs::FitDlgToView(d.dialog(), 5, -1, buttons, 1, nullptr), 0);
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty());
}

TEST_F(LayoutTest, AFittedDialogStretchesItsGroupBoxAndKeepsButtonsRight) {
  ui::Dialog dlg(9931);
  script.Expect(9931, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    ui::Rect before = g.WindowRect();
    const int buttons[] = {1, 2};
    // The 160 caps the new width as a percentage of the old: a window 300 pixels wide may grow to
    // 480, and the check below allows one more for rounding.
    ASSERT_EQ(dialogs::FitDlgToView(g, 5, 160, buttons, 2, nullptr), 1);
    ui::Rect after = g.WindowRect();
    EXPECT_LE(after.Width(), before.Width() * 160 / 100 + 1);  // capped
    EXPECT_GT(after.Width(), before.Width());
    ui::Rect client = g.ClientRect(), group = g.CtrlRect(1193), ok = g.CtrlRect(1), cancel = g.CtrlRect(2);
    // The group box's left margin serves as the gap everywhere. With a client width of 400, an
    // inset of 10 and buttons 60 wide, the group ends at 320 and the buttons span 330 to 390.
    int inset = group.left;
    EXPECT_EQ(group.bottom, client.bottom - inset);
    EXPECT_EQ(group.right, client.right - 2 * inset - ok.Width());
    EXPECT_EQ(ok.right, client.right - inset);
    EXPECT_EQ(cancel.right, client.right - inset);
    // The list and label follow the group box, 8 pixels inside it.
    dialogs::StretchCtrlRight(g, 1004, 1193, true);
    dialogs::MoveCtrlBottom(g, 1044, 1193, true);
    // The label has to be moved first, because the list's new bottom is measured from the label's
    // top. Here false puts the edge 8 pixels above that control, where true above keeps it 8
    // pixels inside.
    dialogs::StretchCtrlBottom(g, 1004, 1044, false);
    EXPECT_EQ(g.CtrlRect(1004).right, group.right - 8);
    EXPECT_EQ(g.CtrlRect(1044).bottom, group.bottom - 8);
    EXPECT_EQ(g.CtrlRect(1004).bottom, g.CtrlRect(1044).top - 8);
    ui::Rect label = g.CtrlRect(1044);
    dialogs::ShiftCtrlLeft(g, 1044, 5);
    EXPECT_EQ(g.CtrlRect(1044).left, label.left - 5);
    EXPECT_EQ(g.CtrlRect(1044).Width(), label.Width());
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty());
}

TEST_F(LayoutTest, TheYearBadgeTakesTheColourOfItsYear) {
  struct Case {
    int year;
    bool january;
    ui::ColorRef colour;
  };
  const Case cases[] = {{2025, false, 0x800080}, {2020, true, 0x000000}, {2027, false, 0x0080FF}};
  for (const Case& c : cases) {
    ui::Bitmap image = ui::Bitmap::Create(120, 30, 0xFFFFFF);
    int width;
    {
      ui::DC dc(image);
      width = dialogs::DrawYearLabel(dc, 2, 2, c.year, c.january, 6);
    }
    EXPECT_GT(width, 6);
    EXPECT_EQ(image.Pixel(3, 3), c.colour) << c.year;
    // The returned width leaves out the starting offset of 2, so this is the first pixel past the
    // badge and must still be white.
    EXPECT_EQ(image.Pixel(2 + width, 3), 0xFFFFFFu);
  }
}

TEST_F(LayoutTest, ListItemsByStyle) {
  struct Case {
    bool selected, focused, checkBox;
    unsigned style;
    ui::ColorRef back;
  };
  const ui::ColorRef highlight = ui::GetSysColor(ui::SysColor::kHighlight);
  const Case cases[] = {
      {false, false, false, 0, 0xFFFFFF},
      {true, false, false, 0, highlight},
      {true, false, true, 0, ui::GetSysColor(ui::SysColor::kWindow)},  // check boxes highlight the focus only
      {false, true, true, 0, highlight},
      {false, false, true, dialogs::kListItemHeading, 0xC0C0C0},
  };
  for (const Case& c : cases) {
    // The fill matches none of the fixed colours in the table, so a background left unpainted
    // can't pass for a drawn one.
    ui::Bitmap image = ui::Bitmap::Create(200, 20, 0x123456);
    {
      ui::DC dc(image);
      dialogs::ListItemDraw item{ui::Rect{0, 0, 200, 20}, c.selected, c.focused, false};
      dialogs::DrawListItem(dc, item, "&Cash", c.style, c.checkBox);
    }
    EXPECT_EQ(image.Pixel(150, 10), c.back) << c.selected << c.focused << c.checkBox << c.style;
    // The heading row also asks for a check box but is left out here by its non-zero style.
    if (c.checkBox && !c.style) {
      EXPECT_EQ(image.Pixel(2, 2), 0x000000u);  // the check box frame
      int marked = 0;  // black pixels inside the box: the mark, only when selected
      for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) marked += image.Pixel(x, y) == 0x000000u;
      // The row with focus but no selection proves that the highlight alone draws no mark.
      EXPECT_EQ(marked > 0, c.selected);
    }
  }
}

}  // namespace
