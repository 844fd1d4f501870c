// The main window: title and status panes with and without a company, the
// menu's states, frame accelerators through the one runner, and the view's
// shortcut sets.
#include <gtest/gtest.h>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "shell/mainfrm.h"
#include "dialogs/keyroute.h"
#include "shell/aboutdlg.h"
#include "shell/hotkeys.h"
#include "shell/shortcuts.h"
#include "tests/support/scripted_host.h"

namespace {

using ui::testing::FrameDriver;

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    saved_ = core::Company().hdr;
    core::Company().isOpen = false;
  }
  void TearDown() override {
    core::Company().isOpen = false;
    core::Company().readOnly = false;
    core::Company().hdr = saved_;
  }
  // A company as the open-company code leaves it, without files.
  void FakeOpen(bool readOnly = false) {
    core::CCompany& c = core::Company();
    c.hdr = core::CompHdr{};
    c.hdr.name = "Sample Traders";
    c.hdr.bookStart = 2025;
    c.hdr.booksCount = 24;
    c.hdr.firstMonth = 3;
    c.hdr.curDate = core::MakeDate(5, 14);
    c.hdr.lastVouDate = core::MakeDate(5, 12);
    c.hdr.users[0].name = "MEERA";
    c.hdr.users[0].inUse = 1;
    c.hdr.users[0].maskA = core::kRightAdmin;
    c.curUser = 0;
    c.readOnly = readOnly;
    c.isOpen = true;
    c.UpdateContext();
    model::VouList().curYearCount = 1234;
  }
  core::CompHdr saved_;
};

TEST_F(MainFrameTest, TitleAndPanesWithAndWithoutACompany) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  frame.Pump(10);
  EXPECT_EQ(app.Frame().Window().Title(), "KORVO, Financial Accounting Software");
  for (int pane = 1; pane <= 4; ++pane) EXPECT_EQ(frame.Pane(pane), "") << pane;

  FakeOpen();
  app.Frame().Redraw();
  frame.Pump(10);
  EXPECT_EQ(app.Frame().Window().Title(), "KORVO [Sample Traders - MEERA]");
  EXPECT_EQ(frame.Pane(1), "V:1234");
  EXPECT_EQ(frame.Pane(2), "CurDate:14/06/2025");
  // The date of the latest voucher comes from the voucher store, which this
  // company without files does not have.
  EXPECT_EQ(frame.Pane(3), "No Vouchers");
  EXPECT_EQ(frame.Pane(4), "Data Not Locked");
  core::Company().hdr.lockDate = core::MakeDate(4, 31) + 1;  // locked up to 31 May
  app.Frame().UpdateStatusPanes();
  EXPECT_EQ(frame.Pane(4), "Locked Up To:31/05/2025");
  EXPECT_EQ(shell::CMainView::HeadingName(), "Sample Traders");
  core::Company().readOnly = true;
  EXPECT_EQ(shell::CMainView::HeadingName(), "Sample Traders (Read only)");
}

TEST_F(MainFrameTest, TheMenuShowsTheRulesAndAcceleratorsRunThroughTheRunner) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  FakeOpen();
  int cashBank = 0;
  app.Commands().Register(32912, [&] { ++cashBank; });
  const ui::MenuItem* users = frame.Item(32839);
  ASSERT_NE(users, nullptr);
  EXPECT_EQ(users->text, "&Users ...");
  EXPECT_TRUE(users->enabled);
  const ui::MenuItem* items = frame.Item(32786);
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(items->enabled);  // inventory is off
  EXPECT_FALSE(frame.Item(32864)->enabled);
  EXPECT_TRUE(frame.Item(32793)->enabled);

  frame.Key('X');
  EXPECT_EQ(cashBank, 1);
  frame.Key('T');  // bound to a command that does nothing
  EXPECT_EQ(cashBank, 1);
  // A read-only open disables Cash Bank Vouchers: X does nothing then.
  core::Company().readOnly = true;
  frame.Key('X');
  EXPECT_EQ(cashBank, 1);
  EXPECT_FALSE(frame.Item(32912)->enabled);
}

TEST_F(MainFrameTest, ShortcutSetsChangeByArrowsAndAreSavedWhenChanged) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  FakeOpen();
  core::UserRec& u = core::Company().CurUser();
  u.shortcutPanel = 1;
  int saves = 0;
  app.Frame().View().hooks.saveShortcuts = [&] { ++saves; };
  app.Frame().Redraw();
  frame.Pump(20);
  ASSERT_TRUE(app.Frame().View().LastLayout().shortcuts);
  EXPECT_EQ(shell::ShortcutSetName(u, 2), "Shortcut Set 3");
  frame.Key(ui::kVkLeft);  // nothing before set 1
  EXPECT_EQ(u.shortcutSet, 0);
  EXPECT_EQ(saves, 0);
  frame.Key(ui::kVkRight);
  EXPECT_EQ(u.shortcutSet, 1);
  EXPECT_EQ(saves, 1);
  u.shortcutSet = 9;
  frame.Key(ui::kVkRight);
  EXPECT_EQ(u.shortcutSet, 9);
  // A right click empties a button.
  shell::SetShortcutSlot(u, 9, 3, 17);
  app.Frame().Redraw();
  frame.Pump(20);
  ui::Rect key = app.Frame().View().LastLayout().keyBoxes[3];
  frame.Click(key.left + 2, key.top + 2, true);
  EXPECT_EQ(shell::ShortcutSlot(u, 9, 3), 0);
  EXPECT_EQ(saves, 2);
}

// Left and Right page the sets also while the watch panel is shown (they
// did nothing there).
TEST_F(MainFrameTest, ArrowsPageTheSetsWhileTheWatchPanelShows) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  FakeOpen();
  core::UserRec& u = core::Company().CurUser();
  u.shortcutPanel = 0;
  u.shortcutSet = 4;
  app.Frame().View().hooks.saveShortcuts = [] {};
  app.Frame().Redraw();
  frame.Pump(20);
  ASSERT_FALSE(app.Frame().View().LastLayout().shortcuts);
  frame.Key(ui::kVkRight);
  EXPECT_EQ(u.shortcutSet, 5);
  frame.Key(ui::kVkLeft);
  frame.Key(ui::kVkLeft);
  EXPECT_EQ(u.shortcutSet, 3);
}

// A header whose current-set word is out of range showed set 10 while the
// arrows, the name and the buttons acted on no set at all.
TEST_F(MainFrameTest, DamagedCurrentSetWordActsOnTheSetShown) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  FakeOpen();
  core::UserRec& u = core::Company().CurUser();
  u.shortcutPanel = 1;
  app.Frame().View().hooks.saveShortcuts = [] {};
  shell::SetShortcutSlot(u, 9, 0, 27);
  int dispatched = 0;
  app.Frame().View().hooks.dispatch = [&](int slot) { dispatched = slot; };
  int picks = 0;
  app.Frame().View().hooks.pickSlot = [&] { return ++picks, 0; };  // an empty button
  for (int32_t damaged : {57, -3}) {
    u.shortcutSet = damaged;
    app.Frame().Redraw();
    frame.Pump(20);
    ui::Rect key = app.Frame().View().LastLayout().keyBoxes[0];
    frame.Click(key.left + 2, key.top + 2);
    EXPECT_EQ(dispatched, damaged > 0 ? 27 : 0) << damaged;
    EXPECT_EQ(picks, damaged > 0 ? 0 : 1) << damaged;
    frame.Key(damaged > 0 ? ui::kVkLeft : ui::kVkRight);
    EXPECT_EQ(u.shortcutSet, damaged > 0 ? 8 : 1) << damaged;
    dispatched = 0;
  }
}

TEST_F(MainFrameTest, HotKeysAndShortcutButtonsKeepTheEnableRules) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  FrameDriver frame(app.Frame().Bars());
  FakeOpen();
  core::UserRec& u = core::Company().CurUser();
  int accounts = 0, users = 0;
  app.Commands().Register(32774, [&] { ++accounts; });
  app.Commands().Register(32839, [&] { ++users; });
  shell::CHotKeys& keys = shell::HotKeys();
  keys.SetDefaults();
  keys.slots[21] = shell::HotKeySlot{shell::kHkMenu, 32839, "Users ..."};  // U
  frame.Key('A', ui::KeyMods{true, false, false});
  EXPECT_EQ(accounts, 1);
  frame.Key('U');
  EXPECT_EQ(users, 1);  // the administrator may
  u.maskA = 0;          // a clerk may not, by key or by button
  frame.Key('U');
  EXPECT_EQ(users, 1);
  u.shortcutPanel = 1;
  shell::SetShortcutSlot(u, 0, 0, 21);
  app.Frame().Redraw();
  frame.Pump(20);
  ui::Rect button = app.Frame().View().LastLayout().captionBoxes[0];
  frame.Click(button.left + 4, button.top + 4);
  EXPECT_EQ(users, 1);
  u.maskA = core::kRightAdmin;
  frame.Click(button.left + 4, button.top + 4);
  EXPECT_EQ(users, 2);
  // The menu shows the keys of the table.
  app.RefreshMenus();
  EXPECT_EQ(frame.Item(32774)->text, "&Accounts ...\tCtrl+A");
  EXPECT_EQ(frame.Item(32839)->text, "&Users ...\tU");
  keys.SetDefaults();
}

}  // namespace

namespace {

TEST(AboutDlgTest, TypingTheNameOpensTheCredits) {
  ui::EnsureApplication();
  dialogs::Keys().Install();
  ui::testing::ModalScript script;
  int credits = 0;
  shell::CAboutDlg dlg;
  dlg.showCredits = [&] { ++credits; };
  script.Expect(100, [&](ui::testing::DialogDriver& d) {
    d.Type("kox");  // a mismatch starts again
    EXPECT_EQ(dlg.Matched(), 0u);
    d.Type("kOrVo");
    EXPECT_EQ(credits, 1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(dlg.creditsShown);
  // A click on the picture closes the box.
  shell::CAboutDlg again;
  script.Expect(100, [](ui::testing::DialogDriver& d) { d.dialog().SendCommand(1000); });
  EXPECT_EQ(again.DoModal(), ui::kIdOk);
  EXPECT_FALSE(again.creditsShown);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace

namespace {

// The opening screen comes back until a company is open; Quit asks first.
TEST(OpeningScreenTest, LoopsUntilACompanyIsOpenThenWelcomes) {
  ui::EnsureApplication();
  core::Company().isOpen = false;
  testing_support::ScriptedHost host;
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  int shown = 0;
  app.hooks.openingScreen = [&] {
    ++shown;
    if (shown == 3) core::Company().isOpen = true;  // the third time a company opens
    return shown != 1;                              // the first time the user quits
  };
  host.ExpectMessage(57734, core::kIdNo);  // "quit?" No: the screen comes back
  host.ExpectMessage(61222);               // the welcome
  EXPECT_TRUE(app.RunOpeningScreen());
  EXPECT_EQ(shown, 3);
  core::Company().isOpen = false;
}

}  // namespace
