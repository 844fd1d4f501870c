// Barcode Sticker Format and Barcode Format Line: measurements in inches from
// and into the format, the refusals of a format without room for a sticker,
// the line list (add, delete, move, the limits), the preview's scale and
// scrolling, the sticker key target, and the barcode rule of a line.
#include <gtest/gtest.h>

#include "dialogs/keyroute.h"
#include "ids/dialogs/vouprint.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "vouprint/ui/stickerfmtdlg.h"
#include "vouprint/ui/stickerlinedlg.h"

namespace vouprint {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using D = CStickerFmtDlg;

// Drives the sticker format dialog, and through a derived fixture its line dialog, with scripted
// handlers. The format starts from the defaults, and Run replaces the printer list and page
// measuring with fixed answers so that layouts come out the same on any machine. While the dialog
// is open, handlers look at its working copy through Edited; fmt itself is checked after Run,
// since only OK may change it. Expected refusals are announced to host before the dialog opens.
class StickerFmtDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    SetStickerDefaults(fmt);
    // Bare name on purpose: the printer list holds it with a ",winspool" suffix, so the entry has
    // to be found by its beginning.
    fmt.printer = "Label Printer";
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // The dialog on `fmt` with two printers and a 600-dpi page of 4800 x 6600.
  int Run() {
    CStickerFmtDlg dlg(fmt);
    dlg.printerNames = [] { return std::vector<std::string>{"Office Laser", "Label Printer,winspool"}; };
    dlg.measurePage = [](const std::string&, int& dpi, ui::Size& page) {
      dpi = 600;
      // At 600 dpi this is a page of 8 by 11 inches, the figures that the layout refusals are
      // worked out from.
      page = {4800, 6600};
      return true;
    };
    return dlg.DoModal();
  }
  // The driver hands out the base dialog; the cast reaches the preview and line list functions,
  // and holds only in handlers of the format dialog.
  static CStickerFmtDlg& Dlg(DialogDriver& d) { return static_cast<CStickerFmtDlg&>(d.dialog()); }
  testing_support::ScriptedHost host;
  ModalScript script;
  StickerFmt fmt;
};

TEST_F(StickerFmtDlgTest, ShowsInchesAndStoresHundredths) {
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::sticker_fmt::Width), "3.00");
    EXPECT_EQ(d.Text(dlgid::sticker_fmt::Height), "0.70");
    EXPECT_EQ(d.Text(dlgid::sticker_fmt::StickLeft), "0.20");
    EXPECT_EQ(d.Text(dlgid::sticker_fmt::PageTop), "0.20");
    EXPECT_EQ(d.dialog().GetItemText(dlgid::sticker_fmt::Printer, d.dialog().GetCurSel(dlgid::sticker_fmt::Printer)),
              "Label Printer,winspool")
        << "the entry that begins with the format's printer";
    // One decimal is enough: "2.5" is stored as 250 hundredths, while "0.08" below gives 8.
    d.SetText(dlgid::sticker_fmt::Width, "2.5");
    d.SetText(dlgid::sticker_fmt::VSpacing, "0.08");
    d.SetText(dlgid::sticker_fmt::StickRight, "0.15");
    d.Click(dlgid::sticker_fmt::Border);
    d.Click(dlgid::sticker_fmt::CutLines);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.width, 250);
  EXPECT_EQ(fmt.vSpacing, 8);
  EXPECT_EQ(fmt.stickRight, 15);
  // Not typed by the test: "0.70" must come back as exactly 70, with no loss from the conversion.
  EXPECT_EQ(fmt.height, 70);
  EXPECT_EQ(fmt.border, 1);
  EXPECT_EQ(fmt.cutLines, 1);
  // The entry picked by its beginning is stored in full, although the test did not touch the
  // printer box.
  EXPECT_EQ(fmt.printer, "Label Printer,winspool");
}

// Two kinds of refusal: a size of zero or less, and sizes that are valid but leave no room. For
// the last case, a top margin of 10.50 inches takes 6300 of 6600 dots, and the 300 left are fewer
// than the 420 of a 0.70 inch sticker.
TEST_F(StickerFmtDlgTest, RefusesSizesOfZeroOrLessAndLayoutsWithoutASticker) {
  struct Case {
    const char* field;
    int id;
    const char* text;
    int message;
  } cases[] = {
      {"width 0", dlgid::sticker_fmt::Width, "0", D::kMsgSizeNotPositive},
      {"height below 0", dlgid::sticker_fmt::Height, "-0.70", D::kMsgSizeNotPositive},
      // 4800 dots less the margins hold no sticker 9 inches (5400 dots) wide.
      {"wider than the page", dlgid::sticker_fmt::Width, "9.00", D::kMsgNoStickerFits},
      {"page margins eat the height", dlgid::sticker_fmt::PageTop, "10.50", D::kMsgNoStickerFits},
  };
  for (const Case& c : cases) {
    // Each case starts from the defaults, so that only its one field can cause the refusal.
    SetStickerDefaults(fmt);
    const StickerFmt before = fmt;
    host.ExpectMessage(c.message);
    script.Expect(dlgid::sticker_fmt::kDialog, [&](DialogDriver& d) {
      // No key, paste or calculator result leaves a sign in the field: the text
      // is put there directly, so the dialog's own refusal on OK is what is tried.
      if (c.text[0] == '-')
        d.dialog().SetText(c.id, c.text);
      else
        d.SetText(c.id, c.text);
      d.Click(ui::kIdOk);
      EXPECT_FALSE(d.Ended()) << c.field << ": refused, the dialog stays open";
      // A bad size puts the focus on its own field. A layout without room puts it on Width, even
      // when the top margin was what changed.
      EXPECT_EQ(d.FocusId(), c.message == D::kMsgSizeNotPositive ? c.id : int(dlgid::sticker_fmt::Width)) << c.field;
      // The refused dialog is still open, and without this click DoModal would not return.
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(Run(), ui::kIdCancel) << c.field;
    EXPECT_EQ(fmt.width, before.width) << c.field;
    EXPECT_EQ(fmt.pageTop, before.pageTop) << c.field;
  }
}

TEST_F(StickerFmtDlgTest, LineListKeepsOneToFiveLines) {
  script.Expect(dlgid::sticker_fmt::kDialog, [&](DialogDriver& d) {
    // Two lines more through the line dialog, then the sixth is refused.
    for (const char* text : {"fourth", "fifth"}) {
      script.Expect(dlgid::sticker_line::kDialog, [text](DialogDriver& l) {
        EXPECT_EQ(l.Text(CStickerLineDlg::kCells[0].text), "");
        EXPECT_EQ(l.dialog().GetItemText(1213, l.dialog().GetCurSel(1213)), "08") << "a new line is Arial 8";
        l.SetText(CStickerLineDlg::kCells[0].text, text);
        l.Click(ui::kIdOk);
      });
      d.Click(dlgid::sticker_fmt::Add);
    }
    EXPECT_EQ(Dlg(d).Edited().lineCount, 5);
    d.Click(dlgid::sticker_fmt::Add);  // no dialog is expected: the script would fail on one
    EXPECT_EQ(Dlg(d).Edited().lineCount, 5);
    EXPECT_EQ(Dlg(d).SelectedLine(), 0) << "adding does not move the selection";
    // Moving the first line up does nothing; down swaps it with the second.
    d.Click(dlgid::sticker_fmt::MoveUp);
    // The first line is selected, so Move Up has nowhere to go and the text stays in row 0.
    EXPECT_EQ(Dlg(d).Edited().lines[0][0].text, "wendmarsh");
    d.Click(dlgid::sticker_fmt::MoveDown);
    EXPECT_EQ(Dlg(d).SelectedLine(), 1);
    EXPECT_EQ(Dlg(d).Edited().lines[1][0].text, "wendmarsh");
    // The barcode line was second and has changed places with the first; the selection went down
    // with the moved line.
    EXPECT_EQ(Dlg(d).Edited().lines[0][0].barcode, 1);
    // Select the last line by key and delete it: the selection follows.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Dlg(d).OnKey(ui::kVkDown), 1);
    EXPECT_EQ(Dlg(d).SelectedLine(), 4) << "Down stops at the last line";
    d.Click(dlgid::sticker_fmt::MoveDown);
    EXPECT_EQ(Dlg(d).SelectedLine(), 4) << "the last line does not move down";
    d.Click(dlgid::sticker_fmt::Delete);
    EXPECT_EQ(Dlg(d).Edited().lineCount, 4);
    // Deleting the last of five lines leaves no row 4, so the selection falls back to 3, the line
    // added as "fourth".
    EXPECT_EQ(Dlg(d).SelectedLine(), 3);
    EXPECT_EQ(Dlg(d).Edited().lines[3][0].text, "fourth");
    // Three clicks bring four lines down to one; the other two must do nothing.
    for (int k = 0; k < 5; ++k) d.Click(dlgid::sticker_fmt::Delete);
    EXPECT_EQ(Dlg(d).Edited().lineCount, 1) << "the only line cannot be deleted";
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.lineCount, 1);
}

TEST_F(StickerFmtDlgTest, CancelLeavesTheFormatAsItWas) {
  const StickerFmt before = fmt;
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    // Typing changes the working copy at once, so this shows that the copy is separate from the
    // caller's format.
    d.SetText(dlgid::sticker_fmt::Width, "1.00");
    d.Click(dlgid::sticker_fmt::Delete);
    d.Click(ui::kIdCancel);
  });
  ASSERT_EQ(Run(), ui::kIdCancel);
  EXPECT_EQ(fmt.width, before.width);
  EXPECT_EQ(fmt.lineCount, before.lineCount);
}

TEST_F(StickerFmtDlgTest, HalvingTheWidthDoublesThePreviewFonts) {
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    const double wide = Dlg(d).PreviewScale();
    const std::vector<int> tops = Dlg(d).LineTops();
    d.SetText(dlgid::sticker_fmt::Width, "1.50");
    EXPECT_EQ(Dlg(d).Edited().width, 150) << "typing stores the width at once";
    // The preview has a fixed width on screen, so its scale goes inversely with the sticker's:
    // 3.00 to 1.50 inches doubles it.
    EXPECT_NEAR(Dlg(d).PreviewScale(), 2 * wide, 1e-9);
    ASSERT_EQ(tops.size(), 3u);
    // Asks for more than 1.5 times the old top instead of exactly twice, which leaves room for
    // rounding to whole pixels.
    EXPECT_GT(Dlg(d).LineTops()[1], tops[1] * 3 / 2) << "the lines grow with the fonts";
    d.Click(ui::kIdCancel);
  });
  Run();
}

TEST_F(StickerFmtDlgTest, PreviewScrollsToTheSelectedLineAndClicksSelect) {
  fmt.width = 100;  // one inch across: tall lines
  fmt.lineCount = 5;
  // Heights are stored negative, so -36 is a font of size 36.
  for (int l = 0; l < 5; ++l) fmt.lines[size_t(l)][0] = {-36, "Arial", 0, 0, "line " + std::to_string(l), 0};
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    D& dlg = Dlg(d);
    const int h = d.dialog().CtrlRect(dlgid::sticker_fmt::Preview).Height();
    // LineTops has entries only for lines that are drawn, so fewer than five means that the
    // preview must scroll.
    ASSERT_LT(dlg.LineTops().size(), 5u) << "five lines of 36 do not fit an inch-wide preview";
    dlg.OnKey(ui::kVkDown);
    dlg.OnKey(ui::kVkDown);
    dlg.OnKey(ui::kVkDown);
    dlg.OnKey(ui::kVkDown);
    EXPECT_EQ(dlg.SelectedLine(), 4);
    EXPECT_GT(dlg.FirstShownLine(), 0);
    // The band is measured in the preview's own coordinates, so its bottom can be compared with
    // the height directly.
    EXPECT_LE(dlg.SelectedBand().bottom, h) << "the selected line ends inside the preview";
    // A click on the first drawn line selects it; the first shown line stays.
    const int first = dlg.FirstShownLine();
    // One pixel below the top edge is inside the first drawn line, whose index is the first shown
    // line and not 0.
    d.ClickAt(dlgid::sticker_fmt::Preview, 5, 1);
    EXPECT_EQ(dlg.SelectedLine(), first);
    dlg.OnKey(ui::kVkUp);
    // Scrolling goes only as far as needed, here by one line.
    EXPECT_EQ(dlg.FirstShownLine(), first - 1) << "selecting above the first shown line shows it first";
    d.Click(ui::kIdCancel);
  });
  Run();
}

TEST_F(StickerFmtDlgTest, IsTheStickerKeyTargetWhileOpen) {
  script.Expect(dlgid::sticker_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeySticker], &Dlg(d));
    d.Click(ui::kIdCancel);
  });
  Run();
  // The dialog was a local of Run and is gone by now, so a target left set would be a dangling
  // pointer.
  EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeySticker], nullptr);
}

// Reuses the script, host and teardown checks, but opens the line dialog directly on a line of
// three cells.
class StickerLineDlgTest : public StickerFmtDlgTest {
 protected:
  int RunLine(CStickerLineDlg::Line& line) {
    CStickerLineDlg dlg(line);
    // A fixed list makes the font indexes certain: entry 1 is "Courier New" whatever is installed.
    dlg.fontFaces = [] { return std::vector<std::string>{"Arial", "Courier New", "Liberation Serif"}; };
    return dlg.DoModal();
  }
};

TEST_F(StickerLineDlgTest, BarcodeInTheCentreLocksAndEmptiesTheOtherCells) {
  CStickerLineDlg::Line line;
  // In the style, 8 is bold, 16 italic and 32 underline. Bit 64 has no check box and is there to
  // see that OK keeps it.
  line[0] = {-10, "Courier New", 0xFF, 8 | 64, "ItemName", 0};
  line[1] = {-12, "Arial", 0, 0, "", 0};
  line[2] = {-8, "Arial", 0, 16, "Rs.", 0};
  const auto& L = CStickerLineDlg::kCells;
  script.Expect(dlgid::sticker_line::kDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(L[0].text), "ItemName");
    EXPECT_EQ(d.dialog().GetItemText(L[0].size, d.dialog().GetCurSel(L[0].size)), "10");
    EXPECT_EQ(d.dialog().GetCheck(L[0].bold), 1);
    EXPECT_EQ(d.dialog().GetCheck(L[2].italic), 1);
    d.Click(L[1].barcode);
    // A barcode cell fixes its own text and font but still takes a size; the outer cells lose all
    // their controls.
    EXPECT_FALSE(d.dialog().IsEnabled(L[1].text));
    EXPECT_FALSE(d.dialog().IsEnabled(L[1].font));
    EXPECT_TRUE(d.dialog().IsEnabled(L[1].size));
    for (int k : {0, 2})
      for (int id : {L[k].barcode, L[k].text, L[k].font, L[k].size, L[k].bold})
        EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    d.Click(L[1].barcode);
    EXPECT_TRUE(d.dialog().IsEnabled(L[0].barcode)) << "clearing the check unlocks the others";
    // Ticked again so that OK stores the barcode state, after the click before it has shown that
    // the lock can be undone.
    d.Click(L[1].barcode);
    // The size list starts at 4, so size 16 is entry 16 - 4 = 12 and is stored as height -16.
    d.Select(L[1].size, 16 - 4);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunLine(line), ui::kIdOk);
  EXPECT_EQ(line[1].barcode, 1);
  EXPECT_EQ(line[1].face, "brixo");
  EXPECT_EQ(line[1].text, "itemCode") << "an empty barcode cell prints the item code";
  EXPECT_EQ(line[1].height, -16);
  // Only the texts of the locked cells are emptied; style and height stay as they were, as the
  // last two checks show.
  EXPECT_EQ(line[0].text, "");
  EXPECT_EQ(line[2].text, "");
  EXPECT_EQ(line[0].style, 8 | 64) << "style bits other than 8, 16, 32 are kept";
  EXPECT_EQ(line[0].height, -10);
}

TEST_F(StickerLineDlgTest, TextsFontsAndStylesAreStored) {
  CStickerLineDlg::Line line;
  const auto& L = CStickerLineDlg::kCells;
  script.Expect(dlgid::sticker_line::kDialog, [&](DialogDriver& d) {
    // Ten characters over the limit of the text field, so 50 must be stored.
    d.SetText(L[2].text, std::string(60, 'x'));
    d.Select(L[2].font, 1);
    d.Select(L[2].size, 0);
    d.Click(L[2].underline);
    d.Click(L[2].bold);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunLine(line), ui::kIdOk);
  EXPECT_EQ(line[2].text.size(), 50u);
  EXPECT_EQ(line[2].face, "Courier New");
  // Entry 0 of the size list is size 4, stored as -4.
  EXPECT_EQ(line[2].height, -4);
  // The two clicks tick underline and bold on a plain style: 32 + 8 = 40.
  EXPECT_EQ(line[2].style, 8 | 32);
  EXPECT_EQ(line[0].height, 0) << "a size never chosen keeps the stored height";
}

}  // namespace
}  // namespace vouprint
