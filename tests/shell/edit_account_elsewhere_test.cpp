// korvo as its main builds it, on a company another process shares: Edit
// Account from the Accounts list on an account that the other process
// deleted (or renamed) while the list was on the screen.
#include <gtest/gtest.h>

#include <string>

#include "ids/dialogs/masters.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "tests/shell/picked_master_fixture.h"

namespace picked_master_doors {

namespace lst = dlgid::lst_acc;
constexpr int kEditAccount = 138, kNoChange = -1;

// Edit Account on an account deleted on another computer first asked
// "Are you sure you want to change the parent group?" about a change nobody
// made (the dialog showed the row as stored, whose group it cannot offer),
// and refused only after Yes. The change made elsewhere is told (61262)
// before any question, whether the row was left free, given to another
// master or the account renamed, and the other computer's row stays as it
// wrote it; with nothing changed elsewhere the person's move to another
// group is still asked about and stored.
TEST_F(PickedMasterDoorsTest, EditAccountOfAnAccountChangedElsewhereRefusesBeforeAnyQuestion) {
  // Edit takes the company for itself, and gives it back for the next case.
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdYes);
  const struct {
    const char* name;
    int elsewhere;  // a Change, or kNoChange
    bool moved;     // the person moves the account to Capital Account
  } cases[] = {
      {"401 Freight", kOtherKind, false}, {"402 Freight", kOtherName, true}, {"403 Freight", kRename, false},
      {"404 Freight", kNoChange, true},
      {"405 Freight", kDeleted, false},  // last: the row it leaves free would take the next case's new master
  };
  std::vector<int> rows;
  for (const auto& c : cases) rows.push_back(Account(c.name, model::kGrpExpIndirect));
  for (int row : rows) ASSERT_GE(row, 0);
  modal.Expect(lst::kDialog, [&](DialogDriver& d) {
    for (size_t n = 0; n < std::size(cases); ++n) {
      const auto& c = cases[n];
      SCOPED_TRACE(c.name);
      int at = -1;
      for (int r = 0; r < d.dialog().GetRowCount(lst::List); ++r)
        if (d.dialog().GetCell(lst::List, r, 1) == c.name) at = r;
      ASSERT_GE(at, 0) << "listed";
      d.Select(lst::List, at);
      const bool changed = c.elsewhere != kNoChange;
      if (changed) {
        ASSERT_EQ(ChangeInAnotherProcess(c.name, Change(c.elsewhere), model::kKindAccount, model::kGrpExpIndirect), 0);
      }
      modal.Expect(kEditAccount, [&c](DialogDriver& e) {
        if (c.moved) {
          e.Key('G', kAltDown);
          e.Type("Capital A");
          e.Key(ui::kVkTab);
        }
        e.Key(ui::kVkReturn, kCtrlDown);
      });
      if (c.moved && !changed) host->ExpectMessage(57661, core::kIdYes);
      if (changed) host->ExpectMessage(61262);
      d.Key('E', kAltDown);
      EXPECT_EQ(modal.Pending(), 0u) << "the Edit Account dialog ran";
      model::AccRec now;
      ASSERT_EQ(model::AccList().GetAcc(rows[n], now), 1);
      switch (c.elsewhere) {
        case kDeleted: EXPECT_TRUE(now.IsDeleted()) << "the row stays free"; break;
        case kOtherKind:
          EXPECT_EQ(now.name, c.name);
          EXPECT_EQ(now.parent, model::kGrpItems) << "the other computer's item keeps its row as it wrote it";
          break;
        case kOtherName:
          EXPECT_EQ(now.name, std::string("Zenith ") + c.name);
          EXPECT_EQ(now.parent, model::kGrpExpIndirect);
          break;
        case kRename: EXPECT_EQ(now.name, std::string(c.name) + " Renamed"); break;
        default:
          EXPECT_EQ(now.name, c.name);
          EXPECT_EQ(now.parent, model::kGrpCapital) << "moved as asked";
      }
    }
    d.Key(ui::kVkEscape);
  });
  ASSERT_TRUE(App().Commands().Run(32774));  // Masters, Accounts
}

}  // namespace picked_master_doors
