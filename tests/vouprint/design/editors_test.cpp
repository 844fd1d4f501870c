// The designer's other editors: Options (landscape sizes, the text grid's
// bytes, the enabling rules), Columns and Edit Column, Edit Text, Voucher
// Copies and the HTML format dialog.
#include <gtest/gtest.h>

#include "ids/dialogs/vouprint.h"
#include "printing/textprn.h"
#include "tests/vouprint/design/design_fixture.h"
#include "vouprint/design/columndlgs.h"
#include "vouprint/design/copiesdlg.h"
#include "vouprint/design/gridprint.h"
#include "vouprint/design/sectiondlgs.h"
#include "vouprint/design/vfhtml.h"
#include "vouprint/design/vfmtopt.h"
#include "vouprint/vouout.h"

namespace {

using ui::testing::DialogDriver;
using vouprint::CEdVFmtOpt;
using vouprint::CVouPrn;
using vouprint::VPrnFmt;

// The expected grid, written out character class by character class.
std::string ExpectedGridLine(int k, int width, int cpi) {
  // Builds line `k`, counted from 0, on its own, so that TextGrid is not checked against itself.
  // Six lines make an inch: k = 0 to 5 start with '1' and k = 6 starts with '2'. The mark is a
  // single character, so it is a digit only up to k = 53, where 53 / 6 = 8 gives '9'.
  std::string s;
  for (int c = 0; c < width; ++c) {
    // Column 0 has to be tested first, since 0 is also a multiple of `cpi` and would otherwise get
    // an 'o' in place of the inch number.
    if (c == 0) s += char('1' + k / 6);
    else if (c % cpi == 0) s += 'o';
    else s += k % 6 == 0 ? '-' : '\xFA';
  }
  return s + "\r\n";
}

TEST(TextGridTest, InchMarksDashesAndDots) {
  const std::string g = vouprint::TextGrid(25, 7, 10);
  // Each line takes 27 bytes, 25 characters plus CR and LF, so line k starts at k * 27; the
  // seventh, at 6 * 27 = 162, opens the second inch.
  EXPECT_EQ(g.substr(0, 27), "1---------o---------o----\r\n");
  // An 'o' can follow \xFA directly in the literal because it is not a hexadecimal digit; a letter
  // from a to f would be read as part of the escape.
  EXPECT_EQ(g.substr(27, 27), "1\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFAo\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFAo\xFA\xFA\xFA\xFA\r\n");
  EXPECT_EQ(g.substr(6 * 27), "2---------o---------o----\r\n");
  std::string all;
  for (int k = 0; k < 7; ++k) all += ExpectedGridLine(k, 25, 10);
  EXPECT_EQ(g, all);
  EXPECT_EQ(vouprint::TextGrid(25, 1, 17), "1----------------o-------\r\n") << "condensed: 17 apart";
  EXPECT_EQ(vouprint::TextGrid(25, -1, 10), "") << "a continuous roll prints no lines";
}

// Runs the Options dialog on `f`, with printed text caught in `spools`. DoModal returns only when
// the dialog has ended, so a test queues its script before it calls Run() and looks at `f`
// afterwards.
class OptionsTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // The order matters to the tests that choose by row: row 0 is "Office Laser" and row 1 is
    // "Draft Printer".
    hooks.printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer"}; };
    f.width = 80;
    f.height = 66;
    CVouPrn::AddSection(f, vouprint::kLoopNone, 2);
    VouPrnOut().programFolder = program.path();
    // The output hooks belong to the object behind vouprint::VouPrn(), not to this fixture's own
    // `store`. The lambda holds `this`, so TearDown has to remove it before the fixture is gone,
    // or a later print would write into a dead `spools`.
    VouPrnOut().sendText = [this](const std::string& path) {
      spools.push_back(testing_support::ReadFileBytes(path));
      return 1;
    };
  }
  void TearDown() override {
    VouPrnOut().sendText = nullptr;
    VouPrnOut().programFolder.clear();
    DesignTest::TearDown();
  }
  static CVouPrn::Outputs& VouPrnOut() { return vouprint::VouPrn().Out(); }
  int Run() {
    CEdVFmtOpt dlg(f, hooks);
    return dlg.DoModal();
  }
  // Static, so that script lambdas that capture nothing can still call it.
  static int PaperRow(int code) { return print::PaperRowOf(code); }

  VPrnFmt f;
  std::vector<std::string> spools;
};

TEST_F(OptionsTest, A4LandscapeStoresWidthFromHeightAndHeightFromWidth) {
  f.format = vouprint::kFmtGraphic;
  f.paperSize = 9;
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::Landscape));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::CustomWidth));
    d.Click(dlgid::ed_v_fmt_opt::Landscape);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  // Lines run 6 to the inch and characters 10 to the inch, so turning the page converts units as
  // well: 69 lines are 11.5 inches, or 115 characters, and 82 characters are 8.2 inches, or 49
  // whole lines. Multiplying before dividing matters in integers: 69 / 6 * 10 would give 110.
  EXPECT_EQ(f.width, 69 * 10 / 6);
  EXPECT_EQ(f.height, 82 * 6 / 10);
  EXPECT_EQ(f.width, 115);
  EXPECT_EQ(f.height, 49);
  EXPECT_EQ(f.isLandscape, 1);
}

TEST_F(OptionsTest, UnlistedPaperOpensAsLegalAndCustomSizesAreChecked) {
  f.format = vouprint::kFmtGraphic;
  // A paper code that the list does not hold, so the dialog has to fall back to a row of its own
  // choosing.
  f.paperSize = 7777;
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCurSel(dlgid::ed_v_fmt_opt::Paper), 2);
    EXPECT_EQ(d.dialog().GetItemText(dlgid::ed_v_fmt_opt::Paper, 2), "Legal, 8.5 x 14 inches");
    // Code 0 is the custom size. Choosing it swaps the enabled fields: the width can be typed and
    // landscape cannot be chosen.
    d.Select(dlgid::ed_v_fmt_opt::Paper, PaperRow(0));
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::CustomWidth));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::Landscape));
    d.SetText(dlgid::ed_v_fmt_opt::CustomWidth, "2501");
    EXPECT_EQ(d.Text(dlgid::ed_v_fmt_opt::WidthInches), "Error");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "out of range keeps the dialog open";
    // Custom sizes are in tenths of an inch, so 85 shows as 8.5 inches. The label follows each
    // change of the text, before OK is pressed.
    d.SetText(dlgid::ed_v_fmt_opt::CustomWidth, "85");
    EXPECT_EQ(d.Text(dlgid::ed_v_fmt_opt::WidthInches), "8.5 Inches");
    d.SetText(dlgid::ed_v_fmt_opt::CustomHeight, "60");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(f.paperSize, 0);
  EXPECT_EQ(f.width, 85);
  EXPECT_EQ(f.height, 60);
}

TEST_F(OptionsTest, PrintGridSendsTheGridWithTheCondensedCode) {
  f.format = vouprint::kFmtTextCompress;
  f.txtPrnType = printing::kMakeEpson;
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    d.SetText(dlgid::ed_v_fmt_opt::TextWidth, "25");
    d.Click(dlgid::ed_v_fmt_opt::PrintGrid);  // narrower than 30: nothing is printed
    d.SetText(dlgid::ed_v_fmt_opt::TextWidth, "30");
    d.SetText(dlgid::ed_v_fmt_opt::TextHeight, "7");
    d.Click(dlgid::ed_v_fmt_opt::PrintGrid);
    d.Click(ui::kIdCancel);
  });
  Run();
  // One spool after two clicks shows that the first click, at width 25, sent nothing.
  ASSERT_EQ(spools.size(), 1u);
  std::string want = "\x0F";  // Epson condensed print
  // The grid follows the values typed in the dialog, not those in `f`, which still holds 80 by 66.
  // Condensed print puts the inch marks 17 apart, so a line of 30 has a single 'o', at column 17.
  for (int k = 0; k < 7; ++k) want += ExpectedGridLine(k, 30, 17);
  EXPECT_EQ(spools[0], want);
  EXPECT_EQ(f.width, 80) << "Cancel keeps the format";
}

TEST_F(OptionsTest, ContinuousRollAndImmediatePrintingRules) {
  f.format = vouprint::kFmtText;
  f.isJit = 1;
  f.isAsk = 1;
  f.isBottomLoop = 1;
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::Prompt));
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt_opt::BottomLoop), 1);
    // The box starts checked from f.isJit, so this click turns it off. That also clears Ask and
    // disables Prompt, since asking depends on immediate printing.
    d.Click(dlgid::ed_v_fmt_opt::Jit);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt_opt::Ask), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::ed_v_fmt_opt::Prompt));
    d.Click(dlgid::ed_v_fmt_opt::Continuous);
    EXPECT_FALSE(d.dialog().IsVisible(dlgid::ed_v_fmt_opt::TextHeight));
    EXPECT_EQ(d.dialog().GetCheck(dlgid::ed_v_fmt_opt::BottomLoop), 0);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  // -1 is how a continuous roll is stored, and the same value makes TextGrid give no lines. The
  // bottom loop goes with it, since a roll has no fixed page height.
  EXPECT_EQ(f.height, -1);
  EXPECT_EQ(f.isJit, 0);
  EXPECT_EQ(f.isAsk, 0);
  EXPECT_EQ(f.isBottomLoop, 0);
}

TEST_F(OptionsTest, MissingGraphicPrinterGivesMessage1403) {
  f.format = vouprint::kFmtGraphic;
  f.paperSize = 9;
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [this](DialogDriver& d) {
    // The list is replaced after the dialog has opened, so the chosen name is one that
    // hooks.printerNames never gave. The message must be expected before the click, because it
    // comes up while the click is handled.
    d.dialog().ResetContent(dlgid::ed_v_fmt_opt::Printer);
    d.dialog().AddString(dlgid::ed_v_fmt_opt::Printer, "Gone Printer");
    d.dialog().SetCurSel(dlgid::ed_v_fmt_opt::Printer, 0);
    host.ExpectMessage(vouprint::kMsgNoPrinter);
    d.Click(dlgid::ed_v_fmt_opt::PrintGrid);
    d.Click(ui::kIdCancel);
  });
  Run();
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("'Gone Printer'"), std::string::npos);
}

// Two dialogs are nested here: the click on Add opens Edit Column, whose script runs to its end
// before the first script goes on. Both scripts must therefore be queued before DoModal.
TEST_F(DesignTest, ColumnsDialogClampsTitleHeightAndKeepsEditsOfEditColumn) {
  VPrnFmt f;
  script.Expect(dlgid::lst_v_fmt_col::kDialog, [](DialogDriver& d) {
    namespace C = dlgid::lst_v_fmt_col;
    EXPECT_FALSE(d.dialog().IsEnabled(C::Border)) << "no columns: table boxes disabled";
    d.Click(C::Add);
    EXPECT_TRUE(d.dialog().IsEnabled(C::Border));
    d.Click(C::Border);
    d.Click(C::Vertical);
    d.Click(C::Titles);
    d.SetText(C::TitleHeight, "15");
    d.SetText(C::Margin, "-3");
    d.Click(C::Narrower);
    d.Click(ui::kIdOk);
  });
  script.Expect(dlgid::ed_v_fmt_col::kDialog, [](DialogDriver& d) {
    namespace E = dlgid::ed_v_fmt_col;
    EXPECT_EQ(d.Text(E::Width), "10");
    d.SetText(E::Title, "Rate");
    d.SetText(E::Carry, "B/F");
    d.Click(E::Right);
    d.Click(ui::kIdOk);
  });
  vouprint::CLstVFmtCol dlg(f, hooks);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(f.column.size(), 1u);
  EXPECT_EQ(f.column[0].title, "Rate");
  EXPECT_EQ(f.column[0].carry, "B/F");
  EXPECT_EQ(f.column[0].align, int32_t(vouprint::PrnFont::kAlignRight));
  // Edit Column offered a width of 10 and was accepted unchanged; the click on Narrower then took
  // one off.
  EXPECT_EQ(f.column[0].width, 9);
  // The typed title height of 15 is cut to 10, without a message and without keeping the dialog
  // open.
  EXPECT_EQ(f.tylHeight, 10);
  EXPECT_EQ(f.isBorder, 1);
  EXPECT_EQ(f.isVertical, 1);
  EXPECT_EQ(f.xOffset, 0) << "a margin before the page's edge is not kept";
}

TEST_F(DesignTest, EditColumnTakesNoNegativeWidth) {
  vouprint::VPrnColumn c;
  c.width = 8;
  c.align = vouprint::PrnFont::kAlignCenter;
  script.Expect(dlgid::ed_v_fmt_col::kDialog, [](DialogDriver& d) {
    namespace E = dlgid::ed_v_fmt_col;
    EXPECT_EQ(d.dialog().GetCheck(E::Center), 1);
    EXPECT_EQ(d.dialog().GetCheck(E::Left), 0);
    // Moving to Left and back must leave centring alone; the check on c.align below compares the
    // whole value, so a leftover alignment bit would fail it.
    d.Click(E::Left);
    d.Click(E::Center);
    d.SetText(dlgid::ed_v_fmt_col::Width, "-5");
    d.Click(ui::kIdOk);
  });
  vouprint::CEdVFmtCol dlg(c, hooks);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The negative width does not stop OK; it is stored as 0.
  EXPECT_EQ(c.width, 0);
  EXPECT_EQ(c.align, int32_t(vouprint::PrnFont::kAlignCenter));
}

TEST_F(DesignTest, EditTextLogoOnTextPrinterAndTemplateKept) {
  vouprint::VPrnText t;
  t.text = "Bill No. <VouNo>";
  t.logoId = 1;
  script.Expect(dlgid::ed_v_fmt_text::kDialog, [](DialogDriver& d) {
    namespace T = dlgid::ed_v_fmt_text;
    // The logo buttons have consecutive ids, so logoId 1 is found at Logo1 + 1, the second button.
    EXPECT_EQ(d.dialog().GetCheck(T::Logo1 + 1), 1) << "the logo held from earlier";
    EXPECT_FALSE(d.dialog().IsEnabled(T::Logo1 + 1)) << "no logos on a text printer";
    EXPECT_FALSE(d.dialog().IsEnabled(T::Edit));
    d.Click(T::Text);
    EXPECT_TRUE(d.dialog().IsEnabled(T::Edit));
    d.Click(ui::kIdOk);
  });
  vouprint::CEdVFmtText dlg(t, 3, false, hooks);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // Choosing Text replaces the logo number with kLogoText, while the template that the entry
  // carried beside its logo comes through unchanged.
  EXPECT_EQ(t.logoId, vouprint::kLogoText);
  EXPECT_EQ(t.text, "Bill No. <VouNo>");
}

TEST_F(DesignTest, CopiesAddPrefilledAndTheLastCopyStays) {
  VPrnFmt f;
  f.nCopies = 1;
  f.copyName[0] = "Original";
  script.Expect(dlgid::copies::kDialog, [](DialogDriver& d) {
    namespace C = dlgid::copies;
    EXPECT_EQ(d.Text(C::Count), "1 Copies");
    d.Select(C::List, 0);
    d.Click(C::Delete);
    EXPECT_EQ(d.dialog().GetCount(C::List), 1) << "the last copy cannot be deleted";
    d.Click(C::Add);
    EXPECT_EQ(d.Text(C::Count), "2 Copies");
    d.Click(ui::kIdOk);
  });
  // This script answers the name dialog that Add opens from within the first script. The suggested
  // name counts on from the copies already there: with one copy, it offers "Copy 2".
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "Copy 2");
    d.SetText(1005, "Duplicate");
    d.Click(ui::kIdOk);
  });
  vouprint::CCopiesDlg dlg(f);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(f.nCopies, 2);
  EXPECT_EQ(f.copyName[1], "Duplicate");
}

TEST_F(DesignTest, HtmlDialogRaisesDetailLinesAndIgnoresEscape) {
  VPrnFmt f;
  f.format = vouprint::kFmtHtml;
  f.nHtmlDet = 0;
  f.html[VPrnFmt::kHtmlFtr] = "<p>old</p>";
  // Stands in for the notes editor. It gets the stored footer by reference, empties it and returns
  // true to accept the edit, so the empty footer checked at the end also proves that the hook was
  // called.
  hooks.editNotes = [](std::string& text, int mode) {
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(text, "<p>old</p>");
    text.clear();
    return true;
  };
  script.Expect(dlgid::vf_html::kDialog, [](DialogDriver& d) {
    namespace H = dlgid::vf_html;
    // The format came in with 0 detail lines; the dialog shows 5, and OK stores that although
    // nobody typed it.
    EXPECT_EQ(d.Text(H::DetLines), "5");
    d.Key(ui::kVkEscape);
    EXPECT_FALSE(d.Ended()) << "no cancel action";
    d.Click(H::Footer);
    d.Click(H::ItemDetails);
    d.Click(ui::kIdOk);
  });
  vouprint::CVfHtml dlg(f, hooks);
  dlg.DoModal();
  EXPECT_EQ(f.nHtmlDet, 5);
  EXPECT_EQ(f.htmLoopType, 1);
  EXPECT_TRUE(f.html[VPrnFmt::kHtmlFtr].empty());
}

// Regression: "Properties" opened nothing in the program, since no one gave
// the designer a property sheet; it shows the chosen printer's page setup.
TEST_F(OptionsTest, PropertiesShowsTheChosenPrintersPageSetup) {
  f.format = vouprint::kFmtGraphic;
  f.printer = "Office Laser";
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [this](DialogDriver& d) {
    d.Select(dlgid::ed_v_fmt_opt::Printer, 1);
    // The picker has to be expected before Properties is clicked, since it opens during the click.
    // Its caption proves that the printer chosen in the list is used, not the "Office Laser" still
    // held in `f`.
    script.ExpectPicker("pagesetup", "");
    d.Click(dlgid::ed_v_fmt_opt::Properties);
    d.Click(ui::kIdCancel);
  });
  Run();
  EXPECT_EQ(script.PickerCaptions(), std::vector<std::string>{"Draft Printer"});
  EXPECT_EQ(f.printer, "Office Laser") << "Cancel keeps the format's printer";
}

}  // namespace
