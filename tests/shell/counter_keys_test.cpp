// The counter sale of korvo as its main builds it, typed by keys: entries
// the screen would not keep as typed are refused at their field with a
// message that names what is wrong, and weighed sales add to the cash
// account exactly what the screen showed and the cashier collected.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace counter_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kCounterSale = 32884, kCounterDlg = 226, kMessageBox = 188, kMessageText = 1008;
constexpr int kDisc = 1028;
constexpr int kDate = 1030, kWeekDay = 1274, kCode = 1202, kQty = 1088, kRate = 1089, kList = 1004, kTotal = 1044;

class CounterKeysTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Counter Traders"), 1);
    core::Company().CurUser().confirmAccept = 0;
    cash = model::AccList().FindByName("Cash", 0);
    ASSERT_GE(cash, 0);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Counter Sales";
    r.parent = model::kGrpSales;
    sales = model::AccList().AddAcc(r);
    ASSERT_GE(sales, 0);
    pen = AddItem("Pen", "P1", 0, 12.5);
    saffron = AddItem("Saffron", "S1", 3, 12.34);  // weighed: grams as a thousandth
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }

  int AddItem(const std::string& name, const std::string& code, int digits, double price) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.code = code;
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Kg";
    info.unit[0].ratio = 1;
    info.unit[0].digits = digits;
    r.SetItem(info);
    const int item = model::AccList().AddAcc(r);
    model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, price);
    return item;
  }
  // The user's default configuration: items by code into the sales account,
  // cash as the debit account, `flags` deciding what the cashier may edit.
  // `discountAcc`: the discount account, when given.
  void Config(uint32_t flags, int discountAcc = -1) {
    model::CcConfigRec c = model::CcConfigRec::Fresh();
    if (discountAcc >= 0) c.accDiscount = discountAcc;
    c.name = "Front Till";
    c.accSale = sales;
    c.drAcc = cash;
    c.vNum = 5;
    c.flags = flags | model::kCcUseCode | model::kCcDefault;
    ASSERT_EQ(model::CcConfig().Put(0, c), 1);
  }
  // The next dialog is a message box showing `text`; Enter closes it.
  void ExpectMessage(const std::string& text) {
    script.Expect(kMessageBox, [text](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), text);
      Enter(m);
    });
  }
  // Esc next asks whether to close the screen; Alt+Y answers Yes.
  void CloseScreen() {
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(32773));
      AltKey(m, 'Y');
    });
  }
  // The field the person's next key reaches once the screen is active again
  // after a message box (End: harmless in an edit).
  static int FocusOnReturn(DialogDriver& d) {
    d.Key(ui::kVkEnd);
    return d.FocusId();
  }
  // Replaces the text of the field reached by Alt+`letter` with `text`.
  static void Retype(DialogDriver& d, char letter, const std::string& text) {
    AltKey(d, letter);
    d.Key('A', kCtrl);
    d.Type(text);
  }

  ModalScript script;
  int cash = -1, sales = -1, pen = -1, saffron = -1;
};

// Each entry the screen would not use as typed is named at its field,
// before a line is rung up: the field keeps the focus and its text and no
// line is added; the corrected entry then rings up.
TEST_F(CounterKeysTest, RefusedEntriesAreNamedAtTheirFieldBeforeAnythingIsRungUp) {
  Config(model::kCcEditQty | model::kCcEditRate);
  // Amounts in the messages as the program groups them (the user's option).
  auto shown = [](double x, int decimals) { return core::Trim(std::string(core::AmtText(x, decimals))); };
  const std::string limit = shown(core::kAmtRecordLimit, 0);
  const std::string tooBig = "' is too big for a voucher: a quantity, rate or amount must stay below " + limit +
                             ".\nPlease correct it.";
  struct Case {
    const char* code;
    const char* qty;
    const char* rate;  // "": refused at the quantity
    std::string message;
  };
  const Case cases[] = {
      {"P1", "999999999999999", "", "The quantity '999999999999999" + tooBig},
      {"P1", "2", "12.34567", "The rate '12.34567' has more decimal places than this field keeps (2).\nPlease correct it."},
      {"S1", "0.1255", "", "The quantity '0.1255' has more decimal places than this field keeps (3).\nPlease correct it."},
      {"P1", "1", "999999999999", "The rate '999999999999" + tooBig},
      {"P1", "99999999", "99999",
       "The line " + shown(99999999, 0) + " x " + shown(99999, 2) + " makes an amount too big for a voucher: every amount of the sale must stay "
       "below " + limit + ".\nPlease correct the quantity or the rate."},
  };
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), kCode);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.qty + std::string(" x ") + c.rate);
      const int at = *c.rate ? kRate : kQty;
      Retype(d, 'I', c.code);
      Retype(d, 'Q', c.qty);
      if (at == kQty) ExpectMessage(c.message);
      Enter(d);  // from the quantity on to the rate
      if (at == kRate) {
        EXPECT_EQ(d.FocusId(), kRate);
        Retype(d, 'R', c.rate);
        ExpectMessage(c.message);
        Enter(d);  // rings the line up
      }
      EXPECT_EQ(script.Pending(), 0u) << "refused without a message";
      EXPECT_EQ(FocusOnReturn(d), at);
      EXPECT_EQ(d.Text(at), at == kQty ? c.qty : c.rate);
      EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    }
    // Corrected, the line rings up at the rate as typed.
    Retype(d, 'I', "P1");
    Retype(d, 'Q', "2");
    Enter(d);
    Retype(d, 'R', "12.34000");  // trailing zeros lose nothing
    Enter(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "24.68");
    CloseScreen();
    Esc(d);
  });
  const int32_t before = model::VouList().VouCount();
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  EXPECT_EQ(model::VouList().VouCount(), before);
}

// A date that is no date is named when Enter or a key for another field
// leaves it (a line was rung up under it, the refusal coming only at Add
// Voucher): nothing is rung up or posted until the date is mended.
TEST_F(CounterKeysTest, ADateThatIsNoDateIsNamedAtEnterAndNoLineRingsUpUnderIt) {
  Config(model::kCcEditDate | model::kCcEditQty);
  const std::string badDay = "Invalid day in date.\nPlease correct it.";
  const std::string mended = core::DateText(core::AddDays(core::CompanyCtx().curDate, 20));  // within the year
  const int32_t before = model::VouList().VouCount();
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    Retype(d, 'A', "31/02/2025");
    ExpectMessage(badDay);
    Enter(d);
    EXPECT_EQ(FocusOnReturn(d), kDate);
    // Left for the item by its key, it is refused as Enter refuses it: the
    // focus stays and no line can be rung up under it.
    ExpectMessage(badDay);
    AltKey(d, 'I');
    EXPECT_EQ(FocusOnReturn(d), kDate);
    EXPECT_EQ(script.Pending(), 0u) << "left without a message";
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    EXPECT_EQ(model::VouList().VouCount(), before);
    d.Key('A', kCtrl);
    d.Type(mended);
    Retype(d, 'I', "P1");
    Retype(d, 'Q', "3");
    Enter(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    Ok(d);  // Add Voucher
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(before, h), 1);
  EXPECT_EQ(core::DateText(h.date), mended);
}

// Four sales of 0.125 kg at 12.34 each show 1.54 (1.5425 to the paisa):
// the cash account takes exactly what the screen showed, 6.16.
TEST_F(CounterKeysTest, FourWeighedSalesAddToCashTheAmountsTheScreenShowed) {
  Config(model::kCcEditDate | model::kCcEditQty);
  double shownSum = 0;
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    Retype(d, 'A', core::DateText(core::CompanyCtx().curDate));  // within the year
    for (int sale = 0; sale < 4; ++sale) {
      Retype(d, 'I', "S1");
      Retype(d, 'Q', "0.125");
      Enter(d);
      ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
      const std::string shown = d.dialog().GetCell(kList, 0, 4);
      EXPECT_EQ(shown, "1.54");
      EXPECT_EQ(d.Text(kTotal).substr(d.Text(kTotal).rfind(' ') + 1), shown);
      shownSum += std::strtod(shown.c_str(), nullptr);
      Ok(d);  // Add Voucher: collected as shown
      ASSERT_EQ(d.dialog().GetRowCount(kList), 0);
    }
    CloseScreen();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  EXPECT_NEAR(shownSum, 4 * 1.54, 1e-9);
  EXPECT_NEAR(model::AccList().GetBal(cash, -1), shownSum, 1e-9);
  EXPECT_NEAR(model::AccList().GetBal(sales, -1), -shownSum, 1e-9);
  EXPECT_STREQ(core::Trim(std::string(core::AmtText(model::AccList().GetBal(cash, -1), 2))).c_str(), "6.16");
}

// Weighed lines whose exact amount falls on half a paisa or near it, and a
// return: each line shows qty x rate rounded half away from zero (worked out
// here in whole thousandths and paise, not in binary), the voucher stores the
// shown amounts, balances, and cash takes the shown total.
TEST_F(CounterKeysTest, HalfPaisaLinesRoundAsPeopleDoAndTheVoucherHoldsWhatWasShown) {
  Config(model::kCcEditDate | model::kCcEditQty | model::kCcEditRate | model::kCcAcceptReturn);
  struct Line {
    const char* qty;
    const char* rate;
    long grams, paise;  // the same, exactly
    bool ret;
  };
  const Line lines[] = {
      {"0.125", "12.36", 125, 1236, false},  // 1.545: 1.5449999... in binary
      {"0.5", "1.25", 500, 125, false},      // 0.625: exact in binary, a tie
      {"0.333", "3.00", 333, 300, false},    // 0.999
      {"0.125", "12.34", 125, 1234, false},  // 1.5425
      {"0.125", "0.20", 125, 20, false},     // 0.025
      {"0.375", "1.00", 375, 100, false},    // 0.375
      {"0.125", "12.38", 125, 1238, true},   // a return of 1.5475
      {"0.5", "0.05", 500, 5, true},         // a return of 0.025
  };
  // Paise of each line, half away from zero, from integers alone.
  auto paiseOf = [](const Line& l) {
    const long v = (l.grams * l.paise + 500) / 1000;
    return l.ret ? -v : v;
  };
  auto text = [](long paise) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%ld.%02ld", paise < 0 ? "(-)" : "", std::labs(paise) / 100, std::labs(paise) % 100);
    return std::string(buf);
  };
  long want = 0;
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    Retype(d, 'A', core::DateText(core::CompanyCtx().curDate));  // within the year
    int row = 0;
    for (const Line& l : lines) {
      SCOPED_TRACE(std::string(l.qty) + " x " + l.rate);
      if (l.ret != (d.dialog().GetCheck(1031) != 0)) AltKey(d, 'U');
      Retype(d, 'I', "S1");
      Retype(d, 'Q', l.qty);
      Enter(d);
      Retype(d, 'R', l.rate);
      Enter(d);
      ASSERT_EQ(d.dialog().GetRowCount(kList), row + 1);
      EXPECT_EQ(d.dialog().GetCell(kList, row, 4), text(paiseOf(l)));
      want += paiseOf(l);
      ++row;
    }
    EXPECT_EQ(d.Text(kTotal).substr(d.Text(kTotal).rfind(' ') + 1), text(want));
    Ok(d);  // Add Voucher
    ASSERT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen();
    Esc(d);
  });
  const int32_t id = model::VouList().VouCount();
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  ASSERT_EQ(model::VouList().VouCount(), id + 1);
  EXPECT_NEAR(model::AccList().GetBal(cash, -1), want / 100.0, 1e-9);
  EXPECT_NEAR(model::AccList().GetBal(sales, -1), -want / 100.0, 1e-9);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(id, v, model::kVpItems | model::kVpLines), 1);
  ASSERT_EQ(v.hdr.cISplit, int(std::size(lines)));
  double lineSum = 0;
  for (int i = 0; i < v.hdr.cISplit; ++i) EXPECT_NEAR(-v.items[size_t(i)].amt, paiseOf(lines[i]) / 100.0, 1e-9) << i;
  for (int i = 0; i < v.hdr.cASplit; ++i) lineSum += v.lines[size_t(i)].amt;
  EXPECT_NEAR(lineSum, 0, 1e-9) << "the voucher balances";
}

// The line's own dialog (Edit) shows the amount the list shows and the
// voucher stores: 0.125 x 12.36 is 1.545 exactly, 1.5449999... in binary,
// and reads 1.55 in both places, also after the quantity is typed again.
TEST_F(CounterKeysTest, TheLinesDialogShowsTheRoundedAmountTheListShows) {
  Config(model::kCcEditQty | model::kCcEditRate);
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    Retype(d, 'I', "S1");
    Retype(d, 'Q', "0.125");
    Enter(d);
    Retype(d, 'R', "12.36");
    Enter(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "1.55");
    d.Select(kList, 0);
    script.Expect(dlgid::ed_cc_item::kDialog, [&](DialogDriver& e) {
      EXPECT_EQ(core::Trim(e.Text(dlgid::ed_cc_item::LineAmount)), "1.55") << "as the list shows it";
      e.Key('A', kCtrl);
      e.Type("0.375");  // 0.375 x 12.36 = 4.635: 4.6349999... in binary
      EXPECT_EQ(core::Trim(e.Text(dlgid::ed_cc_item::LineAmount)), "4.64");
      Enter(e);  // on to the rate
      Enter(e);  // on to OK
      Enter(e);  // OK
    });
    AltKey(d, 'E');
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "4.64");
    Ok(d);  // Add Voucher
    CloseScreen();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  EXPECT_NEAR(model::AccList().GetBal(cash, -1), 4.64, 1e-9);
}

// A line changed after it was rung up (the Edit button, keypad plus) may
// not take the sale past what a voucher keeps either: refused with the
// message, the line as it was, and the sale then posts.
TEST_F(CounterKeysTest, ALineChangedAfterItWasRungUpCannotMakeTheSaleTooBig) {
  Config(model::kCcEditQty | model::kCcEditRate);
  const std::string limit = core::Trim(std::string(core::AmtText(core::kAmtRecordLimit, 0)));
  auto tooBig = [&](const std::string& qty, const std::string& rate) {
    return "The line " + qty + " x " + rate + " makes an amount too big for a voucher: every amount of the sale must "
           "stay below " + limit + ".\nPlease correct the quantity or the rate.";
  };
  const int32_t before = model::VouList().VouCount();
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    for (const char* rate : {"600000000000", "1"}) {
      Retype(d, 'I', "P1");
      Retype(d, 'Q', "1");
      Enter(d);
      Retype(d, 'R', rate);
      Enter(d);
    }
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    // The second line to 500,000,000,000: each line fits, the sale does not.
    d.Select(kList, 1);
    script.Expect(325, [&](DialogDriver& e) {
      EXPECT_EQ(e.FocusId(), kQty);
      e.Key('A', kCtrl);
      e.Type("500000000000");
      Enter(e);  // on to the rate
      Enter(e);  // on to OK
      ExpectMessage(tooBig("500000000000", "1.00"));
      Enter(e);  // OK
      EXPECT_EQ(script.Pending(), 0u) << "taken without a message";
      EXPECT_EQ(FocusOnReturn(e), kQty);
      Esc(e);
    });
    AltKey(d, 'E');
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 1), "1");
    // Keypad plus on the first line would make it 1,200,000,000,000.
    d.Select(kList, 0);
    ExpectMessage(tooBig(core::Trim(std::string(core::AmtText(2, 0))), core::Trim(std::string(core::AmtText(6e11, 2)))));
    d.Key(ui::kVkAdd);
    EXPECT_EQ(script.Pending(), 0u) << "taken without a message";
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "1");
    Ok(d);  // Add Voucher: the sale as it stands fits
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
  EXPECT_NEAR(model::AccList().GetBal(cash, -1), 600000000001.0, 1e-3);
}

// The counter took a discount above the user's "Max. Discount in Sale
// Voucher", which an item line holds to. Cut to it as the item line cuts
// its percent, shown at its field and said; the sale goes in as shown.
TEST_F(CounterKeysTest, CounterTookADiscountAboveTheUsersMaximum) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Discount Allowed";
  r.parent = model::kGrpExpIndirect;
  const int discount = model::AccList().AddAcc(r);
  ASSERT_GE(discount, 0);
  Config(model::kCcEditQty, discount);
  core::Company().CurUser().maxDiscount = 10;
  const int32_t before = model::VouList().VouCount();
  script.Expect(kCounterDlg, [&](DialogDriver& d) {
    Retype(d, 'I', "P1");
    Retype(d, 'Q', "4");
    Enter(d);  // 4 x 12.50 = 50.00
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    Retype(d, 'S', "8");  // 16 percent
    ExpectMessage(core::FormatMsgId(61783, "10.00", "5.00"));
    Ok(d);
    EXPECT_EQ(script.Pending(), 0u) << "said";
    EXPECT_EQ(d.dialog().GetRowCount(kList), 1) << "not added";
    EXPECT_EQ(d.Text(kDisc), "5.00");
    EXPECT_EQ(d.Text(kTotal).substr(d.Text(kTotal).rfind(' ') + 1), "45.00");
    EXPECT_EQ(model::VouList().VouCount(), before);
    Ok(d);  // Add Voucher: as shown now
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    CloseScreen();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kCounterSale));
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
  EXPECT_NEAR(model::AccList().GetBal(cash, -1), 45, 1e-9);
  EXPECT_NEAR(model::AccList().GetBal(discount, -1), 5, 1e-9);
  EXPECT_NEAR(model::AccList().GetBal(sales, -1), -50, 1e-9);
}

}  // namespace counter_keys_test
