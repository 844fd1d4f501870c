// Edit Account and Edit Group: the opening-balance rules, the lock notices,
// uniqueness, the cost-centre split and the predefined groups.
#include "core/values/company_context.h"
#include "masters/defcsplit.h"
#include "masters/edaccdlg.h"
#include "masters/edcuracc.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "masters/edgrp.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

constexpr int kEdAcc = 138, kOpening = 1003, kGroup = 1029, kNotice = 1241;

class EdAccTest : public MastersTest {
 protected:
  // Runs Edit Account on a new account of `kind` under `group`.
  int RunNew(model::AccRec& rec, int group, masters::MasterKind kind, std::function<void(DialogDriver&)> action) {
    model::CAccList::InitAccRec(rec);
    rec.parent = group;
    masters::ItemPrices prices;
    masters::CEdAccDlg dlg(rec, masters::kNewMaster, kind, prices, false);
    script.Expect(kEdAcc, std::move(action));
    return dlg.DoModal();
  }
};

TEST_F(EdAccTest, OpeningIsZeroAndDisabledBelowRevenueAccounts) {
  model::AccRec rec;
  RunNew(rec, model::kGrpExpIndirect, masters::kAccountKind, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(kOpening));
    EXPECT_EQ(d.Text(kOpening), "0.00");
    EXPECT_TRUE(d.dialog().IsEnabled(1417));  // Cost Centers under Revenue Accounts
    SelectText(d, kGroup, "Capital Account");
    EXPECT_TRUE(d.dialog().IsEnabled(kOpening));
    EXPECT_FALSE(d.dialog().IsEnabled(1417));
    d.Click(2);
  });
}

TEST_F(EdAccTest, EveryOpeningIsDisabledInTheSecondYear) {
  int32_t saved = core::CompanyCtx().firstMonth;
  core::CompanyCtx().firstMonth = saved + 12;
  model::AccRec rec;
  RunNew(rec, model::kGrpCapital, masters::kAccountKind, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(kOpening));
    d.Click(2);
  });
  core::CompanyCtx().firstMonth = saved;
}

TEST_F(EdAccTest, LockedDataShowsEachNoticeAndSavesANewAccountWithZeroOpening) {
  model::AccRec opening;
  model::CAccList::InitAccRec(opening);
  opening.name = "Opened Debtor";
  opening.parent = model::kGrpDebtors;
  opening.opBal = 800;
  const int opened = model::AccList().AddAcc(opening);
  ASSERT_GE(opened, 0);
  core::Company().hdr.lockDate = core::MakeDate(b.firstMonth + 2, 1);
  model::AccRec rec;
  rec.opBal = 500;
  EXPECT_EQ(RunNew(rec, model::kGrpCapital, masters::kAccountKind,
                   [](DialogDriver& d) {
                     EXPECT_TRUE(d.dialog().IsVisible(kNotice));
                     EXPECT_EQ(d.Text(kNotice),
                               "As the data is locked, you cannot create an account with non-zero opening balance.");
                     EXPECT_FALSE(d.dialog().IsEnabled(kOpening));
                     d.SetText(1000, "Partner Capital");
                     d.Click(1);
                   }),
            ui::kIdOk);
  EXPECT_DOUBLE_EQ(rec.opBal, 0.0);

  // An existing entry without postings, one with postings and one with an
  // opening (the fixture's chart has one expense account: reading a second
  // one read past the list, an account id left by whichever test ran
  // before). The account list keeps the group of the last two.
  const struct {
    int account;
    bool posted;
    bool held;
    const char* text;
  } cases[] = {{b.expenses.at(0), false, false, "As the data is locked, you cannot edit opening balance."},
               {b.customers.at(0), true, true,  // the company of 12 accounts has one expense
                "As the data is locked, you cannot edit opening balance or change the parent group."},
               {opened, false, true,
                "As the data is locked, you cannot edit opening balance or change the parent group."}};
  for (const auto& c : cases) {
    if (c.posted) model::AccList().AdjPostingCount(c.account, 1);
    model::AccRec existing;
    ASSERT_EQ(model::AccList().GetAcc(c.account, existing), 1);
    masters::ItemPrices prices;
    masters::CEdAccDlg dlg(existing, c.account, masters::kAccountKind, prices, false);
    script.Expect(kEdAcc, [&c](DialogDriver& d) {
      EXPECT_EQ(d.Text(kNotice), c.text);
      EXPECT_EQ(d.dialog().IsEnabled(kGroup), !c.held);
      d.Click(2);
    });
    dlg.DoModal();
  }
}

TEST_F(EdAccTest, DuplicateNameAndItemCodeAreRefusedAndTheDialogStays) {
  model::AccRec rec;
  std::string taken = model::AccList().GetAccName(b.expenses[0]);
  host.ExpectMessage(61207);
  RunNew(rec, model::kGrpExpIndirect, masters::kAccountKind, [&](DialogDriver& d) {
    d.SetText(1000, taken);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Click(2);
  });
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("Account '" + taken + "' already present."), std::string::npos);

  model::AccRec item;
  ASSERT_EQ(model::AccList().GetAcc(b.items[0], item), 1);
  item.code = "TMB-250";
  ASSERT_EQ(model::AccList().ModifyAcc(b.items[0], item), 1);
  host.ExpectMessage(61207);
  RunNew(rec, model::kGrpItems, masters::kItemKind, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create Item");
    d.SetText(1000, "Another Tumbler");
    d.SetText(1001, "tmb-250");
    script.Expect(200, [](DialogDriver& item) { item.Click(1); });  // Item Information comes first
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Click(2);
  });

  EXPECT_NE(host.seen().back().text.find("Item with code 'tmb-250' already present."), std::string::npos);
}

TEST_F(EdAccTest, ASplitAboveOneHundredPercentIsRefused) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  int cc[2];
  for (int i = 0; i < 2; ++i) {
    r.name = "Branch " + std::to_string(i + 1);
    r.parent = model::kGrpCostCenter;
    cc[i] = model::AccList().AddAcc(r);
    ASSERT_GE(cc[i], 0);
  }
  model::CcSplit split;
  split.dcssType = 2;
  split.count = 2;
  split.entries[0] = {cc[0], 6000};
  split.entries[1] = {cc[1], 5000};
  masters::CDefCSplitDlg dlg(split);
  host.ExpectMessage(57694);
  script.Expect(229, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "60.00");
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Select(1004, 1);
    d.Click(1015);  // 60 % alone is fine
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(split.dcssType, 2);
  EXPECT_EQ(split.count, 1);
  EXPECT_EQ(split.entries[0].costCenter, cc[0]);
}

TEST_F(EdAccTest, APredefinedGroupIsNotEdited) {
  model::GrpDef def;
  ASSERT_EQ(model::GrpList().GetGrpDef(model::kGrpDebtors, def), 1);
  model::GrpDef before = def;
  masters::CEdGrp dlg(def, model::kGrpDebtors, masters::kAccountKind);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(def.name, before.name);
}

}  // namespace
}  // namespace masters_test

namespace masters_test {
namespace {

// The browser's Edit Account stored an item's new prices and reported the
// edit as stored although the account list refused the record (here the
// move to another group, declined at its question).
TEST_F(EdAccTest, ARefusedEditStoredThePricesAndReportedSuccess) {
  const int item = b.items[0];
  const int group = model::AccList().GetGroup(item);
  ASSERT_EQ(model::GrpList().GetKind(group), 1);
  model::GrpDef def;
  model::CGrpList::InitGrpDef(def);
  def.name = "Spare Parts";
  def.parent = group;
  ASSERT_GE(model::GrpList().AddGrp(def, 0), 0);
  const double sale = model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), purchase = model::PrList().GetPrice({.item = item, .side = model::kPurchasePrice});
  const std::string name = model::AccList().GetAccName(item);
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "move agreed" : "move declined");
    script.Expect(kEdAcc, [](DialogDriver& d) {
      SelectText(d, kGroup, "Spare Parts");
      d.Click(1);
    });
    script.Expect(200, [](DialogDriver& d) {
      d.SetText(1351, "911");
      d.SetText(1109, "733");
      d.Click(1);
    });
    host.ExpectMessage(57661, agree ? core::kIdYes : core::kIdNo);
    EXPECT_EQ(masters::EditCurAcc(item), agree ? 1 : 0);
    EXPECT_EQ(model::AccList().GetAccName(item), name);
    if (!agree) {
      EXPECT_EQ(model::AccList().GetGroup(item), group);
      EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), sale) << "the refused edit kept the prices";
      EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kPurchasePrice}), purchase);
    }
  }
  EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), 911);
  EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = item, .side = model::kPurchasePrice}), 733);
  EXPECT_NE(model::AccList().GetGroup(item), group);
}

// "SundryD" typed into the group list, then Enter, Esc or Tab: the highlight
// once stayed on the old row and Enter saved Sundry Creditors; Esc kept the
// typed row without its change handling (the opening stayed disabled).
TEST_F(EdAccTest, TypedGroupIsSavedByEnterEscOrTabWithItsChangeHandling) {
  for (int key : {ui::kVkReturn, ui::kVkEscape, ui::kVkTab}) {
    SCOPED_TRACE(key);
    model::AccRec rec;
    const int answer = RunNew(rec, model::kGrpExpIndirect, masters::kAccountKind, [this, key](DialogDriver& d) {
      ASSERT_FALSE(d.dialog().IsEnabled(kOpening));
      d.Focus(1000);
      d.Type("Ravi");
      d.Focus(kGroup);
      d.Type("SundryD");
      d.Key(key);
      ASSERT_FALSE(d.Ended()) << "the key closes the list, not the dialog";
      EXPECT_EQ(ComboText(d, kGroup), "Sundry Debtors");
      EXPECT_TRUE(d.dialog().IsEnabled(kOpening));  // the change handling ran
      script.Expect(202, [](DialogDriver& p) { p.Click(ui::kIdOk); });  // a debtor's Party Information
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(answer, ui::kIdOk);
    EXPECT_EQ(rec.parent, model::kGrpDebtors);
    EXPECT_EQ(rec.name, "Ravi");
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace
}  // namespace masters_test
