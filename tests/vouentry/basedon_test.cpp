// Based On: a sales voucher taking over a pending Challan Out, whole or by
// chosen lines, the title and the document types offered afterwards.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "dialogs/searchview.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/sales/vousp.h"

namespace vouentry_test {
namespace {

// Runs a Sales entry dialog against a pending Challan Out kept in the voucher list and checks what
// the taking over leaves in `vou`. StoreChallan saves the source document, Prepare resets `vou` to
// a new Sales of the same customer, and each test then scripts the dialogs before the DoModal call
// that opens them. The entry dialog works on `vou` through a pointer, so the lines taken over can
// be read from it even after Cancel. The last test opens the two pickers directly, without the
// entry dialog.
class BasedOnTest : public VouEntryTest {
 protected:
  void SetUp() override {
    VouEntryTest::SetUp();
    core::Company().hdr.isInv = 1;
  }
  // Stores a Challan Out to customer 0: 10 and 4 of two items at 5 and 8,
  // both lines on `account`.
  void StoreChallan(int account = -2, int type = model::kVtChallanOut) {
    // -2 stands for the sale account, because a default argument cannot read the fixture's `b`.
    if (account == -2) account = b.sales;
    model::CVoucher c(Date(2));
    c.hdr.type = type;
    c.hdr.party = b.customers[0];
    c.hdr.vNum = "DC-7";
    // Outward quantities are negative and the amounts follow their sign: -10 * 5 = -50 and -4 * 8
    // = -32.
    const double qty[] = {-10, -4}, rate[] = {5, 8};
    for (int i = 0; i < 2; ++i) {
      model::ISplit& l = c.items[size_t(i)];
      l.item = b.items[size_t(i)];
      l.qty = l.secQty = qty[i];
      l.rate = rate[i];
      l.amt = qty[i] * rate[i];
      l.acc = account;
    }
    c.hdr.cISplit = 2;
    // `challanCus` is read here, so a test that wants document fields must set it before it calls
    // StoreChallan.
    c.cusData = challanCus;
    c.itemCusData[0] = "First grade";
    c.itemCusData[1] = "Second grade";
    // The party's side has the opposite sign to the item lines: 50 + 32 = 82.
    c.hdr.amtParty = 82;
    ASSERT_EQ(model::MakeAccLines(c), 1);
    ASSERT_EQ(model::VouList().Add(c, {.skipAfterHook = true}), 1);
  }
  // A new Sales to customer 0 with `lines` item lines already typed.
  void Prepare(int lines = 0) {
    model::CVouList::InitVoucher(vou);
    vou.hdr.type = model::kVtSales;
    vou.hdr.date = Date(5);
    vou.hdr.vNum = "S-9";
    vou.hdr.party = b.customers[0];
    // The typed lines use the third item, which the challan does not contain, so they cannot be
    // mistaken for lines taken over.
    for (int i = 0; i < lines; ++i) {
      model::ISplit& l = vou.items[size_t(i)];
      model::CVouList::InitISplit(l);
      l.item = b.items[2];
      l.qty = l.secQty = -1;
      l.rate = 1;
      l.amt = -1;
      l.acc = b.sales;
    }
    vou.hdr.cISplit = lines;
  }
  // Based On over the whole stored challan; the dialog then cancels.
  void TakeWholeChallan(std::function<void(DialogDriver&)> after = nullptr) {
    // Click(1084) opens the picker scripted below as 158 and goes on once that has closed, so
    // `after` sees the entry dialog with the challan already taken over. The handlers may capture
    // locals by reference because DoModal runs before this function returns.
    script.Expect(151, [&, after](DialogDriver& d) {
      d.Click(1084);
      if (after) after(d);
      d.Click(ui::kIdCancel);
    });
    script.Expect(158, [&](DialogDriver& d) {
      d.Select(1004, 0);
      d.Click(ui::kIdOk);
    });
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouSP dlg(a);
    dlg.DoModal();
  }
  model::CVoucher vou;
  std::string challanCus;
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
  // The mask has one bit per voucher type, at the position of the type's number.
  EXPECT_EQ(dlg.OfferedMask(), (1 << model::kVtChallanOut) | (1 << model::kVtPrincipalProd));
  ASSERT_EQ(vou.hdr.cISplit, 2);
  EXPECT_DOUBLE_EQ(vou.items[0].qty, -10);
  EXPECT_DOUBLE_EQ(vou.items[0].amt, -50);
  EXPECT_DOUBLE_EQ(vou.items[1].amt, -32);
  // basedOnSplit is the zero-based position of the source line in the challan, so the second line
  // holds 1.
  EXPECT_EQ(vou.items[1].basedOnSplit, 1);
  // The challan has already moved the goods; with this flag set the invoice would move them a
  // second time.
  EXPECT_EQ(vou.hdr.flags & model::kVfPostItems, 0u);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, 82);
  EXPECT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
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
    // The row is found by the item's name, so the test does not depend on the order in which the
    // picker lists the lines.
    int row = g.GetCell(1004, 0, 3) == model::AccList().GetAccName(b.items[0]) ? 0 : 1;
    d.Select(1004, row);
    d.Click(1005);
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(1373);
  // The quantity dialog is scripted twice: 12 is refused with message 1373 and the quantity is
  // asked again, then 6 is taken. It is typed without a sign but stored as -6, being outward.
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

TEST_F(BasedOnTest, AnOrderThatWouldPassTheItemLimitIsRefusedWith57691) {
  // Typed lines fix the voucher as an invoice cum challan: orders are still offered.
  StoreChallan(b.sales, model::kVtPOIn);
  // The order adds two lines. From kMaxISplit - 2 they would make kMaxISplit, which is refused and
  // leaves the typed lines as they were; from kMaxISplit - 3 they make kMaxISplit - 1, which is
  // taken. The accepted case must come last, since `vou` is stored after the loop as that case
  // left it.
  const struct {
    int typed, after;
    bool refused;
  } cases[] = {{model::kMaxISplit - 2, model::kMaxISplit - 2, true},
               {model::kMaxISplit - 3, model::kMaxISplit - 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Prepare(c.typed);
    if (c.refused) host.ExpectMessage(57691);
    TakeWholeChallan();
    EXPECT_EQ(vou.hdr.cISplit, c.after);
  }
  // The store takes the voucher at the limit.
  EXPECT_EQ(model::MakeAccLines(vou), 1);
  EXPECT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
}

TEST_F(BasedOnTest, ChallanLinesWithoutASaleAccountAskForOneOnceForAllLines) {
  StoreChallan(b.purchase);  // not an account a Sales line may use
  // Both passes can use the same challan because the entry dialog is cancelled and `vou` is never
  // stored, so the challan stays pending.
  for (bool pick : {false, true}) {
    SCOPED_TRACE(pick);
    Prepare();
    // Cleared on each pass so that the size check below counts this pass alone: one question for
    // two lines.
    host.picks.clear();
    if (pick) host.ExpectPick({b.sales});
    else host.ExpectPick({}, false);
    TakeWholeChallan();
    ASSERT_EQ(host.picks.size(), 1u);
    const core::PickRequest& req = host.picks[0];
    EXPECT_EQ(req.caption, "Select Sale Account");
    auto offered = [&](int acc) {
      for (const auto& row : req.rows)
        if (row.second == acc) return true;
      return false;
    };
    EXPECT_TRUE(offered(b.sales));
    EXPECT_FALSE(offered(b.purchase));
    if (!pick) {
      // Declining the account takes over no line at all, rather than lines without an account.
      EXPECT_EQ(vou.hdr.cISplit, 0);
      continue;
    }
    ASSERT_EQ(vou.hdr.cISplit, 2);
    EXPECT_EQ(vou.items[0].acc, b.sales);
    EXPECT_EQ(vou.items[1].acc, b.sales);
  }
}

// Writes the user's layout `id` of `count` columns: the fixed ones shown,
// custom-field column 1 shown under the name of field `field`.
void WriteLayout(int id, int fixed, const std::string& field) {
  std::vector<uint8_t> bytes;
  // With `fixed` 6 this writes ten records: 0 to 5 are the fixed columns, 6 is the custom one with
  // its title, and 7 to 9 are hidden.
  for (int i = 0; i < fixed + 4; ++i) {
    dialogs::ListColLayout rec;
    rec.width = 10;
    rec.hidden = i > fixed ? 1 : 0;
    rec.order = i;
    if (i == fixed) rec.title = field;
    uint8_t raw[dialogs::kListColLayoutSize];
    dialogs::EncodeListColLayout(rec, raw);
    bytes.insert(bytes.end(), raw, raw + sizeof raw);
  }
  char name[16];
  std::snprintf(name, sizeof name, "lb%04d", id);
  std::ofstream out(core::Company().UserFileName(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(BasedOnTest, PickerCustomColumnsShowTheNamedFieldOfTheDocumentAndTheLine) {
  const int type = model::kVtChallanOut;
  ASSERT_EQ(model::CusData().AddField(60 + type, "Vehicle", model::kCftString), 1);
  ASSERT_EQ(model::CusData().AddField(60 + type, "Lot No", model::kCftString), 1);
  ASSERT_EQ(model::CusData().AddField(156 + type, "Grade", model::kCftString), 1);  // outward item lines
  // Field values are separated by tabs in the order the fields were added, so "L-42" belongs to
  // "Lot No". Choosing the second field shows that the column goes by its title and not by its
  // position.
  challanCus = "KA-01\tL-42";
  StoreChallan();
  Prepare();
  // Documents keep their layout under type + 24, items under the type.
  WriteLayout(model::kVtSales + 24, 6, "Lot No");
  WriteLayout(model::kVtSales, 8, "Grade");
  const int32_t mask = 1 << type;
  script.Expect(158, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    // Columns count from 0, so the custom one comes right after the fixed ones: 6 here, and 8 in
    // the item picker.
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 6), "L-42");
    d.Click(ui::kIdCancel);
  });
  vouentry::CLstOsDoc docs(b.customers[0], model::kVtSales, mask, vou, nullptr);
  docs.DoModal();
  script.Expect(335, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    ASSERT_EQ(g.GetRowCount(1004), 2);
    for (int row = 0; row < 2; ++row) {
      const bool first = g.GetCell(1004, row, 3) == model::AccList().GetAccName(b.items[0]);
      EXPECT_EQ(g.GetCell(1004, row, 8), first ? "First grade" : "Second grade");
    }
    d.Click(ui::kIdCancel);
  });
  vouentry::CLstOsItem items(b.customers[0], model::kVtSales, mask, vou, nullptr);
  items.DoModal();
}

}  // namespace
}  // namespace vouentry_test
