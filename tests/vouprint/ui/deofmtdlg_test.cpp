// The Devanagari bill format dialogs: columns, widths and texts from and into
// the format through the character assignment, the enabling rules, the line
// list's limit, Cancel discarding line edits, Roman lines and field buttons.
#include <gtest/gtest.h>

#include "ids/dialogs/vouprint.h"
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

// Checks the two Devanagari dialogs by running them modally against scripted handlers. A test
// registers a handler per expected dialog, opens one with DoModal, and the handlers click and type
// while it runs. CDeoFmtDlg works on the fixture's fmt and CDeoLineDlg on a local DeoLine, so what
// OK stored is read from those objects afterwards. Handlers must be registered before the click
// that opens their dialog.
class DeoDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    fmt.format = kFmtDeo;
    fmt.isJit = 1;
    fmt.isAsk = 1;
    fmt.prompt = "Print the bill?";
    // Title codes, the enabled flag, then the width in hundredths: 250 shows as "2.50".
    fmt.deo.columns[DeoPart::kItem] = {"vastaU", 1, 250};
    fmt.deo.totalTitle = "ekUNa";
    // Bit 1 is double height and bit 2 double width, so 1 ticks only Double Height and both
    // together store 3.
    fmt.deo.tableMode = 1;
    fmt.deo.tableDensity = 1;  // slider position 3
    fmt.deo.nHeader = 1;
    fmt.deo.header[0] = {"idnaaMk \xB0", "", "", 0, 3, 0};
  }
  // Failures noted while dialogs ran surface here, and a handler still pending means an expected
  // dialog did not open.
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

// The table is a permutation of 0 to 7, so a density belongs to one position: position 7 gives
// density 0, and density 0 leads back to 7.
TEST(DeoDensity, SliderPositionsMapToDensities) {
  const int m[8] = {3, 7, 2, 1, 6, 4, 5, 0};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(DeoDensityOf(p), m[p]) << p;
  EXPECT_EQ(DeoPositionOf(2), 2) << "positions 2 and 3 both print at 120 dots: the first is shown";
  EXPECT_EQ(DeoPositionOf(0), 7);
}

TEST_F(DeoDlgTest, ShowsTheFormatAndStoresItBack) {
  script.Expect(dlgid::deo_fmt::kDialog, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.GetTextUtf8(F::kColumns[DeoPart::kItem].title), "वस्तू") << "shown through the assignment";
    EXPECT_EQ(d.Text(F::kColumns[DeoPart::kItem].width), "2.50");
    EXPECT_EQ(g.GetCheck(F::kColumns[DeoPart::kItem].check), 1);
    EXPECT_EQ(g.GetCheck(F::kColumns[DeoPart::kSerial].check), 0);
    EXPECT_EQ(g.GetPos(dlgid::deo_fmt::Density), 3);
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::DoubleHeight), 1);
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::DoubleWidth), 0);
    EXPECT_TRUE(g.IsEnabled(dlgid::deo_fmt::Prompt));
    // Parsed back to hundredths: "8.00" is stored as 800, and "1.25" below as 125.
    d.SetText(dlgid::deo_fmt::PageWidth, "8.00");
    d.Click(F::kColumns[DeoPart::kAmount].check);
    g.SetTextUtf8(F::kColumns[DeoPart::kAmount].title, "रक्कम");
    d.SetText(F::kColumns[DeoPart::kAmount].width, "1.25");
    d.SetText(F::kColumns[DeoPart::kQty].title, "nga");  // typed with the Latin keys
    d.Click(dlgid::deo_fmt::QtyTotal);
    // Position 7 stands for density 0, which is what must be stored, not the position itself.
    g.SetPos(dlgid::deo_fmt::Density, 7);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.pageWidth, 800);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].enabled, 1);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].width, 125);
  // र, half ka, ka, ma: the codes of the assignment.
  EXPECT_EQ(fmt.deo.columns[DeoPart::kAmount].title, "r\xB5k\x8C");
  // Latin letters typed into a title are already codes, so they pass through unconverted.
  EXPECT_EQ(fmt.deo.columns[DeoPart::kQty].title, "nga");
  EXPECT_EQ(fmt.deo.columns[DeoPart::kItem].title, "vastaU") << "an untouched title keeps its codes";
  EXPECT_EQ(fmt.deo.totalTitle, "ekUNa");
  EXPECT_EQ(fmt.deo.qtyTotal, 1);
  EXPECT_EQ(fmt.deo.tableDensity, 0);
  EXPECT_EQ(fmt.deo.tableMode, 1);
  EXPECT_EQ(fmt.prompt, "Print the bill?");
}

TEST_F(DeoDlgTest, DoubleWidthLocksDoubleHeightAndPrintingRulesEnableTheAsk) {
  script.Expect(dlgid::deo_fmt::kDialog, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    // SetUp's mode 1 has Double Height ticked already; ticking Double Width keeps it ticked and
    // locks it.
    d.Click(dlgid::deo_fmt::DoubleWidth);
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::DoubleHeight), 1);
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_fmt::DoubleHeight));
    d.Click(dlgid::deo_fmt::DoubleWidth);
    EXPECT_TRUE(g.IsEnabled(dlgid::deo_fmt::DoubleHeight));
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::DoubleHeight), 1) << "clearing Double Width leaves Double Height ticked";
    // Ticked a third time so that OK stores mode 3, 1 for the height plus 2 for the width.
    d.Click(dlgid::deo_fmt::DoubleWidth);
    // Clearing "Print Immediately" clears "Ask" for good.
    d.Click(dlgid::deo_fmt::Jit);
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::Ask), 0);
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_fmt::Ask));
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_fmt::Prompt));
    // Ticking it again frees Ask but does not restore its tick, so the prompt stays disabled until
    // Ask itself is clicked.
    d.Click(dlgid::deo_fmt::Jit);
    EXPECT_TRUE(g.IsEnabled(dlgid::deo_fmt::Ask));
    EXPECT_EQ(g.GetCheck(dlgid::deo_fmt::Ask), 0);
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_fmt::Prompt)) << "the prompt follows Ask";
    d.Click(dlgid::deo_fmt::Ask);
    EXPECT_TRUE(g.IsEnabled(dlgid::deo_fmt::Prompt));
    // Ask ends unticked while Jit ends ticked, hence isAsk 0 beside isJit 1 below.
    d.Click(dlgid::deo_fmt::Ask);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.tableMode, 3);
  EXPECT_EQ(fmt.isJit, 1);
  EXPECT_EQ(fmt.isAsk, 0);
}

TEST_F(DeoDlgTest, CancelDiscardsLineEditsAndTheTwentyFirstLineIsRefused) {
  // A whole copy, so the comparison at the end covers the header lines as well as the plain
  // settings.
  const DeoPart before = fmt.deo;
  script.Expect(dlgid::deo_fmt::kDialog, [&](DialogDriver& d) {
    // Registered from inside the outer handler, just before the Header click that opens the line
    // list.
    script.Expect(dlgid::deo_lines::kDialog, [&](DialogDriver& l) {
      EXPECT_EQ(l.dialog().GetCount(dlgid::deo_lines::List), 1);
      // 19 lines more, each through the line dialog.
      for (int i = 0; i < 19; ++i) {
        // One handler per Add click, since each click opens its own line dialog. The index is
        // captured by value because it changes with the loop.
        script.Expect(dlgid::deo_line::kDialog, [i](DialogDriver& e) {
          e.SetText(dlgid::deo_line::Left, "line " + std::to_string(i));
          e.Click(ui::kIdOk);
        });
        l.Click(dlgid::deo_lines::Add);
      }
      EXPECT_EQ(l.dialog().GetCount(dlgid::deo_lines::List), 20);
      l.Click(dlgid::deo_lines::Add);  // a 21st opens nothing: the script would fail on a dialog
      EXPECT_EQ(l.dialog().GetCount(dlgid::deo_lines::List), 20);
      // Deleting the line that came from the format makes the list differ from fmt in content too,
      // not just in length.
      l.Select(dlgid::deo_lines::List, 0);
      l.Click(dlgid::deo_lines::Delete);
      EXPECT_EQ(l.dialog().GetCount(dlgid::deo_lines::List), 19);
      l.Click(ui::kIdCancel);
    });
    d.Click(dlgid::deo_fmt::Header);
    d.Click(ui::kIdCancel);
  });
  ASSERT_EQ(Run(), ui::kIdCancel);
  EXPECT_EQ(fmt.deo, before);
}

TEST_F(DeoDlgTest, LinesEditedAndKeptByOk) {
  // The two line lists share one template id, so their handlers are told apart by order. The
  // footer's is registered before Run and the header's only once this handler is running, which is
  // why Footer is clicked first.
  script.Expect(dlgid::deo_fmt::kDialog, [&](DialogDriver& d) {
    script.Expect(dlgid::deo_lines::kDialog, [&](DialogDriver& l) {
      l.Select(dlgid::deo_lines::List, 0);
      script.Expect(dlgid::deo_line::kDialog, [](DialogDriver& e) {
        EXPECT_EQ(e.dialog().GetTextUtf8(dlgid::deo_line::Left), "दिनांक ॰");
        EXPECT_EQ(e.dialog().GetPos(dlgid::deo_line::Density), 0) << "density 3 is position 0";
        e.dialog().SetTextUtf8(dlgid::deo_line::Centre, "किराणा");
        e.Click(ui::kIdOk);
      });
      l.Click(dlgid::deo_lines::Edit);
      l.Click(ui::kIdOk);
    });
    d.Click(dlgid::deo_fmt::Footer);  // nothing to edit there: the footer stays empty
    d.Click(dlgid::deo_fmt::Header);
    // Line edits reach fmt only through this OK as well; the list's own OK hands them to the
    // format dialog.
    d.Click(ui::kIdOk);
  });
  script.Expect(dlgid::deo_lines::kDialog, [](DialogDriver& l) {
    EXPECT_EQ(l.dialog().GetCount(dlgid::deo_lines::List), 0);
    l.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(), ui::kIdOk);
  // Editing replaces the selected line, so the count stays 1.
  EXPECT_EQ(fmt.deo.nHeader, 1);
  // The literal is split because "a" is a hex digit: unsplit, the escape would swallow it. The
  // codes hold the sign i ahead of its consonant, though Unicode puts it after.
  EXPECT_EQ(fmt.deo.header[0].centre, "ikra\x85" "a");
  EXPECT_EQ(fmt.deo.nFooter, 0);
}

TEST_F(DeoDlgTest, RomanLineKeepsItsOtherTextsAndFieldButtonsInsertAtTheCaret) {
  // The line dialog is opened directly on this local line, without the format dialog around it.
  DeoLine line{"naava", "ma\xB7", "x", 0, 3, 0};
  script.Expect(dlgid::deo_line::kDialog, [](DialogDriver& e) {
    ui::Dialog& g = e.dialog();
    EXPECT_EQ(g.GetTextUtf8(dlgid::deo_line::DateButton), "दिनांक");
    EXPECT_EQ(g.GetTextUtf8(dlgid::deo_line::NumberButton), "पावती क्रमांक");
    e.Click(dlgid::deo_line::Roman);
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_line::Centre));
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_line::Density));
    EXPECT_FALSE(g.IsEnabled(dlgid::deo_line::DoubleWidth));
    EXPECT_EQ(e.Text(dlgid::deo_line::Left), "naava") << "Roman script shows the codes as they stand";
    e.Click(dlgid::deo_line::Roman);
    EXPECT_EQ(g.GetTextUtf8(dlgid::deo_line::Centre), "म·") << "the centred text reappears";
    e.Focus(dlgid::deo_line::Left);
    // The shown text is three characters, na, the sign aa and va; caret 1 lies between the first
    // two, so the date sign lands there.
    g.SetEditSel(dlgid::deo_line::Left, 1, 1);
    e.Click(dlgid::deo_line::DateButton);
    EXPECT_EQ(g.GetTextUtf8(dlgid::deo_line::Left), "न॰ाव");
    // Roman is ticked again before OK, so the line is stored as Roman while its disabled centre
    // text and density must survive.
    e.Click(dlgid::deo_line::Roman);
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
  // 60 codes at three letters each show as 180. Reading back an edit cut at 99 letters would leave
  // 33 conjuncts, so OK must keep the stored codes of an unchanged text.
  const std::string kra60(60, '\xCB');
  DeoLine line{kra60, "pavatI \xCB" "maaMk", kra60 + "naa", 0, 3, 0};
  script.Expect(dlgid::deo_line::kDialog, [](DialogDriver& e) { e.Click(ui::kIdOk); });
  CDeoLineDlg dlg(line);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(line.left, kra60);
  EXPECT_EQ(line.right, kra60 + "naa");

  // The same long text goes through the format dialog's column title and total title, which must
  // also survive an OK with nothing typed.
  fmt.deo.columns[DeoPart::kItem].title = kra60;
  fmt.deo.totalTitle = kra60;
  script.Expect(dlgid::deo_fmt::kDialog, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  ASSERT_EQ(Run(), ui::kIdOk);
  EXPECT_EQ(fmt.deo.columns[DeoPart::kItem].title, kra60);
  EXPECT_EQ(fmt.deo.totalTitle, kra60);
}

}  // namespace
}  // namespace vouprint
