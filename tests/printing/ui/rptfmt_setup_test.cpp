// Report Format and Printer Setup: custom page lengths clamped when the edit
// loses the focus, a printer no longer installed, "(Default)" paper, the
// refusal of a page without room, the band switches with their question,
// Cancel at either level, and EditReportFormat saving "rptopt".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "ids/dialogs/printing.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/prnsetupdlg.h"
#include "printing/ui/rptfmtdlg.h"
#include "tests/printing/report_fixture.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using printing::CPrnSetupDlg;
using printing::CRptFmtDlg;
using printing::RptFormat;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Drives Printer Setup, Report Format and EditReportFormat through queued handlers and checks what
// reaches the RptFormat or the "rptopt" file. A handler is queued with script.Expect before its
// dialog opens, because DoModal, or the Click that opens a nested dialog, does not return until
// that dialog has ended. The handler works through the DialogDriver; the checks after it look at
// the caller's format, which takes the edits on OK and keeps its old values on Cancel. Band counts
// carry three states: -1 for no band of its own, 0 for an empty one, above 0 for its lines.
std::string Chosen(DialogDriver& d, int id) {
  const int sel = d.dialog().GetCurSel(id);
  return sel < 0 ? "" : d.dialog().GetItemText(id, sel);
}

class RptFmtSetupTest : public testing_support::ModalDialogTest {
 protected:
  // The printer list is replaced before DoModal, so the tests do not depend on the machine's
  // printers; "Office Laser" stands first and is what an unknown name falls back to.
  int RunSetup(RptFormat& f) {
    CPrnSetupDlg dlg(f);
    dlg.printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer"}; };
    return dlg.DoModal();
  }
};

// The length is brought into 25 to 200 and then matched to the list again: 300 becomes 200 and 10
// becomes 25, both still Custom, while 66 lines at six to the inch is the listed "11 Inch".
TEST_F(RptFmtSetupTest, CustomPageLengthsAreClampedWhenTheEditIsLeft) {
  struct Case {
    const char* typed;
    const char* entry;
    const char* shown;
    int32_t stored;
  } cases[] = {{"300", "Custom", "200", 200}, {"10", "Custom", "25", 25}, {"66", "11 Inch", "66", 66}};
  for (const Case& c : cases) {
    RptFormat f = printing::DefaultRptFormat(0);
    script.Expect(dlgid::prn_setup::kDialog, [&](DialogDriver& d) {
      EXPECT_EQ(Chosen(d, dlgid::prn_setup::PageLen), "12 Inch");
      EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_setup::CustomLen));
      d.Select(dlgid::prn_setup::PageLen, CPrnSetupDlg::kLenCustom);
      EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_setup::CustomLen));
      EXPECT_EQ(d.Text(dlgid::prn_setup::CustomLen), "72") << "Custom starts at 72";
      d.SetText(dlgid::prn_setup::CustomLen, c.typed);
      // Moving the focus makes the edit lose it, which triggers the clamp; without this step the
      // checks below would still see the typed text.
      d.Focus(dlgid::prn_setup::PageWidth);
      EXPECT_EQ(Chosen(d, dlgid::prn_setup::PageLen), c.entry) << c.typed;
      EXPECT_EQ(d.Text(dlgid::prn_setup::CustomLen), c.shown) << c.typed;
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(RunSetup(f), ui::kIdOk);
    EXPECT_EQ(f.pageLen, c.stored) << c.typed;
  }
}

// 400 becomes 200 as the dialog opens, the same upper limit as for typed text, and shows as
// Custom. Roll has no line count, so the edit reads "N.A." and -1 is stored in place of a length.
TEST_F(RptFmtSetupTest, RollShowsNotApplicableAndStoresMinusOne) {
  RptFormat f = printing::DefaultRptFormat(0);
  f.pageLen = 400;  // out of range in the file: 200 at opening
  script.Expect(dlgid::prn_setup::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(Chosen(d, dlgid::prn_setup::PageLen), "Custom");
    EXPECT_EQ(d.Text(dlgid::prn_setup::CustomLen), "200");
    d.Select(dlgid::prn_setup::PageLen, CPrnSetupDlg::kLenRoll);
    EXPECT_EQ(d.Text(dlgid::prn_setup::CustomLen), "N.A.");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunSetup(f), ui::kIdOk);
  EXPECT_EQ(f.pageLen, -1);
}

// Neither failed lookup stops the dialog: the unknown name selects the first printer, and a
// quality outside the list selects Medium, kept as -3. OK writes these replacements back, so
// accepting without touching them still changes the format.
TEST_F(RptFmtSetupTest, APrinterNoLongerInstalledOpensWithTheFirstAndOkStoresIt) {
  RptFormat f = printing::DefaultRptFormat(0);
  f.windows = 1;
  f.printer = "Removed Printer";
  f.paper = 0;
  script.Expect(dlgid::prn_setup::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(Chosen(d, dlgid::prn_setup::Printer), "Office Laser");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_setup::Windows), 1);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_setup::Text), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_setup::PageLen));
    EXPECT_EQ(Chosen(d, dlgid::prn_setup::Paper), "(Default)");
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_setup::Quality)) << "the driver's paper: no quality";
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_setup::Landscape));
    // A paper must be named before Landscape is clicked, since "(Default)" keeps that box
    // disabled. The stored value is a paper code, not the list position: entry 4 comes back as 9.
    d.Select(dlgid::prn_setup::Paper, 4);  // A4
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_setup::Quality));
    d.Click(dlgid::prn_setup::Landscape);
    d.Click(dlgid::prn_setup::DivHorz);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunSetup(f), ui::kIdOk);
  EXPECT_EQ(f.printer, "Office Laser");
  EXPECT_EQ(f.paper, 9);
  EXPECT_EQ(f.orientation, 2);
  EXPECT_EQ(f.divHorz, 1);
  EXPECT_EQ(f.quality, -3) << "a quality not listed opened as Medium";
}

// Text and Windows are two check boxes holding one value: clearing Text checks Windows, and
// checking it again clears Windows. The other controls follow, Printer for the graphic kind and
// Make for the text kind.
TEST_F(RptFmtSetupTest, TheKindBoxesActAsOneChoice) {
  RptFormat f = printing::DefaultRptFormat(0);
  script.Expect(dlgid::prn_setup::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::prn_setup::Text);  // unchecking the text box chooses the graphic printer
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_setup::Windows), 1);
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_setup::Printer));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_setup::Make));
    d.Click(dlgid::prn_setup::Text);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_setup::Windows), 0);
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_setup::Make));
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunSetup(f), ui::kIdOk);
  EXPECT_EQ(f.windows, 0);
}

// The sum is 25 - 9 - 9 - 6 - 2 = -1 body lines, so OK is refused and the same dialog can be
// corrected. The second OK passes with top and bottom margins at 0: 25 - 6 - 2 leaves 17 lines.
TEST_F(RptFmtSetupTest, APageWithoutABodyLineIsRefusedAndTheDialogStays) {
  // 25 lines: 1.5 inch margins take 9 + 9, the six-line first header and
  // the two-line footer the rest.
  RptFormat f = printing::DefaultRptFormat(0);
  const RptFormat before = f;
  script.Expect(dlgid::prn_setup::kDialog, [&](DialogDriver& d) {
    d.Select(dlgid::prn_setup::PageLen, CPrnSetupDlg::kLenCustom);
    d.SetText(dlgid::prn_setup::CustomLen, "25");
    // Margin entry 6 is 1.5 inches: nine lines down the page, or 15 columns across it.
    d.Select(dlgid::prn_setup::Top, 6);
    d.Select(dlgid::prn_setup::Bottom, 6);
    host.ExpectMessage(CPrnSetupDlg::kMsgNoRoom);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), dlgid::prn_setup::PageLen);
    d.Select(dlgid::prn_setup::Left, 6);
    d.Select(dlgid::prn_setup::Right, 6);
    d.Select(dlgid::prn_setup::PageWidth, 6);  // 48 columns: 48 - 15 - 15 still leaves 18
    d.Select(dlgid::prn_setup::Top, 0);
    d.Select(dlgid::prn_setup::Bottom, 0);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(RunSetup(f), ui::kIdOk);
  // A single id shows that the second OK raised no message.
  EXPECT_EQ(host.MessageIds(), std::vector<int>{CPrnSetupDlg::kMsgNoRoom});
  EXPECT_EQ(f.pageLen, 25);
  EXPECT_EQ(f.colMode, 6);
  EXPECT_EQ(f.left, 6);
  EXPECT_EQ(f.top, 0);
  EXPECT_NE(f, before);
}

// The first page keeps length - 6 header - 2 footer - 9 top - 9 bottom
// lines (1.5 inch margins at 6 lines to the inch), one less without
// continuous stationery: 1 line passes, 0 and -1 (which is no roll paper
// here) are refused.
TEST_F(RptFmtSetupTest, OneBodyLinePassesAndNoneIsRefused) {
  // By the sum above 27 - 26 = 1 passes, 26 gives 0 and 25 gives -1; without continuous stationery
  // 28 - 26 - 1 = 1 passes and 27 gives 0. The 25 case matters because -1 in firstLines also
  // stands for roll paper, so a check of that value alone would let it through.
  struct Case {
    const char* length;
    bool continuous;
    bool accepted;
  } cases[] = {{"27", true, true}, {"26", true, false}, {"25", true, false}, {"28", false, true}, {"27", false, false}};
  for (const Case& c : cases) {
    RptFormat f = printing::DefaultRptFormat(0);
    f.continuous = c.continuous ? 1 : 0;
    script.Expect(dlgid::prn_setup::kDialog, [&](DialogDriver& d) {
      d.Select(dlgid::prn_setup::PageLen, CPrnSetupDlg::kLenCustom);
      d.SetText(dlgid::prn_setup::CustomLen, c.length);
      d.Select(dlgid::prn_setup::Top, 6);
      d.Select(dlgid::prn_setup::Bottom, 6);
      if (!c.accepted) host.ExpectMessage(CPrnSetupDlg::kMsgNoRoom);
      d.Click(ui::kIdOk);
      EXPECT_EQ(d.Ended(), c.accepted) << c.length << " continuous " << c.continuous;
      // A refused OK leaves the dialog open; Cancel ends it and gives RunSetup the result expected
      // below.
      if (!c.accepted) d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(RunSetup(f), c.accepted ? ui::kIdOk : ui::kIdCancel) << c.length;
    // 72 is the default length, still in place because a cancelled dialog writes nothing.
    EXPECT_EQ(f.pageLen, c.accepted ? std::atoi(c.length) : 72) << c.length;
  }
}

// The first page is counted apart from the later ones, 58 lines against 60. On roll paper the call
// still succeeds and firstLines is -1, which means no page end rather than no room.
TEST_F(RptFmtSetupTest, RoomIsMeasuredOnTheFirstAndTheOtherPages) {
  RptFormat f = printing::DefaultRptFormat(0);
  printing::RptPageRoom room;
  ASSERT_TRUE(printing::MeasureRptPage(f, room));
  // 80 - 7 - 2 characters; 72 - 6 - 2 - 3 - 3 lines, and 2 more after the first page.
  EXPECT_EQ(room.columns, 71);
  EXPECT_EQ(room.firstLines, 58);
  EXPECT_EQ(room.otherLines, 60);
  f.pageLen = -1;
  ASSERT_TRUE(printing::MeasureRptPage(f, room));
  EXPECT_EQ(room.firstLines, -1);
}

// The picker's caption proves that Properties worked on the printer selected in the list, not on
// the short name stored in the format.
TEST_F(RptFmtSetupTest, PropertiesShowThePageSetupOfTheChosenPrinter) {
  RptFormat f = printing::DefaultRptFormat(0);
  f.windows = 1;
  f.printer = "draft";
  script.Expect(dlgid::prn_setup::kDialog, [&](DialogDriver& d) {
    EXPECT_EQ(Chosen(d, dlgid::prn_setup::Printer), "Draft Printer") << "the name's start, without case";
    script.ExpectPicker("pagesetup", "");
    d.Click(dlgid::prn_setup::Properties);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(RunSetup(f), ui::kIdCancel);
  EXPECT_EQ(script.PickerCaptions(), std::vector<std::string>{"Draft Printer"});
  EXPECT_EQ(f.printer, "draft") << "Cancel writes nothing";
}

// Switching a band off loses its lines, so a band with content asks first and an empty one does
// not. No restores the check and leaves the band in place; Yes drops it, and OK stores -1 as its
// count.
TEST_F(RptFmtSetupTest, UncheckingADifferentFirstHeaderAsksAndNoKeepsIt) {
  RptFormat f = printing::DefaultRptFormat(0);
  ASSERT_EQ(f.bands[RptFormat::kFirstHeader].count, 6);
  script.Expect(dlgid::rpt_fmt::kDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(dlgid::rpt_fmt::DiffFirst), 1);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::rpt_fmt::DiffLast), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::rpt_fmt::LastFooter));
    host.ExpectMessage(CRptFmtDlg::kMsgDelete, core::kIdNo);
    d.Click(dlgid::rpt_fmt::DiffFirst);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::rpt_fmt::DiffFirst), 1) << "No keeps the check";
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::rpt_fmt::FirstHeader));
    // Checking the box gives the last page an empty footer, which is why the next click can remove
    // it without asking.
    d.Click(dlgid::rpt_fmt::DiffLast);
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::rpt_fmt::LastFooter));
    d.Click(dlgid::rpt_fmt::DiffLast);  // an empty band goes without a question
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::rpt_fmt::LastFooter));
    host.ExpectMessage(CRptFmtDlg::kMsgDelete, core::kIdYes);
    d.Click(dlgid::rpt_fmt::DiffFirst);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::rpt_fmt::FirstHeader));
    d.Click(ui::kIdOk);
  });
  CRptFmtDlg dlg(f, false);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(f.bands[RptFormat::kFirstHeader].count, -1);
  EXPECT_EQ(f.bands[RptFormat::kLastFooter].count, -1);
}

// Edits pass through two copies: Printer Setup hands its result to the Report Format copy on its
// own OK, and that copy reaches f on the outer OK. An inner Cancel leaves the middle copy at left
// = 3; the outer one drops even the margin and footer changes already accepted inside.
TEST_F(RptFmtSetupTest, CancelAtEitherLevelDiscardsTheEdits) {
  RptFormat f = printing::DefaultRptFormat(0);
  const RptFormat before = f;
  script.Expect(dlgid::rpt_fmt::kDialog, [&](DialogDriver& d) {
    // Printer Setup cancelled: the Report Format copy keeps its margin.
    script.Expect(dlgid::prn_setup::kDialog, [](DialogDriver& s) {
      s.Select(dlgid::prn_setup::Left, 0);
      s.Click(ui::kIdCancel);
    });
    d.Click(dlgid::rpt_fmt::Options);
    EXPECT_EQ(static_cast<CRptFmtDlg&>(d.dialog()).Edited().left, 3);
    // Printer Setup accepted, the designer accepted, then Report Format cancelled.
    script.Expect(dlgid::prn_setup::kDialog, [](DialogDriver& s) {
      s.Select(dlgid::prn_setup::Left, 0);
      s.Click(ui::kIdOk);
    });
    d.Click(dlgid::rpt_fmt::Options);
    EXPECT_EQ(static_cast<CRptFmtDlg&>(d.dialog()).Edited().left, 0);
    script.Expect(234, [](DialogDriver& b) {
      EXPECT_EQ(b.dialog().GetWindowText(), "Report Format Footer");
      // This click takes the footer from its default two lines to the three checked below.
      b.Click(1013);
      b.Click(ui::kIdOk);
    });
    d.Click(dlgid::rpt_fmt::Footer);
    EXPECT_EQ(static_cast<CRptFmtDlg&>(d.dialog()).Edited().bands[RptFormat::kFooter].count, 3);
    d.Click(ui::kIdCancel);
  });
  CRptFmtDlg dlg(f, false);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(f, before);
}

// Runs EditReportFormat on a CReport loaded from a temporary folder, so the saved file can be
// examined. The base is the report fixture, not ModalDialogTest, so this class sets up the
// application and checks the modal script itself.
class EditReportFormatTest : public report_testing::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ui::EnsureApplication();
  }
  // Failures noted by the modal script surface here. A handler still pending means that an
  // expected dialog never opened, which the test body alone might miss.
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  testing_support::TempDir company;
  ModalScript script;
};

// Loading from a new folder writes a complete "rptopt", which gives the bytes to compare with.
// Cancel returns 0 and leaves them alone; OK returns 1 and saves.
TEST_F(EditReportFormatTest, OkSavesTheFormatsAndCancelSavesNothing) {
  ASSERT_EQ(rep.Load(company.path()), 1);
  const std::string before = testing_support::ReadFileBytes(company / "rptopt");
  ASSERT_EQ(before.size(), printing::kRptOptSize);
  script.Expect(dlgid::rpt_fmt::kDialog, [](DialogDriver& d) {
    // Something is changed before Cancel; otherwise equal files would prove nothing.
    d.Click(dlgid::rpt_fmt::DiffLast);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(printing::EditReportFormat(rep, 0), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(company / "rptopt"), before);

  script.Expect(dlgid::rpt_fmt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Letterhead Format");
    d.Click(dlgid::rpt_fmt::DiffLast);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(printing::EditReportFormat(rep, 1), 1);
  // A second CReport reads the file itself; rep holds the edit in memory and would show it even
  // without a save.
  printing::CReport reread;
  ASSERT_EQ(reread.Load(company.path()), 1);
  EXPECT_EQ(reread.GetFormat(1).bands[RptFormat::kLastFooter].count, 0) << "an empty last-page footer of its own";
  EXPECT_EQ(reread.GetFormat(0).bands[RptFormat::kLastFooter].count, -1);
}

// A save the disk refused once returned 1 as if "rptopt" held the edit and
// told the user nothing; the next open lost it.
TEST_F(EditReportFormatTest, RefusedSaveIsReportedAndNotTakenForSuccess) {
  const std::string folder = company / "gone";
  ASSERT_TRUE(plat::MakePath(folder));
  ASSERT_EQ(rep.Load(folder), 1);
  // rmdir removes only an empty folder, so the "rptopt" that Load wrote has to go first.
  ASSERT_TRUE(plat::RemoveFile(folder + "/rptopt"));
  ASSERT_EQ(::rmdir(folder.c_str()), 0);  // the folder is gone: nothing can be written
  script.Expect(dlgid::rpt_fmt::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::rpt_fmt::DiffLast);
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(printing::kMsgFormatsNotSaved);
  // The user pressed OK, yet the result is 0 as for Cancel: a caller cannot take 0 to mean that
  // the formats in memory are unchanged.
  EXPECT_EQ(printing::EditReportFormat(rep, 0), 0);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{printing::kMsgFormatsNotSaved});
  EXPECT_EQ(rep.GetFormat(0).bands[RptFormat::kLastFooter].count, 0) << "the edit stays for this run";
}

}  // namespace
