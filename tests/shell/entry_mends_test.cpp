// korvo as its main builds it, driven by keys where a new user stumbled:
// a Multiple Vouchers batch refused for its account is mended without Clear,
// Delete on a voucher's line deletes it or says why not, a purchase line
// starts with a purchase account, amounts pasted in the forms the reports
// show them are read with their side, and every dialog walked through has
// access keys that reach their own fields as the dialog shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace entry_mends_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;  // the keys

constexpr int kMessage = 188, kMessageText = 1008;
constexpr int kVouchers = 183, kPayment = 141, kLine = 143, kPurchase = 151, kItemLine = 152;
constexpr int kLineSide = 1048, kLineAccount = 1044, kLineAmount = 1029, kLines = 1004;

class EntryMendsTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
    bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    rent = bookgen::AddLedgerAccount("Office Rent", model::kGrpExpIndirect);
    purchases = bookgen::AddLedgerAccount("Trade Purchases", model::kGrpPurchase);
    supplier = bookgen::AddLedgerAccount("Krishna Mills", model::kGrpCreditors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(rent, 0);
    ASSERT_GE(purchases, 0);
    ASSERT_GE(supplier, 0);
    script.CheckAccessKeys();
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  // The next dialog is message box `id` with these arguments; `key` ends it.
  template <typename... Args>
  void ExpectMessage(int id, int key, const Args&... args) {
    const std::string text = core::FormatMsgId(id, args...);
    script.Expect(kMessage, [text, key](DialogDriver& d) {
      EXPECT_EQ(d.Text(kMessageText), text);
      if (key == ui::kVkReturn) d.Key(key);
      else AltKey(d, char(key));
    });
  }
  // Text put on the clipboard and pasted into the field with the focus.
  static void Paste(DialogDriver& d, const std::string& text) {
    ui::testing::SetClipboardUtf8(text);
    d.Key('V', testing_support::kCtrl);
  }
  model::CVoucher LastVoucher() {
    model::VouIter it;
    model::VouList().IterStart(it, core::DateRange{0, 0x7fffffff}, -1, -1, model::kVpAll, 0);
    model::CVoucher v(0), last(0);
    while (model::VouList().IterNext(it, v)) last = v;
    return last;
  }

  int32_t bank = -1, rent = -1, purchases = -1, supplier = -1;
  ModalScript script;
};

// A Receipt batch whose debit account matched nothing was refused with
// "You must select an account." while the account boxes stayed disabled
// (the batch had rows): only Clear, losing every row, got past it.
TEST_F(EntryMendsTest, MultipleVouchersRefusedForItsAccountIsMendedWithoutClear) {
  constexpr int kType = 1150, kDebit = 1032, kCredit = 1031;
  const std::string date = core::DateText(core::Company().hdr.curDate);
  script.Expect(249, [&](DialogDriver& d) {
    AltKey(d, 'V');
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, kType), "Receipt");
    AltKey(d, 'B');
    d.Type("Qqzz Nobody");
    Enter(d);
    AltKey(d, 'C');
    d.Type("Office");
    Enter(d);
    for (const char* amount : {"1500", "2750.50"}) {
      script.Expect(252, [amount, date](DialogDriver& r) {
        AltKey(r, 'E');
        r.Type(date);
        AltKey(r, 'A');
        r.Type(amount);
        Ok(r);
      });
      AltKey(d, 'A');
    }
    ASSERT_EQ(d.dialog().GetRowCount(kLines), 2);
    EXPECT_FALSE(d.dialog().IsEnabled(kType)) << "the batch's type is fixed by its rows";
    ExpectMessage(57743, ui::kVkReturn);
    Ok(d);
    // The box that named no account takes the focus, open, and the rows stay.
    EXPECT_EQ(d.dialog().GetRowCount(kLines), 2);
    ASSERT_TRUE(d.dialog().IsEnabled(kDebit));
    EXPECT_TRUE(d.AccessKeyFaults().empty()) << d.AccessKeyFaults()[0];
    AltKey(d, 'B');
    EXPECT_EQ(d.FocusId(), kDebit);
    d.Type("Union");
    Enter(d);
    EXPECT_EQ(ComboText(d, kDebit), "Union Bank");
    EXPECT_EQ(ComboText(d, kCredit), "Office Rent");
    Ok(d);
    EXPECT_EQ(d.dialog().GetRowCount(kLines), 0) << "the batch was added";
    Esc(d);
  });
  const int before = model::VouList().VouCount();
  ASSERT_TRUE(App().Commands().Run(32898));
  ASSERT_EQ(model::VouList().VouCount(), before + 2);
  double total = 0;
  model::VouIter it;
  model::VouList().IterStart(it, core::DateRange{0, 0x7fffffff}, -1, -1, model::kVpAll, 0);
  for (model::CVoucher v(0); model::VouList().IterNext(it, v);) {
    EXPECT_EQ(v.hdr.type, model::kVtReceipt);
    ASSERT_EQ(v.hdr.cASplit, 2);
    EXPECT_EQ(v.lines[0].acc, bank);
    EXPECT_EQ(v.lines[1].acc, rent);
    EXPECT_DOUBLE_EQ(v.lines[0].amt, -v.lines[1].amt);
    total += v.lines[0].amt;
  }
  EXPECT_DOUBLE_EQ(total, 1500 + 2750.50);
}

// A Payment of three lines: amounts pasted as the ledger shows them
// ("1,720.25 Cr") and as the trial balance shows a credit ("(-)2,43,840.00")
// take their side; a pasted side the line cannot have is refused with a
// reason; Delete on one of the first two lines says why it cannot, on the
// third it deletes it.
TEST_F(EntryMendsTest, PaymentLinesTakePastedSidesAndDeleteRemovesALineOrSaysWhy) {
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'Y');  // Payment
    Esc(d);
  });
  script.Expect(kPayment, [&](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    ASSERT_EQ(d.dialog().GetRowCount(kLines), 2);
    // A third line: its side follows the pasted amount.
    script.Expect(kLine, [](DialogDriver& l) {
      EXPECT_EQ(ComboText(l, kLineSide), "Debit");
      AltKey(l, 'M');
      Paste(l, "(-)2,43,840.00");
      EXPECT_EQ(l.Text(kLineAmount), "243840.00");
      EXPECT_EQ(ComboText(l, kLineSide), "Credit");
      AltKey(l, 'M');  // the field's text selected: the paste replaces it
      Paste(l, "  1,720.25 Dr");
      EXPECT_EQ(l.Text(kLineAmount), "1720.25");
      EXPECT_EQ(ComboText(l, kLineSide), "Debit");
      AltKey(l, 'M');
      Paste(l, "1,720.25 Cr");
      EXPECT_EQ(ComboText(l, kLineSide), "Credit");
      AltKey(l, 'A');
      l.Type("Union");
      Enter(l);
      EXPECT_EQ(l.Text(kLineAccount), "Union Bank");
      Ok(l);
    });
    AltKey(d, 'A');
    ASSERT_EQ(d.dialog().GetRowCount(kLines), 3);
    EXPECT_EQ(d.dialog().GetCell(kLines, 2, 2), "1,720.25");
    // The first line's side is its place's: a debit pasted there is refused.
    script.Expect(kLine, [](DialogDriver& l) {
      AltKey(l, 'M');
      const std::string before = l.Text(kLineAmount);
      Paste(l, "1,720.25 Dr");
      EXPECT_EQ(l.Text(kLineAmount), before);
      EXPECT_EQ(ComboText(l, kLineSide), "Credit");
      Esc(l);
    });
    ExpectMessage(61492, ui::kVkReturn, "1,720.25 Dr", "debit", "credit");
    d.Select(kLines, 0);
    AltKey(d, 'M');
    // Delete on the first line says why; on the third it deletes it.
    ExpectMessage(61490, ui::kVkReturn);
    d.Select(kLines, 0);
    AltKey(d, 'D');
    EXPECT_EQ(d.dialog().GetRowCount(kLines), 3);
    d.Select(kLines, 2);
    AltKey(d, 'D');
    EXPECT_EQ(d.dialog().GetRowCount(kLines), 2);
    ExpectMessage(57700, 'Y');
    Ok(d);
  });
  // The first two lines, typed: the bank pays 500 for the rent.
  script.Expect(kLine, [](DialogDriver& l) {
    EXPECT_EQ(ComboText(l, kLineSide), "Credit");
    l.Type("Union");
    Enter(l);
    AltKey(l, 'M');
    l.Type("500");
    Ok(l);
  });
  script.Expect(kLine, [](DialogDriver& l) {
    l.Type("Office");
    Enter(l);
    EXPECT_EQ(l.Text(kLineAccount), "Office Rent");
    Ok(l);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  const model::CVoucher v = LastVoucher();
  EXPECT_EQ(v.hdr.type, model::kVtPayment);
  ASSERT_EQ(v.hdr.cASplit, 2);
  EXPECT_EQ(v.lines[0].acc, bank);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -500);
  EXPECT_EQ(v.lines[1].acc, rent);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 500);
}

// A cash or bank account typed into a Journal's line matched nothing the
// line offers: the box emptied on Tab without a word, and OK said only "You
// must select an account." Leaving the box says why, and OK says it again;
// a name of no account at all still gets the plain message at OK.
TEST_F(EntryMendsTest, AJournalLineSaysWhyACashOrBankAccountTypedInIsNotTaken) {
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'J');  // Journal
    Esc(d);
  });
  script.Expect(kPayment, [&](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    ExpectMessage(57700, 'Y');
    Ok(d);
  });
  script.Expect(kLine, [&](DialogDriver& l) {
    AltKey(l, 'M');
    l.Type("250");
    const struct {
      const char* typed;
      int why;  // 0: names no account
      const char* account;
    } cases[] = {{"Union Bank", 61500, "Union Bank"}, {"cash", 61500, "Cash"}, {"Qqzz Nobody", 0, ""}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      AltKey(l, 'A');
      l.Type(c.typed);
      const size_t waiting = script.Pending();
      if (c.why) ExpectMessage(c.why, ui::kVkReturn, c.account);
      l.Key(ui::kVkTab);
      EXPECT_EQ(script.Pending(), waiting) << "said when the box is left, not later";
      EXPECT_EQ(ComboText(l, kLineAccount), "");
      if (c.why) ExpectMessage(c.why, ui::kVkReturn, c.account);
      else ExpectMessage(57743, ui::kVkReturn);
      Ok(l);
      EXPECT_EQ(script.Pending(), waiting) << "OK says it again";
      EXPECT_FALSE(l.Ended());
    }
    AltKey(l, 'A');
    l.Type("Office");
    Enter(l);
    EXPECT_EQ(l.Text(kLineAccount), "Office Rent");
    script.Expect(kLine, [](DialogDriver& next) {
      next.Type("Krishna");
      Enter(next);
      EXPECT_EQ(next.Text(kLineAccount), "Krishna Mills");
      Ok(next);
    });
    Ok(l);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  const model::CVoucher v = LastVoucher();
  EXPECT_EQ(v.hdr.type, model::kVtJournal);
  ASSERT_EQ(v.hdr.cASplit, 2);
  EXPECT_EQ(v.lines[0].acc, rent);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 250);
  EXPECT_EQ(v.lines[1].acc, supplier);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, -250);
}

// The search for a hidden account took every master of the account list:
// "Sugar" typed into a Journal's line was told as an account under the
// items' group, and "Uni" named the item "Unicorn Pens" (it sorts first)
// rather than the bank. And the box left for OK by a click said it there and
// OK said it again: two messages for one press.
TEST_F(EntryMendsTest, AJournalLineTellsOnlyAHiddenAccountAndOnceWhenOkIsClicked) {
  ASSERT_GE(bookgen::AddLedgerAccount("Sugar Crystal", model::kGrpItems), 0);
  ASSERT_GE(bookgen::AddLedgerAccount("Unicorn Pens", model::kGrpItems), 0);
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'J');  // Journal
    Esc(d);
  });
  script.Expect(kPayment, [&](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Esc(d);
  });
  script.Expect(kLine, [&](DialogDriver& l) {
    AltKey(l, 'M');
    l.Type("250");
    AltKey(l, 'A');
    l.Type("Sugar");
    const size_t waiting = script.Pending();
    l.Key(ui::kVkTab);  // an item: no account is hidden by that name
    ExpectMessage(57743, ui::kVkReturn);
    l.Click(ui::kIdOk);
    EXPECT_EQ(script.Pending(), waiting);
    AltKey(l, 'A');
    l.Type("Uni");
    ExpectMessage(61500, ui::kVkReturn, "Union Bank");
    l.Key(ui::kVkTab);
    EXPECT_EQ(script.Pending(), waiting);
    AltKey(l, 'A');
    l.Type("Union Ban");
    ExpectMessage(61500, ui::kVkReturn, "Union Bank");  // once: at OK
    l.Click(ui::kIdOk);
    EXPECT_EQ(script.Pending(), waiting);
    EXPECT_FALSE(l.Ended());
    AltKey(l, 'A');
    l.Type("Union B");
    // Leaving for Cancel says nothing; the entry goes on to the next line.
    script.Expect(kLine, [](DialogDriver& next) { Esc(next); });
    l.Click(ui::kIdCancel);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  EXPECT_EQ(model::VouList().VouCount(), 0);
}

// The same cash or bank account typed a second time into a Journal's line
// emptied the box on Tab without a word: the teller remembered the name it
// had told and kept quiet for it ever after. Each name typed is told; going
// back into the box and out again without a key is not told twice.
TEST_F(EntryMendsTest, TheSameHiddenAccountTypedAgainInAJournalLineWasBlankedSilently) {
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'J');  // Journal
    Esc(d);
  });
  script.Expect(kPayment, [&](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Esc(d);
  });
  script.Expect(kLine, [&](DialogDriver& l) {
    AltKey(l, 'M');
    l.Type("250");
    for (int time = 1; time <= 3; ++time) {
      SCOPED_TRACE(time);
      AltKey(l, 'A');
      l.Type("Union Bank");
      const size_t waiting = script.Pending();
      ExpectMessage(61500, ui::kVkReturn, "Union Bank");
      l.Key(ui::kVkTab);
      EXPECT_EQ(script.Pending(), waiting) << "told each time it is typed";
      EXPECT_EQ(ComboText(l, kLineAccount), "");
    }
    // Back into the box and out again, nothing typed: told already.
    AltKey(l, 'A');
    l.Key(ui::kVkTab);
    script.Expect(kLine, [](DialogDriver& next) { Esc(next); });
    l.Click(ui::kIdCancel);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  EXPECT_EQ(model::VouList().VouCount(), 0);
}

// A purchase's item line offered "Office Rent", the first allowed account by
// name, as its account; and in the item-line dialog of an item with a
// second unit and item custom fields, "&Purchase Account :" and "&Pri. Qty.
// :", "&Code :" and "&Custom Data" shared their keys.
TEST_F(EntryMendsTest, PurchaseLineOffersAPurchaseAccountAndItsAccessKeysReachTheirFields) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Cotton Cloth";
  r.code = "CC01";
  r.parent = model::kGrpItems;
  model::ItemInfo info = r.Item();
  info.unit[0].name = "Mtr";
  info.unit[0].ratio = 1;
  info.unit[1].name = "Bale";
  info.unit[1].ratio = 40;
  info.secUnitCount = 1;
  r.SetItem(info);
  const int cloth = model::AccList().AddAcc(r);
  ASSERT_GE(cloth, 0);
  ASSERT_EQ(model::CusData().AddField(model::kCusPlaceIDr + model::kVtPurchase, "Lot", model::kCftString), 1);

  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'U');  // Purchase
    Esc(d);
  });
  script.Expect(kPurchase, [](DialogDriver& d) {
    AltKey(d, 'Y');
    d.Type("Krishna");
    Enter(d);
    AltKey(d, 'A');  // an item line
    Ok(d);
  });
  constexpr int kAccount = 1044, kName = 1085, kCode = 1001, kUnit = 1278, kPriQty = 1090, kQty = 1088;
  script.Expect(kItemLine, [&](DialogDriver& d) {
    EXPECT_EQ(ComboText(d, kAccount), "Trade Purchases");
    AltKey(d, 'N');
    d.Type("Cotton");
    Enter(d);
    AltKey(d, 'T');
    EXPECT_EQ(d.FocusId(), kUnit);
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, kUnit), "Bale");
    AltKey(d, 'Q');
    EXPECT_EQ(d.FocusId(), kQty);
    d.Type("2");
    Enter(d);
    AltKey(d, 'R');
    d.Type("55");
    Enter(d);
    // As the dialog shows itself now: the second unit's field and the
    // custom data button shown.
    ASSERT_TRUE(d.dialog().IsVisible(kPriQty));
    for (const std::string& f : d.AccessKeyFaults()) ADD_FAILURE() << "second unit: " << f;
    AltKey(d, 'P');
    EXPECT_EQ(d.FocusId(), kAccount);
    AltKey(d, 'Y');
    EXPECT_EQ(d.FocusId(), kPriQty);
    EXPECT_DOUBLE_EQ(std::stod(d.Text(kPriQty)), 80);
    AltKey(d, 'U');  // Use Codes: the item by its code
    for (const std::string& f : d.AccessKeyFaults()) ADD_FAILURE() << "codes: " << f;
    AltKey(d, 'C');
    EXPECT_EQ(d.FocusId(), kCode);
    EXPECT_EQ(ComboText(d, kCode), "CC01");
    AltKey(d, 'U');  // back to names
    EXPECT_TRUE(d.dialog().IsVisible(kName));
    Ok(d);
  });
  ExpectMessage(57700, 'Y');
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  const model::CVoucher v = LastVoucher();
  ASSERT_EQ(v.hdr.cISplit, 1);
  EXPECT_EQ(v.items[0].item, cloth);
  EXPECT_EQ(v.items[0].acc, purchases);
  EXPECT_DOUBLE_EQ(v.items[0].qty, 80);
}

// Cash Counter History labelled its read-only date "Dat&e :": Alt+E took
// the focus to the first radio button.
TEST_F(EntryMendsTest, CashCounterAndItsHistoryHaveNoKeyOnReadOnlyText) {
  model::CcConfigRec c = model::CcConfigRec::Fresh();
  c.name = "Front";
  c.accSale = bookgen::AddLedgerAccount("Counter Sales", model::kGrpSales);
  c.drAcc = model::AccList().FindByName("Cash", 0);
  c.vNum = model::kVtSales;
  ASSERT_EQ(model::CcConfig().Put(0, c), 1);
  script.Expect(226, [&](DialogDriver& d) {
    script.Expect(312, [](DialogDriver& h) {
      for (const std::string& f : h.AccessKeyFaults()) ADD_FAILURE() << f;
      EXPECT_EQ(h.dialog().GetText(1030), core::DateText(core::Company().hdr.curDate));
      AltKey(h, 'A');
      EXPECT_EQ(h.FocusId(), 1255);
      Ok(h);
    });
    AltKey(d, 'H');
    ExpectMessage(32773, 'Y');  // "Are you sure you want to close this counter sale session?"
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(32884));
}

}  // namespace entry_mends_test
