// Bulk entry by keys, as a person types it: a prefix of an account and Enter
// or Tab chooses it; a name that matches no account chooses none and the row
// is refused; an empty date is refused on every row; the same account on both
// sides of Multiple Vouchers is refused at save. What is stored is read back.
#include <string>
#include <vector>

#include "core/values/amount.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/cbvou.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry_test {
namespace {

// One account typed into a combo and committed by a key; `account` is the
// one chosen, -1 none.
struct TypedAccount {
  const char* typed;
  int key;
  int account;
};

class BulkKeysTest : public MulVouTest {
 protected:
  // Types `typed` into combo `id` and commits it with `key`.
  static void TypeInto(DialogDriver& d, int id, const std::string& typed, int key) {
    d.Focus(id);
    d.Type(typed);
    d.Key(key);
    ASSERT_FALSE(d.Ended()) << "the key closes the list, not the dialog";
  }
  static int Chosen(DialogDriver& d, int id) {
    const int sel = d.dialog().GetCurSel(id);
    if (sel < 0) return -1;
    return model::AccList().NameIndex().FindName(d.dialog().GetItemText(id, sel));
  }
  static void TypeField(DialogDriver& d, int id, const std::string& text) {
    d.Focus(id);
    d.dialog().SetEditSel(id, 0, -1);
    if (text.empty()) d.Key(ui::kVkDelete);
    else d.Type(text);
  }
  // The cases shared by every account combo: "Output Tax" chosen first, as
  // the issue found it, then each typed name.
  std::vector<TypedAccount> Cases() const {
    return {{"Expense 8", ui::kVkReturn, Acc("Expense 8")},  {"Qqzz Nobody", ui::kVkReturn, -1},
            {"Capi", ui::kVkTab, Acc("Capital")},             {"Qqzz Nobody", ui::kVkTab, -1},
            {"Purch", ui::kVkReturn, Acc("Purchase Account")}, {"Expense 8X", ui::kVkTab, -1}};
  }
  static int Acc(const std::string& name) { return model::AccList().NameIndex().FindName(name); }
};

TEST_F(BulkKeysTest, CashBookAccountTypedByKeysChoosesItOrNoneAndIsRefusedWith57743) {
  const int32_t before = model::VouList().VouCount();
  std::vector<int> stored;  // the accounts of the rows taken, in order
  host.AllowMessage(57743);
  host.ExpectMessage(57700, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    PickAccount(d, "Output Tax");
    int rows = 0, amount = 100;
    for (const TypedAccount& c : Cases()) {
      SCOPED_TRACE(c.typed);
      TypeInto(d, kAcc, c.typed, c.key);
      EXPECT_EQ(Chosen(d, kAcc), c.account);
      const size_t asked = host.MessageIds().size();
      TypeField(d, kOut, std::to_string(++amount));
      d.Click(kAdd);
      const bool refused = host.MessageIds().size() > asked && host.MessageIds().back() == 57743;
      EXPECT_EQ(refused, c.account < 0);
      if (c.account >= 0) {
        ++rows;
        stored.push_back(c.account);
      }
      EXPECT_EQ(d.dialog().GetRowCount(kList), rows) << "a refused row is not taken";
    }
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(model::VouList().VouCount(), before + int32_t(stored.size()));
  // The rows were given 101, 103 and 105 (the refused ones 102, 104, 106).
  for (size_t n = 0; n < stored.size(); ++n) {
    const model::CVoucher v = Read(before + int32_t(n));
    EXPECT_EQ(v.hdr.type, model::kVtPayment);
    EXPECT_EQ(v.lines[0].acc, b.cash);
    EXPECT_DOUBLE_EQ(v.lines[0].amt, -(101.0 + 2 * double(n)));
    EXPECT_EQ(v.lines[1].acc, stored[n]);
    EXPECT_DOUBLE_EQ(v.lines[1].amt, 101.0 + 2 * double(n));
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// An empty date once took the previous row's date when that row's date lay
// past the books (after the questions that extend them).
TEST_F(BulkKeysTest, EmptyDateIsRefusedWith130OnEveryRow) {
  const int32_t before = model::VouList().VouCount();
  host.AllowMessage(130);
  host.ExpectMessage(57700, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    const auto row = [&](const std::string& date, const std::string& amount) {
      TypeField(d, kDate, date);
      TypeInto(d, kAcc, "Expense 8", ui::kVkReturn);
      TypeField(d, kOut, amount);
      d.Click(kAdd);
    };
    struct Case {
      std::string date;
      int rowsAfter;
    } cases[] = {{"", 0}, {core::DateText(Date(20)), 1}, {"", 1}, {"  ", 1}, {core::DateText(Date(9)), 2}, {"", 2}};
    for (const Case& c : cases) {
      SCOPED_TRACE("date '" + c.date + "'");
      const size_t asked = host.MessageIds().size();
      row(c.date, "50");
      EXPECT_EQ(d.dialog().GetRowCount(kList), c.rowsAfter);
      if (c.date.find_first_not_of(' ') == std::string::npos) {
        ASSERT_GT(host.MessageIds().size(), asked);
        EXPECT_EQ(host.MessageIds().back(), 130);
      }
    }
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(model::VouList().VouCount(), before + 2);
  EXPECT_EQ(Read(before).hdr.date, Date(20));
  EXPECT_EQ(Read(before).lines[1].acc, Acc("Expense 8"));
  EXPECT_EQ(Read(before + 1).hdr.date, Date(9));
  EXPECT_EQ(Read(before + 1).lines[1].acc, Acc("Expense 8"));
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// Multiple Vouchers: both account combos typed by keys; a batch without an
// account is refused with 57743, the same account on both sides with 1364,
// and nothing is stored until both are right.
TEST_F(BulkKeysTest, MultipleVouchersAccountsTypedByKeysAndRefusedBatchesStoreNothing) {
  constexpr int kAddRow = 1013, kClear = 1019, kRowDate = 1030, kRowAmount = 1029;
  const int32_t before = model::VouList().VouCount();
  struct Case {
    const char* debit;
    const char* credit;
    int refusal;  // 0: saved
  };
  const Case cases[] = {{"Qqzz Nobody", "Capi", 57743},
                        {"Expense 8", "Qqzz Nobody", 57743},
                        {"Capi", "Capi", 1364},
                        {"Expense 8", "Capi", 0}};
  host.AllowMessage(57743);
  host.AllowMessage(1364);
  script.Expect(249, [&](DialogDriver& d) {
    d.Select(kMvType, 1);
    ASSERT_EQ(d.dialog().GetItemText(kMvType, 1), "Journal");
    SelectIn(d, kMvDebit, b.tax);
    SelectIn(d, kMvCredit, b.tax);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.debit) + " / " + c.credit);
      // The accounts of a batch change only while its list is empty.
      TypeInto(d, kMvDebit, c.debit, ui::kVkReturn);
      TypeInto(d, kMvCredit, c.credit, ui::kVkTab);
      EXPECT_EQ(Chosen(d, kMvDebit) < 0, std::string(c.debit) == "Qqzz Nobody");
      EXPECT_EQ(Chosen(d, kMvCredit) < 0, std::string(c.credit) == "Qqzz Nobody");
      // One row, typed in the row dialog by keys.
      script.Expect(252, [&](DialogDriver& r) {
        TypeField(r, kRowDate, core::DateText(Date(12)));
        TypeField(r, kRowAmount, "250");
        r.Key(ui::kVkReturn, {true, false, false});
      });
      d.Click(kAddRow);
      ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
      const size_t asked = host.MessageIds().size();
      d.Click(ui::kIdOk);
      if (c.refusal) {
        ASSERT_EQ(host.MessageIds().size(), asked + 1);
        EXPECT_EQ(host.MessageIds().back(), c.refusal);
        EXPECT_EQ(model::VouList().VouCount(), before) << "nothing stored for a refused batch";
        EXPECT_EQ(d.dialog().GetRowCount(kList), 1);
        d.Click(kClear);
      } else {
        EXPECT_EQ(host.MessageIds().size(), asked);
        EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
      }
    }
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  const model::CVoucher v = Read(before);
  EXPECT_EQ(v.hdr.type, model::kVtJournal);
  EXPECT_EQ(v.hdr.date, Date(12));
  EXPECT_EQ(v.lines[0].acc, Acc("Expense 8"));
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 250);
  EXPECT_EQ(v.lines[1].acc, Acc("Capital"));
  EXPECT_DOUBLE_EQ(v.lines[1].amt, -250);
}

// A name typed into Multiple Vouchers' Credit To of a Contra, or into the
// cash book page's Account, whose account the box leaves out emptied the box
// on Tab without a word, and OK (Add on the page) said only 57743: each says
// why on leaving the box and again at OK.
TEST_F(BulkKeysTest, AHiddenAccountTypedInBulkEntryWasBlankedWithoutAWord) {
  const std::string cash = model::AccList().GetAccName(b.cash);
  const struct {
    int id;
    std::string words;
  } capital{61502, "'Capital' is under the group"}, own{61730, "'" + cash + "' is the account of this page"};
  host.AllowMessage(capital.id);
  host.AllowMessage(own.id);
  auto told = [&](size_t before, int id, const std::string& words) {
    ASSERT_EQ(host.MessageIds().size(), before + 1);
    EXPECT_EQ(host.MessageIds().back(), id);
    EXPECT_EQ(host.seen().back().text.find(words), 0u) << host.seen().back().text;
  };
  script.Expect(249, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetItemText(kMvType, d.dialog().GetCurSel(kMvType)), "Contra");
    size_t before = host.MessageIds().size();
    TypeInto(d, kMvCredit, "Capi", ui::kVkTab);  // a Contra credits cash or bank only
    EXPECT_EQ(Chosen(d, kMvCredit), -1);
    told(before, capital.id, capital.words);
    SelectIn(d, kMvDebit, b.cash);
    before = host.MessageIds().size();
    d.Click(ui::kIdOk);
    told(before, capital.id, capital.words);
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou mul;
  mul.DoModal();
  script.Expect(269, [&](DialogDriver& d) {
    size_t before = host.MessageIds().size();
    TypeInto(d, kAcc, cash, ui::kVkTab);
    EXPECT_EQ(Chosen(d, kAcc), -1);
    told(before, own.id, own.words);
    TypeField(d, kOut, "75");
    before = host.MessageIds().size();
    d.Click(kAdd);
    told(before, own.id, own.words);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou page(b.cash);
  page.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// The same left-out account typed a second time into Multiple Vouchers'
// Credit To or the cash book page's Account emptied the box silently: only
// the first typing of a name was told. Each typing is told on leaving.
TEST_F(BulkKeysTest, TheSameHiddenAccountTypedAgainInBulkEntryWasBlankedSilently) {
  const std::string cash = model::AccList().GetAccName(b.cash);
  host.AllowMessage(61502);
  host.AllowMessage(61730);
  auto typeTimes = [&](DialogDriver& d, int box, const std::string& typed, int id) {
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(time);
      const size_t before = host.MessageIds().size();
      TypeInto(d, box, typed, ui::kVkTab);
      EXPECT_EQ(Chosen(d, box), -1);
      ASSERT_EQ(host.MessageIds().size(), before + 1) << "told each time it is typed";
      EXPECT_EQ(host.MessageIds().back(), id);
    }
  };
  script.Expect(249, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetItemText(kMvType, d.dialog().GetCurSel(kMvType)), "Contra");
    typeTimes(d, kMvCredit, "Capi", 61502);
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou mul;
  mul.DoModal();
  script.Expect(269, [&](DialogDriver& d) {
    typeTimes(d, kAcc, cash, 61730);
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou page(b.cash);
  page.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace
}  // namespace vouentry_test
