// korvo as its main builds it: a sale of 1,000 that a receipt adjusts by
// 400, opened from Browsers > Registers > Sales Register with Enter, its
// item line's quantity cut from 10 to 3 and OK: a bill of 300 was stored
// with 400 adjusted against it. Refused in words of an edit (those of the
// bill's delete said "Cannot delete the voucher"), told at the item lines with the edit kept, and Esc leaves the bill and
// the receipt as they were.
#include <gtest/gtest.h>

#include <string>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace adjusted_bill_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kMessageBox = 188, kMessageText = 1008, kRegister = 134, kSalesDlg = 151, kItemDlg = 152;
constexpr int kItems = 1004, kQty = 1088;

class AdjustedBillKeysTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Bill Traders"), 1);
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    sales = bookgen::AddLedgerAccount("Trade Sales", model::kGrpSales);
    purchases = bookgen::AddLedgerAccount("Trade Purchases", model::kGrpPurchase);
    supplier = bookgen::AddLedgerAccount("Krishna Mills", model::kGrpCreditors);
    section.End();
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Brass";
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Nos";
    info.unit[0].ratio = 1;
    r.SetItem(info);
    item = model::AccList().AddAcc(r);
    ASSERT_GE(item, 0);
    const int first = core::Company().hdr.firstMonth;
    // Stock enough for the sale, so no stock notice comes between.
    ASSERT_GE(Trade(model::kVtPurchase, core::MakeDate(first, 1), supplier, purchases, 20), 0);
    bill = Trade(model::kVtSales, core::MakeDate(first, 2), party, sales, -10);
    ASSERT_GE(bill, 0);
    model::CVoucher receipt(core::MakeDate(first, 5));
    receipt.hdr.type = model::kVtReceipt;
    receipt.hdr.party = party;
    bookgen::VouGen::Line(receipt, bank, 400);
    bookgen::VouGen::Line(receipt, party, -400);
    model::OsbSplit a;
    a.amt = -400;
    a.bill = bill;
    receipt.osbSplits[1].push_back(a);
    ASSERT_EQ(model::VouList().Add(receipt, {.skipAfterHook = true}), 1);
    receiptId = model::VouList().VouCount() - 1;
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  // A voucher of one Brass line at 100 (qty below 0 sells), with its party
  // and trade lines; a sale makes a bill. Its id, -1 refused.
  int32_t Trade(int type, int32_t date, int who, int account, double qty) {
    model::CVoucher v(date);
    v.hdr.type = type;
    v.hdr.party = who;
    v.hdr.flags = model::kVfPostItems | (qty < 0 ? model::kVfCreateOsb : 0u);
    model::ISplit& l = v.items[0];
    l.item = item;
    l.qty = qty;
    l.secQty = qty;  // the quantity as the line's unit shows it, as the dialog stores it
    l.rate = 100;
    l.amt = qty * 100;
    l.acc = account;
    v.hdr.cISplit = 1;
    const double amt = (qty < 0 ? -qty : qty) * 100;
    bookgen::VouGen::Line(v, who, qty < 0 ? amt : -amt);
    bookgen::VouGen::Line(v, account, qty < 0 ? -amt : amt);
    v.lines[1].isCoocked = 1;  // the trade line the dialog derives from the item lines
    v.hdr.amtParty = qty < 0 ? amt : -amt;
    return model::VouList().Add(v, {.skipAfterHook = true}) ? model::VouList().VouCount() - 1 : -1;
  }

  ModalScript script;
  int party = -1, bank = -1, sales = -1, purchases = -1, supplier = -1, item = -1;
  int32_t bill = -1, receiptId = -1;
};

TEST_F(AdjustedBillKeysTest, QuantityCutStoredABillBelowItsAdjustments) {
  const int register_ = MenuCommand({"Browsers", "Registers", "Sales Register"});
  ASSERT_NE(register_, 0);
  script.Expect(kRegister, [&](DialogDriver& d) {
    ASSERT_EQ(browsers::BrowseDlg().RowCount(), 1);
    Enter(d);  // the sale in its dialog
    Esc(d);
  });
  script.Expect(kSalesDlg, [&](DialogDriver& d) {
    for (int i = 0; i < 20 && d.FocusId() != kItems; ++i) d.Key(ui::kVkTab);
    ASSERT_EQ(d.FocusId(), kItems);
    d.Key(' ');  // the line selected
    ASSERT_EQ(d.dialog().GetSelRow(kItems), 0);
    script.Expect(kItemDlg, [](DialogDriver& e) {
      AltKey(e, 'Q');
      EXPECT_EQ(e.FocusId(), kQty);
      e.Key('A', kCtrl);
      e.Type("3");
      Enter(e);
      Ok(e);
    });
    AltKey(d, 'M');  // Modify the line
    EXPECT_EQ(script.Pending(), 0u) << "the item line was opened";
    EXPECT_EQ(d.dialog().GetCell(kItems, 0, 3), "3");
    script.Expect(kMessageBox, [&](DialogDriver& m) {
      model::VouHdr h;
      ASSERT_EQ(model::VouList().GetHdr(bill, h), 1);
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(model::VouChecks::kMsgEditAdjusted, h.vNum.c_str()));
      Enter(m);
    });
    Ok(d);
    // Told at the item lines, with the edit as typed; Esc leaves it.
    EXPECT_EQ(script.Pending(), 0u) << "told";
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.dialog().GetCell(kItems, 0, 3), "3");
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(register_));
  // Read back: the bill of 1,000 with its 10 pieces, the receipt's 400.
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(bill, v, model::kVpAll), 1);
  EXPECT_DOUBLE_EQ(v.hdr.amtParty, 1000);
  EXPECT_DOUBLE_EQ(v.hdr.osbAmt, -400);
  ASSERT_EQ(v.hdr.cISplit, 1);
  EXPECT_DOUBLE_EQ(v.items[0].qty, -10);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 1000);
  model::CVoucher r(0);
  ASSERT_EQ(model::VouList().Read(receiptId, r, model::kVpAll), 1);
  ASSERT_EQ(r.osbSplits[1].size(), 1u);
  EXPECT_EQ(r.osbSplits[1][0].bill, bill);
  EXPECT_DOUBLE_EQ(r.osbSplits[1][0].amt, -400);
  EXPECT_NEAR(model::AccList().GetBal(party, -1), 600, 1e-9);
}

}  // namespace adjusted_bill_keys_test
