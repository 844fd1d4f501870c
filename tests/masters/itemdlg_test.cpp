// Item Information with its secondary units and taxes.
#include "masters/auxitemdlg.h"
#include "masters/itemsubdlgs.h"
#include "model/groups/grprec.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

TEST(SecUnitLineTest, RatioIsPaddedToTheUnitsDecimalsPlusFour) {
  const struct {
    int digits;
    const char* line;
  } cases[] = {{0, "Box (  12 Nos)"}, {2, "Box ( 12.00 Nos)"}, {4, "Box ( 12.0000 Nos)"}};
  for (const auto& c : cases) EXPECT_EQ(masters::SecUnitLine({"Box", 12, c.digits}, "Nos"), c.line);
}

TEST_F(MastersTest, ItemInformationKeepsUnitsTaxesAndLimits) {
  model::AccRec vat;
  model::CAccList::InitAccRec(vat);
  vat.name = "VAT 5%";
  vat.parent = model::kGrpTaxes;
  vat.SetTax({5, 0, 0});
  int vatAcc = model::AccList().AddAcc(vat);
  ASSERT_GE(vatAcc, 0);

  model::ItemInfo item;
  masters::ItemPrices prices;
  masters::CAuxItemDlg dlg(item, prices, true);
  script.Expect(200, [](DialogDriver& d) {
    d.SetText(1278, "Nos");
    d.SetText(1281, "0");
    for (int i = 0; i < 3; ++i) d.Click(1013);
    EXPECT_EQ(d.dialog().GetItemText(1004, 0), "Box (  12 Nos)");
    EXPECT_FALSE(d.dialog().IsEnabled(1013));  // three secondary units at most
    d.Click(1085);
    d.Click(1085);  // cancelled: no line
    EXPECT_EQ(d.dialog().GetCount(1327), 1);
    EXPECT_EQ(d.dialog().GetItemText(1327, 0), "VAT 5% (5.00)");
    d.SetText(1351, "150");
    d.SetText(1109, "120");
    d.SetText(1279, "10");
    d.SetText(1280, "5");
    d.Click(1);  // maximum below minimum
    EXPECT_FALSE(d.Ended());
    d.SetText(1280, "0");
    d.SetText(1281, "5");
    d.Click(1);  // five decimals
    EXPECT_FALSE(d.Ended());
    d.SetText(1281, "4");
    d.Click(1);
  });
  const char* const units[] = {"Box", "Carton", "Pallet"};
  const double ratios[] = {12, 144, 1728};
  for (int i = 0; i < 3; ++i)
    script.Expect(203, [i, &units, &ratios](DialogDriver& d) {
      EXPECT_FALSE(d.dialog().IsEnabled(1));  // no name yet
      d.SetText(1000, units[i]);
      EXPECT_EQ(d.Text(1286), units[i]);
      EXPECT_EQ(d.Text(1278), "Nos");
      d.SetText(1118, std::to_string(int(ratios[i])));
      d.Click(1);
    });
  script.Expect(221, [](DialogDriver& d) {
    SelectText(d, 1044, "VAT 5%");
    EXPECT_EQ(d.Text(1029), "5.0000");  // the account's own percentage
    d.Click(1);
  });
  script.Expect(221, [](DialogDriver& d) { d.Click(2); });
  host.ExpectMessage(57675);
  host.ExpectMessage(57674);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(item.unit[0].name, "Nos");
  EXPECT_EQ(item.unit[0].digits, 4);
  ASSERT_EQ(item.secUnitCount, 3);
  EXPECT_EQ(item.unit[1].name, "Box");
  EXPECT_DOUBLE_EQ(item.unit[3].ratio, 1728);
  ASSERT_EQ(item.taxSaleCount, 1);
  EXPECT_EQ(item.taxSale[0].acc, vatAcc);
  EXPECT_DOUBLE_EQ(item.taxSale[0].percent, 5);
  EXPECT_DOUBLE_EQ(item.minQty, 10);
  EXPECT_DOUBLE_EQ(item.maxQty, 0);
  EXPECT_DOUBLE_EQ(prices.sale, 150);
  EXPECT_DOUBLE_EQ(prices.purchase, 120);
}

// Item Information's Add and Delete of the sale and the purchase entries
// had no access keys (and their lists' labels none): by keys, each reaches
// its own button, and no two controls share a key.
TEST_F(MastersTest, ItemInformationsEntryButtonsHadNoAccessKeys) {
  model::AccRec vat;
  model::CAccList::InitAccRec(vat);
  vat.name = "VAT 5%";
  vat.parent = model::kGrpTaxes;
  vat.SetTax({5, 0, 0});
  ASSERT_GE(model::AccList().AddAcc(vat), 0);
  model::ItemInfo item;
  masters::ItemPrices prices;
  masters::CAuxItemDlg dlg(item, prices, true);
  constexpr ui::KeyMods kAlt{false, false, true};
  script.Expect(200, [&](DialogDriver& d) {
    EXPECT_TRUE(d.AccessKeyFaults().empty()) << d.AccessKeyFaults()[0];
    d.SetText(1278, "Nos");
    d.Key('N', kAlt);  // New sale entry
    EXPECT_EQ(d.dialog().GetCount(1327), 1);
    d.Key('W', kAlt);  // New purchase entry
    EXPECT_EQ(d.dialog().GetCount(1328), 1);
    d.Key('G', kAlt);
    EXPECT_EQ(d.FocusId(), 1327);
    d.dialog().SetCurSel(1327, 0);
    d.Key('T', kAlt);  // Delete the sale entry
    EXPECT_EQ(d.dialog().GetCount(1327), 0);
    d.Key('H', kAlt);
    EXPECT_EQ(d.FocusId(), 1328);
    d.dialog().SetCurSel(1328, 0);
    d.Key('L', kAlt);  // Delete the purchase entry
    EXPECT_EQ(d.dialog().GetCount(1328), 0);
    d.Click(ui::kIdCancel);
  });
  for (int i = 0; i < 2; ++i)
    script.Expect(221, [](DialogDriver& d) {
      SelectText(d, 1044, "VAT 5%");
      d.Click(1);
    });
  dlg.DoModal();
}

}  // namespace
}  // namespace masters_test
