// The companion's windows: the main window that hides itself, the tray icon
// and its menu, the update check through the form and the updates dialog,
// and the single instance.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "companion/mgrapp.h"
#include "companion/mgrdlg.h"
#include "companion/tamsel_join.h"
#include "companion/update_check.h"
#include "core/company/mgrlock.h"
#include "core/store/reclist.h"
#include "ids/dialogs/companion.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/help.h"
#include "platform/ui/types.h"
#include "tests/companion/update_server.h"
#include "tests/support/temp_dir.h"

namespace {

using companion::CMgrDlg;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class MgrDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window joined to the service as the companion's start-up does.
    companion::JoinTamsel(service, dlg, joins);
    // A desktop with a notification area, unless a test says otherwise.
    dlg.hasTray = true;
    settings.serverHost = "127.0.0.1";
    core::RecentList list;
    for (int i = 0; i < 3; ++i) {
      list.entries[size_t(i)].name = "Co" + std::to_string(i);
      list.entries[size_t(i)].folder = "C" + std::to_string(i) + ".cmp";
    }
    list.Write(dir / "reclist");
  }
  // Runs the main window; `body` drives it, then it is stopped.
  void Run(const std::function<void(DialogDriver&)>& body) {
    Main(body);
    Go();
  }
  // Announces the main window first, then the test announces what it opens.
  void Main(std::function<void(DialogDriver&)> body) {
    script.Expect(102, [this, body](DialogDriver& d) {
      body(d);
      if (!d.Ended()) dlg.OnStopExit();
    });
  }
  void Go() {
    dlg.DoModal();
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u);
  }
  // Answers the form with an e-mail address and OK.
  void FillForm(const std::string& email) {
    script.Expect(131, [email](DialogDriver& f) {
      f.SetText(1026, email);
      f.Click(ui::kIdOk);
    });
  }

  testing_support::TempDir dir;
  companion::MgrSettings settings;
  companion::BackupService service{dir.path(), {dir.path()}, dir / "kbk"};
  ModalScript script;
  CMgrDlg dlg{dir.path(), settings, service};
  core::Joins joins;
};

TEST_F(MgrDlgTest, HidesAfterTwoSecondsAndCloseOnlyHides) {
  Run([&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "KORVO Manager (Version 9.01)");
    EXPECT_EQ(d.Text(1013), "KORVO Version : 9.01 (133)");
    EXPECT_EQ(d.Text(1014), "KORVO Directory : " + dir.path());
    EXPECT_TRUE(dlg.Tray().Icon().IsShown());
    EXPECT_EQ(dlg.Tray().Icon().BitmapId(), 128);
    EXPECT_EQ(dlg.Tray().Icon().Tooltip(), "KORVO Manager");
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_FALSE(dlg.IsVisible(dlgid::tamsel::mgr::StopExit));  // the icon's menu has it
    dlg.Tick();
    EXPECT_TRUE(dlg.IsShown());
    dlg.Tick();
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_FALSE(d.Ended());
    // A double click on the icon opens it; Close and Esc only hide it.
    dlg.Tray().Icon().Simulate(ui::TrayIcon::kLButtonDblClk);
    EXPECT_TRUE(dlg.IsShown());
    d.Click(ui::kIdOk);
    EXPECT_FALSE(dlg.IsShown());
    dlg.OnOpen();
    d.Key(ui::kVkEscape);
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_FALSE(d.Ended());
    EXPECT_TRUE(dlg.Tray().Icon().IsShown());
    // The right button shows menu 129 with "&Open ..." as its default.
    dlg.Tray().Icon().Simulate(ui::TrayIcon::kRButtonUp);
    const auto& menu = dlg.Tray().Icon().LastMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].text, "&Open ...");
    EXPECT_TRUE(menu[0].isDefault);
    EXPECT_EQ(menu[1].id, 0);
    EXPECT_EQ(menu[2].id, 32772);
    EXPECT_EQ(menu[2].text, "Stop and Exit KORVO Manager");
    dlg.SendCommand(32772);
    EXPECT_TRUE(d.Ended());
    EXPECT_FALSE(dlg.Tray().Icon().IsShown());
  });
}

// Without a notification area the hidden window could never be reached or
// stopped again: it stays, Close and Esc minimise it, and its own button
// stops the program.
TEST_F(MgrDlgTest, WithoutANotificationAreaTheWindowWasUnreachable) {
  dlg.hasTray = false;
  Run([&](DialogDriver& d) {
    ASSERT_TRUE(dlg.IsVisible(dlgid::tamsel::mgr::StopExit));
    EXPECT_EQ(d.Text(dlgid::tamsel::mgr::StopExit), "Stop and Exit KORVO Manager");
    for (int i = 0; i < 5; ++i) dlg.Tick();
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_FALSE(dlg.IsMinimized());
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(dlg.IsMinimized());
    EXPECT_FALSE(d.Ended());
    dlg.OnOpen();
    EXPECT_FALSE(dlg.IsMinimized());
    d.Click(ui::kIdOk);
    EXPECT_TRUE(dlg.IsMinimized());
    EXPECT_FALSE(d.Ended());
    dlg.OnOpen();
    d.Click(dlgid::tamsel::mgr::StopExit);
    EXPECT_TRUE(d.Ended());
  });
}

TEST_F(MgrDlgTest, AboutTamselWasMissingFromTheSystemMenu) {
  Run([&](DialogDriver& d) {
    script.ExpectPicker("popup", std::to_string(CMgrDlg::kSysAbout));
    script.Expect(100, [](DialogDriver& about) { about.Click(ui::kIdOk); });
    d.ContextMenu();
    ASSERT_EQ(script.PickerCaptions().size(), 1u);
    EXPECT_NE(script.PickerCaptions()[0].find("16 e  About tamsel..."), std::string::npos)
        << script.PickerCaptions()[0];
    EXPECT_FALSE(d.Ended());
  });
}

TEST_F(MgrDlgTest, F1ShowedNoHelp) {
  // Without a page the user is told so; with one the viewer shows it.
  Run([&](DialogDriver& d) {
    script.ExpectPicker("messagebox", "1");
    d.Key(ui::kVkF1);
    EXPECT_EQ(ui::HelpPageShown(), "");
    ASSERT_TRUE(plat::MakePath(dir / "help"));
    testing_support::WriteFileBytes(dir / "help/tamsel.htm", "<html><body>KORVO Manager</body></html>");
    d.Key(ui::kVkF1);
    EXPECT_EQ(ui::HelpPageShown(), dir / "help/tamsel.htm");
    ui::CloseHelp();
  });
}

TEST_F(MgrDlgTest, TimerServesARequestAndTheIconShowsTheBackup) {
  plat::MakePath(dir / "ABCDE.cmp");
  testing_support::WriteFileBytes(dir / "ABCDE.cmp/sync", "");
  testing_support::WriteFileBytes(dir / "ABCDE.cmp/company", "c");
  testing_support::WriteFileBytes(dir / "ABCDE.bkr", "");
  std::vector<int> icons;
  Run([&](DialogDriver&) {
    auto busy = service.onBusy;
    service.onBusy = [&](bool b) {
      busy(b);
      icons.push_back(dlg.Tray().Icon().BitmapId());
      if (b) {
        EXPECT_EQ(dlg.Tray().Icon().Tooltip(), "Backup in progress");
      }
    };
    dlg.Tick();
  });
  EXPECT_EQ(icons, (std::vector<int>{129, 128}));
  EXPECT_FALSE(plat::FileExists(dir / "ABCDE.bkr"));
  EXPECT_EQ(plat::ListFolder(dir / "kbk/ABCDE.kbk", "ABCDE_??????.zip").size(), 1u);
}

TEST_F(MgrDlgTest, UpToDateReplyShowsTheLatestVersionText) {
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n77\nBEGIN\nUPTODATE\n"});
  settings.serverPort = server.port();
  Main([&](DialogDriver& d) {
    d.Click(1015);
    EXPECT_EQ(dlg.hideCountdown, 0);
  });
  FillForm("me@example.com");
  script.Expect(134, [](DialogDriver& u) {
    EXPECT_TRUE(u.dialog().IsVisible(1039));
    EXPECT_FALSE(u.dialog().IsVisible(1044));
    EXPECT_FALSE(u.dialog().IsVisible(1040));
    EXPECT_TRUE(u.dialog().IsVisible(1046));
    u.Click(ui::kIdOk);
  });
  Go();
  const std::string req = server.Request();
  EXPECT_NE(req.find("\r\n\r\nc0=Co0%7C%7C0%7C0%7C0&c1=Co1%7C%7C0%7C0%7C0&c2=Co2%7C%7C0%7C0%7C0&c3=&c4=&ui=0&vr=901133&"),
            std::string::npos)
      << req;
  EXPECT_EQ(req.substr(req.size() - 19), "ue=me%40example.com");
  EXPECT_EQ(settings.user.userNo, 77);
  companion::MgrSettings saved;
  ASSERT_EQ(saved.Load(companion::SettingsPath(dir.path())), 1);
  EXPECT_EQ(saved.user.userNo, 77);
  EXPECT_EQ(saved.user.email, "me@example.com");
}

TEST_F(MgrDlgTest, ChangedReplyListsTheChanges) {
  update_test::TestServer server(
      {"HTTP/1.0 200 OK\r\n\r\n5\nBEGIN\nCHANGED\n902133\nFaster reports\nNew ledger\nMORE\nEND\n"});
  settings.serverPort = server.port();
  Main([&](DialogDriver& d) { d.Click(1015); });
  FillForm("");
  script.Expect(134, [](DialogDriver& u) {
    EXPECT_FALSE(u.dialog().IsVisible(1044));
    EXPECT_FALSE(u.dialog().IsVisible(1039));
    for (int id : {1040, 1041, 1042, 1043, 1045, 1046}) EXPECT_TRUE(u.dialog().IsVisible(id)) << id;
    EXPECT_EQ(u.Text(1041), "You are using version 9.01 (133)");
    EXPECT_EQ(u.Text(1042), "Latest verion available is 9.02 (133)");
    // The edit control keeps line ends as plain "\n".
    EXPECT_EQ(u.Text(1040), ">   Faster reports>   New ledger and more ....\n\n");
    u.Click(ui::kIdOk);
  });
  Go();
}

TEST_F(MgrDlgTest, ReplyWithoutBeginLeavesTheErrorText) {
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n5\nUPTODATE\n"});
  settings.serverPort = server.port();
  Main([&](DialogDriver& d) { d.Click(1015); });
  FillForm("");
  script.Expect(134, [](DialogDriver& u) {
    EXPECT_TRUE(u.dialog().IsVisible(1044));
    EXPECT_FALSE(u.dialog().IsVisible(1039));
    u.Click(ui::kIdOk);
  });
  Go();
}

TEST_F(MgrDlgTest, CancelInTheFormSendsNothingAndSavesNothing) {
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n5\nBEGIN\nUPTODATE\n"});
  settings.serverPort = server.port();
  Main([&](DialogDriver& d) { d.Click(1015); });
  script.Expect(131, [](DialogDriver& f) {
    f.SetText(1020, "Changed Name");
    f.Click(ui::kIdCancel);
  });
  Go();
  EXPECT_EQ(settings.user.name, "");
  EXPECT_FALSE(plat::FileExists(companion::SettingsPath(dir.path())));
  std::string reply;
  companion::MgrSettings probe = settings;  // the server still waits for its first client
  ASSERT_TRUE(companion::ExchangeUpdate(probe, "probe\r\n\r\n", reply));
  EXPECT_EQ(server.Request(), "probe\r\n\r\n");
}

// '&', '=', '+' and '%' typed into the form reach the server as typed and
// start no field of their own.
TEST_F(MgrDlgTest, AmpersandInAFieldReachesTheServerAsTyped) {
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n5\nBEGIN\nUPTODATE\n"});
  settings.serverPort = server.port();
  Main([&](DialogDriver& d) { d.Click(1015); });
  script.Expect(131, [&](DialogDriver& f) {
    f.Focus(1021);
    f.Type("12 Road &ue=forged+100%");
    f.Key(ui::kVkReturn);
    EXPECT_TRUE(f.Ended());
  });
  script.Expect(134, [](DialogDriver& u) { u.Click(ui::kIdOk); });
  Go();
  const std::string request = server.Request();
  EXPECT_NE(request.find("&ua=12+Road+%26ue%3Dforged%2B100%25&"), std::string::npos) << request;
  EXPECT_EQ(request.find("&ue=forged"), std::string::npos) << request;
  EXPECT_EQ(settings.user.address, "12 Road &ue=forged+100%");
}

// With no update server set, the check asked for the form and then told the
// person to check the Internet connection. It says at once that no server
// is set, and where that is set.
TEST_F(MgrDlgTest, NoServerIsSaidSoNotAsAFailedConnection) {
  settings.serverHost.clear();
  Main([&](DialogDriver& d) { d.Click(1015); });
  script.ExpectPicker("messagebox", "1");
  Go();
  ASSERT_EQ(script.PickerCaptions().size(), 1u);
  const std::string said = script.PickerCaptions()[0];
  EXPECT_NE(said.find("No update server is set for KORVO Manager"), std::string::npos) << said;
  EXPECT_NE(said.find("tamsel.cnf"), std::string::npos) << said;
  EXPECT_EQ(said.find("Internet connection"), std::string::npos) << said;
}

TEST(MgrApp, SecondStartShowsTheFirstAndExitsWithOne) {
  testing_support::TempDir dir;
  EXPECT_FALSE(core::IsMgrRunning(dir.path()));
  plat::File first = core::TakeMgrLock(dir.path());
  ASSERT_TRUE(first.IsOpen());
  EXPECT_TRUE(core::IsMgrRunning(dir.path()));

  companion::MgrSettings settings;
  companion::BackupService service(dir.path(), {dir.path()}, dir / "kbk");
  CMgrDlg dlg(dir.path(), settings, service);
  dlg.hasTray = true;
  ModalScript script;
  script.Expect(102, [&](DialogDriver&) {
    dlg.Tick();
    dlg.Tick();
    EXPECT_FALSE(dlg.IsShown());  // hidden by the countdown
    companion::CMgrApp second;
    EXPECT_EQ(second.InitInstance(dir.path()), 1);
    EXPECT_TRUE(plat::FileExists(core::MgrShowPath(dir.path())));
    dlg.Tick();
    EXPECT_TRUE(dlg.IsShown());  // the second start's request showed it
    EXPECT_FALSE(plat::FileExists(core::MgrShowPath(dir.path())));
    dlg.OnStopExit();
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty());
  first.Close();
  EXPECT_FALSE(core::IsMgrRunning(dir.path()));
}

// A pipe at the companion's start-up files: at "tamsel.lock" it passed for
// another companion (nothing said, the program gone); at "tamsel.cnf" the
// settings' read waited on it for good. The lock is refused with a message
// and the log naming it; the settings are left at their defaults, logged,
// and the companion runs.
TEST(MgrApp, PipeAtAStartFileStoppedTheCompanion) {
  testing_support::TempDir dir;
  const auto log = [&] { return testing_support::ReadFileBytes(dir / "tamsel.log"); };
  ASSERT_EQ(mkfifo((dir / "tamsel.lock").c_str(), 0644), 0);
  {
    ModalScript script;
    script.ExpectPicker("messagebox", "1");
    EXPECT_EQ(companion::CMgrApp().InitInstance(dir.path()), 1);
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(log().find("open " + dir / "tamsel.lock" + ": not a plain file"), std::string::npos) << log();
    EXPECT_FALSE(plat::FileExists(core::MgrShowPath(dir.path())));
  }
  ASSERT_EQ(unlink((dir / "tamsel.lock").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "tamsel.cnf").c_str(), 0644), 0);
  {
    ModalScript script;
    script.Expect(102, [](DialogDriver& d) { d.Click(dlgid::tamsel::mgr::StopExit); });
    EXPECT_EQ(companion::CMgrApp().InitInstance(dir.path()), 0);
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(log().find("open " + dir / "tamsel.cnf" + ": not a plain file"), std::string::npos) << log();
  }
}

}  // namespace
