// The item line dialog: units, rate, discounts, signs, batches, stock
// warnings, refusals, and Cancel leaving the voucher as it was.
#include <cmath>
#include <string>
#include <vector>

#include "model/bills/batch.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/money_ties.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/blankline.h"
#include "vouentry/items/vouspent.h"

namespace vouentry_test {
namespace {

constexpr int kAcc = 1044, kName = 1085, kStock = 1462, kBatch = 1086, kNewBatch = 1112, kQty = 1088;
constexpr int kUnit = 1278, kPriQty = 1090, kRate = 1089, kDiscKind = 1799, kDiscAmt = 1509, kDiscPct = 1510;
constexpr int kAmt = 1029, kBill = 1987;

double Num(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ',' && c != ' ') t += c;
  return t.empty() ? 0 : std::stod(t);
}

class ItemLineTest : public EntryTest {
 protected:
  // Runs the dialog on line `line` of `vou` (side from the type).
  int Run(int line, int isReturn = 0, double otherTotal = 0) {
    const model::VouType* vt = model::GetVouType(vou.hdr.type);
    side[0] = vt->side;
    side[1] = 1;
    vouentry::CVouSPEnt dlg(vou, nullptr, line, side, vou.hdr.party, 0, isReturn, nullptr, nullptr, otherTotal);
    return dlg.DoModal();
  }
  int side[2] = {1, 1};
};

TEST_F(ItemLineTest, QuantityInASecondUnitGivesFirstUnitsAndAmount) {
  const int item = AddItem("Cola", "Crate", 12);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kAcc, "Sales Account");
    SelectText(d, kName, "Cola");
    SelectText(d, kUnit, "Crate");
    d.SetText(kQty, "10");
    d.Focus(kRate);
    d.SetText(kRate, "5");
    d.Focus(kAmt);
    EXPECT_EQ(Num(d.Text(kPriQty)), 120);
    EXPECT_EQ(Num(d.Text(kAmt)), 50);
    EXPECT_TRUE(d.dialog().IsVisible(kPriQty));
    d.Click(ui::kIdOk);
  });
  core::Company().hdr.itemAccSide1 = -1;
  ASSERT_EQ(Run(0), ui::kIdOk);
  // The line's account is remembered by the company only with a stored voucher.
  EXPECT_EQ(core::Company().hdr.itemAccSide1, -1);
  const model::ISplit& l = vou.items[0];
  EXPECT_EQ(l.item, item);
  EXPECT_EQ(l.secUnit, 1);
  EXPECT_DOUBLE_EQ(l.secQty, -10);  // a sale: outward, negative
  EXPECT_DOUBLE_EQ(l.qty, -120);
  EXPECT_DOUBLE_EQ(l.rate, 5);      // per crate
  EXPECT_DOUBLE_EQ(l.amt, -50);
  EXPECT_EQ(l.acc, b.sales);
}

TEST_F(ItemLineTest, LessDiscountThenATypedAmountBecomesASurcharge) {
  AddItem("Soap");
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, "Soap");
    d.SetText(kQty, "2");
    d.Focus(kRate);
    d.SetText(kRate, "100");
    d.Focus(kDiscPct);
    d.SetText(kDiscPct, "10");
    d.Focus(kAmt);
    EXPECT_EQ(Num(d.Text(kDiscAmt)), 20);
    EXPECT_EQ(Num(d.Text(kAmt)), 180);
    EXPECT_EQ(ComboText(d, kDiscKind), "Less Discount");
    d.SetText(kAmt, "210");
    d.Focus(kQty);
    EXPECT_EQ(ComboText(d, kDiscKind), "Add");
    EXPECT_EQ(Num(d.Text(kDiscAmt)), 10);
    EXPECT_EQ(Num(d.Text(kDiscPct)), 5);
    EXPECT_EQ(Num(d.Text(kBill)), 210);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(0), ui::kIdOk);
  EXPECT_DOUBLE_EQ(vou.items[0].amt, -210);
}

TEST_F(ItemLineTest, RecalculationStartsFromTheShownRoundedValuesAndKeepsA1252Name) {
  // A long Windows-1252 name (e acute, u circumflex, en dash).
  const std::string name = "Cr\xe8me br\xfbl\xe9" "e \x96 family pack, chilled, 12x250 g";
  const int item = AddItem(name);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  // Independent figures: the rate counts as 33.33, so gross = 3 x 33.33 = 99.99;
  // 12.5 % of it is 12.49875 (shown 12.50); the amount 99.99 - 12.49875
  // shows 87.49, and OK reads the amount back as shown.
  const double gross = 3 * 33.33, disc = gross * 12.5 / 100;
  const double shownAmt = std::round((gross - disc) * 100) / 100;
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, name);
    d.SetText(kQty, "3");
    d.Focus(kRate);
    d.SetText(kRate, "33.333");
    d.Focus(kDiscPct);
    EXPECT_EQ(Num(d.Text(kAmt)), 99.99);
    d.SetText(kDiscPct, "12.5");
    d.Focus(kAmt);
    EXPECT_EQ(Num(d.Text(kDiscAmt)), 12.50);
    EXPECT_EQ(Num(d.Text(kAmt)), shownAmt);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(0), ui::kIdOk);
  EXPECT_EQ(vou.items[0].item, item);
  EXPECT_EQ(model::AccList().GetAccName(item), name);
  EXPECT_DOUBLE_EQ(vou.items[0].rate, 33.33);
  EXPECT_DOUBLE_EQ(vou.items[0].amt, -shownAmt);
}

// A line on half a paisa showed and stored 1.54 for 0.125 x 12.36 (the
// binary product rounded) and 0.62 for the exact tie 0.5 x 1.25, where the
// counter gave 1.55 and 0.63: Sales and Purchase lines typed by keys now
// show and store the figure rounded half away from zero.
TEST_F(ItemLineTest, LinesOnHalfAPaisaRoundUpInSalesAndPurchases) {
  const int item = AddItem("Saffron");
  model::AccRec r;
  ASSERT_TRUE(model::AccList().GetAcc(item, r));
  model::ItemInfo info = r.Item();
  info.unit[0].digits = 3;
  r.SetItem(info);
  ASSERT_TRUE(model::AccList().ModifyAcc(item, r));
  for (int type : {model::kVtSales, model::kVtPurchase}) {
    for (const money_ties::LineTie& t : money_ties::kLineTies) {
      SCOPED_TRACE(std::string(model::kVouType[type].name) + " " + t.qty + " x " + t.rate);
      const int64_t paise = money_ties::LinePaise(t);
      ASSERT_EQ(money_ties::PaiseText(paise), t.shown);
      Fresh(type).hdr.party = type == model::kVtSales ? b.customers[0] : b.suppliers[0];
      script.Expect(152, [&](DialogDriver& d) {
        SelectText(d, kName, "Saffron");
        d.SetText(kQty, t.qty);
        d.Focus(kRate);
        d.SetText(kRate, t.rate);
        d.Focus(kAmt);
        EXPECT_EQ(d.Text(kAmt), t.shown);
        d.Click(ui::kIdOk);
      });
      ASSERT_EQ(Run(0), ui::kIdOk);
      const double stored = double(paise) / 100;
      EXPECT_DOUBLE_EQ(vou.items[0].amt, type == model::kVtSales ? -stored : stored);
    }
  }
}

TEST_F(ItemLineTest, SignFollowsSideAndReturn) {
  AddItem("Soap");
  const struct {
    int type;
    int isReturn;
    double stored;
  } cases[] = {{model::kVtSales, 0, -3}, {model::kVtSales, 1, 3}, {model::kVtPurchase, 0, 3},
               {model::kVtPurchase, 1, -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.isReturn);
    Fresh(c.type).hdr.party = c.type == model::kVtSales ? b.customers[0] : b.suppliers[0];
    script.Expect(152, [&](DialogDriver& d) {
      SelectText(d, kName, "Soap");
      d.SetText(kQty, "3");
      d.Focus(kRate);
      d.SetText(kRate, "4");
      d.Focus(kAmt);
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(Run(0, c.isReturn), ui::kIdOk);
    EXPECT_DOUBLE_EQ(vou.items[0].qty, c.stored);
    EXPECT_DOUBLE_EQ(vou.items[0].secQty, c.stored);
    EXPECT_DOUBLE_EQ(vou.items[0].amt, 4 * c.stored);
  }
}

TEST_F(ItemLineTest, OkRefusesLinesWithoutItemOrQuantityAndAsksForFreeGoods) {
  AddItem("Soap");
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  host.ExpectMessage(57716);
  host.ExpectMessage(57689);
  host.ExpectMessage(57690, core::kIdNo);
  script.Expect(152, [&](DialogDriver& d) {
    d.Click(ui::kIdOk);  // no item chosen
    EXPECT_FALSE(d.Ended());
    SelectText(d, kName, "Soap");
    d.Click(ui::kIdOk);  // quantity 0
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kQty);
    d.SetText(kQty, "1");
    d.Focus(kRate);
    d.SetText(kRate, "0");
    d.Focus(kAmt);
    d.Click(ui::kIdOk);  // free goods: No
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kAmt);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Run(0), ui::kIdCancel);
  EXPECT_EQ(vou.items[0].item, -1);
}

TEST_F(ItemLineTest, RateComesFromThePriceListAndOkLearnsIt) {
  const int item = AddItem("Soap");
  model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, 42.5);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, "Soap");
    EXPECT_EQ(Num(d.Text(kRate)), 42.5);
    d.SetText(kQty, "1");
    d.Focus(kRate);
    d.SetText(kRate, "45");
    d.Focus(kAmt);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(0), ui::kIdOk);
  EXPECT_DOUBLE_EQ(model::PrList().GetItemPrice(b.customers[0], item, 0, model::kSalePrice), 45);
}

TEST_F(ItemLineTest, LearnPriceIsNeverWrittenOnAReadOnlyOpen) {
  const int item = AddItem("Soap");
  model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, 42.5);
  core::Company().readOnly = true;
  model::PrList().LearnPrice(b.customers[0], item, 0, model::kSalePrice, 99);
  core::Company().readOnly = false;
  EXPECT_DOUBLE_EQ(model::PrList().GetItemPrice(b.customers[0], item, 0, model::kSalePrice), 42.5);
}

TEST_F(ItemLineTest, CancelKeepsLineBatchAndNewBatchFlag) {
  core::Company().hdr.isBatch = 1;
  const int item = AddItem("Paint", "", 0, 0, 0, true);
  Fresh(model::kVtPurchase).hdr.party = b.suppliers[0];
  vou.hdr.flags = model::kVfPostItems;
  model::ISplit& l = vou.items[0];
  l.item = item;
  l.qty = l.secQty = 4;
  l.rate = 10;
  l.amt = 40;
  l.acc = b.purchase;
  vou.hdr.cISplit = 1;
  vou.itemDescr[0] = "kept";
  const model::CVoucher before = vou;
  script.Expect(152, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(kBatch));
    d.Click(kNewBatch);
    EXPECT_EQ(ComboText(d, kBatch), "<LOT-9>");
    d.SetText(kQty, "7");
    d.SetText(1653, "changed");
    d.Click(ui::kIdCancel);
  });
  script.Expect(159, [&](DialogDriver& d) {
    d.SetText(1000, "LOT-9");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(Run(0), ui::kIdCancel);
  EXPECT_EQ(vou.items[0], before.items[0]);
  EXPECT_EQ(vou.batches[0], before.batches[0]);
  EXPECT_EQ(vou.newBatch[0], 0);
  EXPECT_EQ(vou.itemDescr[0], "kept");
}

TEST_F(ItemLineTest, BatchComboOffersTheItemsOpenBatchesAndANewOne) {
  core::Company().hdr.isBatch = 1;
  const int item = AddItem("Paint", "", 0, 0, 0, true);
  ASSERT_EQ(StorePurchase(item, 10, 5, "B-1"), 1);
  ASSERT_EQ(StorePurchase(item, 5, 5, "B-2"), 1);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, "Paint");
    ui::Dialog& g = d.dialog();
    ASSERT_EQ(g.GetCount(kBatch), 3);
    EXPECT_EQ(g.GetItemText(kBatch, 0), "<No Batch>");
    EXPECT_EQ(g.GetItemText(kBatch, 1), "B-1");
    EXPECT_EQ(g.GetItemText(kBatch, 2), "B-2");
    SelectText(d, kBatch, "B-2");
    d.SetText(kQty, "2");
    d.Focus(kRate);
    d.SetText(kRate, "8");
    d.Focus(kAmt);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(0), ui::kIdOk);
  model::BatchRec b2;
  ASSERT_EQ(model::BatchList().GetBatch(vou.items[0].batchId, b2), 1);
  EXPECT_EQ(b2.name, "B-2");
  EXPECT_EQ(vou.newBatch[0], 0);
}

TEST_F(ItemLineTest, SellingBelowTheMinimumWarnsUntilSuppressed) {
  const int item = AddItem("Soap", "", 0, 10, 0);
  ASSERT_EQ(StorePurchase(item, 12, 2), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Fresh(model::kVtSales).hdr.party = b.customers[0];
    vou.hdr.flags = model::kVfPostItems;
    if (round == 0) host.ExpectRich(61191, true);  // ticks "Do not show this message again"
    script.Expect(152, [&](DialogDriver& d) {
      SelectText(d, kName, "Soap");
      EXPECT_EQ(d.Text(kStock), "Closing: 12 Nos");
      d.SetText(kQty, "5");
      d.Focus(kRate);
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(Run(0), ui::kIdCancel);
  }
}

// An item's stock line read "Closing: 51.00 Dr" for 51.000 kg: a quantity
// shows in the item's decimals and unit, with a sign rather than a side.
TEST_F(ItemLineTest, TheStockLineShowsAQuantityInTheItemsDecimalsAndUnit) {
  const int item = AddItem("Sugar");
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(item, r), 1);
  model::ItemInfo info = r.Item();
  info.unit[0].name = "kg";
  info.unit[0].digits = 3;
  r.SetItem(info);
  const struct {
    double opening;
    const char* want;
  } cases[] = {
      {51, "Closing: 51.000 kg"},
      {0.125, "Closing: 0.125 kg"},
      {-2.5, "Closing: (-)2.500 kg"},
  };
  for (const auto& c : cases) {
    r.opBal = c.opening;
    ASSERT_EQ(model::AccList().ModifyAcc(item, r), 1);
    Fresh(model::kVtSales).hdr.party = b.customers[0];
    EXPECT_EQ(std::string(model::CVouList::PartyClosingText(item, vou, nullptr)), c.want);
  }
}

// The warning counts the opening quantity: with 10 opening, 20 bought and
// 5 sold the stock falls to 25 (15 without the opening).
TEST_F(ItemLineTest, MinimumStockWarningCountsTheOpeningQuantity) {
  const int item = AddItem("Sugar", "", 0, 30, 0);
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(item, r), 1);
  r.opBal = 10;
  ASSERT_EQ(model::AccList().ModifyAcc(item, r), 1);
  ASSERT_EQ(StorePurchase(item, 20, 2), 1);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  vou.hdr.flags = model::kVfPostItems;
  host.ExpectRich(61191, false);
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, "Sugar");
    EXPECT_EQ(d.Text(kStock), "Closing: 30 Nos");
    d.SetText(kQty, "5");
    d.Focus(kRate);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Run(0), ui::kIdCancel);
  ASSERT_FALSE(host.seen().empty());
  const std::string text = host.seen().back().text;
  EXPECT_NE(text.find("{b}'25'{}"), std::string::npos) << text;
}

// The item line's stock came from a second copy of the closing-line logic;
// the store's one took a canceled or not-posted stored version out of the
// stock and counted the line being edited. Figures: 12 bought and posted,
// the edit's first line 7 in place of the stored 5 (where it posted), its
// second line (the one being edited, 3) left out: 12 + 7 = 19, or 22 with it.
TEST_F(ItemLineTest, StockLineTookOutAStoredVersionThatNeverPosted) {
  const int item = AddItem("Soap");
  ASSERT_EQ(StorePurchase(item, 12, 2), 1);
  const uint32_t kStoredFlags[] = {model::kVfCanceled, model::kVfNoPost, 0};
  for (const uint32_t flags : kStoredFlags) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(StorePurchase(item, 5, 2), 1);
    const int32_t id = model::VouList().VouCount() - 1;
    model::CVoucher stored(0);
    ASSERT_EQ(model::VouList().Read(id, stored, model::kVpAll), 1);
    if (flags) {
      stored.hdr.flags |= flags;
      ASSERT_EQ(model::VouList().Modify(id, stored), 1);
      ASSERT_EQ(model::VouList().Read(id, stored, model::kVpAll), 1);
    }
    vou = stored;
    vou.hdr.flags &= ~uint32_t(model::kVfCanceled | model::kVfNoPost);
    vou.items[0].qty = vou.items[0].secQty = 7;
    vou.items[1] = vou.items[0];
    vou.items[1].qty = vou.items[1].secQty = 3;
    vou.hdr.cISplit = 2;
    double end = 0, at = 0;
    model::CVouList::PartyClosingText(item, vou, &stored, &end, &at);
    EXPECT_DOUBLE_EQ(at, 22);
    EXPECT_DOUBLE_EQ(end, 22);
    EXPECT_EQ(std::string(model::CVouList::PartyClosingText(item, vou, &stored, &end, &at, 1)),
              "Closing: 19 Nos");
    EXPECT_DOUBLE_EQ(at, 19);
    side[0] = model::GetVouType(vou.hdr.type)->side;
    script.Expect(152, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kStock), "Closing: 19 Nos");
      d.Click(ui::kIdCancel);
    });
    vouentry::CVouSPEnt dlg(vou, &stored, 1, side, vou.hdr.party, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
    ASSERT_EQ(model::VouList().Delete(id), 1);
  }
}

// Typing an item's name and ending with Enter, Esc or Tab once left the
// quantity and rate disabled (the item's change handling never ran), and the
// next line's item kept the first one's rate. Each key commits the typed item
// with its own price, on the first line and on the second.
TEST_F(ItemLineTest, TypedItemCommittedByEnterEscOrTabTakesItsOwnRate) {
  const int quince = AddItem("Quince"), quinoa = AddItem("Quinoa");
  model::PrList().SetPrice({.item = quince, .side = model::kSalePrice}, 1000);
  model::PrList().SetPrice({.item = quinoa, .side = model::kSalePrice}, 40);
  host.AllowMessage(61191);  // no stock of either
  struct Line {
    const char* typed;
    int item;
    double rate;
  } const lines[] = {{"quinc", quince, 1000}, {"quino", quinoa, 40}};
  for (int key : {ui::kVkReturn, ui::kVkEscape, ui::kVkTab}) {
    SCOPED_TRACE(key);
    Fresh(model::kVtSales).hdr.party = b.customers[0];
    for (int n = 0; n < 2; ++n) {
      const Line& l = lines[n];
      vouentry::ClearItemLine(vou, n);
      script.Expect(152, [&](DialogDriver& d) {
        d.Focus(kName);
        d.Type(l.typed);
        d.Key(key);
        ASSERT_FALSE(d.Ended()) << "the key closes the list, not the dialog";
        EXPECT_EQ(d.dialog().GetItemText(kName, d.dialog().GetCurSel(kName)), n ? "Quinoa" : "Quince");
        EXPECT_TRUE(d.dialog().IsEnabled(kQty));
        EXPECT_TRUE(d.dialog().IsEnabled(kRate));
        EXPECT_EQ(Num(d.Text(kRate)), l.rate);
        d.Focus(kQty);
        d.Type("2");
        d.Key(ui::kVkTab);
        d.Click(ui::kIdOk);
      });
      ASSERT_EQ(Run(n), ui::kIdOk);
      vou.hdr.cISplit = n + 1;
      EXPECT_EQ(vou.items[size_t(n)].item, l.item);
      EXPECT_DOUBLE_EQ(vou.items[size_t(n)].rate, l.rate);
      EXPECT_DOUBLE_EQ(vou.items[size_t(n)].amt, -2 * l.rate);
    }
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// Search (Ctrl+F) leaves the shared name index holding only what it found;
// the account and item lists were refilled from that and lost the rest of
// their entries (or took accounts of another kind).
TEST_F(ItemLineTest, FindFromALineListRefillsItWithItsOwnFilter) {
  AddItem("Cola");
  AddItem("Soap");
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Service Sales";
  r.parent = model::kGrpSales;
  ASSERT_GE(model::AccList().AddAcc(r), 0);
  host.AllowMessage(61191);  // no stock
  struct Case {
    int combo;
    const char* search;
    const char* found;
  } const cases[] = {{kAcc, "Service", "Service Sales"}, {kName, "Soap", "Soap"}, {kAcc, "Customer 1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    Fresh(model::kVtSales).hdr.party = b.customers[0];
    vouentry::ClearItemLine(vou, 0);
    script.Expect(152, [&](DialogDriver& d) {
      std::vector<std::string> before;
      for (int i = 0; i < d.dialog().GetCount(c.combo); ++i) before.push_back(d.dialog().GetItemText(c.combo, i));
      const std::string shown = ComboText(d, c.combo);
      script.Expect(231, [&](DialogDriver& f) {
        f.Type(c.search);
        f.Key(ui::kVkReturn);  // search
        f.Key(ui::kVkReturn);  // take the selected row
      });
      d.Focus(c.combo);
      d.Key('F', ui::KeyMods{.ctrl = true});
      std::vector<std::string> after;
      for (int i = 0; i < d.dialog().GetCount(c.combo); ++i) after.push_back(d.dialog().GetItemText(c.combo, i));
      EXPECT_EQ(after, before);
      // An account the list does not offer leaves the choice as it was.
      EXPECT_EQ(ComboText(d, c.combo), *c.found ? std::string(c.found) : shown);
      d.Key(ui::kVkEscape);
      d.Click(ui::kIdCancel);
    });
    Run(0);
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// A pasted "-3" in the quantity of a sale stood in the field while the line
// was saved as a sale of 3: what the person saw was not what was kept. A
// sign cannot be typed there (the minus key opens the calculator); pasted,
// it is refused and the field keeps its quantity.
TEST_F(ItemLineTest, PastedMinusQuantityIsRefusedNotSavedAsAnotherQuantity) {
  AddItem("Soap");
  host.AllowMessage(61191);  // no stock
  host.AllowMessage(61423);
  Fresh(model::kVtSales).hdr.party = b.customers[0];
  script.Expect(152, [&](DialogDriver& d) {
    SelectText(d, kName, "Soap");
    d.Focus(kQty);
    d.dialog().SetEditSel(kQty, 0, -1);
    d.Type("2");
    ui::testing::SetClipboardUtf8("-3");
    d.dialog().SetEditSel(kQty, 0, -1);
    d.Key(int('V'), ui::KeyMods{.ctrl = true});
    EXPECT_EQ(d.Text(kQty), "2");
    d.Focus(kRate);
    d.dialog().SetEditSel(kRate, 0, -1);
    d.Type("4");
    d.Focus(kAmt);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(0), ui::kIdOk);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61423});
  EXPECT_DOUBLE_EQ(vou.items[0].qty, -2);  // a sale of the 2 shown
  EXPECT_DOUBLE_EQ(vou.items[0].amt, -8);
}

// "3", then minus (which opens the field's calculator), "5", Enter left "-2"
// in the quantity of a sale, and the line was saved as a sale of 2: the sign
// the field cannot hold was dropped. A result below zero is refused and the
// field keeps what it held, in each field of the line that opens the
// calculator; a result the field can hold is taken as shown.
TEST_F(ItemLineTest, CalculatorResultBelowZeroIsRefusedNotSavedAsAnotherValue) {
  AddItem("Soap");
  host.AllowMessage(61191);  // no stock
  host.AllowMessage(61423);
  struct Case {
    int field;
    const char* keys;  // typed into the calculator, Enter ends it
    int op;
    bool refused;
    double qty, rate, amt;  // the line as saved (a sale: outward, negative)
  } const cases[] = {
      {kQty, "5", '-', true, -3, 4, -12},  {kRate, "9", '-', true, -3, 4, -12},
      {kAmt, "20", '-', true, -3, 4, -12}, {kQty, "2", '+', false, -5, 4, -20},
      {kRate, "1", '-', false, -3, 3, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + char(c.op) + c.keys);
    const size_t shown = host.MessageIds().size();
    Fresh(model::kVtSales).hdr.party = b.customers[0];
    vouentry::ClearItemLine(vou, 0);
    script.Expect(152, [&](DialogDriver& d) {
      SelectText(d, kName, "Soap");
      for (const auto& [id, text] : {std::pair{kQty, "3"}, std::pair{kRate, "4"}}) {
        d.Focus(id);
        d.dialog().SetEditSel(id, 0, -1);
        d.Type(text);
      }
      d.Focus(kAmt);
      d.Focus(c.field);
      const std::string before = d.Text(c.field);
      d.dialog().SetEditSel(c.field, -1, -1);
      script.Expect(103, [&](DialogDriver& calc) {
        calc.Type(c.keys);
        calc.Key(ui::kVkReturn);
      });
      d.Type(std::string(1, char(c.op)));
      if (c.refused) {
        EXPECT_EQ(d.Text(c.field), before);
      }
      EXPECT_EQ(d.Text(c.field).find('-'), std::string::npos);
      d.Focus(c.field == kAmt ? kQty : kAmt);
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(Run(0), ui::kIdOk);
    const std::vector<int> ids = host.MessageIds();
    EXPECT_EQ(std::vector<int>(ids.begin() + std::ptrdiff_t(shown), ids.end()),
              c.refused ? std::vector<int>{61423} : std::vector<int>{});
    EXPECT_DOUBLE_EQ(vou.items[0].qty, c.qty);
    EXPECT_DOUBLE_EQ(vou.items[0].rate, c.rate);
    EXPECT_DOUBLE_EQ(vou.items[0].amt, c.amt);
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace
}  // namespace vouentry_test
