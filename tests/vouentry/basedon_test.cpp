// Based On: a sales voucher taking over a pending Challan Out, whole or by
// chosen lines, the title and the document types offered afterwards.
#include <string>

#include "model/vouchers/cook.h"
#include "model/vouchers/voutype.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/sales/vousp.h"

namespace vouentry_test {
namespace {

class BasedOnTest : public VouEntryTest {
 protected:
  void SetUp() override {
    VouEntryTest::SetUp();
    core::Company().hdr.isInv = 1;
  }
  // Stores a Challan Out to customer 0: 10 and 4 of two items at 5 and 8.
  void StoreChallan() {
    model::CVoucher c(Date(2));
    c.hdr.type = model::kVtChallanOut;
    c.hdr.party = b.customers[0];
    c.hdr.vNum = "DC-7";
    const double qty[] = {-10, -4}, rate[] = {5, 8};
    for (int i = 0; i < 2; ++i) {
      model::ISplit& l = c.items[size_t(i)];
      l.item = b.items[size_t(i)];
      l.qty = l.secQty = qty[i];
      l.rate = rate[i];
      l.amt = qty[i] * rate[i];
      l.acc = b.sales;
    }
    c.hdr.cISplit = 2;
    c.hdr.amtParty = 82;
    ASSERT_EQ(model::MakeAccLines(c), 1);
    ASSERT_EQ(model::VouList().Add(c, 1, 0), 1);
  }
  void Prepare() {
    model::CVouList::InitVoucher(vou);
    vou.hdr.type = model::kVtSales;
    vou.hdr.date = Date(5);
    vou.hdr.vNum = "S-9";
    vou.hdr.party = b.customers[0];
  }
  model::CVoucher vou;
};

TEST_F(BasedOnTest, AWholeChallanBecomesASalesInvoiceThatLeavesStockAlone) {
  StoreChallan();
  Prepare();
  script.Expect(151, [&](DialogDriver& d) {
    d.Click(1084);
    EXPECT_EQ(d.dialog().GetWindowText(), "Sales Invoice - Items Do Not Affect Inventory");
    EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Adj");
    d.Click(ui::kIdOk);
  });
  script.Expect(158, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 2), "Challan Out");
    d.Select(1004, 0);
    d.Click(ui::kIdOk);
  });
  vouentry::EntryArgs a;
  a.vou = &vou;
  vouentry::CVouSP dlg(a);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.OfferedMask(), (1 << model::kVtChallanOut) | (1 << model::kVtPrincipalProd));
  ASSERT_EQ(vou.hdr.cISplit, 2);
  EXPECT_DOUBLE_EQ(vou.items[0].qty, -10);
  EXPECT_DOUBLE_EQ(vou.items[0].amt, -50);
  EXPECT_DOUBLE_EQ(vou.items[1].amt, -32);
  EXPECT_EQ(vou.items[1].basedOnSplit, 1);
  EXPECT_EQ(vou.hdr.flags & model::kVfPostItems, 0u);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, 82);
  EXPECT_EQ(model::VouList().Add(vou, 1, 0), 1);
}

TEST_F(BasedOnTest, ChosenItemsTakeTheTypedQuantityAndRefuseMoreThanPending) {
  StoreChallan();
  Prepare();
  script.Expect(151, [&](DialogDriver& d) {
    d.Click(1084);
    d.Click(ui::kIdCancel);
  });
  script.Expect(158, [&](DialogDriver& d) { d.Click(vouentry::kShowItems); });
  script.Expect(335, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    ASSERT_EQ(g.GetRowCount(1004), 2);
    int row = g.GetCell(1004, 0, 3) == model::AccList().GetAccName(b.items[0]) ? 0 : 1;
    d.Select(1004, row);
    d.Click(1005);
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(1373);
  script.Expect(132, [&](DialogDriver& d) {
    d.SetText(1005, "12");  // more than the 10 pending
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [&](DialogDriver& d) {
    d.SetText(1005, "6");
    d.Click(ui::kIdOk);
  });
  vouentry::EntryArgs a;
  a.vou = &vou;
  vouentry::CVouSP dlg(a);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  ASSERT_EQ(vou.hdr.cISplit, 1);
  EXPECT_EQ(vou.items[0].item, b.items[0]);
  EXPECT_DOUBLE_EQ(vou.items[0].qty, -6);
}

}  // namespace
}  // namespace vouentry_test
