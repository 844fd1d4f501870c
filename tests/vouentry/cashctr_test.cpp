// The counter sale screen driven headless: repeated scans and returns,
// discounts and the change, refusals that keep the sale, the line limit,
// the routed keys, and the vouchers it stores with their use counts.
#include <cmath>
#include <memory>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/money_ties.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/counter/cashctr.h"
#include "vouentry/counter/countersale.h"

namespace vouentry_test {
namespace {

using model::CcConfig;
using model::CcConfigRec;

constexpr int kCfgCombo = 1487, kDate = 1030, kCode = 1202, kNameCombo = 1085, kQty = 1088, kRate = 1089,
              kReturn = 1031, kList = 1004, kDisc = 1028, kCashGiven = 1881, kTotal = 1044, kChange = 1045,
              kPlusOne = 1391, kMinusOne = 1392, kEditLine = 1005, kDeleteLine = 1015, kClear = 1019;

class CounterTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    core::Company().CurUser().confirmAccept = 0;
    pen = AddCodedItem("Pen", "P1", 12.5);
    ink = AddCodedItem("Ink", "I7", 40);
  }
  void TearDown() override {
    model::VouList().hooks.beforeAdd = nullptr;
    model::CusData().dialogs.editValues = nullptr;
    EntryTest::TearDown();
  }
  int AddCodedItem(const std::string& name, const std::string& code, double price) {
    const int item = AddItem(name);
    model::AccRec r;
    model::AccList().GetAcc(item, r);
    r.code = code;
    model::AccList().ModifyAcc(item, r);
    model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, price);
    return item;
  }
  // Configuration `slot` on the sales and cash accounts; `discount` names
  // the discount account or -1.
  void Config(int slot, const std::string& name, uint32_t flags, int discount = -1) {
    CcConfigRec r = CcConfigRec::Fresh();
    r.name = name;
    r.accSale = b.sales;
    r.drAcc = b.cash;
    r.accDiscount = discount;
    r.vNum = model::kVtSales;
    r.flags = flags;
    ASSERT_EQ(CcConfig().Put(slot, r), 1);
  }
  // The last voucher stored, with every part.
  model::CVoucher Last() {
    model::CVoucher v;
    EXPECT_EQ(model::VouList().Read(model::VouList().VouCount() - 1, v, model::kVpAll), 1);
    return v;
  }
  double LineOf(const model::CVoucher& v, int acc) {
    double sum = 0;
    for (int n = 0; n < v.hdr.cASplit; ++n)
      if (v.lines[size_t(n)].acc == acc) sum += v.lines[size_t(n)].amt;
    return sum;
  }
  static void Scan(DialogDriver& d, const std::string& code) {
    d.SetText(kCode, code);
    d.Key(ui::kVkReturn);
  }
  static int NameIndex(DialogDriver& d, const std::string& name) {
    for (int i = 0; i < d.dialog().GetCount(kNameCombo); ++i)
      if (d.dialog().GetItemText(kNameCombo, i) == name) return i;
    return -1;
  }
  // A line typed in name mode: the item, the quantity and the rate, Enter on the rate.
  static void Ring(DialogDriver& d, const std::string& name, const std::string& qty, const std::string& rate) {
    d.Select(kNameCombo, NameIndex(d, name));
    d.SetText(kQty, qty);
    d.SetText(kRate, rate);
    d.Focus(kRate);
    d.SetText(kRate, rate);
    d.Key(ui::kVkReturn);
  }
  void CloseScreen(DialogDriver& d) {
    host.ExpectMessage(32773, core::kIdYes);
    d.Click(ui::kIdCancel);
  }

  int pen = -1, ink = -1;
};

TEST_F(CounterTest, ThreeScansMakeOneLineAndAReturnASecondWithANegativeQuantity) {
  Config(0, "Gun", model::kCcUseGun | model::kCcAcceptReturn | model::kCcDefault);
  const int32_t before = CcConfig().GetUseCount(0);
  script.Expect(226, [this](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(kCode));
    EXPECT_FALSE(d.dialog().IsEnabled(kQty));  // the gun rings quantity 1
    for (int i = 0; i < 3; ++i) Scan(d, "p1");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), "Pen");
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "3");
    EXPECT_EQ(d.Text(kCode), "");  // emptied for the next scan
    d.Click(kReturn);
    Scan(d, "P1");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    EXPECT_NE(d.dialog().GetCell(kList, 1, 1).find("(-)"), std::string::npos);
    // 3 x 12.50 less 1 x 12.50.
    EXPECT_EQ(d.Text(kTotal), "Rs. 25.00");
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);  // stored: the screen clears
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  const model::CVoucher v = Last();
  EXPECT_EQ(v.hdr.type, model::kVtSales);
  EXPECT_EQ(v.hdr.flags & (model::kVfCcVou | model::kVfPostItems), uint32_t(model::kVfCcVou | model::kVfPostItems));
  EXPECT_EQ(v.hdr.cusVouId, 0);
  ASSERT_EQ(v.hdr.cISplit, 2);
  EXPECT_DOUBLE_EQ(v.items[0].qty, -3);  // out of stock
  EXPECT_DOUBLE_EQ(v.items[1].qty, 1);   // back in
  EXPECT_DOUBLE_EQ(LineOf(v, b.cash), 25);
  EXPECT_DOUBLE_EQ(LineOf(v, b.sales), -25);
  EXPECT_EQ(CcConfig().GetUseCount(0), before + 1);
}

TEST_F(CounterTest, ADiscountPostsNetGrossAndDiscountAndTheChangeIsShown) {
  const int discAcc = b.expenses[0];
  Config(0, "Desk", model::kCcEditQty | model::kCcEditRate | model::kCcDefault, discAcc);
  Config(1, "Plain", model::kCcEditQty | model::kCcEditRate);
  script.Expect(226, [this](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(kNameCombo));
    Ring(d, "Ink", "2", "50");
    EXPECT_EQ(d.Text(kTotal), "Rs. 100.00");
    d.SetText(kCashGiven, "500");
    EXPECT_EQ(d.Text(kChange), "Rs. 400.00");
    d.SetText(kCashGiven, "100");
    EXPECT_EQ(d.Text(kChange), "");
    d.SetText(kDisc, "10");
    EXPECT_EQ(d.Text(kTotal), "Rs. 90.00");
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    // The second configuration has no discount account: two lines only.
    d.Select(kCfgCombo, 1);
    EXPECT_EQ(ComboText(d, kCfgCombo), "Plain");
    EXPECT_FALSE(d.dialog().IsEnabled(kDisc));
    Ring(d, "Pen", "4", "25");
    Ring(d, "Ink", "1", "30");
    // Up and Down move the lines from another field in name mode.
    d.Focus(kCashGiven);
    EXPECT_EQ(d.dialog().GetSelRow(kList), 1);
    d.Key(ui::kVkUp);
    EXPECT_EQ(d.dialog().GetSelRow(kList), 0);
    d.Key(ui::kVkUp);
    EXPECT_EQ(d.dialog().GetSelRow(kList), 0);
    d.Key(ui::kVkDown);
    EXPECT_EQ(d.dialog().GetSelRow(kList), 1);
    EXPECT_EQ(d.FocusId(), kCashGiven);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});  // Ctrl+Enter posts from any field
    // Back to the default configuration after the sale.
    EXPECT_EQ(ComboText(d, kCfgCombo), "Desk");
    CloseScreen(d);
  });
  const int32_t first = model::VouList().VouCount();
  vouentry::RunCounterSale();
  model::CVoucher v;
  ASSERT_EQ(model::VouList().Read(first, v, model::kVpAll), 1);
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_DOUBLE_EQ(LineOf(v, b.cash), 90);
  EXPECT_DOUBLE_EQ(LineOf(v, b.sales), -100);
  EXPECT_DOUBLE_EQ(LineOf(v, discAcc), 10);
  EXPECT_DOUBLE_EQ(v.hdr.amtParty, 90);
  EXPECT_EQ(v.hdr.party, b.cash);
  const model::CVoucher w = Last();
  EXPECT_EQ(w.hdr.cusVouId, 1);
  ASSERT_EQ(w.hdr.cASplit, 2);
  EXPECT_DOUBLE_EQ(LineOf(w, b.cash), 130);
  EXPECT_DOUBLE_EQ(LineOf(w, b.sales), -130);
  EXPECT_EQ(CcConfig().GetUseCount(1), 1);
}

TEST_F(CounterTest, RefusedSalesStayOnTheScreen) {
  Config(0, "Till", model::kCcUseGun | model::kCcDefault, b.expenses[0]);
  core::UserRec& u = core::Company().CurUser();
  u.ccAccess = 1;
  const int32_t count = model::VouList().VouCount();
  script.Expect(226, [&](DialogDriver& d) {
    Scan(d, "P1");
    Scan(d, "I7");
    // A discount above the sale.
    d.SetText(kDisc, "60");
    host.ExpectMessage(1409);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    d.SetText(kDisc, "0");
    // A user without the Sales add right.
    const core::UserRec saved = u;
    u.maskA = 0;
    for (auto& r : u.types) r.flags = 0;
    host.ExpectMessage(57727);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    // A user no longer allowed this configuration.
    u = saved;
    u.maskA = 0;
    u.types[size_t(model::kVtSales)].flags = core::kVouAdd;
    u.ccAccess = 2;
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    u = saved;
    // A before-add hook that refuses.
    int asked = 0;
    model::VouList().hooks.beforeAdd = [&asked](model::CVoucher&) {
      ++asked;
      return 0;
    };
    d.Click(ui::kIdOk);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 0), "Ink");
    // The question before accepting, answered No.
    model::VouList().hooks.beforeAdd = nullptr;
    u.confirmAccept = 1;
    host.ExpectMessage(57700, core::kIdNo);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    u.confirmAccept = 0;
    // A date outside the year, refused at its question: the focus goes to the date.
    CcConfig().Slot(0).flags |= model::kCcEditDate;
    d.Select(kCfgCombo, 0);
    d.SetText(kDate, core::DateText(core::MakeDate(b.firstMonth + 14, 3)));
    host.ExpectMessage(57742, core::kIdNo);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.FocusId(), kDate);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    // A date that does not parse shows "???" and is refused with the reason,
    // on leaving it and by Add Voucher, without the question of another year.
    d.SetText(kDate, "31 Smarch");
    host.ExpectMessage(130);
    d.Focus(kCashGiven);
    EXPECT_EQ(d.FocusId(), kDate);
    EXPECT_EQ(d.Text(1274), "???");
    host.ExpectMessage(130);
    d.Key(ui::kVkReturn, ui::KeyMods{true, false, false});  // Ctrl+Enter: Add Voucher
    EXPECT_EQ(d.FocusId(), kDate);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    host.ExpectMessage(57701, core::kIdYes);
    d.Click(kClear);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  EXPECT_EQ(model::VouList().VouCount(), count);
}

TEST_F(CounterTest, WithoutAConfigurationTheScreenDoesNotOpen) {
  host.ExpectMessage(vouentry::kMsgNoCounterConfig);
  vouentry::RunCounterSale();  // a dialog would fail the modal script
  // Configurations the user may not use count as none.
  Config(0, "Closed", model::kCcDefault);
  core::UserRec& u = core::Company().CurUser();
  u.maskA = 0;
  u.ccAccess = 2;
  host.ExpectMessage(vouentry::kMsgNoCounterConfig);
  vouentry::RunCounterSale();
}

TEST_F(CounterTest, LettersGoToTheCodeEditAndKeypadPlusAndMinusChangeTheSelectedLine) {
  Config(0, "Keys", model::kCcUseCode | model::kCcDefault);
  Config(1, "Hot", model::kCcEditQty);
  CcConfig().Slot(1).hotKey = 'H';
  script.Expect(226, [this](DialogDriver& d) {
    // Ctrl and a configuration's hot key choose it (name mode, no code edit).
    d.Key('H', ui::KeyMods{true, false, false});
    EXPECT_EQ(ComboText(d, kCfgCombo), "Hot");
    EXPECT_TRUE(d.dialog().IsVisible(kNameCombo));
    d.Select(kCfgCombo, 1);
    EXPECT_EQ(ComboText(d, kCfgCombo), "Keys");
    Scan(d, "P1");  // neither quantity nor rate editable: Enter rings it
    Scan(d, "I7");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    d.Select(kList, 0);
    d.Focus(kList);
    d.Key('K');
    EXPECT_EQ(d.FocusId(), kCode);
    EXPECT_EQ(d.Text(kCode), "K");
    d.Select(kList, 0);
    d.Key(ui::kVkAdd);
    d.Key(ui::kVkAdd);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "3");
    EXPECT_EQ(d.FocusId(), kCode);  // the line commands return to the entry
    d.Select(kList, 0);
    d.Key(ui::kVkSubtract);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "2");
    // Minus on a quantity of 1 deletes the line.
    d.Select(kList, 1);
    d.Key(ui::kVkSubtract);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), "Pen");
    // A code that names no item is refused and nothing is added.
    host.ExpectMessage(57730);
    d.SetText(kCode, "ZZ");
    d.Click(kPlusOne);  // the focus leaves the code edit
    d.SetText(kCode, "ZZ");
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 1);
    d.Select(kList, 0);
    d.Click(kDeleteLine);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
}

TEST_F(CounterTest, TheEditItemDialogKeepsAReturnAReturn) {
  Config(0, "Edit", model::kCcEditQty | model::kCcAcceptReturn | model::kCcDefault);
  script.Expect(226, [this](DialogDriver& d) {
    d.Click(kReturn);
    Ring(d, "Ink", "2", "0");  // rate 0: the price list's 40
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 3), "40.00");
    script.Expect(325, [](DialogDriver& e) {
      EXPECT_EQ(e.Text(kQty), "2");
      EXPECT_FALSE(e.dialog().IsEnabled(kRate));  // rates are not editable here
      e.SetText(kQty, "5");
      EXPECT_EQ(e.Text(1028), "200.00");
      e.Click(ui::kIdOk);
    });
    d.Select(kList, 0);
    d.Click(kEditLine);
    EXPECT_NE(d.dialog().GetCell(kList, 0, 1).find("(-)"), std::string::npos);
    EXPECT_EQ(d.Text(kTotal), "Rs. (-)200.00");
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
}

TEST_F(CounterTest, TheFiveHundredthLineIsRefused) {
  Config(0, "Long", model::kCcEditQty | model::kCcEditRate | model::kCcDefault);
  script.Expect(226, [this](DialogDriver& d) {
    d.Select(kNameCombo, NameIndex(d, "Pen"));
    // Each rate makes a line of its own.
    for (int i = 1; i <= vouentry::CounterSale::kMaxLines; ++i) {
      d.Focus(kRate);
      d.SetText(kRate, std::to_string(i));
      d.Key(ui::kVkReturn);
    }
    ASSERT_EQ(d.dialog().GetRowCount(kList), 499);
    host.ExpectMessage(vouentry::kMsgLinesFull);
    d.Focus(kRate);
    d.SetText(kRate, "1000");
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 499);
    EXPECT_EQ(d.FocusId(), kRate);  // the refused line stays in its edit
    // A repeat of a rate already rung still merges.
    d.SetText(kRate, "7");
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.dialog().GetCell(kList, 6, 1), "2");
    d.Click(ui::kIdOk);  // the store takes the 499 lines
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  const model::CVoucher v = Last();
  EXPECT_EQ(v.hdr.cISplit, 499);
  // 1 + 2 + ... + 499 and the repeated 7.
  EXPECT_DOUBLE_EQ(LineOf(v, b.cash), 499.0 * 500.0 / 2.0 + 7.0);
}

TEST_F(CounterTest, CustomValuesAreAskedForNewLinesAndTheVoucherAndStoredWithThem) {
  Config(0, "Custom", model::kCcUseGun | model::kCcEditCusFld | model::kCcEditCusFldItem | model::kCcDefault);
  ASSERT_EQ(model::CusData().AddField(161, "Colour", 0), 1);  // sold items of Sales
  ASSERT_EQ(model::CusData().AddField(65, "Transporter", 0), 1);  // the Sales header
  std::vector<std::pair<int, int>> asked;  // (place, line index)
  model::CusData().dialogs.editValues = [&asked](int place, std::string& block, const model::CusValuesAsk& ask) {
    asked.emplace_back(place, ask.index);
    block = place == 65 ? "Roadways" : (ask.index == 0 ? "Red" : "Blue");
    return true;
  };
  script.Expect(226, [&](DialogDriver& d) {
    Scan(d, "P1");
    Scan(d, "P1");  // merged: nothing asked
    Scan(d, "I7");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{161, 0}, {161, 1}}));
    // The party information of the sale.
    script.Expect(289, [](DialogDriver& p) {
      p.SetText(1065, "Asha Rao");
      p.SetText(1067, "Lake Road");
      p.Click(ui::kIdOk);
    });
    d.Click(1489);
    d.Click(ui::kIdOk);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  EXPECT_EQ(asked.back(), std::make_pair(65, -1));
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cISplit, 2);
  EXPECT_EQ(v.itemCusData[0], "Red");
  EXPECT_EQ(v.itemCusData[1], "Blue");
  EXPECT_EQ(v.cusData, "Roadways");
  EXPECT_EQ(v.addInfo, "Asha Rao\tLake Road");
}


// In code mode a typed letter or digit jumps to the code edit, except from
// the edits that take it: a date is typed in digits.
TEST_F(CounterTest, DigitsTypedInTheDateEditWentToTheCodeEdit) {
  Config(0, "Dated", model::kCcUseCode | model::kCcEditDate | model::kCcDefault);
  script.Expect(226, [this](DialogDriver& d) {
    d.Focus(kDate);
    d.Key('1');
    EXPECT_EQ(d.FocusId(), kDate);
    EXPECT_EQ(d.Text(kCode), "");
    d.Focus(kList);
    d.Key('1');
    EXPECT_EQ(d.FocusId(), kCode);
    EXPECT_EQ(d.Text(kCode), "1");
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
}

// The lines' custom values go into the voucher as copies: a sale the
// store refuses keeps them for the next Add Voucher.
TEST_F(CounterTest, ASaleRefusedByTheStoreLostTheLinesCustomValues) {
  Config(0, "Custom", model::kCcUseGun | model::kCcEditCusFld | model::kCcEditCusFldItem | model::kCcDefault);
  ASSERT_EQ(model::CusData().AddField(161, "Colour", 0), 1);
  model::CusData().dialogs.editValues = [](int place, std::string& block, const model::CusValuesAsk& ask) {
    if (place == 161) block = ask.index == 0 ? "Red" : "Blue";
    return true;
  };
  int refusals = 1;
  model::VouList().hooks.beforeAdd = [&refusals](model::CVoucher&) { return refusals-- > 0 ? 0 : 1; };
  const int32_t count = model::VouList().VouCount();
  script.Expect(226, [this](DialogDriver& d) {
    Scan(d, "P1");
    Scan(d, "I7");
    d.Click(ui::kIdOk);  // refused by the hook: the sale stays
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  ASSERT_EQ(model::VouList().VouCount(), count + 1);
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cISplit, 2);
  EXPECT_EQ(v.itemCusData[0], "Red");
  EXPECT_EQ(v.itemCusData[1], "Blue");
}

// The quick entry by keys: a typed prefix and Enter choose the item, a second
// Enter rings it; a name that matches no item chooses none and rings nothing.
TEST_F(CounterTest, QuickEntryTypedNameMatchingNoItemChoosesNoneAndRingsNothing) {
  Config(0, "Quick", model::kCcDefault);
  struct Case {
    const char* typed;
    int item;  // -1: none, refused with 1366
  };
  const Case cases[] = {{"In", ink}, {"Qqzz Nobody", -1}, {"Pe", pen}, {"Inkx", -1}, {"I", ink}};
  host.AllowMessage(1366);
  script.Expect(226, [&](DialogDriver& d) {
    ASSERT_TRUE(d.dialog().IsVisible(kNameCombo));
    int lines = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      d.Focus(kNameCombo);
      d.Type(c.typed);
      d.Key(ui::kVkReturn);  // closes the list on the item typed
      const int sel = d.dialog().GetCurSel(kNameCombo);
      EXPECT_EQ(sel < 0 ? -1 : sel == NameIndex(d, "Ink") ? ink : sel == NameIndex(d, "Pen") ? pen : -2, c.item);
      const size_t asked = host.MessageIds().size();
      d.Key(ui::kVkReturn);  // rings it
      if (c.item < 0) {
        ASSERT_EQ(host.MessageIds().size(), asked + 1);
        EXPECT_EQ(host.MessageIds().back(), 1366);
      } else if (lines < 2) {
        ++lines;
      }
      EXPECT_EQ(d.dialog().GetRowCount(kList), lines);
    }
    d.Click(ui::kIdOk);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cISplit, 2);
  EXPECT_EQ(v.items[0].item, ink);
  EXPECT_DOUBLE_EQ(v.items[0].qty, -2) << "Ink rung twice, on one line";
  EXPECT_EQ(v.items[1].item, pen);
  EXPECT_DOUBLE_EQ(v.items[1].qty, -1);
}

// The counter rounds a line as the vouchers do: each tie shows and stores
// the figure a Sales voucher's line shows and stores.
TEST_F(CounterTest, LinesOnHalfAPaisaShowAndStoreTheVouchersFigure) {
  Config(0, "Desk", model::kCcEditQty | model::kCcEditRate | model::kCcDefault);
  std::vector<std::string> names;
  for (size_t i = 0; i < std::size(money_ties::kLineTies); ++i) {
    names.push_back("Spice " + std::to_string(i));
    const int item = AddCodedItem(names.back(), "S" + std::to_string(i), 1);
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(item, r));
    model::ItemInfo info = r.Item();
    info.unit[0].digits = 3;
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().ModifyAcc(item, r));
  }
  int64_t total = 0;
  for (const money_ties::LineTie& t : money_ties::kLineTies) total += money_ties::LinePaise(t);
  script.Expect(226, [&](DialogDriver& d) {
    for (size_t i = 0; i < names.size(); ++i) {
      const money_ties::LineTie& t = money_ties::kLineTies[i];
      SCOPED_TRACE(std::string(t.qty) + " x " + t.rate);
      Ring(d, names[i], t.qty, t.rate);
      ASSERT_EQ(d.dialog().GetRowCount(kList), int(i) + 1);
      EXPECT_EQ(d.dialog().GetCell(kList, int(i), 4), t.shown);
    }
    EXPECT_EQ(d.Text(kTotal), "Rs. " + money_ties::PaiseText(total));
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cISplit, int(std::size(money_ties::kLineTies)));
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_DOUBLE_EQ(v.items[i].amt, -double(money_ties::LinePaise(money_ties::kLineTies[i])) / 100) << i;
  EXPECT_DOUBLE_EQ(LineOf(v, b.cash), double(total) / 100);
}

// The discount took extra decimals without a word ("1.005" stayed on the
// screen and 1.00 was stored, "0.555" used 0.55) and a discount too big for
// a voucher came as far as Add Voucher; the date 31/02/2027 let lines be
// rung up under it. Both are now refused at their fields, with the reason,
// and the discount stored is the one the screen shows; a discount below
// zero, by the minus key's calculator or pasted, is refused as it is entered.
TEST_F(CounterTest, DiscountAndDateAreRefusedAtTheirFields) {
  const int discAcc = b.expenses[0];
  Config(0, "Desk", model::kCcEditQty | model::kCcEditRate | model::kCcEditDate | model::kCcDefault, discAcc);
  const int32_t count = model::VouList().VouCount();
  const int32_t good = core::MakeDate(b.firstMonth, 3);
  struct Discount {
    const char* typed;
    int message;  // 0: taken
  } const discounts[] = {{"1.005", 61470}, {"0.555", 61470}, {"99999999999999", 61471},
                         {"-5", 61423},      {"-0.01", 61423}, {"0.55", 0}};
  host.AllowMessage(61422);  // digits past the field's room are refused as typed
  script.Expect(226, [&](DialogDriver& d) {
    // A date that is none is refused on leaving it, by Tab as by Enter.
    d.SetText(kDate, "31/02/2027");
    host.ExpectMessage(130);
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), kDate);
    host.ExpectMessage(130);
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.FocusId(), kDate);
    d.SetText(kDate, core::DateText(good));
    d.Focus(kCashGiven);
    Ring(d, "Ink", "2", "50");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    for (const Discount& c : discounts) {
      SCOPED_TRACE(c.typed);
      d.SetText(kDisc, "");
      if (c.typed[0] == '-') {
        // A discount below zero never reaches the field: the minus key opens
        // the field's calculator, whose result below zero is refused, and a
        // pasted sign is refused too; the field keeps what it held.
        d.Type("0.5");
        host.ExpectMessage(c.message);
        if (c.typed[1] == '5') {
          script.Expect(103, [&](DialogDriver& calc) { calc.Type(std::string(c.typed + 1) + "="); });
          d.Type("-");
        } else {
          ui::testing::SetClipboardUtf8(c.typed);
          d.dialog().SetEditSel(kDisc, 0, -1);
          d.Key('V', ui::KeyMods{.ctrl = true});
        }
        EXPECT_EQ(d.Text(kDisc), "0.5");
        continue;
      }
      d.Type(c.typed);
      if (!c.message) {
        d.Key(ui::kVkReturn);
        EXPECT_NE(d.FocusId(), kDisc);
        break;
      }
      host.ExpectMessage(c.message);
      d.Key(ui::kVkReturn);
      EXPECT_EQ(d.FocusId(), kDisc);
      // Tab refuses it the same way, and no total is shown from it.
      host.ExpectMessage(c.message);
      d.Key(ui::kVkTab);
      EXPECT_EQ(d.FocusId(), kDisc);
      EXPECT_EQ(d.Text(kTotal), "");
      // Add Voucher too, once.
      host.ExpectMessage(c.message);
      d.Click(ui::kIdOk);
      EXPECT_EQ(d.FocusId(), kDisc);
      EXPECT_EQ(d.dialog().GetRowCount(kList), 1);
    }
    EXPECT_EQ(d.Text(kTotal), "Rs. 99.45");
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
  ASSERT_EQ(model::VouList().VouCount(), count + 1);
  const model::CVoucher v = Last();
  EXPECT_EQ(v.hdr.date, good);
  EXPECT_DOUBLE_EQ(LineOf(v, discAcc), 0.55);
  EXPECT_DOUBLE_EQ(LineOf(v, b.cash), 99.45);
}

// A counter sale's totals were binary sums of its lines, so a long sale's
// total could differ from the lines as shown added up, and depend on their
// order. Sales of 60 and 200 random lines (returns among them), each line
// qty x rate on half a paisa or not, give every line, the sale, the gross
// and the voucher's lines as counted in whole paise.
TEST(CounterTotals, LongSaleTotalsWereBinarySumsOfTheLines) {
  core::CompanyCtx() = core::CompanyContext{};
  core::CompanyCtx().decimals = 2;
  uint64_t seed = 118;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  model::CcConfigRec cfg;
  cfg.drAcc = 1;
  cfg.accSale = 2;
  cfg.accDiscount = -1;
  auto v = std::make_unique<model::CVoucher>(0);
  int differences = 0;
  for (int lines : {60, 200}) {
    for (int n = 0; n < 200; ++n) {
      vouentry::CounterSale sale;
      int64_t salePaise = 0, grossPaise = 0;
      for (int i = 0; i < lines; ++i) {
        const int64_t qtyMilli = (1 + next(99999)) * (next(8) == 0 ? -1 : 1), ratePaise = 1 + next(999999);
        const double qty = double(qtyMilli) / 1000, rate = double(ratePaise) / 100;
        sale.Add(1000 + i, qty, rate);
        const int64_t a = qtyMilli < 0 ? -qtyMilli : qtyMilli;
        const int64_t paise = (2 * a * ratePaise + 1000) / 2000 * (qtyMilli < 0 ? -1 : 1);
        if (vouentry::CounterSale::LineAmount(sale.Line(i)) != double(paise) / 100) ++differences;
        grossPaise += paise;
        if (qtyMilli > 0) salePaise += paise;
      }
      if (sale.Sale() != double(salePaise) / 100 || sale.Gross() != double(grossPaise) / 100) ++differences;
      sale.Build(*v, cfg, 0, 0, 0);
      // The debit account the net (no discount), the sale account the gross.
      if (v->lines[0].amt != double(grossPaise) / 100 || v->lines[1].amt != -double(grossPaise) / 100) ++differences;
    }
  }
  EXPECT_EQ(differences, 0);
  core::CompanyCtx() = core::CompanyContext{};
}

// The discount "0.555" or "1.005" left by Tab showed the total of the cut
// value (Rs. 99.45, Rs. 99.00) and moved on until Add Voucher refused it;
// the date "31/02/2027" left by Tab showed "???" and moved on; and "Cash
// Given" kept the last customer's money after Add Voucher, so the next
// sale showed change from it.
TEST_F(CounterTest, FiguresLeftByTabWereShownUncheckedAndCashGivenOutlivedTheSale) {
  const int discAcc = b.expenses[0];
  Config(0, "Desk", model::kCcEditQty | model::kCcEditRate | model::kCcEditDate | model::kCcDefault, discAcc);
  const int32_t count = model::VouList().VouCount();
  host.AllowMessage(61422);
  script.Expect(226, [&](DialogDriver& d) {
    Ring(d, "Ink", "2", "50");
    ASSERT_EQ(d.Text(kTotal), "Rs. 100.00");
    for (const char* typed : {"0.555", "1.005"}) {
      SCOPED_TRACE(typed);
      d.SetText(kDisc, "");
      d.Type(typed);
      EXPECT_EQ(d.Text(kTotal), "") << "no total from the cut value";
      host.ExpectMessage(61470);
      d.Key(ui::kVkTab);
      EXPECT_EQ(d.FocusId(), kDisc) << "refused at its field";
      EXPECT_EQ(d.Text(kTotal), "");
    }
    d.SetText(kDisc, "");
    d.Type("0.5");
    EXPECT_EQ(d.Text(kTotal), "Rs. 99.50");
    d.Key(ui::kVkTab);
    EXPECT_NE(d.FocusId(), kDisc);

    d.SetText(kDate, "31/02/2027");
    host.ExpectMessage(130);
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), kDate) << "refused at its field, not moved on";
    d.SetText(kDate, core::DateText(core::MakeDate(b.firstMonth, 3)));
    d.Key(ui::kVkTab);
    EXPECT_NE(d.FocusId(), kDate);
    EXPECT_NE(d.Text(1274), "???");

    d.SetText(kCashGiven, "2000");
    EXPECT_EQ(d.Text(kChange), "Rs. 1,900.50");
    d.Click(ui::kIdOk);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 0);
    EXPECT_EQ(d.Text(kCashGiven), "") << "the next sale starts clean";
    Ring(d, "Pen", "1", "12.50");
    EXPECT_EQ(d.Text(kTotal), "Rs. 12.50");
    EXPECT_EQ(d.Text(kChange), "");
    d.Click(ui::kIdOk);
    CloseScreen(d);
  });
  vouentry::RunCounterSale();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
  ASSERT_EQ(model::VouList().VouCount(), count + 2);
}

}  // namespace
}  // namespace vouentry_test
