// The header and footer designer: the 29-line limit, the size and indent
// limits, Ctrl+B in the centred edit, deleting the last line, Cancel keeping
// the band's bytes, Insert Variable at the selection, the line list keys and
// clicks, the blinking highlight and key target 2.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/keyroute.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/rptformat.h"
#include "printing/ui/hdrftrdlg.h"
#include "printing/ui/lstrvar.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::Band;
using printing::CHdrFtrDlg;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Stores the whole band in its byte form, so that one comparison covers its count, texts and
// formats together. The buffer starts zeroed, so a byte that Store might leave alone cannot differ
// between two calls.
std::vector<uint8_t> Bytes(const Band& b) {
  std::vector<uint8_t> out(Band::kSize);
  b.Store(out.data());
  return out;
}

Band Lines(int n) {
  Band b;
  b.count = n;
  for (int i = 0; i < n; ++i) b.lines[size_t(i)].cells[0].text = "line " + std::to_string(i + 1);
  return b;
}

// The designer with its timer ticks and preview at hand.
class Designer : public CHdrFtrDlg {
 public:
  using CHdrFtrDlg::CHdrFtrDlg;
  // Runs the timer handler at once, so a test can step the blinking without waiting for real time.
  void Tick() { OnTimer(kTimer); }
};

class HdrFtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::Keys().Install();
  }
  // Mismatches noted by the script while a dialog ran become test failures here. The pending count
  // must be zero as well, or a dialog that never opened would let its test pass with none of its
  // checks run.
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // The cast holds only for dialogs the test created as a Designer. The variable list opened from
  // the designer is another type, and its script uses the driver's dialog directly.
  static Designer& D(DialogDriver& d) { return static_cast<Designer&>(d.dialog()); }
  testing_support::ScriptedHost host;
  ModalScript script;
};

TEST_F(HdrFtrTest, AddLineStopsAt29Lines) {
  Band band = Lines(28);
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::hdr_ftr::AddLine);
    EXPECT_EQ(D(d).Work().count, 29);
    EXPECT_EQ(D(d).Current(), 28) << "the new line is current";
    EXPECT_EQ(d.FocusId(), CHdrFtrDlg::kEdit[0]);
    // Index 28 is the 29th line. The checks that follow pin the defaults a new line starts with,
    // read from the dialog's working copy before OK writes it to the band.
    const printing::BandLine& added = D(d).Work().lines[28];
    EXPECT_EQ(added.cells[1].size, -12);
    EXPECT_EQ(added.cells[1].face, "Arial");
    EXPECT_EQ(added.cells[1].flags, printing::kCellBottom);
    EXPECT_EQ(added.back, 0xFFFFFFu);
    d.Click(dlgid::hdr_ftr::AddLine);
    EXPECT_EQ(D(d).Work().count, 29) << "a 30th line is never added";
    EXPECT_EQ(D(d).Current(), 28);
    d.Click(ui::kIdOk);
  });
  Designer dlg(band, nullptr);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(band.count, 29);
  // The title was passed as null, so the caption falls back to the default.
  EXPECT_EQ(dlg.GetWindowText(), "Header / Footer");
}

// Sizes are stored negative, so Minus moves towards -6 and Plus towards -72. Indents change by 10
// and are stored in hundredths of an inch, with the label showing the amount without its sign:
// -150 becomes -160 and reads 1.6''. Cell 0 does not go below 0 and cell 2 does not go above it,
// while cell 1 may take either sign.
TEST_F(HdrFtrTest, SizeAndIndentStopAtTheirLimits) {
  struct Case {
    int cell;
    int32_t size, indent;
    int button;
    int32_t wantSize, wantIndent;
    const char* label;  // the size or indent label after the click
  } cases[] = {
      {0, -6, 0, CHdrFtrDlg::kMinus[0], -6, 0, "6pt"},
      {0, -7, 0, CHdrFtrDlg::kMinus[0], -6, 0, "6pt"},
      {1, -72, 0, CHdrFtrDlg::kPlus[1], -72, 0, "72pt"},
      {1, -71, 0, CHdrFtrDlg::kPlus[1], -72, 0, "72pt"},
      {0, -12, 0, CHdrFtrDlg::kLeftBtn[0], -12, 0, "0.0''"},
      {0, -12, 490, CHdrFtrDlg::kRightBtn[0], -12, 500, "5.0''"},
      {0, -12, 500, CHdrFtrDlg::kRightBtn[0], -12, 500, "5.0''"},
      {2, -12, 0, CHdrFtrDlg::kRightBtn[2], -12, 0, "0.0''"},
      {2, -12, -150, CHdrFtrDlg::kLeftBtn[2], -12, -160, "1.6''"},
      {1, -12, -500, CHdrFtrDlg::kLeftBtn[1], -12, -500, "5.0''"},
  };
  for (const Case& c : cases) {
    // A fresh band for each case, since OK writes the result back and would otherwise carry one
    // case's values into the next.
    Band band = Lines(1);
    band.lines[0].cells[size_t(c.cell)].size = c.size;
    band.lines[0].cells[size_t(c.cell)].indent = c.indent;
    script.Expect(dlgid::hdr_ftr::kDialog, [&](DialogDriver& d) {
      d.Click(c.button);
      // The button decides which label is read: the size label after Plus or Minus, the indent
      // label after Left or Right.
      const bool sizeButton = c.button == CHdrFtrDlg::kPlus[size_t(c.cell)] || c.button == CHdrFtrDlg::kMinus[size_t(c.cell)];
      const int label = sizeButton ? CHdrFtrDlg::kSizeLabel[size_t(c.cell)] : CHdrFtrDlg::kIndentLabel[size_t(c.cell)];
      EXPECT_EQ(d.Text(label), c.label) << "cell " << c.cell << " button " << c.button;
      d.Click(ui::kIdOk);
    });
    Designer dlg(band, "Report Header");
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(band.lines[0].cells[size_t(c.cell)].size, c.wantSize) << "cell " << c.cell << " button " << c.button;
    EXPECT_EQ(band.lines[0].cells[size_t(c.cell)].indent, c.wantIndent) << "cell " << c.cell << " button " << c.button;
  }
}

TEST_F(HdrFtrTest, CtrlBInTheCentredEditTogglesBoldOfCellOne) {
  Band band = Lines(2);
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    // The shortcuts act on the cell whose edit has the focus, so the focus has to be set before a
    // key is sent.
    d.Focus(CHdrFtrDlg::kEdit[1]);
    // Compares just the first nine characters, the length of "^B:Bold, ", so the rest of the hint
    // is free to change.
    EXPECT_EQ(d.Text(dlgid::hdr_ftr::Hint).substr(0, 9), "^B:Bold, ");
    d.Key('B', ui::KeyMods{true, false, false});
    EXPECT_EQ(D(d).Work().lines[0].cells[1].flags & printing::kCellBold, printing::kCellBold);
    EXPECT_EQ(D(d).Work().lines[0].cells[0].flags & printing::kCellBold, 0) << "only the focused cell";
    // The check box has to follow the flag when a key changes it, not only when the box itself is
    // clicked.
    EXPECT_EQ(d.dialog().GetCheck(CHdrFtrDlg::kBold[1]), 1);
    d.Key('B', ui::KeyMods{true, false, false});
    EXPECT_EQ(D(d).Work().lines[0].cells[1].flags & printing::kCellBold, 0);
    EXPECT_EQ(d.dialog().GetCheck(CHdrFtrDlg::kBold[1]), 0);
    d.Key(ui::kVkRight, ui::KeyMods{true, false, false});
    EXPECT_EQ(D(d).Work().lines[0].cells[1].indent, 10) << "Ctrl+Right moves the centred cell's indent";
    d.Key(ui::kVkDown);
    EXPECT_EQ(D(d).Current(), 1);
    d.Key(ui::kVkDown);
    EXPECT_EQ(D(d).Current(), 1) << "no line below the last";
    // Moving to another line reloads the edits, so they show the text of the line that is now
    // current.
    EXPECT_EQ(d.Text(CHdrFtrDlg::kEdit[0]), "line 2");
    d.Focus(dlgid::hdr_ftr::AddLine);
    EXPECT_EQ(d.Text(dlgid::hdr_ftr::Hint), "") << "the hint goes with the focus";
    d.Click(ui::kIdCancel);
  });
  Designer dlg(band, nullptr);
  dlg.DoModal();
}

TEST_F(HdrFtrTest, DeletingTheOnlyLineDisablesEveryLineControl) {
  Band band = Lines(1);
  // A non-zero logo makes the cell show its logo choices in place of the text edit, so the
  // deletion below also has to hide choices that were visible.
  band.lines[0].cells[2].logo = 2;
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(CHdrFtrDlg::kLogo1[2] + 1)) << "the logo choices stand for the edit";
    EXPECT_FALSE(d.dialog().IsVisible(CHdrFtrDlg::kEdit[2]));
    d.Click(dlgid::hdr_ftr::Delete);
    EXPECT_EQ(D(d).Work().count, 0);
    for (size_t c = 0; c < 3; ++c) {
      for (int id : {CHdrFtrDlg::kEdit[c], CHdrFtrDlg::kFace[c], CHdrFtrDlg::kPlus[c], CHdrFtrDlg::kMinus[c],
                     CHdrFtrDlg::kLeftBtn[c], CHdrFtrDlg::kRightBtn[c], CHdrFtrDlg::kBold[c], CHdrFtrDlg::kItalic[c],
                     CHdrFtrDlg::kULine[c], CHdrFtrDlg::kColor[c], CHdrFtrDlg::kAlign[c], CHdrFtrDlg::kLogo[c]})
        EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
      EXPECT_FALSE(d.dialog().IsVisible(CHdrFtrDlg::kLogo1[c] + 1)) << "logo choices hidden";
    }
    for (int id : {dlgid::hdr_ftr::BorderTop, dlgid::hdr_ftr::BackColor, dlgid::hdr_ftr::Delete, dlgid::hdr_ftr::MoveUp,
                   dlgid::hdr_ftr::MoveDown, dlgid::hdr_ftr::InsertVar})
      EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    // Delete has just been disabled along with the line controls, so the focus goes to Add Line,
    // which can still be used on an empty band.
    EXPECT_EQ(d.FocusId(), dlgid::hdr_ftr::AddLine);
    d.Click(CHdrFtrDlg::kMinus[0]);  // disabled controls change nothing, even when reached
    d.Key(ui::kVkDown);
    d.Click(ui::kIdOk);
  });
  Designer dlg(band, nullptr);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // An empty band is a valid result: OK stores the count of 0 instead of keeping the old line.
  EXPECT_EQ(band.count, 0);
}

TEST_F(HdrFtrTest, CancelLeavesTheBandsBytesUnchanged) {
  Band band = printing::DefaultRptFormat(0).bands[printing::RptFormat::kFirstHeader];
  const std::vector<uint8_t> before = Bytes(band);
  // Queues the answer for the colour picker that the Back Color click opens, as decimal text:
  // 0x0000FF is passed as "255". It has to be queued before the dialog runs.
  script.ExpectPicker("color", std::to_string(0x0000FF));
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    d.SetText(CHdrFtrDlg::kEdit[0], "changed");
    d.Click(CHdrFtrDlg::kBold[2]);
    d.Click(dlgid::hdr_ftr::BorderBottom);
    d.Click(dlgid::hdr_ftr::BackColor);
    d.Select(CHdrFtrDlg::kAlign[1], 0);
    // The edited line moves from index 0 to 1 and stays current. Add Line then makes a new line
    // current and Delete takes that one away, so the edits are still found at index 1.
    d.Click(dlgid::hdr_ftr::MoveDown);
    d.Click(dlgid::hdr_ftr::AddLine);
    d.Click(dlgid::hdr_ftr::Delete);
    EXPECT_EQ(D(d).Work().lines[1].cells[0].text, "changed") << "the edited line moved down";
    EXPECT_EQ(D(d).Work().lines[1].back, 0x0000FFu);
    // Masking both alignment bits shows that choosing top also cleared bottom; testing the top bit
    // alone would miss a cell that had both.
    EXPECT_EQ(D(d).Work().lines[1].cells[1].flags & (printing::kCellTop | printing::kCellBottom), printing::kCellTop);
    d.Click(ui::kIdCancel);
  });
  Designer dlg(band, "Report Format Header");
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  // The edits above did reach the working copy, so equal bytes here show that Cancel never copies
  // it to the caller's band.
  EXPECT_EQ(Bytes(band), before);
}

TEST_F(HdrFtrTest, MoveUpAndDownKeepTheLineCurrentWhereANeighbourExists) {
  Band band = Lines(3);
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::hdr_ftr::MoveUp));
    // The moved line stays current, so a second click carries the same line on: 1 2 3 becomes 2 1
    // 3 and then 2 3 1. At the end it has no neighbour below, and Move Down is disabled.
    d.Click(dlgid::hdr_ftr::MoveDown);
    d.Click(dlgid::hdr_ftr::MoveDown);
    EXPECT_EQ(D(d).Current(), 2);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::hdr_ftr::MoveDown));
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::hdr_ftr::MoveUp));
    d.Click(ui::kIdOk);
  });
  Designer dlg(band, nullptr);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(band.lines[0].cells[0].text, "line 2");
  EXPECT_EQ(band.lines[1].cells[0].text, "line 3");
  EXPECT_EQ(band.lines[2].cells[0].text, "line 1");
}

TEST_F(HdrFtrTest, InsertVariableGoesAfterTheSelectionOfTheLastEdit) {
  Band band = Lines(1);
  band.lines[0].cells[1].text = "Page :  of";
  script.Expect(dlgid::hdr_ftr::kDialog, [&](DialogDriver& d) {
    d.Focus(CHdrFtrDlg::kEdit[1]);
    // In "Page :  of" the colon is at 5 with spaces at 6 and 7, so 5 to 7 selects the colon and
    // the first space. The variable goes in at 7 and the selected text stays, which gives "Page :
    // {pgno} of".
    d.dialog().SetEditSel(CHdrFtrDlg::kEdit[1], 5, 7);  // ": "
    // This script is queued from inside the running one, because the list opens during the Insert
    // Variable click below. It must be in place before that click, which returns only when the
    // list has closed.
    script.Expect(dlgid::lst_r_var::kDialog, [](DialogDriver& v) {
      EXPECT_EQ(v.dialog().GetCount(dlgid::lst_r_var::Categories), 2) << "Company and Other Variables";
      EXPECT_EQ(v.dialog().GetItemText(dlgid::lst_r_var::Categories, 1), "Other Variables");
      v.Select(dlgid::lst_r_var::Categories, 1);
      v.Select(dlgid::lst_r_var::Variables, 0);
      EXPECT_EQ(v.Text(dlgid::lst_r_var::Field), "{pgno}");
      v.Click(ui::kIdOk);
    });
    d.Click(dlgid::hdr_ftr::InsertVar);
    int start = 0, end = 0;
    d.dialog().GetEditSel(CHdrFtrDlg::kEdit[1], start, end);
    // The caret is counted from the start of the selection, not from where the text went in: 5 + 6
    // = 11, while the inserted text ends at 7 + 6 = 13.
    EXPECT_EQ(start, 5 + 6) << "the caret at the selection's start plus the inserted length";
    d.Click(ui::kIdOk);
  });
  Designer dlg(band, nullptr);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(band.lines[0].cells[1].text, "Page : {pgno} of");
}

TEST_F(HdrFtrTest, AClickInThePreviewPicksTheLineAndTheCell) {
  Band band = Lines(3);
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    const ui::Rect r = d.dialog().CtrlRect(dlgid::hdr_ftr::Preview);
    // The height of the click picks the line and its horizontal position the cell. Three lines do
    // not fill the preview, so a point near the bottom lies below them and counts as the last
    // line.
    d.ClickAt(dlgid::hdr_ftr::Preview, r.Width() - 5, r.Height() - 3);
    EXPECT_EQ(D(d).Current(), 2) << "below the lines: the last line";
    EXPECT_EQ(d.FocusId(), CHdrFtrDlg::kEdit[2]) << "the right third";
    d.ClickAt(dlgid::hdr_ftr::Preview, r.Width() / 2, 1);
    EXPECT_EQ(D(d).Current(), 0);
    EXPECT_EQ(d.FocusId(), CHdrFtrDlg::kEdit[1]);
    d.Click(ui::kIdCancel);
  });
  Designer dlg(band, nullptr);
  dlg.DoModal();
}

TEST_F(HdrFtrTest, TheHighlightBlinksThreeTicksOnAndSevenOff) {
  Band band = Lines(2);
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    Designer& dlg = D(d);
    std::vector<bool> states;
    for (int i = 0; i < 30; ++i) {
      dlg.Tick();
      states.push_back(dlg.Highlighted());
    }
    // From the first tick that turns it on, one whole period: three on,
    // then seven off, and the next the same. (The dialog's own timer may
    // have ticked before this runs, on a loaded machine: the period is found
    // where it starts, not assumed to start at the first tick here.)
    size_t start = 1;
    while (start < states.size() && !(states[start] && !states[start - 1])) ++start;
    // A period is 10 ticks, so a switch from off to on falls at an index from 1 to 10. Two whole
    // periods from there need 20 more states, and 10 + 20 is just the 30 recorded.
    ASSERT_LE(start + 20, states.size()) << "no switch on within the first period";
    const std::vector<bool> period(states.begin() + long(start), states.begin() + long(start) + 10);
    EXPECT_EQ(period, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(std::vector<bool>(states.begin() + long(start) + 10, states.begin() + long(start) + 20), period);

    // On: the current line's rows are inverted and nothing else changes.
    while (!dlg.Highlighted()) dlg.Tick();
    // Both pictures have the same size and current line and differ only in the blink state, so any
    // differing pixel comes from the highlight.
    ui::Bitmap on = dlg.RenderPreview(400, 120);
    while (dlg.Highlighted()) dlg.Tick();
    ui::Bitmap off = dlg.RenderPreview(400, 120);
    // Inverting sets the bits above the 24 of the colour as well, and the mask removes them before
    // the comparison.
    EXPECT_EQ(on.Pixel(200, 2), ~off.Pixel(200, 2) & 0xFFFFFFu) << "line 1 is current";
    EXPECT_EQ(on.Pixel(200, 110), off.Pixel(200, 110)) << "the grey below the lines";
    EXPECT_EQ(off.Pixel(200, 110), 0xC0C0C0u);
    d.Click(ui::kIdCancel);
  });
  Designer dlg(band, nullptr);
  dlg.DoModal();
}

TEST_F(HdrFtrTest, TheDesignerIsKeyTargetTwoWhileOpen) {
  Band band = Lines(1);
  // Created before the script, unlike in the other tests, so that the script can compare the key
  // target with this very object.
  Designer dlg(band, nullptr);
  script.Expect(dlgid::hdr_ftr::kDialog, [&](DialogDriver& d) {
    // Lets waiting messages be handled before the key target and mode are read.
    d.Pump();
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDesigner], &dlg);
    EXPECT_EQ(dialogs::Keys().mode, dialogs::kKeyDesigner);
    d.Click(ui::kIdCancel);
  });
  dlg.DoModal();
  // The dialog object still exists at this point, so it is closing the dialog, not destroying it,
  // that clears the target.
  EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyDesigner], nullptr);
}

TEST_F(HdrFtrTest, TheCurrentLineStaysInsideThePreview) {
  Band band = Lines(29);
  // At 20 points the 29 lines are far taller than the 100-pixel preview used below, so the view
  // has to scroll.
  for (int i = 0; i < 29; ++i) band.lines[size_t(i)].cells[0].size = -20;
  script.Expect(dlgid::hdr_ftr::kDialog, [](DialogDriver& d) {
    Designer& dlg = D(d);
    for (int i = 0; i < 28; ++i) d.Key(ui::kVkDown);
    EXPECT_EQ(dlg.Current(), 28);
    // The first line shown is read after a render, since drawing is what brings the current line
    // into view. The same order is kept after the keys back up.
    dlg.RenderPreview(400, 100);
    EXPECT_GT(dlg.FirstShown(), 0) << "the first line shown moved down";
    const int first = dlg.FirstShown();
    // 28 presses lead from index 28 back to 0, which lies above the first line shown, so the view
    // has to scroll the other way.
    for (int i = 0; i < 28; ++i) d.Key(ui::kVkUp);
    dlg.RenderPreview(400, 100);
    EXPECT_EQ(dlg.FirstShown(), 0) << "a current line above the view becomes the first shown";
    EXPECT_LT(0, first);
    d.Click(ui::kIdCancel);
  });
  Designer dlg(band, nullptr);
  dlg.DoModal();
}

}  // namespace
