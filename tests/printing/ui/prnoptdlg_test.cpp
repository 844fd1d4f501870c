// Printer Options: the controls from the format and back, paper codes not in
// the list, border styles, a printer no longer installed, and the refusals of
// page sizes that are not numbers or leave no room; Cancel changes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/company/global.h"
#include "ids/dialogs/printing.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/prnoptdlg.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using printing::CPrnOptDlg;
using printing::StatnFormat;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The tests fill a StatnFormat, open the dialog on it and check which fields it holds after OK or
// Cancel. The dialog reaches its printer list and its band and font editors through replaceable
// members, so a test can supply its own or let the real editors open.
class PrnOptTest : public testing_support::ModalDialogTest {
 protected:
  int Run(StatnFormat& f, bool letterhead = false) {
    CPrnOptDlg dlg(f, letterhead);
    // A fixed printer list keeps the results independent of what is installed on the machine; the
    // order matters, since the first name is the fallback.
    dlg.printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer"}; };
    return dlg.DoModal();
  }
  // Needs a current selection in the list, as its index is passed straight on to GetItemText.
  static std::string Chosen(DialogDriver& d, int id) {
    return d.dialog().GetItemText(id, d.dialog().GetCurSel(id));
  }
};

TEST_F(PrnOptTest, UnlistedPaperShowsLegalAndOkStoresFive) {
  StatnFormat f;
  f.windows = 1;
  f.printer = "Draft";
  // OK stores the code of the row shown, so 256 becomes 5 although the script never touches the
  // paper list.
  f.paper = 256;
  script.Expect(301, [&](DialogDriver& d) {
    EXPECT_EQ(Chosen(d, dlgid::prn_opt::Paper), "Legal, 8.5 x 14 inches");
    EXPECT_EQ(Chosen(d, dlgid::prn_opt::Printer), "Draft Printer") << "the first printer the name starts";
    // With windows set, the page width in characters is not editable and the printer list is; a
    // later test switches between the two states.
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_opt::Width));
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_opt::Printer));
    // Margins are held in hundredths of an inch, so 0.90 stands for 90, just as 3.40 is stored as
    // 340 further down.
    EXPECT_EQ(d.Text(dlgid::prn_opt::Left), "0.90");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(f), ui::kIdOk);
  EXPECT_EQ(f.paper, 5);
  EXPECT_EQ(f.printer, "Draft Printer");
}

TEST_F(PrnOptTest, PrinterNoLongerInstalledOpensWithTheFirst) {
  StatnFormat f;
  f.windows = 1;
  // No listed name starts with this text, so the first printer is selected, and OK replaces the
  // old name for good.
  f.printer = "Removed Printer";
  script.Expect(301, [&](DialogDriver& d) {
    EXPECT_EQ(Chosen(d, dlgid::prn_opt::Printer), "Office Laser");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(f), ui::kIdOk);
  EXPECT_EQ(f.printer, "Office Laser");
}

TEST_F(PrnOptTest, BorderLinesFromRadiosAndCheck) {
  struct Case {
    int radio;
    bool ascii;
    // With the ASCII check on, horizontal lines give 0 and boxes 1; with it off each is 2 higher,
    // giving 2 and 3. No lines gives 4, here with the check on.
    int stored;
  } cases[] = {{dlgid::prn_opt::HorzLines, false, 2}, {dlgid::prn_opt::HorzLines, true, 0},
               {dlgid::prn_opt::BoxLines, true, 1},   {dlgid::prn_opt::BoxLines, false, 3},
               {dlgid::prn_opt::NoLines, true, 4}};
  for (const Case& c : cases) {
    StatnFormat f;
    f.border = printing::kBorderNone;
    script.Expect(301, [&](DialogDriver& d) {
      d.Click(c.radio);
      // A click toggles the check, so it is clicked only when its state differs from the wanted
      // one.
      if ((d.dialog().GetCheck(dlgid::prn_opt::Ascii) != 0) != c.ascii) d.Click(dlgid::prn_opt::Ascii);
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(Run(f), ui::kIdOk);
    EXPECT_EQ(f.border, c.stored) << "radio " << c.radio << " ascii " << c.ascii;
  }
}

TEST_F(PrnOptTest, PageWidthNotANumberIsRefusedAndTheDialogStays) {
  StatnFormat f;
  const StatnFormat before = f;
  script.Expect(301, [&](DialogDriver& d) {
    d.SetText(dlgid::prn_opt::Width, "abc");
    // The message has to be announced before the click that raises it.
    host.ExpectMessage(CPrnOptDlg::kMsgNotNumber);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), dlgid::prn_opt::Width);
    d.SetText(dlgid::prn_opt::Width, "136");
    // Blanks around a number are accepted: " 66 " is stored as 66.
    d.SetText(dlgid::prn_opt::Height, " 66 ");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(f), ui::kIdOk);
  EXPECT_EQ(f.width, 136);
  EXPECT_EQ(f.height, 66);
  // Exactly one message: the second OK, in the same open dialog, must pass without another.
  EXPECT_EQ(host.MessageIds(), std::vector<int>{CPrnOptDlg::kMsgNotNumber});
  EXPECT_EQ(f.left, before.left);
}

TEST_F(PrnOptTest, PageWithoutRoomIsRefused) {
  // 10 lines of 1/6 inch: 0.60 + 0.60 inch margins take 8, a 2-line band the rest.
  StatnFormat f;
  f.bands[1].count = 2;
  script.Expect(301, [&](DialogDriver& d) {
    d.SetText(dlgid::prn_opt::Height, "10");
    host.ExpectMessage(CPrnOptDlg::kMsgNoRoom);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "no body line left";
    // 11 lines less 8 for the margins and 2 for the band leave 1 body line, so the height passes
    // and the next refusal can only come from the width.
    d.SetText(dlgid::prn_opt::Height, "11");
    d.SetText(dlgid::prn_opt::Left, "4.50");
    d.SetText(dlgid::prn_opt::Right, "3.50");
    host.ExpectMessage(CPrnOptDlg::kMsgNoRoom);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "80 characters less 45 and 35 leave none";
    // 3.40 inches take 34 characters, leaving 80 - 45 - 34 = 1, which is enough.
    d.SetText(dlgid::prn_opt::Right, "3.40");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(f), ui::kIdOk);
  EXPECT_EQ(f.height, 11);
  EXPECT_EQ(f.right, 340);
}

TEST_F(PrnOptTest, CancelLeavesTheFormatAndLetterheadCaption) {
  StatnFormat f;
  f.alwaysCompressed = 1;
  f.compressWider = 1;
  const StatnFormat before = f;
  script.Expect(301, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Letterhead Format");
    // The check is disabled but keeps showing its stored value, so compressWider is not lost while
    // alwaysCompressed is on.
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_opt::CompWider)) << "always compressed disables it";
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_opt::CompWider), 1);
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_opt::FirstHeaderBtn));
    // Switching to a Windows printer enables the printer list and disables the page height at
    // once, without closing the dialog.
    d.Click(dlgid::prn_opt::Windows);
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::prn_opt::Printer));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::prn_opt::Height));
    d.SetText(dlgid::prn_opt::Top, "1.25");
    d.Click(ui::kIdCancel);
  });
  ASSERT_EQ(Run(f, true), ui::kIdCancel);
  EXPECT_TRUE(f == before);
}

TEST_F(PrnOptTest, BandAndFontEditsReachTheFormatOnlyOnOk) {
  // The same edits run once with each answer, so the only difference between the rounds is Cancel
  // or OK.
  for (int answer : {ui::kIdCancel, ui::kIdOk}) {
    StatnFormat f;
    script.Expect(301, [&](DialogDriver& d) {
      d.Click(dlgid::prn_opt::Footer);
      d.Click(dlgid::prn_opt::Font);
      d.Click(answer);
    });
    // Run is not used here because the band and font editors must be replaced before DoModal.
    CPrnOptDlg dlg(f, false);
    dlg.printerNames = [] { return std::vector<std::string>{"Office Laser"}; };
    std::string title;
    // The editor changes the format it is handed and returns true. The Cancel round shows that
    // such a change must not reach f before OK.
    dlg.editBand = [&](StatnFormat& w, int band, const std::string& t) {
      title = t;
      w.bands[size_t(band)].count = 1;
      return true;
    };
    dlg.editFont = [](StatnFormat& w, bool) {
      w.altFill = 1;
      return true;
    };
    ASSERT_EQ(dlg.DoModal(), answer);
    EXPECT_EQ(title, "Report Footer");
    // The footer is band 2. After Cancel the count must still be that of a fresh StatnFormat,
    // whatever that default is.
    EXPECT_EQ(f.bands[2].count, answer == ui::kIdOk ? 1 : StatnFormat().bands[2].count);
    EXPECT_EQ(f.altFill, answer == ui::kIdOk ? 1 : 0);
  }
}

TEST_F(PrnOptTest, TheButtonsOpenTheDesignerPrinterFontsAndThePageSetup) {
  StatnFormat f;
  f.windows = 1;
  f.printer = "Draft";
  script.Expect(301, [&](DialogDriver& d) {
    // The inner script is queued just before the click that opens its dialog, and it runs to its
    // end within that click.
    script.Expect(234, [](DialogDriver& b) {
      EXPECT_EQ(b.dialog().GetWindowText(), "Report Header");
      b.Click(1013);  // "&Add Line"
      b.SetText(1492, "{rptName}");
      b.Click(ui::kIdOk);
    });
    d.Click(dlgid::prn_opt::Header);
    script.Expect(282, [](DialogDriver& p) {
      EXPECT_TRUE(p.dialog().IsEnabled(1408)) << "a graphic printer chooses its font";
      p.Click(1421);  // titles bold
      p.Click(1133);  // fill alternate lines
      p.Click(ui::kIdOk);
    });
    d.Click(dlgid::prn_opt::Font);
    script.ExpectPicker("pagesetup", "");
    d.Click(dlgid::prn_opt::Properties);
    d.Click(ui::kIdOk);
  });
  // Only printerNames is replaced, so the Header and Font buttons open the real dialogs 234 and
  // 282.
  CPrnOptDlg dlg(f, true);
  dlg.printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer"}; };
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The page setup is opened for the full name of the selected printer, not for the stored prefix
  // "Draft".
  EXPECT_EQ(script.PickerCaptions(), std::vector<std::string>{"Draft Printer"});
  EXPECT_EQ(f.bands[1].count, StatnFormat().bands[1].count + 1);
  // The added line goes last, at index count - 1, and the typed text lands in its cell 1.
  EXPECT_EQ(f.bands[1].lines[size_t(f.bands[1].count - 1)].cells[1].text, "{rptName}");
  EXPECT_EQ(f.attrs.titleStyle, printing::kRptBold);
  EXPECT_EQ(f.altFill, 1);
}

// A stationery save the disk refused once returned 1 as if "statnopt" held
// the edit and told the user nothing; the next open lost it.
TEST_F(PrnOptTest, RefusedStationerySaveIsReportedAndNotTakenForSuccess) {
  testing_support::TempDir dir;
  const std::string folder = dir / "gone";
  ASSERT_TRUE(plat::MakePath(folder));
  // The company path and the stationery are shared by the whole process, so both are reset at the
  // end; otherwise later tests would see this folder and the width 132.
  core::Global().SetCompanyPath(folder);
  printing::Statn().SetDefaults();
  // rmdir removes only an empty folder, so this also shows that nothing has been written there
  // yet.
  ASSERT_EQ(::rmdir(folder.c_str()), 0);  // the folder is gone: nothing can be written
  script.Expect(301, [](DialogDriver& d) {
    d.SetText(dlgid::prn_opt::Width, "132");
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(printing::kMsgFormatsNotSaved);
  // The user pressed OK, yet the result is 0 because the save failed.
  EXPECT_EQ(printing::EditStationery(0), 0);
  core::Global().SetCompanyPath("");
  EXPECT_EQ(host.MessageIds(), std::vector<int>{printing::kMsgFormatsNotSaved});
  EXPECT_EQ(printing::Statn().GetFormat(0).width, 132) << "the edit stays for this run";
  printing::Statn().SetDefaults();
}

}  // namespace
