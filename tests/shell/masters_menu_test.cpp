// From the main window's command table: a group, accounts and an item added
// through the master lists, kept across closing and reopening the company.
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

constexpr int kList = 133, kEdAcc = 138, kEdGrp = 139, kParty = 202;

// The steps of the Data menu test, beside the fixture's combo helpers.
struct MastersMenuSteps : MastersTest {
  // Data > Groups: "Branch Debtors" under Sundry Debtors, then the next
  // create proposes the parent chosen before and is cancelled.
  static void ExpectNewBranchDebtorsGroup(ModalScript& script) {
    script.Expect(kList, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Groups");
      EXPECT_FALSE(d.dialog().IsVisible(1016));  // no Multiple Delete for groups
      d.Click(1013);
      d.Click(1);
    });
    script.Expect(kEdGrp, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Create Group");
      d.SetText(1000, "Branch Debtors   ");
      SelectText(d, 1029, "Sundry Debtors");
      EXPECT_FALSE(d.dialog().IsEnabled(1417));  // not under Revenue Accounts
      d.Click(1);
    });
    script.Expect(kEdGrp, [](DialogDriver& d) {
      EXPECT_EQ(ComboText(d, 1029), "Sundry Debtors");  // the parent chosen before
      d.Click(2);
    });
  }

  // Data > Accounts: `names` in a row under Branch Debtors, each with an
  // opening balance and an address; the second and third propose the group.
  static void ExpectThreeBranchAccounts(ModalScript& script, const char* const (&names)[3]) {
    script.Expect(kList, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Accounts");
      d.Click(1013);
      d.Click(1);
    });
    for (int i = 0; i < 3; ++i) {
      script.Expect(kEdAcc, [i, name = names[i]](DialogDriver& d) {
        EXPECT_EQ(d.dialog().GetWindowText(), "Create Account");
        if (i == 0) SelectText(d, 1029, "Branch Debtors");
        else EXPECT_EQ(ComboText(d, 1029), "Branch Debtors");
        d.SetText(1000, name);
        d.SetText(1003, std::to_string(100 * (i + 1)));
        d.Click(1);
      });
      script.Expect(kParty, [i](DialogDriver& d) {
        EXPECT_EQ(d.dialog().GetCheck(1238), 1);  // the company tracks bills
        d.SetText(1006, "Shop " + std::to_string(i + 1));
        d.Click(1);
      });
    }
    script.Expect(kEdAcc, [](DialogDriver& d) { d.Click(2); });
  }

  // Data > Items: Steel Tumbler in Nos with a secondary unit Box of 12, two
  // sale taxes and prices in the default price list.
  static void ExpectSteelTumblerItem(ModalScript& script) {
    script.Expect(kList, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Items");
      d.Click(1013);
      d.Click(1);
    });
    script.Expect(kEdAcc, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Create Item");
      d.SetText(1000, "Steel Tumbler");
      d.SetText(1001, "TMB-250");
      d.Click(1);
    });
    script.Expect(200, [](DialogDriver& d) {
      d.SetText(1278, "Nos");
      d.SetText(1281, "0");
      d.Click(1013);
      EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Box (  12 Nos)");
      d.Click(1085);
      d.Click(1085);
      EXPECT_EQ(d.dialog().GetCount(1327), 2);
      d.SetText(1351, "45");
      d.SetText(1109, "38.5");
      d.Click(1);
    });
    script.Expect(203, [](DialogDriver& d) {
      d.SetText(1000, "Box");
      d.SetText(1118, "12");
      d.Click(1);
    });
    for (const char* name : {"CGST 6%", "SGST 6%"})
      script.Expect(221, [name](DialogDriver& d) {
        SelectText(d, 1044, name);
        d.Click(1);
      });
    script.Expect(kEdAcc, [](DialogDriver& d) { d.Click(2); });
  }

  // The item as typed, read back after reopening.
  static void CheckSteelTumblerKept() {
    int item = model::AccList().FindByName("Steel Tumbler", 1);
    ASSERT_GE(item, 0);
    model::AccRec itemRec;
    ASSERT_EQ(model::AccList().GetAcc(item, itemRec), 1);
    model::ItemInfo info = itemRec.Item();
    EXPECT_EQ(itemRec.code, "TMB-250");
    EXPECT_EQ(info.unit[0].name, "Nos");
    ASSERT_EQ(info.secUnitCount, 1);
    EXPECT_EQ(info.unit[1].name, "Box");
    EXPECT_DOUBLE_EQ(info.unit[1].ratio, 12);
    ASSERT_EQ(info.taxSaleCount, 2);
    EXPECT_EQ(model::AccList().GetAccName(info.taxSale[1].acc), "SGST 6%");
    EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), 45);
    EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kPurchasePrice}), 38.5);
  }
};

TEST_F(MastersTest, DataMenuAddsAGroupThreeAccountsAndAnItemThatSurviveReopening) {
  shell::CKorvoApp app;
  app.RegisterCommands();
  MastersTest::joins.Reset();  // the program's join fills the dialogs the fixture did
  core::Joins joins;
  shell::JoinDialogs(joins);
  ASSERT_TRUE(app.Commands().HasHandler(32775));

  // Data > Groups: "Branch Debtors" under Sundry Debtors.
  MastersMenuSteps::ExpectNewBranchDebtorsGroup(script);
  EXPECT_TRUE(app.Commands().Run(32775));
  int branch = model::GrpList().FindByName("Branch Debtors", 0);
  ASSERT_GE(branch, model::kFirstUserGrp);
  EXPECT_EQ(model::GrpList().GetParent(branch), model::kGrpDebtors);

  // Data > Accounts: three in a row; the second and third propose the group.
  const char* const names[] = {"Ramesh Traders", "Suresh Stores", "Mahesh Agencies"};
  MastersMenuSteps::ExpectThreeBranchAccounts(script, names);
  EXPECT_TRUE(app.Commands().Run(32774));

  // Data > Items: Nos with a secondary unit Box of 12, two sale taxes and
  // prices in the default price list.
  model::AccRec tax;
  model::CAccList::InitAccRec(tax);
  tax.parent = model::kGrpTaxes;
  for (const char* name : {"CGST 6%", "SGST 6%"}) {
    tax.name = name;
    tax.SetTax({6, 0, 0});
    ASSERT_GE(model::AccList().AddAcc(tax), 0);
  }
  MastersMenuSteps::ExpectSteelTumblerItem(script);
  EXPECT_TRUE(app.Commands().Run(32786));

  Reopen();
  ASSERT_NO_FATAL_FAILURE(MastersMenuSteps::CheckSteelTumblerKept());
  for (int i = 0; i < 3; ++i) {
    int acc = model::AccList().FindByName(names[i], 0);
    ASSERT_GE(acc, 0) << names[i];
    model::AccRec rec;
    ASSERT_EQ(model::AccList().GetAcc(acc, rec), 1);
    EXPECT_EQ(rec.parent, branch);
    EXPECT_EQ(rec.Party().billByBill, 1);
    EXPECT_EQ(rec.Party().Addr1, "Shop " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(rec.opBal, 100.0 * (i + 1));
  }
  EXPECT_EQ(model::GrpList().FindByName("Branch Debtors", 0), branch);
}

}  // namespace
}  // namespace masters_test
