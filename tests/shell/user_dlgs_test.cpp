// The users dialogs: Edit Users, User Information, User Permissions and the
// change of password, driven through the real dialogs.
#include <gtest/gtest.h>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "model/counter/ccconfig.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "shell/qthost.h"
#include "shell/userdlgs.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Drives the user-administration dialogs through a scripted driver and then checks the user
// records they leave behind. Each test queues handlers by dialog number, in the order the dialogs
// will open, and then calls DoModal or a company hook; a handler runs while its dialog is open and
// must end it, or the modal call would not return. Because a real host is installed, messages are
// dialogs too and take their place in the same queue. Company header, current user and host are
// shared program state, saved before each test and put back afterwards; hooks, the data path and
// cash counter slots are not covered by that, so tests that touch them restore them.
class UserDlgsTest : public ::testing::Test {
 protected:
  // Gives each test the same start: slot 0 is Admin, slot 1 is Meera with the Operator preset, the
  // other slots are blank, and slot 0 is logged in.
  void SetUp() override {
    ui::EnsureApplication();
    previous_ = core::SetHost(&host_);
    // Tests set and check real passwords, so the cheapest hash keeps them quick.
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    saved_ = core::Company().hdr;
    savedUser_ = core::Company().curUser;
    // Blanking every slot first means that the next free one is slot 2.
    for (core::UserRec& u : users) u = core::UserRec{};
    users[0].name = "Admin";
    users[0].inUse = 1;
    core::ApplyPreset(users[0], core::kPresetAdmin);
    users[1].name = "Meera";
    users[1].inUse = 1;
    core::ApplyPreset(users[1], core::kPresetOperator);
    core::Company().curUser = 0;
  }
  // The host goes back before host_ is destroyed with the fixture. A dialog that was scripted but
  // never opened stays pending and fails the test here.
  void TearDown() override {
    core::Company().hdr = saved_;
    core::Company().curUser = savedUser_;
    core::SetHost(previous_);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // The next dialog is a message box showing `text` (message `id`).
  void ExpectMsg([[maybe_unused]] int id, int answer, const std::string& text) {
    // The answer and text are captured by value because the handler runs later, when the caller's
    // temporary string is gone.
    script.Expect(188, [answer, text](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), text);
      d.Click(answer);
    });
  }
  // The list handed to the dialogs by most tests; results are read back from it after DoModal
  // returns.
  shell::CUsersDlg::Users users{};
  shell::CQtHost host_;
  core::Host* previous_ = nullptr;
  // Holds the whole header, so tests may replace its users or folder freely.
  core::CompHdr saved_;
  int savedUser_ = 0;
  ModalScript script;
};

TEST_F(UserDlgsTest, FiftyUsersDisableAddAndAdminIsNeverEdited) {
  // Slots 0 and 1 are already taken, so filling from 2 up uses every slot.
  for (int i = 2; i < core::kMaxUsers; ++i) {
    users[size_t(i)].inUse = 1;
    users[size_t(i)].name = "User " + std::to_string(i);
  }
  script.Expect(283, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1044), "50 users");
    EXPECT_FALSE(d.dialog().IsEnabled(1013));
    // Row 0 is Admin: both the edit button (1005) and the delete button (1015) go grey, while row
    // 1 enables editing again.
    d.Select(1004, 0);  // Admin
    EXPECT_FALSE(d.dialog().IsEnabled(1005));
    EXPECT_FALSE(d.dialog().IsEnabled(1015));
    d.Select(1004, 1);
    EXPECT_TRUE(d.dialog().IsEnabled(1005));
    d.Click(1015);  // 61223 answered Yes
    // One deletion takes the count from 50 to 49, which frees a slot and enables Add (1013) at
    // once, before OK.
    EXPECT_EQ(d.Text(1044), "49 users");
    EXPECT_TRUE(d.dialog().IsEnabled(1013));
    d.Click(ui::kIdOk);
  });
  ExpectMsg(61223, ui::kIdYes, "Are you sure you want to delete user 'Meera' ?");
  shell::CUsersDlg dlg(users);
  dlg.DoModal();
  EXPECT_EQ(users[1].inUse, 0);
  EXPECT_EQ(users[1].name, "Meera");  // the slot keeps its data
}

// A literal "*.*" pattern needs a dot in the name and kept "U01" and
// "U01watchif": deleting a user removes exactly that slot's files.
TEST_F(UserDlgsTest, DeletingAUserRemovesExactlyThatSlotsFiles) {
  testing_support::TempDir data;
  std::string savedRoot = core::Global().DataPath();
  core::Global().SetDataPath(data.path());
  core::Company().hdr.folder = "test.cmp";
  ASSERT_TRUE(plat::MakePath(data / "test.cmp"));
  // Meera is in slot 1, so her files begin with "U01", whether or not they have a dot.
  // "U10watchif" and "U00watchif" are near misses that must stay, as must "company".
  const char* files[] = {"U01", "U01watchif", "U01.lay", "U10watchif", "U00watchif", "company"};
  for (const char* f : files) testing_support::WriteFileBytes(data / (std::string("test.cmp/") + f), "x");
  script.Expect(283, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(1015);
    d.Click(ui::kIdOk);
  });
  ExpectMsg(61223, ui::kIdYes, "Are you sure you want to delete user 'Meera' ?");
  shell::CUsersDlg dlg(users);
  dlg.DoModal();
  core::Global().SetDataPath(savedRoot);
  for (const char* f : files) {
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    bool gone = std::string(f).rfind("U01", 0) == 0;
    EXPECT_EQ(plat::FileExists(data / (std::string("test.cmp/") + f)), !gone) << f;
  }
}

TEST_F(UserDlgsTest, LoggedInUserIsRefusedByName) {
  // Logs in as Meera, so editing and deleting row 1 are both refused. The two messages share an id
  // and differ only in their last line, so their order matters.
  core::Company().curUser = 1;
  script.Expect(283, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(1005);
    d.Click(1015);
    d.Click(ui::kIdOk);
  });
  ExpectMsg(57649, ui::kIdOk, "You have logged in as 'Meera'.\nCannot edit current user.");
  ExpectMsg(57649, ui::kIdOk, "You have logged in as 'Meera'.\nCannot delete current user.");
  shell::CUsersDlg dlg(users);
  dlg.DoModal();
  EXPECT_EQ(users[1].inUse, 1);
}

TEST_F(UserDlgsTest, NewUserStartsReadOnlyAndCaseOnlyDuplicateIsRefused) {
  script.Expect(283, [](DialogDriver& d) {
    d.Click(1013);
    // Runs after the nested user dialog has closed with OK, so the new user is already counted.
    EXPECT_EQ(d.Text(1044), "3 users");
    d.Click(ui::kIdOk);
  });
  script.Expect(142, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1050));
    // The radio buttons run from 1346 in preset order, so the checked id less 1346 is the preset:
    // 1347 gives 1. Button 1350, the permissions, is enabled only under Custom.
    EXPECT_EQ(d.dialog().GetCheckedRadio(1346, 1349), 1347);  // Read Only
    EXPECT_FALSE(d.dialog().IsEnabled(1350));
    d.Click(ui::kIdOk);  // empty name: 57684
    // Differs from "Meera" only in case and is still a duplicate. Both refusals leave the dialog
    // open for the next attempt.
    d.SetText(1000, "MEERA");
    d.Click(ui::kIdOk);  // 61207
    EXPECT_FALSE(d.Ended());
    d.SetText(1000, "Ravi");
    // The two entries differ in case yet are accepted, and "Pass" matches later, so case counts
    // neither in the comparison nor in the stored password.
    d.SetText(1050, "pass");
    d.SetText(1051, "PASS");
    d.Click(ui::kIdOk);
  });
  ExpectMsg(57684, ui::kIdOk, "User name cannot be blank.");
  ExpectMsg(61207, ui::kIdOk, "User 'MEERA' already present.");
  shell::CUsersDlg dlg(users);
  dlg.DoModal();
  const core::UserRec& ravi = users[2];
  EXPECT_EQ(ravi.inUse, 1);
  EXPECT_EQ(ravi.name, "Ravi");
  EXPECT_EQ(ravi.preset, core::kPresetReadOnly);
  EXPECT_EQ(ravi.maskA, uint32_t(core::kRightReadOnly));
  EXPECT_TRUE(core::CheckUserPassword(users[2], "Pass"));
}

TEST_F(UserDlgsTest, OperatorResetsEveryTypeAndCustomAsksBeforeLeaving) {
  core::UserRec u = users[1];
  u.preset = core::kPresetCustom;
  // Makes one type differ from the Operator preset, so the loop at the end shows that the reset
  // reaches it too.
  u.types[5].flags = 0x1F;
  script.Expect(142, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1050));  // an existing user's password
    EXPECT_EQ(d.dialog().GetCheckedRadio(1346, 1349), 1349);
    // Leaving Custom asks first. No must put the radio back on 1349, and the permissions button
    // stays enabled.
    d.Click(1346);  // answered No: stays Custom
    EXPECT_EQ(d.dialog().GetCheckedRadio(1346, 1349), 1349);
    EXPECT_TRUE(d.dialog().IsEnabled(1350));
    d.Click(1348);  // Yes: Operator
    EXPECT_EQ(d.dialog().GetCheckedRadio(1346, 1349), 1348);
    d.Click(ui::kIdOk);
  });
  ExpectMsg(1371, ui::kIdNo, core::FormatMsgId(1371));
  ExpectMsg(1371, ui::kIdYes, core::FormatMsgId(1371));
  // The list still holds "Meera" in slot 1, the user being edited; OK must not report that as a
  // duplicate name.
  shell::CEdUserDlg dlg(u, 1, users);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(u.preset, core::kPresetOperator);
  EXPECT_EQ(u.maskA, uint32_t(core::kRightAccCreate | core::kRightItemCreate | core::kRightBackup));
  for (const core::TypeRights& t : u.types) {
    EXPECT_EQ(t.flags, 0xF8);
    EXPECT_EQ(t.addDays, 30);
    EXPECT_EQ(t.editDays, 30);
    EXPECT_EQ(t.deleteDays, 30);
    EXPECT_EQ(t.viewDays, 30);
  }
}

TEST_F(UserDlgsTest, DiscountLimitsAndRightsListWriteBack) {
  core::CompanyCtx().decimals = 2;
  core::UserRec u = users[1];
  struct Case {
    const char* typed;
    // The limit is inclusive at both ends. With two decimals, 100.0005 is over 100 only past the
    // last kept digit and is accepted, while 100.5 is refused.
    bool accepted;
  } cases[] = {{"100", true}, {"100.5", false}, {"-1", false}, {"0", true}, {"100.0005", true}};
  for (const Case& k : cases) {
    // Capturing k by reference is sound because the handler runs inside DoModal in the same pass
    // of the loop.
    script.Expect(222, [&k](DialogDriver& d) {
      d.SetText(1028, k.typed);
      d.Click(ui::kIdOk);
      if (!k.accepted) {
        EXPECT_FALSE(d.Ended());
        // A refused value keeps the dialog open, so Cancel has to end it; DoModal then returns
        // Cancel.
        d.Click(ui::kIdCancel);
      }
    });
    if (!k.accepted) ExpectMsg(1375, ui::kIdOk, "The discount should be between 0 and 100 percent.");
    shell::CUserPermDlg dlg(u);
    EXPECT_EQ(dlg.DoModal(), k.accepted ? ui::kIdOk : ui::kIdCancel) << k.typed;
  }
  // The rights list: the "Backup" row unselected clears its bit; the
  // checked date box sets its bit.
  ASSERT_TRUE(u.maskA & core::kRightBackup);
  int backupRow = -1;
  // Finds the row by its right, so reordering the table does not break the test. It relies on list
  // rows following the table's order.
  for (size_t i = 0; i < core::kPermissionRows.size(); ++i)
    if (core::kPermissionRows[i].maskA == core::kRightBackup) backupRow = int(i);
  ASSERT_GE(backupRow, 0);
  script.Expect(222, [backupRow](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemSelected(1005, backupRow));
    d.dialog().SetItemSelected(1005, backupRow, false);
    d.Click(1523);
    EXPECT_FALSE(d.dialog().IsVisible(1524));
    EXPECT_FALSE(d.dialog().IsEnabled(1360));
    d.Click(ui::kIdOk);
  });
  shell::CUserPermDlg dlg(u);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_FALSE(u.maskA & core::kRightBackup);
  EXPECT_TRUE(u.maskA & core::kRightChangeDate);
}

TEST_F(UserDlgsTest, SetToAllTypesCopiesTheShownType) {
  core::UserRec u = users[1];
  // 0x11 and 7 days differ from the Operator preset's 0xF8 and 30, so finding them in every type
  // shows they were copied from type 0, the one shown first.
  u.types[0].flags = 0x1 | 0x10;
  u.types[0].addDays = 7;
  script.Expect(222, [](DialogDriver& d) {
    d.Click(1964);  // No
    d.Click(1964);  // Yes
    d.Click(ui::kIdOk);
  });
  ExpectMsg(1390, ui::kIdNo, core::FormatMsgId(1390));
  ExpectMsg(1390, ui::kIdYes, core::FormatMsgId(1390));
  shell::CUserPermDlg dlg(u);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  for (const core::TypeRights& t : u.types) {
    EXPECT_EQ(t.flags, 0x1 | 0x10);
    EXPECT_EQ(t.addDays, 7);
  }
}

TEST_F(UserDlgsTest, ChangePasswordComparesWithoutCase) {
  script.Expect(285, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Change password for 'Meera'");
    d.SetText(1006, "one");
    d.SetText(1007, "two");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // Matches "one" without regard to case. The result keeps the first field as typed, hence "one"
    // below.
    d.SetText(1007, "ONE");
    d.Click(ui::kIdOk);
  });
  ExpectMsg(57654, ui::kIdOk, core::FormatMsgId(57654));
  shell::CEditPassDlg dlg("Meera");
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.m_password, "one");
}

// Through the menu's path: only the logged-in user's password changes.
TEST_F(UserDlgsTest, ChangePasswordChangesOnlyTheLoggedInUsersPassword) {
  // Both passwords are set before the list is copied into the company header; from then on the
  // header's copy is the one changed and checked.
  ASSERT_TRUE(core::SetUserPassword(users[0], "adminpw"));
  ASSERT_TRUE(core::SetUserPassword(users[1], "old"));
  core::CCompany& c = core::Company();
  const core::CCompany::Hooks savedHooks = c.hooks;
  c.hdr.users = users;
  c.curUser = 1;
  c.hooks.editUsers = shell::EditUsersDialog;  // as the program's join fills them
  c.hooks.askNewPassword = shell::AskOwnNewPassword;
  script.Expect(285, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Change password for 'Meera'");
    d.SetText(1006, "fresh");
    d.SetText(1007, "FRESH");
    d.Click(ui::kIdOk);
  });
  c.ChangePassword();
  // Hooks are not part of the saved header, so they are put back here.
  c.hooks = savedHooks;
  EXPECT_TRUE(core::CheckUserPassword(c.hdr.users[1], "fresh"));
  EXPECT_FALSE(core::CheckUserPassword(c.hdr.users[1], "old"));
  EXPECT_TRUE(core::CheckUserPassword(c.hdr.users[0], "adminpw"));
  EXPECT_FALSE(core::CheckUserPassword(c.hdr.users[0], "fresh"));
}

// Through the menu's path the permissions offer the company's cash counter
// configurations (sorted by name, id = slot) and keep the chosen ones.
TEST_F(UserDlgsTest, UserPermissionsOfferTheCashCounterConfigurations) {
  core::CCompany& c = core::Company();
  const core::CCompany::Hooks savedHooks = c.hooks;
  c.hdr.users = users;
  // Admin is logged in, so editing Meera is not refused.
  c.curUser = 0;
  model::CCcConfig& cc = model::CcConfig();
  const char* names[] = {"Zeta Till", "Alpha Till", "Mid Till"};
  // Odd slots in unsorted name order keep row and slot apart: sorted, the rows are Alpha (slot 3),
  // Mid (slot 5) and Zeta (slot 1).
  for (int n = 0; n < 3; ++n) {
    model::CcConfigRec r = model::CcConfigRec::Fresh();
    r.name = names[n];
    ASSERT_EQ(cc.Put(n * 2 + 1, r), 1);  // slots 1, 3, 5
  }
  c.hooks.editUsers = shell::EditUsersDialog;  // as the program's join fills them
  c.hooks.askNewPassword = shell::AskOwnNewPassword;
  // Each handler queues the next dialog before the click that opens it: users, user, permissions,
  // then the configuration list.
  script.Expect(283, [this](DialogDriver& d) {
    script.Expect(142, [this](DialogDriver& e) {
      script.Expect(222, [this](DialogDriver& p) {
        script.Expect(135, [](DialogDriver& l) {
          ASSERT_EQ(l.dialog().GetCount(1005), 3);
          EXPECT_EQ(l.dialog().GetItemText(1005, 0), "Alpha Till");
          EXPECT_EQ(l.dialog().GetItemText(1005, 1), "Mid Till");
          EXPECT_EQ(l.dialog().GetItemText(1005, 2), "Zeta Till");
          for (int row = 0; row < 3; ++row) l.dialog().SetItemSelected(1005, row, row == 1);  // "Mid Till", slot 5
          l.Click(ui::kIdOk);
        });
        p.Click(1485);
        p.Click(1486);
        p.Click(ui::kIdOk);
      });
      // Custom must be chosen first, as the permissions button is disabled under the other
      // presets.
      e.Click(1346 + core::kPresetCustom);
      e.Click(1350);
      e.Click(ui::kIdOk);
    });
    d.Select(1004, 1);
    d.Click(1005);
    d.Click(ui::kIdOk);
  });
  c.hooks.editUsers(c.hdr);
  c.hooks = savedHooks;
  // The configurations live outside the company header, so their slots are emptied by hand for
  // later tests.
  for (int n = 0; n < 3; ++n) cc.Slot(n * 2 + 1) = model::CcConfigRec{};
  EXPECT_EQ(c.hdr.users[1].ccAccess, 4);
  // The mask has one bit per slot, not per row: row 1 was chosen, and its slot 5 gives 1 << 5 =
  // 32, where the row would have given 2.
  EXPECT_EQ(c.hdr.users[1].ccMask, 1u << 5);
}

}  // namespace
