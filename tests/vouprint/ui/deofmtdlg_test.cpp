// The Devanagari bill format dialogs: columns, widths and texts from and into
// the format through the character assignment, the enabling rules, the line
// list's limit, Cancel discarding line edits, Roman lines and field buttons.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"
#include "vouprint/ui/deofmtdlg.h"
#include "vouprint/ui/deolinedlg.h"

namespace vouprint {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using F = CDeoFmtDlg;
using LN = CDeoLineDlg;

class DeoDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    fmt.format = kFmtDeo;
    fmt.isJit = 1;
    fmt.isAsk = 1;
    fmt.prompt = "Print the bill?";
    fmt.deo.columns[DeoPart::kItem] = {"vastaU", 1, 250};
    fmt.deo.totalTitle = "ekUNa";
    fmt.deo.tableMode = 1;
    fmt.deo.tableDensity = 1;  // slider position 3
    fmt.deo.nHeader = 1;
    fmt.deo.header[0] = {"idnaaMk \xB0", "", "", 0, 3, 0};
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  int Run() {
    CDeoFmtDlg dlg(fmt);
    return dlg.DoModal();
  }
  testing_support::ScriptedHost host;
  ModalScript script;
  VPrnFmt fmt;
};

TEST(DeoDensity, SliderPositionsMapToDensities) {
  const int m[8] = {3, 7, 2, 1, 6, 4, 5, 0};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(DeoDensityOf(p), m[p]) << p;
  EXPECT_EQ(DeoPositionOf(2), 2) << "positions 2 and 3 both print at 120 dots: the first is shown";
  EXPECT_EQ(DeoPositionOf(0), 7);
}

TEST_F(DeoDlgTest, ShowsTheFormatAndStoresItBack) {
  script.Expect(F::kTemplate, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.GetTextUtf8(F::kColumns[DeoPart::kItem].title), "वस्तू") << "shown through the assignment";
    EXPECT_EQ(d.Text(F::kColumns[DeoPart::kItem].width), "2.50");
    EXPECT_EQ(g.GetCheck(F::kColumns[DeoPart::kItem].check), 1);
    EXPECT_EQ(g.GetCheck(F::kColumns[DeoPart::kSerial].check), 0);
    EXPECT_EQ(g.GetPos(kDeoDensity), 3);
    EXPECT_EQ(g.GetCheck(kDeoDoubleHeight), 1);
    EXPECT_EQ(g.GetCheck(kDeoDoubleWidth), 0);
    EXPECT_TRUE(g.IsEnabled(F::kPrompt));
    d.SetText(F::kPageWidth, "8.00");
    d.Click(F::kColumns[DeoPart::kAmount].check);
    g.SetTextUtf8(F::kColumns[DeoPart::kAmount].title, "रक्कम");
    d.SetText(F::kColumns[DeoPart::kAmount].width, "1.25");
    d.SetText(F::kColumns[DeoPart::kQty].title, "nga");  // typed with the Latin keys
    d.Click(F::kQtyTotal);
    g.SetPos(kDeoDensity, 7);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.pageWidth, 800);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].enabled, 1);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].width, 125);
  // र, half ka, ka, ma: the codes of the assignment.
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].title, "r\xB5k\x8C");
  EXPECT_EQ(fmt.deo.columns[DeoPart::kQty].title, "nga");
  EXPECT_EQ(fmt.deo.columns[DeoPart::kItem].title, "vastaU") << "an untouched title keeps its codes";
  EXPECT_EQ(fmt.deo.totalTitle, "ekUNa");
  EXPECT_EQ(fmt.deo.qtyTotal, 1);
  EXPECT_EQ(fmt.deo.tableDensity, 0);
  EXPECT_EQ(fmt.deo.tableMode, 1);
  EXPECT_EQ(fmt.prompt, "Print the bill?");
}

TEST_F(DeoDlgTest, DoubleWidthLocksDoubleHeightAndPrintingRulesEnableTheAsk) {
  script.Expect(F::kTemplate, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    d.Click(kDeoDoubleWidth);
    EXPECT_EQ(g.GetCheck(kDeoDoubleHeight), 1);
    EXPECT_FALSE(g.IsEnabled(kDeoDoubleHeight));
    d.Click(kDeoDoubleWidth);
    EXPECT_TRUE(g.IsEnabled(kDeoDoubleHeight));
    EXPECT_EQ(g.GetCheck(kDeoDoubleHeight), 1) << "clearing Double Width leaves Double Height ticked";
    d.Click(kDeoDoubleWidth);
    // Clearing "Print Immediately" clears "Ask" for good.
    d.Click(F::kJit);
    EXPECT_EQ(g.GetCheck(F::kAsk), 0);
    EXPECT_FALSE(g.IsEnabled(F::kAsk));
    EXPECT_FALSE(g.IsEnabled(F::kPrompt));
    d.Click(F::kJit);
    EXPECT_TRUE(g.IsEnabled(F::kAsk));
    EXPECT_EQ(g.GetCheck(F::kAsk), 0);
    EXPECT_FALSE(g.IsEnabled(F::kPrompt)) << "the prompt follows Ask";
    d.Click(F::kAsk);
    EXPECT_TRUE(g.IsEnabled(F::kPrompt));
    d.Click(F::kAsk);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.tableMode, 3);
  EXPECT_EQ(fmt.isJit, 1);
  EXPECT_EQ(fmt.isAsk, 0);
}

TEST_F(DeoDlgTest, CancelDiscardsLineEditsAndTheTwentyFirstLineIsRefused) {
  const DeoPart before = fmt.deo;
  script.Expect(F::kTemplate, [&](DialogDriver& d) {
    script.Expect(CDeoLinesDlg::kTemplate, [&](DialogDriver& l) {
      EXPECT_EQ(l.dialog().GetCount(CDeoLinesDlg::kList), 1);
      // 19 lines more, each through the line dialog.
      for (int i = 0; i < 19; ++i) {
        script.Expect(LN::kTemplate, [i](DialogDriver& e) {
          e.SetText(LN::kLeft, "line " + std::to_string(i));
          e.Click(ui::kIdOk);
        });
        l.Click(CDeoLinesDlg::kAdd);
      }
      EXPECT_EQ(l.dialog().GetCount(CDeoLinesDlg::kList), 20);
      l.Click(CDeoLinesDlg::kAdd);  // a 21st opens nothing: the script would fail on a dialog
      EXPECT_EQ(l.dialog().GetCount(CDeoLinesDlg::kList), 20);
      l.Select(CDeoLinesDlg::kList, 0);
      l.Click(CDeoLinesDlg::kDelete);
      EXPECT_EQ(l.dialog().GetCount(CDeoLinesDlg::kList), 19);
      l.Click(ui::kIdCancel);
    });
    d.Click(F::kHeader);
    d.Click(ui::kIdCancel);
  });
  ASSERT_EQ(Run(), ui::kIdCancel);
  EXPECT_EQ(fmt.deo, before);
}

TEST_F(DeoDlgTest, LinesEditedAndKeptByOk) {
  script.Expect(F::kTemplate, [&](DialogDriver& d) {
    script.Expect(CDeoLinesDlg::kTemplate, [&](DialogDriver& l) {
      l.Select(CDeoLinesDlg::kList, 0);
      script.Expect(LN::kTemplate, [](DialogDriver& e) {
        EXPECT_EQ(e.dialog().GetTextUtf8(LN::kLeft), "दिनांक ॰");
        EXPECT_EQ(e.dialog().GetPos(kDeoDensity), 0) << "density 3 is position 0";
        e.dialog().SetTextUtf8(LN::kCentre, "किराणा");
        e.Click(ui::kIdOk);
      });
      l.Click(CDeoLinesDlg::kEdit);
      l.Click(ui::kIdOk);
    });
    d.Click(F::kFooter);  // nothing to edit there: the footer stays empty
    d.Click(F::kHeader);
    d.Click(ui::kIdOk);
  });
  script.Expect(CDeoLinesDlg::kTemplate, [](DialogDriver& l) {
    EXPECT_EQ(l.dialog().GetCount(CDeoLinesDlg::kList), 0);
    l.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.nHeader, 1);
  EXPECT_EQ(fmt.deo.header[0].centre, "ikra\x85" "a");
  EXPECT_EQ(fmt.deo.nFooter, 0);
}

TEST_F(DeoDlgTest, RomanLineKeepsItsOtherTextsAndFieldButtonsInsertAtTheCaret) {
  DeoLine line{"naava", "ma\xB7", "x", 0, 3, 0};
  script.Expect(LN::kTemplate, [](DialogDriver& e) {
    ui::Dialog& g = e.dialog();
    EXPECT_EQ(g.GetTextUtf8(LN::kDateButton), "दिनांक");
    EXPECT_EQ(g.GetTextUtf8(LN::kNumberButton), "पावती क्रमांक");
    e.Click(LN::kRoman);
    EXPECT_FALSE(g.IsEnabled(LN::kCentre));
    EXPECT_FALSE(g.IsEnabled(kDeoDensity));
    EXPECT_FALSE(g.IsEnabled(kDeoDoubleWidth));
    EXPECT_EQ(e.Text(LN::kLeft), "naava") << "Roman script shows the codes as they stand";
    e.Click(LN::kRoman);
    EXPECT_EQ(g.GetTextUtf8(LN::kCentre), "म·") << "the centred text reappears";
    e.Focus(LN::kLeft);
    g.SetEditSel(LN::kLeft, 1, 1);
    e.Click(LN::kDateButton);
    EXPECT_EQ(g.GetTextUtf8(LN::kLeft), "न॰ाव");
    e.Click(LN::kRoman);
    e.Click(ui::kIdOk);
  });
  CDeoLineDlg dlg(line);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The changed text takes the codes of what it shows (full na, stem, va);
  // the centred text, left alone, keeps its codes.
  EXPECT_EQ(line.left, "\x89\xB0" "a\x8F");
  EXPECT_EQ(line.centre, "ma\xB7");
  EXPECT_EQ(line.right, "x");
  EXPECT_EQ(line.roman, 1);
  EXPECT_EQ(line.density, 3);
}

// 60 codes of the conjunct kra show as 180 letters: more than the edits'
// 99, which must not cut a text the user never touched.
TEST_F(DeoDlgTest, LongConjunctTextsWereCutByTheEditLimit) {
  const std::string kra60(60, '\xCB');
  DeoLine line{kra60, "pavatI \xCB" "maaMk", kra60 + "naa", 0, 3, 0};
  script.Expect(LN::kTemplate, [](DialogDriver& e) { e.Click(ui::kIdOk); });
  CDeoLineDlg dlg(line);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(line.left, kra60);
  EXPECT_EQ(line.right, kra60 + "naa");

  fmt.deo.columns[DeoPart::kItem].title = kra60;
  fmt.deo.totalTitle = kra60;
  script.Expect(F::kTemplate, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kItem].title, kra60);
  EXPECT_EQ(fmt.deo.totalTitle, kra60);
}

}  // namespace
}  // namespace vouprint
