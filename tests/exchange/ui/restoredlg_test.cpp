// The restore list dialog: rows sorted by company name with their five
// columns, Change Drive, and OK with and without a row.
#include <gtest/gtest.h>

#include "exchange/ui/bkupui.h"
#include "exchange/ui/restoredlg.h"
#include "platform/ui/harness.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Drives the restore list as a user would: the fixture backs up three companies into one folder
// and adds a file that is no archive, then the tests open dialog 352 over that folder. The user's
// steps are registered in a ModalScript before DoModal, since that call blocks until the dialog
// ends, and the choice is read from the dialog afterwards. The last test reaches the list through
// the Restore command and checks the company's folder on disk.
class RestoreDlgTest : public BkupTest {
 protected:
  void SetUp() override {
    BkupTest::SetUp();
    MakeCompany("ZED.cmp", "Zeta Stores");
    MakeCompany("ALP.cmp", "alpha traders");
    MakeCompany("LONGCOMPANYNM.cmp", "Mid Company");
    for (const char* f : {"ZED.cmp", "ALP.cmp", "LONGCOMPANYNM.cmp"}) ASSERT_EQ(BackUp(f), 1);
    testing_support::WriteFileBytes(drive + "/KORVO901.BKU/JUNK.bku", "no trailer");
  }
};

TEST_F(RestoreDlgTest, ListsReadableArchivesByNameAndReturnsTheChosenOne) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::string src = drive + "/KORVO901.BKU";
  exchange::CRestoreDlg dlg(src, nullptr);
  ModalScript script;
  script.Expect(352, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2039), src);
    ASSERT_EQ(d.dialog().GetRowCount(1004), 3);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "alpha traders");
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "Mid Company");
    EXPECT_EQ(d.dialog().GetCell(1004, 2, 0), "Zeta Stores");
    // Header fields of the fixture: base year 2005, 27 months, day byte 3.
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), "2005-2007");
    // 27 is 2 * 12 + 3: two years past 2005 and month 3 counted from zero, so April 2007. The day
    // byte 3 also counts from zero and gives the 4th.
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 2), "04/04/2007");
    // The cell shows the first eight letters of the file name, while Chosen() below returns the
    // archive's full name.
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 3), "LONGCOMP.cmp");
    EXPECT_EQ(d.dialog().GetSelRow(1004), 0);
    d.Select(1004, 1);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(dlg.Chosen(), "LONGCOMPANYNM.bku");
  EXPECT_EQ(dlg.ChosenInfo().name, "Mid Company");
  EXPECT_EQ(dlg.ChosenInfo().lastMonth, 27);
}

TEST_F(RestoreDlgTest, ChangeDriveRefillsAndAnEmptyListIgnoresOk) {
  const std::string other = dir / "other";
  plat::MakePath(other + "/KORVO901.BKU");
  int asked = 0;
  exchange::CRestoreDlg dlg(drive + "/KORVO901.BKU", [&](std::string& d) {
    ++asked;
    // The callback gives the bare drive; the dialog adds the backup folder's name itself, as the
    // path text checked below shows.
    d = other;
    return true;
  });
  ModalScript script;
  script.Expect(352, [&](DialogDriver& d) {
    d.Click(2040);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d.Text(2039), other + "/KORVO901.BKU");
    EXPECT_EQ(d.dialog().GetRowCount(1004), 0);
    d.Click(ui::kIdOk);
    // With no row to choose, OK leaves the dialog open, so the script must cancel for DoModal to
    // return.
    EXPECT_FALSE(d.Ended());
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(dlg.Chosen(), "");
}

TEST_F(RestoreDlgTest, DoubleClickChoosesTheRow) {
  exchange::CRestoreDlg dlg(drive + "/KORVO901.BKU", nullptr);
  ModalScript script;
  script.Expect(352, [&](DialogDriver& d) { d.DoubleClick(1004, 2); });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.Chosen(), "ZED.bku");
}

}  // namespace
}  // namespace bkup_test

namespace bkup_test {
namespace {

TEST_F(RestoreDlgTest, RestoreCommandThroughTheRestoreList) {
  const std::string comp = data + "/ALP.cmp";
  // This file is in the company but not in its backup, so its absence after the restore shows that
  // the folder was replaced and not merged.
  testing_support::WriteFileBytes(comp + "/added", "made after the backup");
  exchange::BkupDialogs dialogs;
  std::vector<bool> modes;
  dialogs.selectDrive = [&](bool restore, const std::string&, std::string& d) {
    modes.push_back(restore);
    d = drive;
    return true;
  };
  bkup.ui = &dialogs;
  ModalScript script;
  script.Expect(352, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCell(1004, 0, 0), "alpha traders");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(modes, std::vector<bool>{true});
  EXPECT_FALSE(plat::FileExists(comp + "/added"));
  EXPECT_TRUE(plat::FileExists(comp + "/company"));
}

}  // namespace
}  // namespace bkup_test
