// The packaging-item and production-item dialogs: signs, the packed items
// offered, refusals, and Cancel leaving the line as it was.
#include <string>

#include "model/stock/pack.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/items/vouprodpkg_items.h"

namespace vouentry_test {
namespace {

// Opens the two item dialogs directly on one line of the fixture's voucher and compares that line
// after OK, a refused OK and Cancel. Quantities are typed as positive numbers, and the dialog
// stores them negative for a consumed or unpacked item. The kPkg ids are controls of dialog 165,
// the other three of dialog 172. Handlers and expected messages are queued before DoModal, because
// the modal call runs them.
constexpr int kPkgItem = 1085, kPkgQty = 1088, kProdItem = 1044, kProdQty = 1029, kKind = 1048;

TEST_F(EntryTest, ProductionItemStoresConsumedNegativeAndShowsItPositive) {
  AddItem("Flour");
  Fresh(model::kVtProduction);
  script.Expect(172, [&](DialogDriver& d) {
    EXPECT_EQ(ComboText(d, kKind), "Consume");
    // The consume argument fixes the kind, so the user can read it here but not change it.
    EXPECT_FALSE(d.dialog().IsEnabled(kKind));
    SelectText(d, kProdItem, "Flour");
    EXPECT_EQ(d.Text(1278), "Nos");
    d.SetText(kProdQty, "4");
    d.Click(ui::kIdOk);
  });
  {
    vouentry::CVouProdItem dlg(vou, nullptr, nullptr, {.consume = true, .line = 0, .readOnly = false});
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  }
  EXPECT_DOUBLE_EQ(vou.items[0].qty, -4);
  EXPECT_DOUBLE_EQ(vou.items[0].secQty, -4);
  vou.hdr.cISplit = 1;
  script.Expect(172, [&](DialogDriver& d) {
    // Compared as a number, so the check does not depend on how many decimals the field shows.
    EXPECT_EQ(std::stod(d.Text(kProdQty)), 4);
    EXPECT_EQ(ComboText(d, kProdItem), "Flour");
    d.Click(ui::kIdCancel);
  });
  vouentry::CVouProdItem dlg(vou, nullptr, nullptr, {.consume = true, .line = 0, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST_F(EntryTest, ProductionItemRefusesNoItemAndZeroQuantity) {
  AddItem("Flour");
  Fresh(model::kVtProduction);
  // The messages are queued in the order the two refusals come: first the missing item, then the
  // zero quantity.
  host.ExpectMessage(57716);
  host.ExpectMessage(57682);
  script.Expect(172, [&](DialogDriver& d) {
    d.SetText(kProdQty, "2");
    d.Click(ui::kIdOk);  // no item
    EXPECT_FALSE(d.Ended());
    SelectText(d, kProdItem, "Flour");
    d.SetText(kProdQty, "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kProdQty);
    d.Click(ui::kIdCancel);
  });
  vouentry::CVouProdItem dlg(vou, nullptr, nullptr, {.consume = false, .line = 0, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  // The item was selected before the second refusal, yet the line still holds -1: a refused OK
  // followed by Cancel writes nothing to it.
  EXPECT_EQ(vou.items[0].item, -1);
}

TEST_F(EntryTest, PackagingItemOffersThePackedItemsAndCancelKeepsTheNewBatch) {
  core::Company().hdr.isBatch = 1;
  const int oil = AddItem("Oil");
  const int can1 = AddItem("Can 1 L", "", 0, 0, 0, true);
  const int can5 = AddItem("Can 5 L");
  AddItem("Unrelated");
  model::PkgDef def;
  def.name = "Oil cans";
  def.looseItem = oil;
  ASSERT_EQ(model::Pack().Add(def, {{can1, 1}, {can5, 5}}), 1);
  // Un-Package runs last on purpose: the Cancel check after the loop goes on with the voucher this
  // pass leaves.
  for (int unpack = 0; unpack < 2; ++unpack) {
    SCOPED_TRACE(unpack);
    Fresh(unpack ? model::kVtUnPackage : model::kVtPackage);
    vou.items[0].item = oil;
    vou.hdr.cISplit = 1;
    script.Expect(165, [&](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      // Only the two cans of the definition are offered; the loose item and the unrelated one are
      // not.
      ASSERT_EQ(g.GetCount(kPkgItem), 2);
      SelectText(d, kPkgItem, "Can 1 L");
      d.SetText(kPkgQty, "10");
      d.Click(ui::kIdOk);
    });
    vouentry::CVouPkgItem dlg(vou, nullptr, nullptr, {.line = 1, .unpack = unpack != 0, .looseItem = oil, .readOnly = false});
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(vou.items[1].item, can1);
    EXPECT_DOUBLE_EQ(vou.items[1].qty, unpack ? -10 : 10);
  }
  // A new batch made in the dialog and then cancelled leaves nothing behind.
  const model::CVoucher before = vou;
  script.Expect(165, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1112));
    d.Click(1112);
    EXPECT_EQ(ComboText(d, 1086), "<CAN-7>");
    d.Click(ui::kIdCancel);
  });
  // Queued second because the click on 1112 opens this dialog from inside 165.
  script.Expect(159, [&](DialogDriver& d) {
    d.SetText(1000, "CAN-7");
    d.Click(ui::kIdOk);
  });
  vouentry::CVouPkgItem dlg(vou, nullptr, nullptr, {.line = 1, .unpack = true, .looseItem = oil, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(vou.batches[1], before.batches[1]);
  EXPECT_EQ(vou.newBatch[1], 0);
  EXPECT_EQ(vou.items[1], before.items[1]);
}

}  // namespace
}  // namespace vouentry_test
