// The packaging and production vouchers: the loose-item total and the
// closing balance, the proportional change of a production voucher.
#include <string>
#include <vector>

#include "model/stock/pack.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/blankline.h"
#include "vouentry/items/vouprodpkg_items.h"
#include "vouentry/stock/vouprodpack.h"

namespace vouentry_test {
namespace {

// Opens the packaging and production dialogs on a voucher built in memory and checks what OK
// writes back into that same voucher. The fixture zeroes the current user's two confirm settings
// once the base set-up is done. Handlers and message answers are queued before DoModal, since they
// run while it is in progress. Signs carry the direction of stock: a packed or produced line is
// positive and a used-up line negative, and Un-Package turns the packaging signs round.
class StockVoucherTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
  }
};

TEST_F(StockVoucherTest, PackagingTotalsTheLooseUnitsOfThePackedLines) {
  const int oil = AddItem("Oil");
  const int can1 = AddItem("Can 1 L");
  const int can5 = AddItem("Can 5 L");
  model::PkgDef def;
  def.name = "Oil cans";
  def.looseItem = oil;
  // The number beside an item is the loose units one pack holds, so 10 cans of 1 and 4 cans of 5
  // make 10 x 1 + 4 x 5 = 30.
  ASSERT_EQ(model::Pack().Add(def, {{can1, 1}, {can5, 5}}), 1);
  ASSERT_EQ(StorePurchase(oil, 100, 3), 1);
  const struct {
    int type;
    double sign;
    const char* closing;
  } cases[] = {{model::kVtPackage, 1, "70 Dr"}, {model::kVtUnPackage, -1, "130 Dr"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Fresh(c.type);
    vou.hdr.vNum = "P-1";
    vou.hdr.date = core::MakeDate(b.firstMonth, 2);
    vou.items[0].item = oil;
    vou.items[1].item = can1;
    vou.items[1].qty = vou.items[1].secQty = 10 * c.sign;
    vou.items[2].item = can5;
    vou.items[2].qty = vou.items[2].secQty = 4 * c.sign;
    vou.hdr.cISplit = 3;
    script.Expect(164, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(1121), "100 Dr");  // the items keep whole units
      EXPECT_EQ(d.Text(1124), c.closing);
      EXPECT_EQ(d.Text(1123), c.sign > 0 ? "Less :" : "Add :");
      // The grid leaves out the loose line, so row 1 is the 5 L can. It reads 4 in both cases,
      // although Un-Package holds -4.
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), "4");
      d.Click(ui::kIdOk);
    });
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouPack dlg(a);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_DOUBLE_EQ(dlg.LooseTotal(), 30 * c.sign);
    // The loose line takes the opposite sign of the packed lines: -30 when packing, 30 when
    // unpacking.
    EXPECT_DOUBLE_EQ(vou.items[0].qty, -30 * c.sign);
    EXPECT_DOUBLE_EQ(vou.items[0].secQty, -30 * c.sign);
  }
  // The store takes the Un-Package voucher as built.
  EXPECT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
}

TEST_F(StockVoucherTest, ProductionChangeScalesTheOtherLinesOnYes) {
  const int bread = AddItem("Bread");
  const int flour = AddItem("Flour");
  const int yeast = AddItem("Yeast");
  for (int answer : {ui::kIdYes, ui::kIdNo}) {
    SCOPED_TRACE(answer);
    Fresh(model::kVtProduction);
    vou.hdr.vNum = "PR-1";
    const int items[] = {bread, flour, yeast};
    const double qty[] = {10, -20, -5};
    for (int i = 0; i < 3; ++i) {
      vou.items[size_t(i)].item = items[i];
      vou.items[size_t(i)].qty = vou.items[size_t(i)].secQty = qty[i];
    }
    vou.hdr.cISplit = 3;
    host.ExpectMessage(1357, answer);
    script.Expect(171, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 2), "20");  // the item keeps whole units
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), "");
      // Row 0 is the produced item. Clicking 1005 opens dialog 172 on it, and the click returns
      // once that dialog has closed, so the OK below goes to the voucher.
      d.Select(1004, 0);
      d.Click(1005);
      d.Click(ui::kIdOk);
    });
    script.Expect(172, [&](DialogDriver& d) {
      d.SetText(1029, "15");
      d.Click(ui::kIdOk);
    });
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouProd dlg(a);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    const bool yes = answer == ui::kIdYes;
    EXPECT_DOUBLE_EQ(vou.items[0].qty, 15);
    // Changing 10 to 15 is a factor of 1.5. Yes takes -20 to -30 and -5 to -7.5; No leaves both as
    // they were.
    EXPECT_DOUBLE_EQ(vou.items[1].qty, yes ? -30 : -20);
    EXPECT_DOUBLE_EQ(vou.items[1].secQty, yes ? -30 : -20);
    EXPECT_DOUBLE_EQ(vou.items[2].qty, yes ? -7.5 : -5);
    EXPECT_DOUBLE_EQ(vou.items[2].secQty, yes ? -7.5 : -5);
  }
}

// Search (Ctrl+F) from the item list of a production line refilled the list
// with the search's results only.
TEST_F(StockVoucherTest, ProductionItemSearchKeepsTheWholeItemList) {
  AddItem("Bread");
  AddItem("Flour");
  Fresh(model::kVtProduction);
  vou.hdr.vNum = "PR-1";
  script.Expect(172, [&](DialogDriver& d) {
    std::vector<std::string> before;
    for (int i = 0; i < d.dialog().GetCount(1044); ++i) before.push_back(d.dialog().GetItemText(1044, i));
    // With more than two entries, a list cut down to the one found item could not equal the full
    // one.
    ASSERT_GT(before.size(), 2u);
    script.Expect(231, [](DialogDriver& f) {
      f.Type("Flour");
      f.Key(ui::kVkReturn);  // search
      f.Key(ui::kVkReturn);  // take the found item
    });
    d.Focus(1044);
    d.Key('F', ui::KeyMods{.ctrl = true});
    std::vector<std::string> after;
    for (int i = 0; i < d.dialog().GetCount(1044); ++i) after.push_back(d.dialog().GetItemText(1044, i));
    EXPECT_EQ(after, before);
    EXPECT_EQ(ComboText(d, 1044), "Flour");
    d.Click(ui::kIdCancel);
  });
  vouentry::ClearItemLine(vou, 0);
  vouentry::CVouProdItem dlg(vou, nullptr, nullptr, {.consume = false, .line = 0, .readOnly = false});
  dlg.DoModal();
  // The message after << is evaluated only when the check fails, so an empty failure list is not
  // indexed.
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace
}  // namespace vouentry_test
