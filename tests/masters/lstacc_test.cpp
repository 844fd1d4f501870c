// The master list: Multiple Delete with postings and locks, the lock
// button, predefined groups, Enter on an empty list, and Search Accounts.
#include "core/company/comphdr.h"
#include "masters/findaccdlg.h"
#include "masters/lstacc.h"
#include "model/groups/grprec.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

// Drives the master list and the account search with scripted clicks and keys, then checks grid
// cells, captions, host messages and the stored accounts. A test first makes its accounts or reads
// existing ones, then queues the messages it expects and one script for each dialog id. DoModal
// opens the dialog and the script queued for its id runs inside it, so expectations have to be
// queued before that call. What is asserted after DoModal is read from the model, not from the
// closed dialog. The company, host and script belong to the fixture.
constexpr int kList = 133, kRows = 1004;

class LstAccTest : public MastersTest {
 protected:
  int Add(const std::string& name, int group) {
    return bookgen::AddLedgerAccount(name, group);
  }
  // The row of the list view that shows `name` in column `col`.
  static int RowOf(DialogDriver& d, const std::string& name, int col) {
    // Compares the whole cell text and stops at the first match, so names made by a test have to
    // be unique in the list.
    for (int r = 0; r < d.dialog().GetRowCount(kRows); ++r)
      if (d.dialog().GetCell(kRows, r, col) == name) return r;
    // Not only a failure value: the delete test expects -1 for a removed account, while tests that
    // go on to select a row assert that it is not negative first.
    return -1;
  }
};

TEST_F(LstAccTest, MultipleDeleteSkipsPostedAndLockedAccountsAndCountsThem) {
  int ids[6];
  // ids[i] is shown as "Zeta i+1". The postings on ids[1] and ids[3] and the lock on ids[5]
  // therefore protect Zeta 2, 4 and 6, which makes the three accounts named in the closing
  // message.
  for (int i = 0; i < 6; ++i) ids[i] = Add("Zeta " + std::to_string(i + 1), model::kGrpExpIndirect);
  model::AccList().AdjPostingCount(ids[1], 1);
  model::AccList().AdjPostingCount(ids[3], 1);
  model::AccList().ToggleLock(ids[5]);
  host.ExpectMessage(1289);
  masters::CLstAcc dlg(0, false);
  script.Expect(kList, [](DialogDriver& d) {
    // The pick list (135) opens inside this click and its script runs to the end first, so the
    // rows checked below are those left after the deletion.
    d.Click(1016);
    EXPECT_EQ(RowOf(d, "Zeta 1", 1), -1);
    EXPECT_NE(RowOf(d, "Zeta 2", 1), -1);
    EXPECT_NE(RowOf(d, "Zeta 6", 1), -1);
    d.Click(1);
  });
  script.Expect(135, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Select Account to Delete");
    // The prefix test limits the selection to the six accounts made here; anything else the pick
    // list shows stays unselected.
    for (int i = 0; i < d.dialog().GetCount(1005); ++i)
      if (d.dialog().GetItemText(1005, i).rfind("Zeta ", 0) == 0) d.dialog().SetItemSelected(1005, i, true);
    d.Click(1);
  });
  dlg.DoModal();
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("Could not delete 3 accounts."), std::string::npos) << host.seen().back().text;
  const bool live[6] = {false, true, false, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(model::AccList().IsLive(ids[i]), live[i]) << i;
}

// Multiple Delete stays enabled in a company closed to writing, where it
// did nothing and said nothing: it says the closure's words, opens no pick
// list and deletes nothing.
TEST_F(LstAccTest, MultipleDeleteInACompanyClosedToWritingSaidNothing) {
  const int spare = Add("Spare Ledger", model::kGrpExpIndirect);
  core::CCompany& co = core::Company();
  core::UserRec& auditor = co.hdr.users[1];
  auditor.inUse = 1;
  auditor.name = "Auditor";
  core::InitUserDefaults(auditor);
  // The preset comes first and the read-only bit is added to its mask, since a preset applied
  // afterwards could overwrite the bit.
  core::ApplyPreset(auditor, core::kPresetAdmin);
  auditor.maskA |= core::kRightReadOnly;
  // The loop closes and reopens the company, so the new user has to be in the stored header before
  // Open can take user 1 from it.
  ASSERT_EQ(co.SaveHdr(), 1);
  struct Closure {
    const char* how;
    core::OpenAsk ask;
    int message;
  };
  // Two ways to the same closure, told apart by their message: the flag of the open call gives
  // 57726, the right in the user's mask gives 57727.
  const Closure closures[] = {{"read-only open", {.readOnly = true}, 57726},
                              {"Read Only Access", {.user = 1}, 57727}};
  for (const Closure& c : closures) {
    SCOPED_TRACE(c.how);
    co.Close(0);
    ASSERT_EQ(co.Open(b.folder, c.ask), 1);
    host.ExpectMessage(c.message);
    masters::CLstAcc dlg(0, false);
    script.Expect(kList, [](DialogDriver& d) {
      EXPECT_TRUE(d.dialog().IsEnabled(1016));
      d.Click(1016);  // no pick list follows
      d.Click(1);
    });
    dlg.DoModal();
    ASSERT_FALSE(host.MessageIds().empty());
    EXPECT_EQ(host.MessageIds().back(), c.message);
    EXPECT_EQ(model::AccList().IsLive(spare), 1);
  }
}

TEST_F(LstAccTest, TheLockButtonFollowsTheSelectedAccount) {
  int acc = Add("Locked Party", model::kGrpExpIndirect);
  model::AccList().ToggleLock(acc);
  masters::CLstAcc dlg(0, false);
  script.Expect(kList, [](DialogDriver& d) {
    // In the account list column 0 holds the lock state and column 1 the name; the group list
    // further down has its name in column 0.
    int row = RowOf(d, "Locked Party", 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(d.dialog().GetCell(kRows, row, 0), "Locked");
    d.Select(kRows, row);
    EXPECT_EQ(d.Text(1365), "&Unlock");
    // Has to come before the click on 1365: the refusal (1283) needs the account still locked, and
    // that click unlocks it.
    d.Click(1005);  // Edit refuses a locked account
    d.Click(1365);
    EXPECT_EQ(d.Text(1365), "&Lock");
    EXPECT_EQ(d.dialog().GetCell(kRows, row, 0), "");
    d.Click(1);
  });
  host.ExpectMessage(1283);
  dlg.DoModal();
  EXPECT_EQ(model::AccList().IsLocked(acc), 0);
}

TEST_F(LstAccTest, UnlockingNeedsTheUnlockRight) {
  int acc = Add("Locked Party", model::kGrpExpIndirect);
  model::AccList().ToggleLock(acc);
  core::UserRec& u = core::Company().CurUser();
  // Replaces the whole mask, leaving the rights to lock and to edit but not the one to unlock.
  u.maskA = core::kRightLockAccounts | core::kRightAccEdit;
  masters::CLstAcc dlg(0, false);
  script.Expect(kList, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1365));  // an administrator's button
    int row = RowOf(d, "Locked Party", 1);
    ASSERT_GE(row, 0);
    d.Select(kRows, row);
    d.dialog().SendCommand(1365);  // the handler run anyway checks the right itself
    EXPECT_EQ(d.dialog().GetCell(kRows, row, 0), "Locked");
    d.Click(1);
  });
  host.ExpectMessage(57727);
  dlg.DoModal();
  EXPECT_NE(model::AccList().IsLocked(acc), 0);
}

TEST_F(LstAccTest, EditingAPredefinedGroupDoesNothing) {
  // The second argument switches the list from accounts to groups.
  masters::CLstAcc dlg(0, true);
  model::GrpDef before;
  ASSERT_EQ(model::GrpList().GetGrpDef(model::kGrpDebtors, before), 1);
  script.Expect(kList, [](DialogDriver& d) {
    int row = RowOf(d, "Sundry Debtors", 0);
    ASSERT_GE(row, 0);
    d.Select(kRows, row);
    // No script is queued for an edit dialog here; the list just stays open, and the definitions
    // read before and after must agree in name and parent.
    d.Click(1005);
    EXPECT_FALSE(d.Ended());
    d.Click(1);
  });
  dlg.DoModal();
  model::GrpDef after;
  ASSERT_EQ(model::GrpList().GetGrpDef(model::kGrpDebtors, after), 1);
  EXPECT_EQ(after.name, before.name);
  EXPECT_EQ(after.parent, before.parent);
}

TEST_F(LstAccTest, EnterOnAnEmptyCostCentreListOpensAdd) {
  // This setting lives outside the dialog and would carry over into later ones, so the test turns
  // it off again at the end.
  dialogs::SetReturnForNextField(true);
  masters::CLstAcc dlg(2, false);
  script.Expect(kList, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(kRows), 0);
    EXPECT_EQ(d.Text(1017), "0 entries");
    d.Focus(kRows);
    // With no row to edit, Enter opens the create dialog 138. Its script cancels, and control
    // returns here to close the list.
    d.Key(ui::kVkReturn);
    d.Click(1);
  });
  script.Expect(138, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create Cost Center");
    d.Click(2);
  });
  dlg.DoModal();
  dialogs::SetReturnForNextField(false);
}

TEST_F(LstAccTest, EnterWithoutTheCreateRightAddsNothing) {
  dialogs::SetReturnForNextField(true);
  // Only the edit right is left, so Add (1013) is disabled and no script for 138 is queued.
  core::Company().CurUser().maskA = core::kRightAccEdit;  // cost centres follow the account rights
  masters::CLstAcc dlg(2, false);
  script.Expect(kList, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1013));
    d.Focus(kRows);
    d.Key(ui::kVkReturn);  // reaches Add: no Edit Account opens
    d.Click(1);
  });
  dlg.DoModal();
  dialogs::SetReturnForNextField(false);
}

TEST_F(LstAccTest, SearchStartsEmptyFindsOneAndKeepsEachKindsMask) {
  std::string name = model::AccList().GetAccName(b.customers.back());
  std::string item = model::AccList().GetAccName(b.items.back());
  masters::CFindAccDlg find({.pick = true});
  host.ExpectMessage(1376);
  script.Expect(231, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(kRows), 0);
    d.SetText(1430, "no such name");
    d.Click(1431);
    EXPECT_EQ(d.Text(1017), "No Accounts Found");
    d.dialog().SetCheck(1433, 0);  // the accounts' mask loses Description
    d.SetText(1430, name);
    d.Click(1431);
    EXPECT_EQ(d.Text(1017), "1 Account found");
    d.Click(1);
  });
  ASSERT_EQ(find.DoModal(), ui::kIdOk);
  EXPECT_EQ(find.ResultId(), b.customers.back());

  masters::CFindAccDlg items({.items = true, .pick = true});
  script.Expect(231, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Search Items");
    // The accounts' search above unticked this same box. Finding it ticked shows that the two
    // kinds do not share a mask.
    EXPECT_EQ(d.dialog().GetCheck(1433), 1);  // the items' own mask
    d.dialog().SetCheck(1666, 0);
    d.SetText(1430, item);
    d.Click(1431);
    EXPECT_EQ(d.Text(1017), "1 Account found");
    // This dialog is left by Cancel, yet its unticked box is expected in the stored mask below, so
    // keeping the mask does not depend on OK.
    d.Click(2);
  });
  items.DoModal();
  Reopen();
  // Disabled boxes stay unticked: Item Code and Item Units for accounts,
  // Party Information for items.
  EXPECT_EQ(core::Company().hdr.accSearchMask, 0x7F & ~0x02 & ~0x04 & ~0x20);
  // Two bits are gone from 0x7F, which leaves 0x37: one for the disabled box and one for box 1666,
  // unticked in the script. The accounts' mask loses three and comes to 0x59.
  EXPECT_EQ(core::Company().hdr.itemSearchMask, 0x7F & ~0x40 & ~0x08);
}

TEST_F(LstAccTest, EnterAfterASearchPicksInPickModeAndEditsInBrowseMode) {
  dialogs::SetReturnForNextField(true);
  std::string name = model::AccList().GetAccName(b.customers.back());
  for (int pick = 1; pick >= 0; --pick) {
    masters::CFindAccDlg find({.pick = pick != 0});
    script.Expect(231, [&](DialogDriver& d) {
      d.SetText(1430, name);
      d.Key(ui::kVkReturn);  // GO from the text field
      EXPECT_EQ(d.FocusId(), kRows);
      // In pick mode this second Enter accepts the found row and ends the dialog, so the script
      // does nothing more. In browse mode it opens the account, and the search is still there to
      // be cancelled.
      d.Key(ui::kVkReturn);
      if (!pick) {
        EXPECT_FALSE(d.Ended());
        d.Click(2);
      }
    });
    // Queued for browse mode alone, because picking must not open the account.
    if (!pick) {
      script.Expect(138, [&](DialogDriver& d) {
        EXPECT_EQ(d.dialog().GetWindowText(), "Edit Account");
        EXPECT_EQ(d.Text(1000), name);
        d.Click(2);
      });
    }
    EXPECT_EQ(find.DoModal(), pick ? ui::kIdOk : ui::kIdCancel);
    if (pick) {
      EXPECT_EQ(find.ResultId(), b.customers.back());
    }
  }
  dialogs::SetReturnForNextField(false);
}

}  // namespace
}  // namespace masters_test
