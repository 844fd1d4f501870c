// The cash counter configuration dialogs driven headless: the editor's
// name, hot key and discount checks, the customer details, and the list's
// Add, Edit and Delete on the configurations.
#include "model/counter/ccconfig.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/counter/ccnfdlgs.h"

namespace vouentry_test {
namespace {

using model::CcConfig;
using model::CcConfigRec;

// These ids belong to the editor, dialog 243. Dialog 244 has a check box that is also numbered
// 1000, so the tests write its ids as plain numbers.
constexpr int kName = 1000, kSale = 1476, kDebit = 1474, kDiscOn = 1478, kDisc = 1475, kHotKey = 1587,
              kAddInfo = 1489, kCusFld = 1641, kCusFldSale = 1644, kEditQty = 1088, kDefault = 1589;

// Installs the dialogs behind the shared configuration list, so that Add and ShowList can open
// them. TearDown clears the seams again while joins still exists, before the next test.
class CcnfTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    vouentry::InstallCashCounterConfig(joins);
  }
  void TearDown() override {
    CcConfig().seams = {};
    EntryTest::TearDown();
  }
  // Fills the editor with a name, the first sale and debit accounts and no discount.
  static void Fill(DialogDriver& d, const std::string& name, const std::string& hot) {
    d.SetText(kName, name);
    d.Select(kSale, 0);
    d.Select(kDebit, 0);
    // A click toggles the box, so it is clicked only when it is ticked.
    if (d.dialog().GetCheck(kDiscOn)) d.Click(kDiscOn);
    d.SetText(kHotKey, hot);
  }

  core::Joins joins;
};

// A hot key has to be a letter: "1" keeps the editor open without a message, and "q" is stored as
// 'Q'. The new record takes slot 0, with -1 standing for no discount account.
TEST_F(CcnfTest, AddStoresTheHotKeyInUpperCaseAndRefusesOtherCharacters) {
  script.Expect(243, [](DialogDriver& d) {
    Fill(d, "Front", "1");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());  // "1" is no letter: OK does nothing
    d.SetText(kHotKey, "q");
    d.Click(kEditQty);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(CcConfig().Add(), 1);
  const CcConfigRec* r = CcConfig().Get(0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "Front");
  EXPECT_EQ(r->hotKey, 'Q');
  EXPECT_EQ(r->accDiscount, -1);
  EXPECT_EQ(r->flags, model::kCcEditQty);
  EXPECT_TRUE(model::AccList().IsUnder(r->accSale, model::kGrpSales));
  EXPECT_GE(r->drAcc, 0);
  EXPECT_EQ(r->addInfo, -1);
  EXPECT_EQ(r->vNum, model::kVtSales);
}

TEST_F(CcnfTest, ANameInOtherLetterCaseAndAMissingDiscountAccountAreRefused) {
  CcConfigRec first = CcConfigRec::Fresh();
  first.name = "Front";
  first.accSale = b.sales;
  first.drAcc = b.cash;
  first.accDiscount = -1;
  first.flags = model::kCcDefault;
  ASSERT_EQ(CcConfig().Put(0, first), 1);
  host.ExpectMessage(57738);
  script.Expect(243, [](DialogDriver& d) {
    // The name differs from the stored "Front" only in letter case and is refused silently. The
    // one expected 57738 belongs to the missing discount account further down.
    Fill(d, "FRONT", "");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.SetText(kName, "Back");
    d.Click(kDiscOn);
    EXPECT_TRUE(d.dialog().IsEnabled(kDisc));
    d.dialog().SetCurSel(kDisc, -1);
    d.Click(ui::kIdOk);  // 57738
    EXPECT_FALSE(d.Ended());
    // The focus moves to the field that has to be filled in.
    EXPECT_EQ(d.FocusId(), kDisc);
    d.Select(kDisc, 0);
    d.Click(kDefault);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(CcConfig().Add(), 1);
  ASSERT_TRUE(CcConfig().Get(1));
  EXPECT_EQ(CcConfig().GetName(1), "Back");
  EXPECT_GE(CcConfig().Get(1)->accDiscount, 0);
  EXPECT_FALSE(CcConfig().Slot(0).Has(model::kCcDefault));  // the new default clears the old
  EXPECT_EQ(CcConfig().GetDefault(), 1);
}

TEST_F(CcnfTest, CustomFieldsOfSalesFollowTheirBoxAndDetailsAreBuiltAnew) {
  CcConfigRec rec = CcConfigRec::Fresh();
  // Sets the name bit, the four address bits 0x1E and high bits that no box stands for. The high
  // bits must be gone after OK.
  rec.addInfo = int32_t(0xFFFFF000u | 0x1E | 0x1);  // bits above 0x800 too
  script.Expect(243, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(kCusFldSale));
    d.Click(kCusFld);
    EXPECT_TRUE(d.dialog().IsEnabled(kCusFldSale));
    d.Click(kCusFldSale);
    d.Click(kCusFld);  // off again: the sales box is cleared and disabled
    EXPECT_EQ(d.dialog().GetCheck(kCusFldSale), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(kCusFldSale));
    d.Click(kAddInfo);
    Fill(d, "Till", "");
    d.Click(ui::kIdOk);
  });
  // Queued second, but it runs within the editor's script, when that one clicks the customer
  // details button.
  script.Expect(244, [](DialogDriver& d) {
    // Address shows by its first line; every other box as its bit.
    EXPECT_EQ(d.dialog().GetCheck(1000), 1);
    EXPECT_EQ(d.dialog().GetCheck(1013), 1);
    EXPECT_EQ(d.dialog().GetCheck(1499), 0);
    d.Click(1499);  // phone
    d.Click(ui::kIdOk);
  });
  vouentry::CEdCcnf dlg(rec, -1);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The value is built from the boxes alone: name, address and the newly ticked phone give 0x3F.
  EXPECT_EQ(rec.addInfo, 0x1 | 0x1E | 0x20);
  EXPECT_EQ(rec.flags, 0u);

  int32_t fresh = -1;
  script.Expect(244, [](DialogDriver& d) {
    // -1 ticks all nine boxes. The address box stands for four bits and the other eight for one
    // each, which makes the twelve bits of 0xFFF.
    for (int id : {1000, 1013, 1499, 1500, 1501, 1502, 1503, 1002, 1095}) EXPECT_EQ(d.dialog().GetCheck(id), 1) << id;
    d.Click(ui::kIdOk);
  });
  vouentry::CEdAddInf info(fresh);
  ASSERT_EQ(info.DoModal(), ui::kIdOk);
  EXPECT_EQ(fresh, 0xFFF);
}

// The list is sorted by name, so a row is not a slot: Alpha is in slot 1 but shown in row 0. Edit
// and Delete must therefore find the slot of the selected row.
TEST_F(CcnfTest, TheListEditsAndDeletesTheSelectedConfiguration) {
  for (int n : {0, 1}) {
    CcConfigRec r = CcConfigRec::Fresh();
    r.name = n ? "Alpha" : "Zeta";
    r.accSale = b.sales;
    r.drAcc = b.cash;
    r.accDiscount = -1;
    ASSERT_EQ(CcConfig().Put(n, r), 1);
  }
  host.ExpectMessage(61223, core::kIdYes);
  script.Expect(242, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Alpha");
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "Zeta");
    script.Expect(243, [](DialogDriver& e) {
      EXPECT_EQ(e.Text(kName), "Alpha");
      e.SetText(kName, "Beta");
      e.Click(ui::kIdOk);
    });
    d.Select(1004, 0);
    d.Click(1005);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Beta");
    // Beta still sorts before Zeta after the new name, so row 1 is the configuration in slot 0.
    d.Select(1004, 1);
    d.Click(1015);
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(ui::kIdOk);
  });
  CcConfig().ShowList();
  // Deleting slot 0 leaves it empty and does not move the others, so Beta keeps number 1.
  EXPECT_EQ(CcConfig().GetName(1), "Beta");
  EXPECT_EQ(CcConfig().Get(0), nullptr);
}

}  // namespace
}  // namespace vouentry_test
