// Menu commands of the assembled program that had no handler: Renumber
// Vouchers, Logo Bitmap 1-3, Toolbar and Status Bar; the frame's placement
// at start-up and after the credits; Select Company over the main view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/company/company.h"
#include "core/values/date.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/dc.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/sys.h"
#include "printing/page/page_join.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/add_account.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class MenuCmdsTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    ProgramFixture::TearDown();
  }
  // A bitmap file of `width` pixels across, filled with `colour`.
  std::string MakeBitmap(const std::string& name, int width, ui::ColorRef colour) {
    const std::string path = files / name;
    EXPECT_TRUE(ui::Bitmap::Create(width, 4, colour).SaveBmp(path));
    return path;
  }
  ModalScript script;
  testing_support::TempDir files;
};

// "Renumber Vouchers" was grey for every user: nothing handled 32816.
TEST_F(MenuCmdsTest, RenumberVouchersRunsTheRenumberingForAUserWithTheRight) {
  ASSERT_EQ(OpenNewCompany(), 1);
  host->ExpectMessage(61466);
  ASSERT_TRUE(App().Commands().Run(32816));
  EXPECT_NE(std::find(host->progress.begin(), host->progress.end(), "Renumbering Vouchers"), host->progress.end());
  // Without Company Modifications the command is not offered.
  core::UserRec& user = core::Company().CurUser();
  const core::UserRec saved = user;
  user.maskA = 0x10000;
  EXPECT_FALSE(App().Commands().State(32816).enabled);
  user = saved;
}

// "Data Entered Up To" of Select Company kept the date the header had when the
// company was last closed, and "MaxDate:" kept a deleted voucher's date and
// showed a date before the books for a new company: both show the latest
// voucher there is. Without one the status bar says so, and Select Company
// gives the first day of the books, as the restore list does.
TEST_F(MenuCmdsTest, LastVoucherDateFollowsAddsAndDeletesAtOnce) {
  ASSERT_EQ(OpenNewCompany(), 1);
  ui::testing::FrameDriver frame(App().Frame().Bars());
  // The Select Company row of the open company, as the list shows it.
  auto listed = [&] {
    std::string shown = "(not shown)";
    script.Expect(131, [&](DialogDriver& d) {
      for (int row = 0; row < d.dialog().GetRowCount(1004); ++row)
        if (d.dialog().GetCell(1004, row, 1) == core::Company().hdr.name) shown = d.dialog().GetCell(1004, row, 3);
      d.Key(ui::kVkEscape);
    });
    EXPECT_TRUE(App().Commands().Run(32772));
    EXPECT_TRUE(core::Company().isOpen) << "Esc keeps the company open";
    return shown;
  };
  App().Frame().UpdateStatusPanes();
  EXPECT_EQ(frame.Pane(3), "No Vouchers");
  EXPECT_EQ(listed(), core::DateText(core::MakeDate(core::Company().hdr.firstMonth, 1)));

  const int rent = testing_support::AddAccount("Rent", model::kGrpExpIndirect);
  const int cash = testing_support::AddAccount("Petty Cash", model::kGrpCash);
  ASSERT_GE(rent, 0);
  ASSERT_GE(cash, 0);
  const int32_t first = core::Company().hdr.firstMonth;
  auto pay = [&](int32_t date) {
    model::CVoucher v(date);
    v.hdr.type = model::kVtPayment;
    v.hdr.cASplit = 2;
    v.lines[0].acc = cash;
    v.lines[0].amt = -10;
    v.lines[1].acc = rent;
    v.lines[1].amt = 10;
    EXPECT_EQ(model::VouList().Add(v), 1);
    return model::VouList().VouCount() - 1;
  };
  const int32_t may5 = core::MakeDate(first + 1, 5), may6 = core::MakeDate(first + 1, 6);
  pay(may5);
  const int32_t later = pay(may6);
  App().Frame().UpdateStatusPanes();
  EXPECT_EQ(frame.Pane(3), std::string("MaxDate:") + core::DateText(may6));
  EXPECT_EQ(listed(), core::DateText(may6)) << "while the company is open";

  ASSERT_EQ(model::VouList().Delete(later), 1);
  App().Frame().UpdateStatusPanes();
  EXPECT_EQ(frame.Pane(3), std::string("MaxDate:") + core::DateText(may5));
  EXPECT_EQ(listed(), core::DateText(may5));
}

// "Logo Bitmap 1/2/3" were grey: the company's logos could not be set.
TEST_F(MenuCmdsTest, LogoBitmapCopiesTheFileAndAsksBeforeReplacingALoadedLogo) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const std::string first = MakeBitmap("first.bmp", 6, 0x0000FF), second = MakeBitmap("second.bmp", 9, 0x00FF00);
  const std::string target = plat::JoinPath(core::Company().FolderPath(), "LOGO2.BMP");
  script.ExpectPicker("open", first);
  host->ExpectMessage(1670);
  ASSERT_TRUE(App().Commands().Run(32907));
  // The confirmation is news, not a warning: it once showed a warning icon.
  ASSERT_EQ(host->seen().back().id, 1670);
  EXPECT_EQ(host->seen().back().style & 0xF0, unsigned(core::kMbIconInformation));
  EXPECT_EQ(testing_support::ReadFileBytes(target), testing_support::ReadFileBytes(first));
  ASSERT_FALSE(printing::CompanyLogos().logo[1].IsNull()) << "the logos were not loaded again";
  EXPECT_EQ(printing::CompanyLogos().logo[1].Width(), 6);
  EXPECT_TRUE(printing::CompanyLogos().logo[0].IsNull());

  // A loaded logo is replaced only after Yes.
  script.ExpectPicker("open", second);
  host->ExpectMessage(1671, core::kIdNo);
  ASSERT_TRUE(App().Commands().Run(32907));
  EXPECT_EQ(testing_support::ReadFileBytes(target), testing_support::ReadFileBytes(first));
  script.ExpectPicker("open", second);
  host->ExpectMessage(1671, core::kIdYes);
  host->ExpectMessage(1670);
  ASSERT_TRUE(App().Commands().Run(32907));
  EXPECT_EQ(testing_support::ReadFileBytes(target), testing_support::ReadFileBytes(second));
  EXPECT_EQ(printing::CompanyLogos().logo[1].Width(), 9);

  // Cancelling the picker changes nothing.
  script.ExpectPicker("open", "", false);
  ASSERT_TRUE(App().Commands().Run(32906));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), "LOGO1.BMP")));
  // Only with the voucher printing format right.
  core::UserRec& user = core::Company().CurUser();
  const core::UserRec saved = user;
  user.maskA = 0x10000;
  for (int id : {32906, 32907, 32908}) EXPECT_FALSE(App().Commands().State(id).enabled) << id;
  user = saved;
}

// A damaged or empty file chosen as a logo is copied as asked; loading it
// leaves that logo empty and the program running.
TEST_F(MenuCmdsTest, LogoBitmapOfADamagedFileLeavesTheLogoEmpty) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const struct {
    const char* name;
    std::string bytes;
  } kFiles[] = {{"empty.bmp", ""}, {"short.bmp", "BM\x10\x00"}, {"text.bmp", "not a bitmap at all\n"}};
  for (const auto& f : kFiles) {
    const std::string chosen = plat::JoinPath(files.path(), f.name);
    testing_support::WriteFileBytes(chosen, f.bytes);
    script.ExpectPicker("open", chosen);
    host->ExpectMessage(1670);
    ASSERT_TRUE(App().Commands().Run(32908)) << f.name;
    EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(core::Company().FolderPath(), "LOGO3.BMP")), f.bytes)
        << f.name;
    EXPECT_TRUE(printing::CompanyLogos().logo[2].IsNull()) << f.name;
  }
}

// "Toolbar" and "Status Bar" were grey: the bars could not be hidden.
TEST_F(MenuCmdsTest, ToolbarAndStatusBarShowAndHideWithTheirTick) {
  ui::FrameBars& bars = App().Frame().Bars();
  struct Case {
    int id;
    bool (ui::FrameBars::*shown)() const;
  } cases[] = {{59392, &ui::FrameBars::ToolbarShown}, {59393, &ui::FrameBars::StatusBarShown}};
  for (const Case& c : cases) {
    ASSERT_TRUE((bars.*c.shown)()) << c.id;
    EXPECT_TRUE(App().Commands().State(c.id).checked) << c.id;
    ASSERT_TRUE(App().Commands().Run(c.id)) << c.id << " works without a company";
    EXPECT_FALSE((bars.*c.shown)()) << c.id;
    EXPECT_FALSE(App().Commands().State(c.id).checked) << c.id;
    ASSERT_TRUE(App().Commands().Run(c.id));
    EXPECT_TRUE((bars.*c.shown)()) << c.id;
    EXPECT_TRUE(App().Commands().State(c.id).checked) << c.id;
  }
  // Hiding one leaves the other.
  ASSERT_TRUE(App().Commands().Run(59392));
  EXPECT_TRUE(bars.StatusBarShown());
  ASSERT_TRUE(App().Commands().Run(59392));
}

// Without a window manager the frame opened at 534 x 114 pixels.
TEST_F(MenuCmdsTest, FrameCoversTheScreensAvailableAreaAtStartUp) {
  ui::testing::FrameDriver(App().Frame().Bars()).Pump(20);
  const ui::Rect area = ui::ScreenArea();
  const ui::Rect frame = App().Frame().Window().WindowRect();
  // Borders may lie past the area's edges, as a maximised window's do.
  EXPECT_LE(frame.left, area.left);
  EXPECT_LE(frame.top, area.top);
  EXPECT_GE(frame.right, area.right);
  EXPECT_GE(frame.bottom, area.bottom);
  EXPECT_LE(frame.Width(), area.Width() + 16);
  EXPECT_LE(frame.Height(), area.Height() + 16);
}

// After the credits the frame stayed where it was.
TEST_F(MenuCmdsTest, AfterTheCreditsTheFrameGoesToTheCornerAt800By600) {
  ASSERT_EQ(OpenNewCompany(), 1);
  script.Expect(100, [this](DialogDriver& d) {
    script.Expect(213, [](DialogDriver& credits) { credits.Key(ui::kVkEscape); });
    d.Type("korvo");
  });
  ASSERT_TRUE(App().Commands().Run(57664));
  EXPECT_EQ(App().Frame().Window().WindowRect(), (ui::Rect{0, 0, 800, 600}));
  // Closing the About box with a click leaves the frame alone.
  App().Frame().Window().ShowMaximized();
  ui::testing::FrameDriver(App().Frame().Bars()).Pump(20);
  const ui::Rect before = App().Frame().Window().WindowRect();
  script.Expect(100, [](DialogDriver& d) { d.dialog().SendCommand(1000); });
  ASSERT_TRUE(App().Commands().Run(57664));
  EXPECT_EQ(App().Frame().Window().WindowRect(), before);
}

// Select Company kept its layout's small size over a large window.
TEST_F(MenuCmdsTest, SelectCompanyIsFittedToTheMainView) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const ui::Rect view = App().Frame().Window().ViewRect();
  script.Expect(131, [&](DialogDriver& d) {
    ui::Dialog& w = d.dialog();
    const ui::Rect r = w.WindowRect();
    EXPECT_GE(r.left, view.left);
    EXPECT_GE(r.top, view.top);
    EXPECT_LE(r.right, view.right);
    EXPECT_LE(r.bottom, view.bottom);
    // Its layout is narrower than the view less its 5 % margins; fitted, it spans them.
    EXPECT_GE(r.Width(), view.Width() * 85 / 100);
    // The list, the boxes and the buttons follow the group box, inside the dialog.
    const ui::Rect client = w.ClientRect(), group = w.CtrlRect(1193), list = w.CtrlRect(1004);
    EXPECT_LE(group.right, client.right);
    EXPECT_LT(group.bottom, w.CtrlRect(ui::kIdOk).top);
    EXPECT_LE(w.CtrlRect(ui::kIdCancel).right, client.right);
    EXPECT_LE(w.CtrlRect(ui::kIdCancel).bottom, client.bottom);
    EXPECT_GT(list.Width(), group.Width() * 9 / 10);
    EXPECT_LT(list.bottom, w.CtrlRect(1331).top);
    EXPECT_LT(w.CtrlRect(1331).bottom, group.bottom);
    EXPECT_LE(w.CtrlRect(1873).right, group.right);
    EXPECT_GT(w.CtrlRect(1017).left, client.Width() / 2) << "the counter stays at the right";
    d.Key(ui::kVkEscape);
  });
  ASSERT_TRUE(App().Commands().Run(32772));
}

// Select Company in korvo as its main builds it, by keys: a row chosen with
// the arrows and Enter. With no company open Enter moves to the next field
// (as it does for a user who chose that option), and the hidden next-field
// button took it from the list to the check box: Enter did nothing but
// move the focus, and only OK opened the company. Enter on the row opens
// that company, whichever way Enter works.
TEST_F(MenuCmdsTest, EnterOnTheRowChosenOpensThatCompanyWhenEnterMovesToTheNextField) {
  ASSERT_EQ(OpenNewCompany("Alpha Mills"), 1);
  core::Company().Close(0);
  ASSERT_EQ(OpenNewCompany("Zenith Stores"), 1);
  const std::string zenith = core::Company().hdr.folder;
  core::Company().Close(0);
  // Home, then Down to the row of Zenith Stores, then Enter.
  auto chooseZenith = [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(d.FocusId(), 1004);
    d.Key(ui::kVkHome);
    for (int r = 0; r < g.GetRowCount(1004) && g.GetCell(1004, g.GetSelRow(1004), 1) != "Zenith Stores"; ++r)
      d.Key(ui::kVkDown);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended()) << "Enter on the row did nothing; the focus went to " << d.FocusId();
  };
  // No company open: from the opening screen, Alt+S.
  script.Expect(110, [](DialogDriver& d) {
    d.Key('S', ui::KeyMods{false, false, true});
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(131, chooseZenith);
  App().hooks.openingScreen();
  ASSERT_TRUE(core::Company().isOpen) << "no company was opened";
  EXPECT_EQ(core::Company().hdr.folder, zenith);
  // A company open whose user moves to the next field with Enter, and one
  // whose user does not: Company > Select.
  for (const int nextField : {1, 0}) {
    SCOPED_TRACE(nextField ? "Enter for the next field" : "Enter for OK");
    ASSERT_EQ(core::Company().Open(zenith), 1);
    core::Company().CurUser().returnForNext = nextField;
    script.Expect(131, chooseZenith);
    MenuByKeys('C', "&Company", 'S');
    EXPECT_TRUE(core::Company().isOpen);
    EXPECT_EQ(core::Company().hdr.folder, zenith);
    core::Company().Close(0);
  }
}

}  // namespace
