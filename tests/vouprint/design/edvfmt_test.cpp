// The designer dialog driven as the user does: clicks on the page select,
// the buttons change the working copy, OK saves the store and Cancel leaves
// "vprn" as it was; the header and footer shown follow the check boxes.
#include <gtest/gtest.h>

#include "dialogs/keyroute.h"
#include "ids/dialogs/vouprint.h"
#include "tests/vouprint/design/design_fixture.h"
#include "vouprint/design/copiesdlg.h"
#include "vouprint/design/edvfmt.h"
#include "vouprint/design/sectiondlgs.h"
#include "vouprint/design/vfmtedit.h"

namespace {

using ui::testing::DialogDriver;
using vouprint::CEdVFmt;
using vouprint::CVouPrn;
using vouprint::VFmtHit;
using vouprint::VPrnFmt;

// The format in slot 0 is saved before each test, and tests that need more then change
// store.Slot(0) in memory. EditLayout shows that state of memory, so such changes need no second
// Save. A test queues its script first, since EditLayout returns when the dialog has closed: 1
// after OK, 0 after Cancel.
class EdVFmtTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    VPrnFmt& f = store.Slot(0);
    f.inUse = 1;
    f.name = "Plain";
    f.width = 60;
    f.height = 30;
    f.header.height = 3;
    CVouPrn::AddText(f.header, 5, 1, 20, 1, "Common Header", 10, 1);
    f.headerFirst.height = 3;
    CVouPrn::AddText(f.headerFirst, 5, 0, 20, 1, "First Header", 10, 1);
    f.footer.height = 2;
    f.footerLast.height = 2;
    CVouPrn::AddSection(f, vouprint::kLoopAccEnt, 2);
    ASSERT_EQ(store.Save(), 1);
  }
  // The cast holds just for a script queued for ed_v_fmt::kDialog; the driver of a nested dialog
  // must not be passed here.
  static CEdVFmt& Dlg(DialogDriver& d) { return static_cast<CEdVFmt&>(d.dialog()); }
  // A click on the centre of a cell of the page.
  static void ClickCell(DialogDriver& d, int c, int l) {
    // PixelX and PixelY give the cell's top left corner and half a cell is added, so the click
    // stays inside the cell whatever the zoom: with cells 10 pixels wide it lands 5 pixels in.
    // Lines count from the top of the page, so callers pass a section's top to reach its first
    // line.
    const vouprint::VFmtView& v = Dlg(d).View();
    d.ClickAt(dlgid::ed_v_fmt::Page, v.PixelX(c) + v.CellWidth() / 2, v.PixelY(l) + v.LineHeight() / 2);
  }
  static int SelectedKind(DialogDriver& d) { return Dlg(d).View().Selected()->kind; }
};

TEST_F(EdVFmtTest, CancelLeavesTheFileByteForByte) {
  const std::string before = VprnBytes();
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Edit Voucher Format 'Plain'");
    // Gives Cancel something to throw away; with no change made, the byte comparison below would
    // prove little.
    d.Click(dlgid::ed_v_fmt::AddLoop);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(vouprint::EditLayout(store, 0, hooks), 0);
  EXPECT_EQ(VprnBytes(), before);
}

TEST_F(EdVFmtTest, OkSavesTheChanges) {
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::ed_v_fmt::AddLoop);
    // The top is read after AddLoop, from the working copy, because the new section may have
    // shifted the layout. Column 30 holds no text, so the section itself is hit.
    ClickCell(d, 30, Dlg(d).Working().surface[0].top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kBody);
    d.Click(dlgid::ed_v_fmt::AddField);
    EXPECT_EQ(SelectedKind(d), VFmtHit::kBodyText) << "the new field is selected";
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
  const CVouPrn r = Reread();
  ASSERT_EQ(r.Slot(0).surface.size(), 2u);
  ASSERT_EQ(r.Slot(0).surface[0].texts.size(), 1u);
  const vouprint::VPrnText& t = r.Slot(0).surface[0].texts[0];
  EXPECT_EQ(t.text, "New Field");
  EXPECT_EQ(t.width, 20);
  EXPECT_EQ(t.font.face, "Arial");
  EXPECT_EQ(t.font.bgColor, -1);
  EXPECT_EQ(t.logoId, vouprint::kLogoText);
  EXPECT_EQ(r.Slot(0).surface[1].loopType, vouprint::kLoopAccEnt);
}

TEST_F(EdVFmtTest, HundredAndFirstFieldIsRefused) {
  // The hundred fields share the cell at column 0, which leaves column 30 free for selecting the
  // section.
  for (int i = 0; i < 100; ++i) CVouPrn::AddText(store.Slot(0).surface[0], 0, 0, 1, 1, "x", 10, 1);
  script.Expect(dlgid::ed_v_fmt::kDialog, [this](DialogDriver& d) {
    ClickCell(d, 30, Dlg(d).Working().surface[0].top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kBody);
    host.ExpectMessage(vouprint::kMsgTooManyFields);
    d.Click(dlgid::ed_v_fmt::AddField);
    EXPECT_EQ(Dlg(d).Working().surface[0].texts.size(), 100u);
    d.Click(ui::kIdCancel);
  });
  vouprint::EditLayout(store, 0, hooks);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("more than 100 fields"), std::string::npos);
}

TEST_F(EdVFmtTest, OnlyLoopIsNotDeletedAndSecondIsAfterAsking) {
  script.Expect(dlgid::ed_v_fmt::kDialog, [this](DialogDriver& d) {
    ClickCell(d, 30, Dlg(d).Working().surface[0].top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kBody);
    // The button is on even for the only section; the refusal comes when it is clicked.
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::ed_v_fmt::DeleteLoop));
    d.Click(dlgid::ed_v_fmt::DeleteLoop);  // no question: nothing happens
    EXPECT_EQ(Dlg(d).Working().surface.size(), 1u);
    d.Click(dlgid::ed_v_fmt::AddLoop);
    ClickCell(d, 30, Dlg(d).Working().surface[1].top);
    host.ExpectMessage(vouprint::kMsgAskDelete, core::kIdYes);
    d.Click(dlgid::ed_v_fmt::DeleteLoop);
    EXPECT_EQ(Dlg(d).Working().surface.size(), 1u);
    d.Click(ui::kIdOk);
  });
  vouprint::EditLayout(store, 0, hooks);
  // One message in all proves that the first click on DeleteLoop asked nothing.
  EXPECT_EQ(host.seen().size(), 1u);
}

TEST_F(EdVFmtTest, ZoomButtonsStepByTwoAndStop) {
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    std::vector<int> widths;
    // From 10 pixels the first four clicks give 8, 6, 4 and 2; the fifth meets the lower limit and
    // changes nothing.
    for (int i = 0; i < 5; ++i) {
      d.Click(dlgid::ed_v_fmt::ZoomOut);
      widths.push_back(Dlg(d).View().CellWidth());
    }
    EXPECT_EQ(widths, (std::vector<int>{8, 6, 4, 2, 2}));
    // From 2 to 50 pixels takes 24 steps of two, so the last six of the thirty clicks test the
    // upper limit.
    for (int i = 0; i < 30; ++i) d.Click(dlgid::ed_v_fmt::ZoomIn);
    EXPECT_EQ(Dlg(d).View().CellWidth(), 50);
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::ed_v_fmt::HScroll)) << "60 cells of 50 pixels overflow the page area";
    d.Click(ui::kIdCancel);
  });
  vouprint::EditLayout(store, 0, hooks);
}

TEST_F(EdVFmtTest, ButtonsFollowTheKindSelected) {
  store.Slot(0).isDiffHdr = 1;
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(SelectedKind(d), VFmtHit::kPage);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::ed_v_fmt::AddField));
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::ed_v_fmt::ZoomIn)) << "always enabled";
    ClickCell(d, 6, 0);  // "First Header" on line 0 of the first-page header
    ASSERT_EQ(SelectedKind(d), VFmtHit::kHdrFtrText);
    for (int id : {dlgid::ed_v_fmt::AddField, dlgid::ed_v_fmt::DeleteField, dlgid::ed_v_fmt::EditField, dlgid::ed_v_fmt::EditLoop})
      EXPECT_TRUE(d.dialog().IsEnabled(id)) << id;
    // The selection lies in a header, which cannot be deleted or moved like a body section.
    // EditLoop stays on, since it also opens the details of a header or footer.
    for (int id : {dlgid::ed_v_fmt::DeleteLoop, dlgid::ed_v_fmt::MoveUp, dlgid::ed_v_fmt::MoveDown})
      EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    d.Click(ui::kIdCancel);
  });
  vouprint::EditLayout(store, 0, hooks);
}

TEST_F(EdVFmtTest, UncheckingTheFirstPageHeaderShowsTheCommonOneAndKeepsItsTexts) {
  store.Slot(0).isDiffHdr = 1;
  store.Slot(0).isDiffFtr = 1;
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_TRUE(Dlg(d).View().showFirstHeader);
    EXPECT_TRUE(Dlg(d).View().showLastFooter);
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::ed_v_fmt::FirstHdr));
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt::LastFtr), 1);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt::FirstHdr), 1) << "two radio groups";
    // This switches the view and not the format: isDiffFtr is still 1 after OK.
    d.Click(dlgid::ed_v_fmt::RestFtr);
    EXPECT_FALSE(Dlg(d).View().showLastFooter);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt::FirstHdr), 1);
    d.Click(dlgid::ed_v_fmt::DiffHdr);
    EXPECT_FALSE(Dlg(d).View().showFirstHeader);
    EXPECT_FALSE(d.dialog().IsVisible(dlgid::ed_v_fmt::FirstHdr));
    ClickCell(d, 6, 1);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kHdrFtrText);
    // Compared by address, because kHdrFtrText is the kind for texts of both headers.
    EXPECT_EQ(Dlg(d).View().Selected()->section, &Dlg(d).Working().header);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
  const CVouPrn r = Reread();
  EXPECT_EQ(r.Slot(0).isDiffHdr, 0);
  EXPECT_EQ(r.Slot(0).isDiffFtr, 1);
  ASSERT_EQ(r.Slot(0).headerFirst.texts.size(), 1u);
  EXPECT_EQ(r.Slot(0).headerFirst.texts[0].text, "First Header");
}

TEST_F(EdVFmtTest, FooterHeightEditedInDetailsChangesBothFooters) {
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    ClickCell(d, 30, Dlg(d).Working().footer.top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kHdrFtr);
    // This click opens the details dialog and returns after the second script has closed it, so
    // the OK below saves the new height.
    d.Click(dlgid::ed_v_fmt::EditLoop);
    d.Click(ui::kIdOk);
  });
  script.Expect(dlgid::ed_surf::kDialog, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::ed_surf::Loop)) << "a footer never loops";
    EXPECT_EQ(d.dialog().GetItemText(dlgid::ed_surf::Loop, d.dialog().GetCurSel(dlgid::ed_surf::Loop)), "None");
    // 31 is one more than the page's 30 lines, so OK is refused and the dialog stays open for
    // another value.
    d.SetText(dlgid::ed_surf::Height, "31");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.SetText(dlgid::ed_surf::Height, "5");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
  const CVouPrn r = Reread();
  EXPECT_EQ(r.Slot(0).footer.height, 5);
  EXPECT_EQ(r.Slot(0).footerLast.height, 5);
}

TEST_F(EdVFmtTest, DraggedTextByMouseStaysInItsSection) {
  CVouPrn::AddText(store.Slot(0).surface[0], 2, 0, 10, 1, "Particulars", 10, 1);
  script.Expect(dlgid::ed_v_fmt::kDialog, [](DialogDriver& d) {
    // w refers to the working copy itself, so w, and t taken from it below, show each move at once
    // without being read again.
    const VPrnFmt& w = Dlg(d).Working();
    ClickCell(d, 3, w.surface[0].top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kBodyText);
    const ui::Rect m = Dlg(d).View().MoveHandle();
    const int x = (m.left + m.right) / 2, y = (m.top + m.bottom) / 2;
    d.Mouse(dlgid::ed_v_fmt::Page, ui::MouseEvent::kMove, x, y);
    EXPECT_EQ(d.dialog().OwnerCursor(dlgid::ed_v_fmt::Page), ui::CursorKind::kSizeAll);
    const ui::Rect r = Dlg(d).View().ResizeHandle();
    d.Mouse(dlgid::ed_v_fmt::Page, ui::MouseEvent::kMove, r.left + 1, r.top + 1);
    EXPECT_EQ(d.dialog().OwnerCursor(dlgid::ed_v_fmt::Page), ui::CursorKind::kSizeNWSE);
    d.Mouse(dlgid::ed_v_fmt::Page, ui::MouseEvent::kLeftDown, x, y);
    EXPECT_TRUE(Dlg(d).View().Dragging());
    // The drag goes far past the section's last line but not past the right edge: with 10-pixel
    // cells, 300 pixels are 30 columns, so the text goes from column 2 to 32 and ends before
    // column 42 of 60.
    d.Mouse(dlgid::ed_v_fmt::Page, ui::MouseEvent::kMove, x + 300, y + 300);
    d.Mouse(dlgid::ed_v_fmt::Page, ui::MouseEvent::kLeftUp, x + 300, y + 300);
    const vouprint::VPrnText& t = w.surface[0].texts[0];
    EXPECT_EQ(t.yPos + t.height, w.surface[0].height) << "down to the section's bottom, no further";
    EXPECT_EQ(t.xPos, 2 + 300 / Dlg(d).View().CellWidth());
    const int x0 = t.xPos;
    EXPECT_EQ(Dlg(d).OnKey(ui::kVkLeft), 1);
    EXPECT_EQ(t.xPos, x0 - 1) << "the arrow keys move the selected text";
    // 1 means the key was taken, even though the text is already at the bottom and cannot move.
    EXPECT_EQ(Dlg(d).OnKey(ui::kVkDown), 1);
    EXPECT_EQ(Dlg(d).OnKey(ui::kVkF2), 0) << "other keys are not the designer's";
    EXPECT_EQ(t.yPos + t.height, w.surface[0].height) << "not below its section";
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
}

// The arrow keys typed in the running dialog reach the designer through the
// key routing, whichever control has the focus.
TEST_F(EdVFmtTest, ArrowKeysTypedInTheDialogMoveTheSelectedText) {
  // The routing is one object shared by the tests in this process, so it is reset before use, and
  // the filter is removed at the end so that it does not reach later tests.
  dialogs::Keys() = dialogs::KeyRouting{};
  dialogs::Keys().Install();
  CVouPrn::AddText(store.Slot(0).surface[0], 2, 0, 10, 1, "Particulars", 10, 1);
  script.Expect(dlgid::ed_v_fmt::kDialog, [this](DialogDriver& d) {
    const VPrnFmt& w = Dlg(d).Working();
    ClickCell(d, 3, w.surface[0].top);
    ASSERT_EQ(SelectedKind(d), VFmtHit::kBodyText);
    const vouprint::VPrnText& t = w.surface[0].texts[0];
    // The keys go through the control with the focus, unlike the direct OnKey calls in the drag
    // test, so two different controls are tried.
    for (int id : {dlgid::ed_v_fmt::ZoomIn, dlgid::ed_v_fmt::DiffHdr}) {
      d.Focus(id);
      const int x0 = t.xPos, y0 = t.yPos;
      d.Key(ui::kVkRight);
      EXPECT_EQ(t.xPos, x0 + 1) << "focus on " << id;
      d.Key(ui::kVkDown);
      EXPECT_EQ(t.yPos, y0 + 1) << "focus on " << id;
      d.Key(ui::kVkUp);
      d.Key(ui::kVkLeft);
      EXPECT_EQ(t.xPos, x0);
      EXPECT_EQ(t.yPos, y0);
      EXPECT_EQ(SelectedKind(d), VFmtHit::kBodyText) << "the moved text stays selected";
    }
    // Also after another dialog of the designer has been open.
    script.Expect(dlgid::copies::kDialog, [](DialogDriver& c) { c.Click(ui::kIdCancel); });
    d.Click(dlgid::ed_v_fmt::Copies);
    d.Focus(dlgid::ed_v_fmt::ZoomOut);
    const int x0 = t.xPos;
    d.Key(ui::kVkRight);
    EXPECT_EQ(t.xPos, x0 + 1) << "after Voucher Copies";
    // Takes back the step to the right, so the saved column is 2 again.
    d.Key(ui::kVkLeft);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(vouprint::EditLayout(store, 0, hooks), 1);
  ui::SetKeyFilter(nullptr);
  EXPECT_EQ(Reread().Slot(0).surface[0].texts[0].xPos, 2);
}

}  // namespace
