// The price list dialogs: refusals for the default list, a computed side,
// and the item prices opened by a typed digit.
#include "masters/pricesdlgs.h"
#include "masters/prlistdlgs.h"
#include "model/stock/prlist.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

// Runs the dialogs that edit price lists and item prices and checks both their refusals and what
// reaches the price list store. Lists are addressed by slot, and slot 0 is the default list. The
// list dialogs 201 and 288 open the editors 205 and 224 from inside a click or key, so the scripts
// of both levels are queued before DoModal. The store is read afterwards.
class PrListTest : public MastersTest {
 protected:
  int AddList(const std::string& name, uint32_t flags, double percent) {
    model::PrListDef def;
    def.name = name;
    def.flags = flags;
    def.percent = percent;
    EXPECT_EQ(model::PrList().Add(def), 1);
    // Add reports only success, so the slot is looked up by name.
    return model::PrList().Find(name);
  }
  static int RowOf(DialogDriver& d, const std::string& name) {
    for (int r = 0; r < d.dialog().GetRowCount(1004); ++r)
      if (d.dialog().GetCell(1004, r, 0) == name) return r;
    return -1;
  }
};

TEST_F(PrListTest, TheDefaultListIsNeitherDeletedNorBasedOnItself) {
  masters::CEdPrList dlg;
  host.ExpectMessage(57677);
  host.ExpectMessage(57683);
  std::string defaultName;
  model::PrList().GetName(0, defaultName);
  script.Expect(201, [&](DialogDriver& d) {
    int row = RowOf(d, defaultName);
    ASSERT_GE(row, 0);
    d.Select(1004, row);
    // The deletion is refused with 57677, and the next click opens the editor on the same row. The
    // messages are queued in that order.
    d.Click(1015);
    d.Click(1005);
    d.Click(1);
  });
  script.Expect(205, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(1000));  // the default list keeps its name
    EXPECT_TRUE(d.dialog().IsEnabled(1247));
    // Basing the list on another price disables box 1247 and also clears its tick.
    d.Select(1351, 1);
    EXPECT_FALSE(d.dialog().IsEnabled(1247));
    EXPECT_EQ(d.dialog().GetCheck(1247), 0);
    d.SetText(1243, "10");
    // This OK is refused with 57683 and the editor stays open, so it has to be left by Cancel.
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Click(2);
  });
  dlg.DoModal();
  EXPECT_TRUE(host.seen()[0].text.find("Cannot delete default price list.") != std::string::npos);
}

TEST_F(PrListTest, ABasedListStoresNoLearningOfSalePrices) {
  masters::CEdPrList dlg;
  script.Expect(201, [](DialogDriver& d) {
    d.Click(1013);
    EXPECT_NE(RowOf(d, "Retail"), -1);
    d.Click(1);
  });
  script.Expect(205, [](DialogDriver& d) {
    d.SetText(1000, "Retail");
    d.Select(1351, 2);
    d.SetText(1243, "25");
    d.Click(1);
  });
  dlg.DoModal();
  int slot = model::PrList().Find("Retail");
  // Above 0, because slot 0 belongs to the default list and a new one must not land there.
  ASSERT_GT(slot, 0);
  model::PrListDef def;
  ASSERT_EQ(model::PrList().GetDef(slot, def), 1);
  // The mask picks out the two flags under test; other flags of the list do not matter here.
  EXPECT_EQ(def.flags & (model::kPrSaleNoLearn | model::kPrBasedOnPurc), model::kPrSaleNoLearn | model::kPrBasedOnPurc);
  EXPECT_DOUBLE_EQ(def.percent, 25);
}

TEST_F(PrListTest, SalePricesOfAListBasedOnPurchasePricesAreRefused) {
  // The sale side of this list is computed from purchase prices, here with 10 percent, so there is
  // nothing to type in. Edit gives message 1530, and no script for the price editor is queued.
  int slot = AddList("Wholesale", model::kPrBasedOnPurc | model::kPrRound, 10);
  masters::CEdPrices dlg(slot, model::kSalePrice);
  host.ExpectMessage(1530);
  script.Expect(288, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Sales Prices for 'Wholesale'");
    d.Click(1005);
    d.Click(1);
  });
  dlg.DoModal();
}

TEST_F(PrListTest, TypingFourOpensTheItemsPricesWithIt) {
  model::AccRec rec;
  ASSERT_EQ(model::AccList().GetAcc(b.items[0], rec), 1);
  model::ItemInfo info = rec.Item();
  // The base unit and two secondary ones, a box of 12 and a carton of 144, so the editor shows
  // three price fields.
  info.unit[0] = {"Nos", 1, 0};
  info.unit[1] = {"Box", 12, 0};
  info.unit[2] = {"Carton", 144, 0};
  info.secUnitCount = 2;
  rec.SetItem(info);
  ASSERT_EQ(model::AccList().ModifyAcc(b.items[0], rec), 1);
  std::string name = rec.name;
  masters::CEdPrices dlg(0, model::kPurchasePrice);
  script.Expect(288, [&](DialogDriver& d) {
    int row = RowOf(d, name);
    ASSERT_GE(row, 0);
    d.Select(1004, row);
    d.Focus(1004);
    d.Pump(10);
    // The digit opens the editor with "4" already in its first field. The call comes back after
    // that editor has closed, so the cell below already shows the price as finished there, 45.00.
    d.Key('4');
    EXPECT_EQ(d.dialog().GetCell(1004, row, 1), "45.00");
    d.Click(1);
  });
  script.Expect(224, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1371), "4");
    EXPECT_TRUE(d.dialog().IsVisible(1375));
    EXPECT_FALSE(d.dialog().IsVisible(1377));  // two secondary units: three prices
    EXPECT_EQ(d.Text(1376), "Carton");
    d.dialog().SetText(1371, "45");
    // The box price is stored as typed: 520 comes back for unit 1, not 12 times 45, which would be
    // 540.
    d.SetText(1373, "520");
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = b.items[0], .side = model::kPurchasePrice}), 45);
  EXPECT_DOUBLE_EQ(model::PrList().GetPrice({.item = b.items[0], .unit = 1, .side = model::kPurchasePrice}), 520);
}

}  // namespace
}  // namespace masters_test
