// korvo as its main builds it, on a company another process shares: after
// the refusal of a voucher naming a master the other process replaced, the
// person chooses the row's new master in the same field and saves again,
// at every door that has its own master fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
// voucher is stored on it. The party, an item line and a sundry line of a
// sale typed in the Sales voucher dialog, the party of a service voucher
// and of a job-work voucher, an item line of a production voucher, and the
// party of a sale opened from the Day Book for editing.
enum Field { kSaleParty, kSaleItem, kServiceParty, kJobParty, kProdItem, kSaleSundry, kEditParty };

class MasterChosenAgainTest : public PickedMasterDoorsTest {
 protected:
  void Chooses(Field field);
  // The modal scripts of each door: the voucher typed with the master to
  // be replaced, `change` run before the save, then the row's new master
  // chosen in the same field in the reopened dialog.
  void SalesDoor(Field field, const std::function<void()>& change);
  void ServiceDoor(const std::function<void()>& change);
  void JobWorkDoor(const std::function<void()>& change);
  void ProductionDoor(const std::function<void()>& change);
  void EditDoor(const std::function<void()>& change);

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
  int partyRow = -1, itemRow = -1, freightRow = -1, rawRow = -1;
};

void MasterChosenAgainTest::SalesDoor(Field field, const std::function<void()>& change) {
  const bool onItem = field == kSaleItem, onSundry = field == kSaleSundry;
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
  modal.Expect(152, [this](DialogDriver& d) { ItemLine(d, item.substr(0, 8)); });
  if (onSundry) modal.Expect(153, [this](DialogDriver& d) { SundryLine(d, freight.substr(0, 8), true); });
  modal.Expect(151, [this, onItem, onSundry](DialogDriver& d) {  // reopened as typed
    if (onItem) {
      d.DoubleClick(1004, 0);  // the item line again
    } else if (onSundry) {
      d.DoubleClick(1005, 0);  // the sundry line again
    } else {
      EXPECT_EQ(d.Text(1055), "Zenith " + party);
      d.Key('Y', kAltDown);
      d.Type("Zenith");
      d.Key(ui::kVkReturn);
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  if (onItem) modal.Expect(152, [](DialogDriver& d) { ItemLine(d, "Zenith"); });
  if (onSundry) modal.Expect(153, [](DialogDriver& d) { SundryLine(d, "Zenith", false); });
}

void MasterChosenAgainTest::ServiceDoor(const std::function<void()>& change) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('V', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(228, [this, change](DialogDriver& d) {
    d.Focus(1056);
    d.Type("Site");
    d.Key(ui::kVkReturn);
    d.Key('Y', kAltDown);
    d.Type(party.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1055), party);
    d.Focus(1029);
    d.Type("750");
    change();
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(228, [this](DialogDriver& d) {  // reopened as typed
    EXPECT_EQ(d.Text(1055), "Zenith " + party);
    d.Key('Y', kAltDown);
    d.Type("Zenith");
    d.Key(ui::kVkReturn);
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
    d.Key('Y', kAltDown);
    d.Type("Zenith");
    d.Key(ui::kVkReturn);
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
  modal.Expect(172, [](DialogDriver& d) { ProdLine(d, "Zenith", false); });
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
    d.Key('Y', kAltDown);
    d.Type("Zenith");
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(134, [](DialogDriver& d) { d.Key(ui::kVkEscape); });  // the Day Book again
}

void MasterChosenAgainTest::Chooses(Field field) {
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  host->AllowMessage(61191);  // selling the new item takes its stock below its minimum
  ASSERT_GE(Account("Shop Sales", model::kGrpSales), 0);
  const int head = Account("Site Training", model::kGrpService);
  ASSERT_GE(head, 0);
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
  const bool onItem = field == kSaleItem || field == kProdItem;
  const std::string changed = onItem ? item : field == kSaleSundry ? freight : party;
  const int row = onItem ? itemRow : field == kSaleSundry ? freightRow : partyRow;
  int other = -1;
  auto change = [&] {
    other = ChangeInAnotherProcess(changed, kOtherName, onItem ? model::kKindItem : model::kKindAccount,
                                   field == kSaleSundry ? model::kGrpExpIndirect : -1);
  };
  host->ExpectMessage(61264);
  switch (field) {
    case kSaleParty:
    case kSaleItem:
    case kSaleSundry: SalesDoor(field, change); break;
    case kServiceParty: ServiceDoor(change); break;
    case kJobParty: JobWorkDoor(change); break;
    case kProdItem: ProductionDoor(change); break;
    case kEditParty: EditDoor(change); break;
  }
  const int32_t count = model::VouList().VouCount() - (field == kEditParty ? 1 : 0);
  if (field == kEditParty) ASSERT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Registers", "Day Book"})));
  else ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(other, 0) << "the other process did not change the master";
  EXPECT_EQ(model::AccList().GetAccName(row), "Zenith " + changed);
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "stored once, after the master was chosen again";
  CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(count, back, model::kVpLines | model::kVpItems), 1);
  switch (field) {
    case kServiceParty:
      ASSERT_EQ(back.hdr.cASplit, 2);
      EXPECT_EQ(back.lines[0].acc, head);
      EXPECT_EQ(back.lines[1].acc, row);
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

}  // namespace picked_master_doors
