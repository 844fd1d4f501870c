// Printer Fonts: sizes as "%02d" and back as negative points, a text printer
// keeping its font and text colours, the colour buttons, and Cancel.
#include <gtest/gtest.h>

#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/prnfontsdlg.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CPrnFontsDlg;
using printing::RptBodyFont;
using printing::RptFontAttrs;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// EditPrinterFonts takes the body font, the attributes and the alternate fill flag by reference,
// and the tests compare all three once the dialog has closed. Its third argument is true for a
// graphic printer and false for a text printer, which decides whether the font controls are
// enabled.
class PrnFontsTest : public testing_support::ModalDialogTest {};

TEST_F(PrnFontsTest, TenPointsShowAsTenAndAChosenSizeIsStoredNegative) {
  RptBodyFont body;
  // Sizes are held as negative points, so -10 must select the row "10".
  body.size = -10;
  RptFontAttrs attrs;
  bool alt = false;
  script.Expect(dlgid::prn_fonts::kDialog, [](DialogDriver& d) {
    const int sel = d.dialog().GetCurSel(dlgid::prn_fonts::Size);
    ASSERT_GE(sel, 0);
    EXPECT_EQ(d.dialog().GetItemText(dlgid::prn_fonts::Size, sel), "10");
    EXPECT_EQ(d.dialog().GetItemText(dlgid::prn_fonts::Size, 0), "04");
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_fonts::Face));
    // The rows are padded to two digits, so the search uses the two digits as shown; OK then
    // stores this row as -14.
    d.Select(dlgid::prn_fonts::Size, d.dialog().FindStringPrefix(dlgid::prn_fonts::Size, -1, "14"));
    d.Click(dlgid::prn_fonts::TitleBold);
    d.Click(dlgid::prn_fonts::TotalItalic);
    d.Click(dlgid::prn_fonts::AltFill);
    d.Click(ui::kIdOk);
  });
  ASSERT_TRUE(printing::EditPrinterFonts(body, attrs, true, alt));
  EXPECT_EQ(body.size, -14);
  // Equality, not a bit test: the one click must set bold and no other style.
  EXPECT_EQ(attrs.titleStyle, printing::kRptBold);
  EXPECT_EQ(attrs.totalStyle, printing::kRptItalic);
  EXPECT_TRUE(alt);
}

TEST_F(PrnFontsTest, TextPrinterKeepsFontAndTextColoursButTakesStylesAndBackgrounds) {
  RptBodyFont body;
  body.face = "Courier New";
  body.size = -12;
  RptFontAttrs attrs;
  // Both bits start set so that clearing bold can be seen to leave italic alone.
  attrs.totalStyle = printing::kRptBold | printing::kRptItalic;
  bool alt = true;
  // The answer must be queued before the click on TitleBack opens the picker. The colour is passed
  // as decimal text, here "65535".
  script.ExpectPicker("color", std::to_string(0x00FFFF));
  script.Expect(dlgid::prn_fonts::kDialog, [](DialogDriver& d) {
    for (int id : {dlgid::prn_fonts::Face, dlgid::prn_fonts::Size, dlgid::prn_fonts::BodyColor, dlgid::prn_fonts::TitleColor,
                   dlgid::prn_fonts::TotalColor})
      EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_fonts::TitleBack));
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_fonts::TotalBold), 1);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_fonts::AltFill), 1);
    d.Click(dlgid::prn_fonts::TitleBack);
    d.Click(dlgid::prn_fonts::TotalBold);
    d.Click(dlgid::prn_fonts::AltFill);
    d.Click(ui::kIdOk);
  });
  ASSERT_TRUE(printing::EditPrinterFonts(body, attrs, false, alt));
  EXPECT_EQ(body.face, "Courier New");
  EXPECT_EQ(body.size, -12);
  // The background is taken even for a text printer, whose text colour buttons are disabled.
  EXPECT_EQ(attrs.titleBack, 0x00FFFFu);
  EXPECT_EQ(attrs.totalStyle, printing::kRptItalic) << "bold cleared, italic kept";
  EXPECT_FALSE(alt);
}

TEST_F(PrnFontsTest, CancelChangesNothing) {
  RptBodyFont body;
  RptFontAttrs attrs;
  // This differs from the picker's 0xFF0000, so a colour written in spite of Cancel would show.
  attrs.altFill = 0x123456;
  // Whole copies are kept so that the comparison at the end covers every field that operator==
  // compares, not just the ones clicked.
  const RptBodyFont bodyBefore = body;
  const RptFontAttrs attrsBefore = attrs;
  bool alt = false;
  script.ExpectPicker("color", std::to_string(0xFF0000));
  script.Expect(dlgid::prn_fonts::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::prn_fonts::AltColor);
    d.Click(dlgid::prn_fonts::TitleItalic);
    d.Click(dlgid::prn_fonts::AltFill);
    d.Click(ui::kIdCancel);
  });
  EXPECT_FALSE(printing::EditPrinterFonts(body, attrs, true, alt));
  EXPECT_EQ(body, bodyBefore);
  EXPECT_EQ(attrs, attrsBefore);
  EXPECT_FALSE(alt);
}

}  // namespace
