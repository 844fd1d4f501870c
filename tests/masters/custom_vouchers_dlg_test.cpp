// The custom voucher type dialogs driven as a user would: the journal's
// fixed entries, sundry entries once vouchers exist, the rounding sign,
// the 50-slot limit and deletion with hot keys.
#include <gtest/gtest.h>

#include "dialogs/basedlg.h"
#include "masters/custom/edcusvoudef.h"
#include "masters/custom/edcusvousund.h"
#include "masters/custom/lstcusvou.h"
#include "ids/dialogs/masters.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/custom_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kAddDr = 1285, kAddCr = 1014, kDelete = 1015, kEdit = 1005, kList = 1004;

class CusVouDlgTest : public store_test::CustomTest {
 protected:
  void SetUp() override {
    CustomTest::SetUp();
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    CustomTest::TearDown();
  }
  ModalScript script;
};

TEST_F(CusVouDlgTest, PaymentInFixedModeOffersCreditFirstThenDebit) {
  model::CusVouRec rec;
  rec.vouType = model::kVtPayment;
  rec.isFixed = 1;
  masters::CEdCusVouDefFa dlg(rec, {.slot = 0, .isNew = true});
  script.Expect(217, [this](DialogDriver& d) {
    ui::Dialog& w = d.dialog();
    EXPECT_TRUE(w.IsEnabled(kAddCr));
    EXPECT_FALSE(w.IsEnabled(kAddDr));
    script.Expect(218, [](DialogDriver& e) {
      EXPECT_EQ(e.dialog().GetWindowText(), "Add Cr Entry");
      e.Click(1290);  // balances the voucher
      e.Click(1);
    });
    d.Click(kAddCr);
    EXPECT_EQ(w.GetRowCount(kList), 1);
    EXPECT_EQ(w.GetCell(kList, 0, 0), "Cr");
    EXPECT_TRUE(w.IsEnabled(kAddDr));
    EXPECT_FALSE(w.IsEnabled(kAddCr));
    script.Expect(218, [](DialogDriver& e) {
      e.Click(1290);
      e.Click(1);
    });
    d.Click(kAddDr);
    EXPECT_TRUE(w.IsEnabled(kAddDr));
    EXPECT_TRUE(w.IsEnabled(kAddCr));
    d.SetText(1000, "Petty Cash");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(rec.name, "Petty Cash");
  EXPECT_EQ(rec.isFixed, 1);
  ASSERT_EQ(rec.entryCount, 2);
  EXPECT_EQ(rec.entries[0].signType, 1);
  EXPECT_EQ(rec.entries[1].signType, 0);
}

TEST_F(CusVouDlgTest, OnlyTheThirdJournalEntryOnCanBeDeleted) {
  DefineJournal(0, "Fixed", 1, {b.cash, b.sales, b.purchase});
  model::CusVouRec rec = *cv().GetDef(0);
  masters::CEdCusVouDefFa dlg(rec, {.slot = 0, .isNew = false});
  script.Expect(217, [](DialogDriver& d) {
    d.Select(kList, 1);
    d.Click(kDelete);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Select(kList, 2);
    d.Click(kDelete);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(rec.entryCount, 2);
  EXPECT_EQ(rec.entries[1].acc, b.sales);
}

TEST_F(CusVouDlgTest, SalesWithVouchersEditsButAddsNoSundry) {
  DefineSales(0, "Shop", model::kVtSales, {b.sales});
  cv().AddUse(0);
  model::CusVouRec rec = *cv().GetDef(0);
  masters::CEdCusVouDef dlg(rec, {.slot = 0, .isNew = false});
  script.Expect(216, [this](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(kAddDr));
    EXPECT_FALSE(d.dialog().IsEnabled(kDelete));
    script.Expect(218, [](DialogDriver& e) {
      e.SetText(1326, "Discount");
      e.Click(1290);
      e.Click(1013);  // Add
      e.Click(1);
    });
    d.Select(kList, 0);
    d.Click(kEdit);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(rec.sundCount, 1);
  EXPECT_EQ(rec.sundries[0].prompt, "Discount");
  EXPECT_EQ(rec.sundries[0].signType, 1);  // Add on an outward type is a credit
}

TEST_F(CusVouDlgTest, RoundingEntryOfSalesTakesItsSignFromTheDirection) {
  struct Case {
    int roundType;
    int32_t sign;
  } cases[] = {{1, 1}, {2, 0}, {0, 2}};
  for (const Case& c : cases) {
    model::CusVouEntry e;
    model::CCusVou::InitEntry(e);
    e.signType = 2;
    masters::CEdCusVouSund dlg(e, "", model::kVtSales, {.firstLine = false, .amountPart = true}, masters::CEdCusVouSund::kSundry, 0);
    script.Expect(218, [&c](DialogDriver& d) {
      d.Click(1293);
      EXPECT_FALSE(d.dialog().IsEnabled(1013));
      d.Select(1244, c.roundType);
      d.SetText(1245, "1");
      d.Click(1);
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk) << c.roundType;
    EXPECT_EQ(e.amtType, 3);
    EXPECT_EQ(e.roundType, c.roundType);
    EXPECT_EQ(e.signType, c.sign) << "roundType " << c.roundType;
  }
}

TEST_F(CusVouDlgTest, ZeroAmountAndMissingSignAreRefused) {
  model::CusVouEntry e;
  model::CCusVou::InitEntry(e);
  e.signType = 2;
  masters::CEdCusVouSund dlg(e, "", model::kVtSales, {.firstLine = false, .amountPart = true}, masters::CEdCusVouSund::kSundry, 0);
  host.ExpectMessage(57682);
  host.ExpectMessage(57731);
  script.Expect(218, [](DialogDriver& d) {
    d.Click(1291);  // As Given, amount 0
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 1029);
    d.SetText(1029, "10");
    for (int id : {1013, 1521, 1124}) d.dialog().SetCheck(id, 0);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), 1013);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST_F(CusVouDlgTest, FiftyFirstTypeIsRefused) {
  for (int i = 0; i < model::kCusVouSlots; ++i) {
    model::CusVouRec r = SalesRec(0);
    r.name = "Type " + std::to_string(i);
    ASSERT_EQ(cv().PutDef(i, r), 1);
  }
  masters::CLstCusVou dlg(cv(), {});
  host.ExpectMessage(57679);
  script.Expect(215, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1013));
    d.Click(1013);
    d.Click(1);
  });
  dlg.DoModal();
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("more than 50 custom"), std::string::npos);
}

TEST_F(CusVouDlgTest, DeletingATypeRemovesItsHotKeys) {
  DefineSales(3, "Counter", model::kVtSales, {});
  std::vector<int> removed;
  masters::CLstCusVou::Hooks hooks;
  hooks.removeHotKeys = [&removed](int slot) { removed.push_back(slot); };
  masters::CLstCusVou dlg(cv(), hooks);
  host.ExpectMessage(61223, core::kIdYes);
  script.Expect(215, [](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(1015);
    EXPECT_EQ(d.dialog().GetRowCount(1004), 0);
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_EQ(removed, std::vector<int>{3});
  EXPECT_EQ(cv().GetDef(3), nullptr);
}

TEST_F(CusVouDlgTest, TypeInUseIsNotDeleted) {
  DefineSales(0, "Shop", model::kVtSales, {});
  cv().AddUse(0);
  masters::CLstCusVou dlg(cv(), {});
  host.ExpectMessage(57745);
  script.Expect(215, [](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(1015);
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_NE(cv().GetDef(0), nullptr);
}

// A formula the evaluation cannot work out as written was stored, and the
// vouchers computed what its writer did not mean: typed by keys, it is
// refused naming why, the formula field taken back to; mended, it is kept.
TEST_F(CusVouDlgTest, FormulaThatCannotBeWorkedOutIsRefusedNamingWhy) {
  namespace ctl = dlgid::ed_cus_vou_sund;
  const ui::KeyMods alt{false, false, true};
  model::CusVouEntry e;
  model::CCusVou::InitEntry(e);
  // The second sundry: its formula may name the first.
  masters::CEdCusVouSund dlg(e, "", model::kVtSales, {.firstLine = false, .amountPart = true, .place = 1},
                             masters::CEdCusVouSund::kSundry, 0);
  host.ExpectMessage(61708);
  script.Expect(ctl::kDialog, [&](DialogDriver& d) {
    d.Type("Freight");
    d.Key('B', alt);  // Amount Based On
    d.Key(ui::kVkTab);
    d.Key(ui::kVkEnd);  // the last base: Formula
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), ctl::Formula);
    d.Type("(spTotal + a1) * 0.02");
    d.Key('A', alt);  // Add
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), ctl::Formula);
    d.Key('A', ui::KeyMods{true, false, false});
    d.Type("spTotal + a1 * 0.02");
    d.Key(ui::kVkReturn);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("cannot be worked out: '(' is not a number, a name or one of + - * /"),
            std::string::npos)
      << host.seen()[0].text;
  EXPECT_EQ(e.prompt, "Freight");
  EXPECT_EQ(e.amtType, 2);
  EXPECT_EQ(e.amtBasedOn, 22);
  EXPECT_EQ(e.formula, "spTotal + a1 * 0.02");
}

// A definition as a restored backup may hold it (a sundry's amount type
// 77, a series of another type, which the Numbering box cannot show): OK
// names the sundry and the series and keeps the dialog open; the sundry
// opened and accepted by keys, it is kept, with the series the Numbering
// box shows, the type's own.
TEST_F(CusVouDlgTest, DefinitionOutsideItsRulesIsNamedAtOkUntilMended) {
  const ui::KeyMods alt{false, false, true};
  DefineSales(0, "Shop", model::kVtSales, {b.sales});
  model::CusVouRec rec = *cv().GetDef(0);
  rec.sundries[0].prompt = "Tax";
  rec.sundries[0].amtType = 77;
  rec.vNumSer = model::kVtPurchase;
  masters::CEdCusVouDef dlg(rec, {.slot = 0, .isNew = false});
  host.ExpectMessage(61707);
  script.Expect(216, [&](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    script.Expect(218, [&](DialogDriver& e) {
      e.Key('N', alt);  // Compute Amount to Balance Voucher
      e.Key(ui::kVkReturn);
    });
    d.Key('R', alt);  // the Sundry Entries list
    d.Key(ui::kVkHome);
    d.Key('E', alt);  // Edit
    d.Key('N', alt);  // back to the Name, where Enter is OK
    d.Key(ui::kVkReturn);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("sundry entry 1 'Tax': its amount type is 77, none of 0 to 4\n"),
            std::string::npos)
      << host.seen()[0].text;
  EXPECT_NE(host.seen()[0].text.find("its numbering series (" + std::to_string(model::kVtPurchase) + ") is no series of Sales vouchers\n"), std::string::npos)
      << host.seen()[0].text;
  EXPECT_EQ(rec.sundries[0].amtType, 0);
  EXPECT_EQ(rec.vNumSer, model::kVtSales);
  EXPECT_EQ(cv().PutDef(0, rec), 1);
}

// The series alone outside its rules (0, as older imports stored a Sales
// type without one): the first OK names it, though the Numbering box shows
// the type's own; the second OK keeps what the box shows.
TEST_F(CusVouDlgTest, StoredSeriesOfAnotherTypeIsNamedBeforeTheBoxReplacesIt) {
  DefineSales(0, "Shop", model::kVtSales, {b.sales});
  model::CusVouRec rec = *cv().GetDef(0);
  rec.vNumSer = model::kVtContra;
  masters::CEdCusVouDef dlg(rec, {.slot = 0, .isNew = false});
  host.ExpectMessage(61707);
  script.Expect(216, [&](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended());
    d.Key(ui::kVkReturn);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("its numbering series (0) is no series of Sales vouchers"), std::string::npos)
      << host.seen()[0].text;
  EXPECT_EQ(rec.vNumSer, model::kVtSales);
  EXPECT_EQ(cv().PutDef(0, rec), 1);
}

}  // namespace
