// korvo as its main builds it, on a company another process shares: after
// the refusal of a voucher naming a master the other process replaced, the
// person chooses the row's new master in the same field and saves again,
// at every door that has its own master fields, in each way a box takes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/stock/prod.h"
#include "model/stock/stockrecs.h"
#include "model/vouchers/store/voulist.h"
#include "tests/shell/picked_master_fixture.h"

namespace picked_master_doors {

// After the refusal for a master the other process replaced, the person
// chooses the row's new master in the same field and saves again: the
// voucher is stored on it. The party, an item line's item and account and
// a sundry line of a sale typed in the Sales voucher dialog, the head and
// the party of a service voucher, the party of a job-work voucher, an item
// line of a production voucher, the party of a sale opened from the Day
// Book for editing, and the party's line of a receipt.
enum Field {
  kSaleParty,
  kSaleItem,
  kServiceParty,
  kJobParty,
  kProdItem,
  kSaleSundry,
  kEditParty,
  kSaleItemAccount,
  kServiceHead,
  kReceiptLine,
};

// How the person chooses it again in its box, which shows it already: the
// name typed, Enter or Tab on the name shown, Enter in the list opened on it.
enum How { kTyped, kEnterOnShown, kTabOnShown, kFromList };

class MasterChosenAgainTest : public PickedMasterDoorsTest {
 protected:
  void Chooses(Field field, How way = kTyped);
  // The modal scripts of each door: the voucher typed with the master to
  // be replaced, `change` run before the save, then the row's new master
  // chosen in the same field in the reopened dialog.
  void SalesDoor(Field field, const std::function<void()>& change);
  void ServiceDoor(Field field, const std::function<void()>& change);
  void JobWorkDoor(const std::function<void()>& change);
  void ProductionDoor(const std::function<void()>& change);
  void EditDoor(const std::function<void()>& change);
  void ReceiptDoor(const std::function<void()>& change);

  // The row's new master chosen again, as `how` says, in box `box`, which
  // Alt+`key` reaches (a click where the box has no access key).
  void ChooseAgain(DialogDriver& d, int key, int box) const {
    if (key) d.Key(key, kAltDown);
    else d.Focus(box);
    EXPECT_EQ(d.Text(box).rfind("Zenith ", 0), 0u) << "the box shows the row's new master: " << d.Text(box);
    switch (how) {
      case kTyped:
        d.Type("Zenith");
        d.Key(ui::kVkReturn);
        break;
      case kEnterOnShown: d.Key(ui::kVkReturn); break;
      case kTabOnShown:
        d.Key(ui::kVkTab);
        EXPECT_NE(d.FocusId(), box) << "Tab moves on";
        break;
      case kFromList:
        d.Key(ui::kVkDown, kAltDown);
        EXPECT_TRUE(d.dialog().IsDroppedDown(box));
        d.Key(ui::kVkReturn);
        break;
    }
  }

  // An item line in its dialog (152), the item typed by its start.
  static void ItemLine(DialogDriver& d, const std::string& name) {
    d.Key('N', kAltDown);
    d.Type(name);
    d.Key(ui::kVkReturn);
    d.Key('Q', kAltDown);
    d.Type("2");
    d.Key(ui::kVkReturn);
    d.Key('R', kAltDown);
    d.Type("10");
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkReturn, kCtrlDown);
  }
  // A production item line (172): the item typed by its start, the quantity.
  static void ProdLine(DialogDriver& d, const std::string& name, bool quantity) {
    d.Key('I', kAltDown);
    d.Type(name);
    d.Key(ui::kVkReturn);
    if (quantity) {
      d.Key('Q', kAltDown);
      d.Type("2");
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  }
  // A sundry line (153): the account typed by its start, an amount.
  static void SundryLine(DialogDriver& d, const std::string& name, bool amount) {
    d.Key('A', kAltDown);
    d.Type(name);
    d.Key(ui::kVkReturn);
    if (amount) {
      d.Key('M', kAltDown);
      d.Type("50");
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  }

  const std::string party = "301 Acme Traders";
  const std::string item = "301 Soap Bars";
  const std::string freight = "301 Freight Outward";
  const std::string sales = "301 Shop Sales";
  const std::string head = "301 Site Training";
  int partyRow = -1, itemRow = -1, freightRow = -1, rawRow = -1, salesRow = -1, headRow = -1;
  How how = kTyped;
};

void MasterChosenAgainTest::SalesDoor(Field field, const std::function<void()>& change) {
  const bool onAccount = field == kSaleItemAccount;
  const bool onItem = field == kSaleItem || onAccount, onSundry = field == kSaleSundry;
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('S', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(151, [this, change, onSundry](DialogDriver& d) {
    d.Key('Y', kAltDown);
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    d.Key('A', kAltDown);  // an item line
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    if (onSundry) {
      d.Click(1088);  // Add a sundry line
      EXPECT_EQ(d.dialog().GetRowCount(1005), 1);
    }
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(152, [this, onAccount](DialogDriver& d) {
    if (onAccount) {  // the line's account chosen
      d.Key('S', kAltDown);
      d.Type(sales.substr(0, 8));
      d.Key(ui::kVkReturn);
      EXPECT_EQ(d.Text(1044), sales);
    }
    ItemLine(d, item.substr(0, 8));
  });
  if (onSundry) modal.Expect(153, [this](DialogDriver& d) { SundryLine(d, freight.substr(0, 8), true); });
  modal.Expect(151, [this, onItem, onSundry](DialogDriver& d) {  // reopened as typed
    if (onItem) {
      d.DoubleClick(1004, 0);  // the item line again
    } else if (onSundry) {
      d.DoubleClick(1005, 0);  // the sundry line again
    } else {
      EXPECT_EQ(d.Text(1055), "Zenith " + party);
      ChooseAgain(d, 'Y', 1055);
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  if (onItem)
    modal.Expect(152, [this, onAccount](DialogDriver& d) {
      if (how == kTyped && !onAccount) return ItemLine(d, "Zenith");
      ChooseAgain(d, onAccount ? 'S' : 'N', onAccount ? 1044 : 1085);
      d.Key(ui::kVkReturn, kCtrlDown);
    });
  if (onSundry)
    modal.Expect(153, [this](DialogDriver& d) {
      ChooseAgain(d, 'A', 1044);
      d.Key(ui::kVkReturn, kCtrlDown);
    });
}

void MasterChosenAgainTest::ServiceDoor(Field field, const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('V', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(228, [this, change](DialogDriver& d) {
    d.Focus(1056);
    d.Type(head.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1056), head);
    d.Key('Y', kAltDown);
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1055), party);
    d.Focus(1029);
    d.Type("750");
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(228, [this, field](DialogDriver& d) {  // reopened as typed
    if (field == kServiceHead) {
      ChooseAgain(d, 0, 1056);
    } else {
      EXPECT_EQ(d.Text(1055), "Zenith " + party);
      ChooseAgain(d, 'Y', 1055);
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  });
}

// Production cum DC In after job work: the party, one item produced.
void MasterChosenAgainTest::JobWorkDoor(const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('K', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(293, [this, change](DialogDriver& d) {
    d.Key('Y', kAltDown);
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1055), party);
    d.Key('A', kAltDown);  // an item produced
    EXPECT_EQ(d.dialog().GetRowCount(1240), 1);
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(172, [this](DialogDriver& d) { ProdLine(d, item.substr(0, 8), true); });
  modal.Expect(293, [this](DialogDriver& d) {  // reopened as typed
    EXPECT_EQ(d.Text(1055), "Zenith " + party);
    ChooseAgain(d, 'Y', 1055);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
}

// A production voucher from its procedure (one item consumed), with an
// item produced added to it.
void MasterChosenAgainTest::ProductionDoor(const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('D', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(kAccountPickList, [](DialogDriver& d) {  // the procedure
    d.Type("Soap");
    d.Click(ui::kIdOk);
  });
  modal.Expect(171, [change](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1) << "the procedure's line";
    d.Key('R', kAltDown);  // Produce
    EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(172, [this](DialogDriver& d) { ProdLine(d, item.substr(0, 8), true); });
  modal.Expect(171, [this](DialogDriver& d) {  // reopened as typed
    for (int row = 0; row < d.dialog().GetRowCount(1004); ++row)
      if (model::AccList().GetAccName(itemRow) == d.dialog().GetCell(1004, row, 0)) d.DoubleClick(1004, row);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(172, [this](DialogDriver& d) {
    ChooseAgain(d, 'I', 1044);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(kAccountPickList, [](DialogDriver& d) { d.Click(ui::kIdCancel); });  // no further voucher
}

// A sale typed on another party and stored, then opened from the Day Book:
// the party changed to the one the other process replaces.
void MasterChosenAgainTest::EditDoor(const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('S', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(151, [](DialogDriver& d) {
    d.Key('Y', kAltDown);
    d.Type("Kept");
    d.Key(ui::kVkReturn);
    d.Key('A', kAltDown);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(152, [this](DialogDriver& d) { ItemLine(d, item.substr(0, 8)); });
  ASSERT_TRUE(App().Commands().Run(32776));
  modal.Expect(134, [](DialogDriver& d) { d.Key(ui::kVkReturn); });  // the sale's row
  modal.Expect(151, [this, change](DialogDriver& d) {
    d.Key('Y', kAltDown);
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1055), party);
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(151, [this](DialogDriver& d) {  // reopened as edited
    EXPECT_EQ(d.Text(1055), "Zenith " + party);
    ChooseAgain(d, 'Y', 1055);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(134, [](DialogDriver& d) { d.Key(ui::kVkEscape); });  // the Day Book again
}

// A receipt typed line by line in the Vouchers dialog: the bank, then the
// party; the party's line opened again from the reopened voucher.
void MasterChosenAgainTest::ReceiptDoor(const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('R', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(141, [](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    d.Pump(50);  // line entry starts from the event loop
    EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Union");
    d.Key(ui::kVkReturn);
    d.Key('M', kAltDown);
    d.Type("100");
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [this, change](DialogDriver& d) {
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1044), party);
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(141, [](DialogDriver& d) {  // reopened as typed
    d.DoubleClick(1004, 1);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [this](DialogDriver& d) {
    ChooseAgain(d, 'A', 1044);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
}

void MasterChosenAgainTest::Chooses(Field field, How way) {
  how = way;
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  host->AllowMessage(61191);  // selling the new item takes its stock below its minimum
  salesRow = Account(sales, model::kGrpSales);
  headRow = Account(head, model::kGrpService);
  ASSERT_GE(salesRow, 0);
  ASSERT_GE(headRow, 0);
  partyRow = Account(party, model::kGrpDebtors);
  itemRow = Account(item, model::kGrpItems);
  freightRow = Account(freight, model::kGrpExpIndirect);
  rawRow = Account("301 Raw Oil", model::kGrpItems);
  ASSERT_GE(partyRow, 0);
  ASSERT_GE(itemRow, 0);
  ASSERT_GE(freightRow, 0);
  ASSERT_GE(rawRow, 0);
  model::ProdDef proc;
  proc.name = "Soap Making";
  proc.items = {{rawRow, -1}};
  ASSERT_EQ(model::Prod().Add(proc), 1);
  // The master the other process replaces: its name, row, kind and group.
  const bool onItem = field == kSaleItem || field == kProdItem;
  std::string changed = party;
  int row = partyRow, kind = model::kKindAccount, group = -1;
  if (onItem) std::tie(changed, row, kind) = std::tuple(item, itemRow, int(model::kKindItem));
  if (field == kSaleSundry) std::tie(changed, row, group) = std::tuple(freight, freightRow, int(model::kGrpExpIndirect));
  if (field == kSaleItemAccount) std::tie(changed, row, group) = std::tuple(sales, salesRow, int(model::kGrpSales));
  if (field == kServiceHead)
    std::tie(changed, row, kind, group) = std::tuple(head, headRow, int(model::kKindService), int(model::kGrpService));
  int other = -1;
  auto change = [&] { other = ChangeInAnotherProcess(changed, kOtherName, kind, group); };
  host->ExpectMessage(61264);
  switch (field) {
    case kSaleParty:
    case kSaleItem:
    case kSaleItemAccount:
    case kSaleSundry: SalesDoor(field, change); break;
    case kServiceParty:
    case kServiceHead: ServiceDoor(field, change); break;
    case kJobParty: JobWorkDoor(change); break;
    case kProdItem: ProductionDoor(change); break;
    case kEditParty: EditDoor(change); break;
    case kReceiptLine: ReceiptDoor(change); break;
  }
  const int32_t count = model::VouList().VouCount() - (field == kEditParty ? 1 : 0);
  if (field == kEditParty) ASSERT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Registers", "Day Book"})));
  else ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(other, 0) << "the other process did not change the master";
  EXPECT_EQ(model::AccList().GetAccName(row), "Zenith " + changed);
  // The refusal names the master gone, the one its box now shows, and what to press.
  const std::string told = Said(61264);
  EXPECT_NE(told.find("'" + changed + "', which was deleted on another computer meanwhile; the "), std::string::npos)
      << told;
  EXPECT_NE(told.find(" 'Zenith " + changed + "' now stands in its place"), std::string::npos) << told;
  EXPECT_NE(told.find("press Enter on the name its box shows"), std::string::npos) << told;
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "stored once, after the master was chosen again";
  CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(count, back, model::kVpLines | model::kVpItems), 1);
  switch (field) {
    case kServiceParty:
    case kServiceHead:
      ASSERT_EQ(back.hdr.cASplit, 2);
      EXPECT_EQ(back.lines[0].acc, headRow);
      EXPECT_EQ(back.lines[1].acc, partyRow);
      break;
    case kReceiptLine:
      ASSERT_EQ(back.hdr.cASplit, 2);
      EXPECT_EQ(back.lines[0].acc, bank);
      EXPECT_EQ(back.lines[1].acc, row);
      break;
    case kSaleItemAccount:
      EXPECT_EQ(back.hdr.party, partyRow);
      ASSERT_EQ(back.hdr.cISplit, 1);
      EXPECT_EQ(back.items[0].item, itemRow);
      EXPECT_EQ(back.items[0].acc, row) << "the item line's account is the one chosen again";
      break;
    case kJobParty:
      EXPECT_EQ(back.hdr.party, row);
      ASSERT_EQ(back.hdr.cISplit, 1);
      EXPECT_EQ(back.items[0].item, itemRow);
      break;
    case kProdItem: {
      ASSERT_EQ(back.hdr.cISplit, 2);
      bool made = false;
      for (int n = 0; n < 2; ++n) made |= back.items[n].item == row && back.items[n].qty > 0;
      EXPECT_TRUE(made) << "the item produced is the one chosen again";
      break;
    }
    case kSaleSundry: {
      bool sundry = false;
      for (int n = 0; n < back.hdr.cASplit; ++n) sundry |= back.lines[n].acc == row;
      EXPECT_TRUE(sundry) << "the sundry line names the account chosen again";
      EXPECT_EQ(back.hdr.party, partyRow);
      break;
    }
    default:
      EXPECT_EQ(back.hdr.party, onItem ? partyRow : row);
      ASSERT_EQ(back.hdr.cISplit, 1);
      EXPECT_EQ(back.items[0].item, onItem ? row : itemRow);
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

TEST_F(MasterChosenAgainTest, TheSalesPartyChosenAgainIsStoredOn) { Chooses(kSaleParty); }
TEST_F(MasterChosenAgainTest, TheSalesItemLinesItemChosenAgainIsStoredOn) { Chooses(kSaleItem); }
TEST_F(MasterChosenAgainTest, TheServicePartyChosenAgainIsStoredOn) { Chooses(kServiceParty); }
TEST_F(MasterChosenAgainTest, TheJobWorkPartyChosenAgainIsStoredOn) { Chooses(kJobParty); }
TEST_F(MasterChosenAgainTest, TheProductionItemChosenAgainIsStoredOn) { Chooses(kProdItem); }
TEST_F(MasterChosenAgainTest, TheSalesSundryLinesAccountChosenAgainIsStoredOn) { Chooses(kSaleSundry); }
TEST_F(MasterChosenAgainTest, AnEditsPartyChosenAgainAfterItsRefusalIsStoredOn) { Chooses(kEditParty); }

// A receipt into the bank from a sales account split to a cost centre,
// which the other process replaced before the save: after the refusal the
// line's split took the cost centre again only as it had been recorded at
// first (the split's rows were never recorded as chosen), and every save
// was refused. The row deleted and the cost centre the box now shows added
// again is the choice.
TEST_F(MasterChosenAgainTest, TheCostCentreChosenAgainIsStoredOn) {
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  core::Company().hdr.isCost = 1;
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  const std::string centre = "301 North Branch";
  const int centreRow = Account(centre, model::kGrpCostCenter);
  salesRow = Account(sales, model::kGrpSales);
  ASSERT_GE(centreRow, 0);
  ASSERT_GE(salesRow, 0);
  ASSERT_TRUE(model::AccList().IsUnder(salesRow, model::kGrpRevenue)) << "split among cost centres";
  int other = -1;
  host->ExpectMessage(61264);
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('R', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(141, [](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    d.Pump(50);  // line entry starts from the event loop
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Union");
    d.Key(ui::kVkReturn);
    d.Key('M', kAltDown);
    d.Type("100");
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [this](DialogDriver& d) {
    d.Type(sales.substr(0, 8));
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(145, [&](DialogDriver& d) {  // the line's cost centre split
    d.Type(centre.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1044), centre);
    d.Key('A', kAltDown);  // Add
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    other = ChangeInAnotherProcess(centre, kOtherName, model::kKindCostCenter, model::kGrpCostCenter);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(141, [](DialogDriver& d) {  // reopened as typed
    d.DoubleClick(1004, 1);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [](DialogDriver& d) { d.Key(ui::kVkReturn, kCtrlDown); });
  modal.Expect(145, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Zenith " + centre);
    d.Select(1004, 0);
    d.Key('D', kAltDown);  // Delete
    ASSERT_EQ(d.dialog().GetRowCount(1004), 0);
    EXPECT_EQ(d.Text(1044), "Zenith " + centre) << "the box shows the row's new cost centre";
    d.Key('A', kAltDown);
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  const int32_t count = model::VouList().VouCount();
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(other, 0) << "the other process did not change the cost centre";
  EXPECT_NE(Said(61264).find("the cost center '" + centre + "', which was deleted"), std::string::npos)
      << Said(61264);
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "stored once, after the cost centre was chosen again";
  CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(count, back, model::kVpAll), 1);
  ASSERT_EQ(back.hdr.cASplit, 2);
  EXPECT_EQ(back.lines[1].acc, salesRow);
  ASSERT_EQ(back.costSplits[1].size(), 1u);
  EXPECT_EQ(back.costSplits[1][0].cost, centreRow);
  model::VouList().FreeParts(back);
}

// After 61264 the box already shows the row's new master: Enter or Tab on
// it, or Enter in its list opened on it, were taken as no choice (only a
// changed row was), and every save was refused again naming the master
// that is gone. Each master field, and each way on the party.
struct ChosenAgainCase {
  const char* name;
  Field field;
  How how;
};

class MasterShownChosenAgainTest : public MasterChosenAgainTest,
                                   public ::testing::WithParamInterface<ChosenAgainCase> {};

TEST_P(MasterShownChosenAgainTest, IsStoredOn) { Chooses(GetParam().field, GetParam().how); }

INSTANTIATE_TEST_SUITE_P(
    EveryField, MasterShownChosenAgainTest,
    ::testing::Values(ChosenAgainCase{"SalesPartyByEnter", kSaleParty, kEnterOnShown},
                      ChosenAgainCase{"SalesPartyByTab", kSaleParty, kTabOnShown},
                      ChosenAgainCase{"SalesPartyFromItsList", kSaleParty, kFromList},
                      ChosenAgainCase{"ItemLinesItemByEnter", kSaleItem, kEnterOnShown},
                      ChosenAgainCase{"ItemLinesAccountTyped", kSaleItemAccount, kTyped},
                      ChosenAgainCase{"ItemLinesAccountByEnter", kSaleItemAccount, kEnterOnShown},
                      ChosenAgainCase{"SundryLinesAccountByEnter", kSaleSundry, kEnterOnShown},
                      ChosenAgainCase{"ServiceHeadTyped", kServiceHead, kTyped},
                      ChosenAgainCase{"ServiceHeadByEnter", kServiceHead, kEnterOnShown},
                      ChosenAgainCase{"ServicePartyByEnter", kServiceParty, kEnterOnShown},
                      ChosenAgainCase{"JobWorkPartyByEnter", kJobParty, kEnterOnShown},
                      ChosenAgainCase{"ProductionItemByEnter", kProdItem, kEnterOnShown},
                      ChosenAgainCase{"EditedPartyByEnter", kEditParty, kEnterOnShown},
                      ChosenAgainCase{"ReceiptLinesAccountTyped", kReceiptLine, kTyped},
                      ChosenAgainCase{"ReceiptLinesAccountByEnter", kReceiptLine, kEnterOnShown}),
    [](const ::testing::TestParamInfo<ChosenAgainCase>& info) { return std::string(info.param.name); });

}  // namespace picked_master_doors
