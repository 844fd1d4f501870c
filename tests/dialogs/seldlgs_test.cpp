// The drive and menu-option pickers.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "dialogs/seldlgs.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The tests pick drives by row, so this order is part of their contract: 0 fixed, 1 CD-ROM, 2
// network, 3 without a root. Add new drives at the end and adjust the count of 4 checked below.
std::vector<plat::Drive> SampleDrives() {
  return {{"/", plat::DriveType::kFixed},
          {"/media/cdrom", plat::DriveType::kCdRom},
          {"/mnt/office", plat::DriveType::kNetwork},
          {"/mnt/gone", plat::DriveType::kNoRoot}};
}

class SelDlgsTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::EnsureApplication(); }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    // An expected dialog or message box that was never opened is still pending here. Without this
    // check its lambda, and the expectations inside it, could be skipped unnoticed.
    EXPECT_EQ(script.Pending(), 0u);
  }
  ModalScript script;
};

TEST_F(SelDlgsTest, BackupRefusesTheCdRomAndAsksForANetworkDrive) {
  shell::CSelDriveDlg backup(true, "Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)");
  // The list is replaced before DoModal, so the rows do not depend on the drives of the machine
  // running the test.
  backup.listDrives = SampleDrives;
  // The answers are queued in the order the script clicks OK on rows 1, 2 and 3. Each of them
  // leaves the dialog open.
  script.ExpectPicker("messagebox", "1");  // the CD-ROM refusal
  script.ExpectPicker("messagebox", "7");  // No to the network drive
  script.ExpectPicker("messagebox", "1");  // no root
  script.Expect(198, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1008), "Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)");
    EXPECT_EQ(d.dialog().GetCount(1004), 4);
    EXPECT_EQ(d.dialog().GetCurSel(1004), 0);
    d.Select(1004, 1);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Select(1004, 2);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Select(1004, 3);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    // The fixed drive is taken at once: the three queued answers are used up by now.
    d.DoubleClick(1004, 0);
  });
  EXPECT_EQ(backup.DoModal(), ui::kIdOk);
  EXPECT_EQ(backup.Drive(), "/");

  // With false as the first argument the same CD-ROM row is accepted, and no message box is
  // scripted for it.
  shell::CSelDriveDlg restore(false, "Select the drive where KORVO CD is inserted.");
  restore.listDrives = SampleDrives;
  script.Expect(198, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(1);
  });
  EXPECT_EQ(restore.DoModal(), ui::kIdOk);
  EXPECT_EQ(restore.Drive(), "/media/cdrom");
}

// Enter on the drive list did nothing where the user's Enter moves to the
// next field: it only left the list. It takes the chosen drive, with the
// option on and off.
TEST_F(SelDlgsTest, EnterOnTheDriveListDidNothing) {
  // The option outlives the dialog and the fixture does not reset it, so it is put back by hand at
  // the end.
  const bool saved = shell::ReturnForNextField();
  for (bool nextField : {true, false}) {
    SCOPED_TRACE(nextField ? "Enter moves to the next field" : "Enter presses the default button");
    shell::SetReturnForNextField(nextField);
    shell::CSelDriveDlg dlg(false, "Select Drive to Restore Data From");
    dlg.listDrives = SampleDrives;
    script.Expect(198, [](DialogDriver& d) {
      EXPECT_EQ(d.FocusId(), 1004);
      // From row 0 one Down reaches row 1, the CD-ROM, which a dialog built with false accepts.
      d.Key(ui::kVkDown);
      EXPECT_EQ(d.dialog().GetCurSel(1004), 1);
      d.Key(ui::kVkReturn);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(dlg.Drive(), "/media/cdrom");
  }
  shell::SetReturnForNextField(saved);
}

TEST_F(SelDlgsTest, MenuWalkGoesDownAndBackAndReturnsThePlainText) {
  ui::MenuItem menu = ui::ParseMenu(R"(popup "&Company"
  item 32843 "&Open ...\tCtrl+O"
  separator
  item 57665 "E&xit"
end
popup "&Utilities"
  item 32830 "&Calculator ...\tF2"
  popup "&Scripts"
    item 34000 "&Party Ledger Mailer"
  end
end
)");
  shell::CSelMenuDlg dlg(menu);
  script.Expect(278, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(d.Text(1695), "Main Menu");
    ASSERT_EQ(g.GetCount(1004), 2);
    EXPECT_EQ(g.GetItemText(1004, 0), "* Company");
    d.Select(1004, 0);
    d.Click(1);
    EXPECT_EQ(d.Text(1695), "Main Menu : Company");
    ASSERT_EQ(g.GetCount(1004), 3);
    EXPECT_EQ(g.GetItemText(1004, 0), "  Open ...");
    EXPECT_EQ(g.GetItemText(1004, 1).substr(0, 4), "----");
    d.Select(1004, 1);
    d.Click(1);  // a separator keeps the dialog open
    EXPECT_FALSE(d.Ended());
    // Escape climbs one level at a time and cancels only from the main menu.
    d.Key(ui::kVkEscape);  // back to the main menu
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(1695), "Main Menu");
    // Rows count from 0 within the level shown: row 1 is Utilities here, then row 1 inside it is
    // Scripts.
    d.Select(1004, 1);
    d.Click(1);
    d.DoubleClick(1004, 1);  // Scripts
    EXPECT_EQ(d.Text(1695), "Main Menu : Utilities : Scripts");
    d.Key(ui::kVkEscape);
    EXPECT_EQ(d.Text(1695), "Main Menu : Utilities");
    d.DoubleClick(1004, 0);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.CommandId(), 32830);
  // The text comes back without the ampersand, the tabbed shortcut and the two leading blanks of
  // the list row.
  EXPECT_EQ(dlg.ItemText(), "Calculator ...");

  // A command a script added is chosen like any other; Escape at the top cancels.
  script.Expect(278, [](DialogDriver& d) {
    // The same dialog object starts again at the main menu, so the path is Utilities (1), Scripts
    // (1), then its first command (0), 34000.
    d.DoubleClick(1004, 1);
    d.DoubleClick(1004, 1);
    d.DoubleClick(1004, 0);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.CommandId(), 34000);
  script.Expect(278, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

}  // namespace
