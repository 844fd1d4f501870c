// The voucher built-ins: the ledger view of a voucher, cooking before
// VouAdd, line limits and sundry lines, over a generated company.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "browsers/balance_builtins.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

using model::CVoucher;
using model::VouList;

// Checks the voucher built-ins by calling provider rows by number, as a script would, against the
// generated company of StoreTest. SetUp compiles a small script whose variables receive the output
// arguments, and makes the voucher object that Call passes in slot 0. Tests fill obj->v directly
// or through Line, run a row, then look at the result, the script variables or the voucher read
// back from the store. Rows that take no voucher are run with hand-made CallArgs instead. The last
// test needs no company and works on a bare CVoucher.
class VoucherBuiltinsTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be tested
    // here before the company is used.
    if (HasFatalFailure()) return;
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile("var boolean several; var account contra; var amount amt, t1, t2, t3;\n"
                             "var integer others, descr;\n", "v", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    s = std::make_unique<script::CScript>();
    ASSERT_EQ(s->LoadBytes("v", "v.ksb", bytes.data(), bytes.size()), 1);
    obj = std::make_shared<script::VoucherObject>(Day(2, 1));
  }
  // Calls `row` of `provider` with the voucher first and then `rest`.
  script::CallResult Call(script::BuiltinProvider& provider, int row, std::vector<script::CallArg> rest) {
    script::CallArgs a;
    a.row = row;
    // The object goes in as a raw pointer, and the fixture's obj keeps it alive during the call.
    // The other arguments move up one slot, and count includes the voucher.
    a.a[0].object = obj.get();
    for (size_t i = 0; i < rest.size(); ++i) a.a[i + 1] = rest[i];
    a.count = int(rest.size()) + 1;
    script::CallResult r;
    EXPECT_TRUE(provider.Run(*s, row, a, r)) << row;
    return r;
  }
  script::CallArg Word(int32_t w) {
    script::CallArg a;
    a.word = w;
    return a;
  }
  // Output arguments travel as variable indexes. A negative index means the script declares no
  // such name, so a misspelt one fails here and not in a later comparison.
  script::CallArg Ref(const char* var) {
    script::CallArg a;
    a.ref = s->FindVar(var);
    EXPECT_GE(a.ref, 0) << var;
    return a;
  }
  void Line(int acc, double amt, bool cooked = false) {
    bookgen::VouGen::Line(obj->v, acc, amt);
    // The generator has just appended the line and raised cASplit, so the new line is at cASplit -
    // 1.
    obj->v.lines[size_t(obj->v.hdr.cASplit - 1)].isCoocked = cooked;
  }
  std::unique_ptr<script::CScript> s;
  std::shared_ptr<script::VoucherObject> obj;
};

// Seen from the party, 118 stands against -100 and -18. There are two other lines, hence several
// is 1, others is 2 and contra is the first of them, sales.
TEST_F(VoucherBuiltinsTest, CheckForAccLedGivesContraSeveralAndOtherLines) {
  const int party = b.customers[0];
  Line(party, 118);
  Line(b.sales, -100);
  Line(b.tax, -18);
  obj->v.lines[1].descr = 44;
  auto r = Call(script::VoucherStoreProvider(), 339,
                {Word(party), Ref("several"), Ref("contra"), Ref("amt"), Ref("others"), Ref("descr")});
  EXPECT_EQ(r.word, 1);
  EXPECT_EQ(s->VarWord(s->FindVar("several")), 1);
  EXPECT_EQ(s->VarWord(s->FindVar("contra")), b.sales);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("amt")), 118);
  EXPECT_EQ(s->VarWord(s->FindVar("others")), 2);
  EXPECT_EQ(s->VarWord(s->FindVar("descr")), 44) << "the first other credit line's description";
  // An account the voucher does not touch: false, outputs unchanged but the description.
  s->SetVarWord(s->FindVar("others"), 77);
  r = Call(script::VoucherStoreProvider(), 339,
           {Word(b.banks[0]), Ref("several"), Ref("contra"), Ref("amt"), Ref("others"), Ref("descr")});
  EXPECT_EQ(r.word, 0);
  EXPECT_EQ(s->VarWord(s->FindVar("others")), 77);
  EXPECT_EQ(s->VarWord(s->FindVar("descr")), 44);
}

// A voucher's totals in the script built-ins were binary sums of its
// lines: 0.10 + 0.20 + 0.30 of a party read 0.6000000000000001, a figure
// no line shows and no equal test meets. Each total is now the paise of the lines added up, divided once.
TEST_F(VoucherBuiltinsTest, VoucherTotalsWereBinarySumsOfTheirLines) {
  const int party = b.customers[0];
  obj->v.hdr.type = model::kVtJournal;
  const int64_t paise[] = {10, 20, 30};  // the party's debit lines
  int64_t total = 0;
  for (int64_t p : paise) {
    Line(party, double(p) / 100);
    total += p;
  }
  Line(b.sales, -double(total) / 100);
  // The totals are compared with EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ allows four units in the
  // last place and would let 0.6000000000000001 pass for 0.60.
  const double want = double(total) / 100;  // 0.60
  EXPECT_EQ(Call(script::VoucherValueProvider(), 344, {}).amount, want) << "VouGetAmount";
  Call(script::VoucherStoreProvider(), 339,
       {Word(party), Ref("several"), Ref("contra"), Ref("amt"), Ref("others"), Ref("descr")});
  EXPECT_EQ(s->VarAmount(s->FindVar("amt")), want) << "VouCheckForAccLed";
  // The voucher carries no adjustments, so the unadjusted amount in t3 equals the total in t1.
  EXPECT_EQ(Call(script::VoucherStoreProvider(), 329, {Word(party), Ref("t1"), Ref("t2"), Ref("t3")}).word, 1);
  EXPECT_EQ(s->VarAmount(s->FindVar("t1")), want) << "IsVouOnAcc: total";
  EXPECT_EQ(s->VarAmount(s->FindVar("t3")), want) << "IsVouOnAcc: unadjusted";
}

TEST_F(VoucherBuiltinsTest, VouAddCooksItemLinesIntoAccountLines) {
  CVoucher& v = obj->v;
  v.hdr.type = model::kVtSales;
  const int S = b.sales, T = b.tax, party = b.customers[1];
  // Two items post to sales and one to tax. Cooking merges by account, giving -150 and -20, which
  // the party's 170 balances.
  const struct {
    int item, acc;
    double amt;
  } items[] = {{b.items[0], S, -100}, {b.items[1], S, -50}, {b.items[2], T, -20}};
  for (const auto& it : items) {
    // InitISplit must come before the fields are set, since it resets the line it is given. The
    // reference l points into the voucher itself.
    model::ISplit& l = v.items[size_t(v.hdr.cISplit++)];
    model::CVouList::InitISplit(l);
    l.item = it.item;
    l.acc = it.acc;
    l.qty = -1;
    // With qty -1 the rate is the amount with its sign turned, so quantity times rate agrees with
    // amt: -1 * 100 = -100.
    l.rate = -it.amt;
    l.amt = it.amt;
  }
  // No account lines yet: the header's party and amount become line 0.
  v.hdr.party = party;
  v.hdr.amtParty = 170;
  // The count before the add is also the index of the voucher about to be stored, which Read uses
  // below.
  const int32_t before = VouList().VouCount();
  ASSERT_EQ(Call(script::VoucherStoreProvider(), 217, {}).word, 1);
  ASSERT_EQ(VouList().VouCount(), before + 1);
  CVoucher stored(0);
  ASSERT_EQ(VouList().Read(before, stored, model::kVpLines), 1);
  ASSERT_EQ(stored.hdr.cASplit, 3);
  // The party line comes from the header and is not marked cooked; the two made from item lines
  // are.
  const struct {
    int acc;
    double amt;
    int cooked;
  } want[] = {{party, 170, 0}, {S, -150, 1}, {T, -20, 1}};
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(stored.lines[size_t(l)].acc, want[l].acc) << l;
    EXPECT_DOUBLE_EQ(stored.lines[size_t(l)].amt, want[l].amt) << l;
    EXPECT_EQ(stored.lines[size_t(l)].isCoocked, want[l].cooked) << l;
  }
  EXPECT_EQ(stored.hdr.party, party);
  EXPECT_DOUBLE_EQ(stored.hdr.amtParty, 170);
}

// A voucher a script added kept its item lines as the script set them:
// two lines of 1.545 (a figure read from a workbook, say) were stored as
// 1.545, shown as 1.55 each, beside account lines cooked from the rounded
// figures. Every amount is now stored on the company's decimals, half a
// paisa away from zero.
TEST_F(VoucherBuiltinsTest, VouAddStoredItemLinesNoScreenCouldShow) {
  CVoucher& v = obj->v;
  v.hdr.type = model::kVtSales;
  const int64_t thousandths[] = {-1545, -2345, -10};  // of a rupee
  int64_t partyPaise = 0;
  std::vector<double> want;
  // The lines round to 155, 235 and 1 paise, so the party owes 3.91. Adding first and rounding
  // afterwards would give 3.90, and the voucher would not balance its stored lines.
  for (int64_t t : thousandths) {
    model::ISplit& l = v.items[size_t(v.hdr.cISplit++)];
    model::CVouList::InitISplit(l);
    l.item = b.items[0];
    l.acc = b.sales;
    l.qty = -1;
    l.rate = -double(t) / 1000;
    l.amt = double(t) / 1000;
    // Negating t first keeps the integer division on positive numbers, where truncation after
    // adding 5 rounds halves up: (1545 + 5) / 10 = 155, then back to -155.
    const int64_t paise = -((-t + 5) / 10);  // half away from zero
    want.push_back(double(paise) / 100);
    partyPaise -= paise;
  }
  v.hdr.party = b.customers[1];
  v.hdr.amtParty = double(partyPaise) / 100;
  const int32_t before = VouList().VouCount();
  ASSERT_EQ(Call(script::VoucherStoreProvider(), 217, {}).word, 1);
  CVoucher stored(0);
  // Item lines are compared here, so the voucher is read with kVpAll and not kVpLines.
  ASSERT_EQ(VouList().Read(before, stored, model::kVpAll), 1);
  ASSERT_EQ(stored.hdr.cISplit, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stored.items[size_t(i)].amt, want[size_t(i)]) << i;
  // The three items share the sales account, so they cook into one line beside the party's.
  ASSERT_EQ(stored.hdr.cASplit, 2);
  EXPECT_EQ(stored.lines[0].amt, double(partyPaise) / 100);
  EXPECT_EQ(stored.lines[1].amt, -double(partyPaise) / 100);
}

TEST_F(VoucherBuiltinsTest, VouAddKeepsLineZeroOfAVoucherBuiltLineByLine) {
  // A journal made of account lines only: its header names no party, and
  // cooking once put that empty party over line 0, so the store refused it.
  obj->v.hdr.type = model::kVtJournal;
  Line(b.expenses[0], 100);
  Line(b.capital, -100);
  const int32_t before = VouList().VouCount();
  ASSERT_EQ(Call(script::VoucherStoreProvider(), 217, {}).word, 1);
  CVoucher stored(0);
  ASSERT_EQ(VouList().Read(before, stored, model::kVpLines), 1);
  ASSERT_EQ(stored.hdr.cASplit, 2);
  EXPECT_EQ(stored.lines[0].acc, b.expenses[0]);
  EXPECT_DOUBLE_EQ(stored.lines[0].amt, 100);
  EXPECT_EQ(stored.lines[1].acc, b.capital);
  EXPECT_EQ(stored.hdr.party, b.expenses[0]) << "the header's party is taken from line 0";
  EXPECT_DOUBLE_EQ(stored.hdr.amtParty, 100);
}

TEST_F(VoucherBuiltinsTest, VouAddRefusesWhatTheStoreRefuses) {
  obj->v.hdr.type = model::kVtJournal;
  // The two lines balance, so the refusal is due to the account and not to a difference in the
  // totals.
  Line(b.customers[0], 100);
  Line(14000, -100);  // no such account
  host.ExpectMessage(61251);
  const int32_t before = VouList().VouCount();
  EXPECT_EQ(Call(script::VoucherStoreProvider(), 217, {}).word, 0);
  EXPECT_EQ(VouList().VouCount(), before);
}

// Row 198 adds an account line and returns its index, or -1 when the voucher is full. The count
// must not move on a refused call.
TEST_F(VoucherBuiltinsTest, AccountLinesStopAtTheStoresLimit) {
  for (int i = 0; i < model::kMaxStoredASplit; ++i)
    ASSERT_EQ(Call(script::VoucherValueProvider(), 198, {}).word, i);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 198, {}).word, -1) << "99 lines are the store's limit";
  EXPECT_EQ(obj->v.hdr.cASplit, model::kMaxStoredASplit);
  // A setter outside the lines changes nothing and says false.
  script::CallArg amount;
  amount.amount = 5;
  // Row 200 takes a line index and an amount. 500 lies past the last line and -1 before the first,
  // so both ends of the range are tried.
  EXPECT_EQ(Call(script::VoucherValueProvider(), 200, {Word(500), amount}).word, 0);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 200, {Word(-1), amount}).word, 0);
}

TEST_F(VoucherBuiltinsTest, SundryLinesSkipCookedOnesAndDebitTotal) {
  Line(b.customers[0], 100);
  Line(b.sales, -80, true);
  Line(b.tax, -20);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 342, {Word(0)}).word, b.tax);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 342, {Word(1)}).word, -1);
  EXPECT_DOUBLE_EQ(Call(script::VoucherValueProvider(), 343, {Word(0)}).amount, -20);
  EXPECT_DOUBLE_EQ(Call(script::VoucherValueProvider(), 344, {}).amount, 100);
  // Row 210 just reads the custom type: it answers -1 for this voucher and must leave the flags
  // word as it was.
  obj->v.hdr.flags = 0x80;
  EXPECT_EQ(Call(script::VoucherValueProvider(), 210, {}).word, -1);
  EXPECT_EQ(obj->v.hdr.flags, 0x80u);
}

TEST_F(VoucherBuiltinsTest, EntryDialogGoesThroughItsSeam) {
  script::VoucherSeams& seams = script::GetVoucherSeams();
  // The seams are shared by the whole process, so a copy is kept to put back at the end.
  const script::VoucherSeams saved = seams;
  seams.openDialog = nullptr;
  EXPECT_EQ(Call(script::VoucherStoreProvider(), 215, {}).word, 0) << "no entry dialog";
  int asked = -1;
  seams.openDialog = [&](int32_t type) {
    asked = type;
    return 1;
  };
  // Row 215 expects the voucher type in slot 0, where Call would put the voucher object, so the
  // arguments are built by hand.
  script::CallArgs a;
  a.a[0].word = model::kVtSales;
  script::CallResult r;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 215, a, r));
  EXPECT_EQ(r.word, 1);
  EXPECT_EQ(asked, model::kVtSales);
  // The lambda refers to the local asked, so it must be gone from the seams before this function
  // returns.
  seams = saved;
}

TEST_F(VoucherBuiltinsTest, NextVoucherNumberWasEmptyOnANewCompany) {
  // A series of its own for the custom type "Retail" of Sales, and a manual
  // series for the custom type "Hand" of Receipt.
  model::VNumSer retail = model::StandardSeries(model::kVtSales);
  retail.name = "Retail";
  // "R#4" is the letter R followed by the number padded to four digits, so the first one is R0001.
  retail.format = "R#4";
  ASSERT_EQ(model::VNum().StoreSeries(30, retail), 1);
  model::VNumSer hand = model::StandardSeries(model::kVtReceipt);
  hand.name = "Hand";
  hand.isManual = 1;
  ASSERT_EQ(model::VNum().StoreSeries(31, hand), 1);
  const struct {
    const char* name;
    int32_t series;
    int32_t type;
  } kTypes[] = {{"Retail", 30, model::kVtSales}, {"Hand", 31, model::kVtReceipt}};
  for (size_t i = 0; i < 2; ++i) {
    model::CusVouRec rec;
    rec.name = kTypes[i].name;
    rec.inUse = 1;
    rec.vouType = kTypes[i].type;
    rec.vNumSer = kTypes[i].series;
    ASSERT_EQ(model::CusVou().PutDef(int(i), rec), 1);
  }
  // An unknown counter falls back to the type's own series, and a custom type is found whatever
  // its case. A null expected value stands for the type's code followed by 0001.
  const struct {
    int32_t type;
    const char* counter;
    const char* cusType;
    const char* expected;
  } kCases[] = {
      {model::kVtSales, "", "", "Sale0001"},
      {model::kVtSales, "No Such Counter", "", "Sale0001"},
      {model::kVtSales, "", "retail", "R0001"},
      {model::kVtPurchase, "", "Retail", nullptr},  // a Sales custom type: the type's own series
      {model::kVtReceipt, "", "Hand", ""},          // manual: nothing to give
      {model::kVtPayment, "", "", nullptr},
      {24, "", "", ""},
      {-1, "", "", ""},
  };
  for (const auto& c : kCases) {
    script::CallArgs a;
    a.a[0].word = c.type;
    a.a[1].text = c.counter;
    a.a[2].text = c.cusType;
    a.a[3].word = Day(1, 1);
    script::CallResult r;
    ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 412, a, r));
    // Types 24 and -1 carry an expected text of their own, which keeps them from being used as an
    // index into kVouType.
    std::string expected = c.expected ? c.expected : std::string(model::kVouType[c.type].code) + "0001";
    // The "?" stands in for a result with no text at all, so that it cannot pass for the empty
    // string some cases expect.
    EXPECT_EQ(r.text.value_or("?"), expected) << c.type << " " << c.counter << " " << c.cusType;
  }
  // Peeking takes nothing: the number stays until a voucher uses it.
  script::CallArgs a;
  a.a[0].word = model::kVtSales;
  a.a[3].word = Day(1, 1);
  script::CallResult r;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 412, a, r));
  EXPECT_EQ(r.text.value_or(""), "Sale0001");
  // Storing this sale uses up Sale0001, so the same question, with a unchanged, must now give
  // Sale0002.
  CVoucher sale = Trade(model::kVtSales, Day(1, 1), b.customers[0], b.items[0], -1, 10);
  ASSERT_GE(Add(sale), 0);
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 412, a, r));
  EXPECT_EQ(r.text.value_or(""), "Sale0002");
}

TEST_F(VoucherBuiltinsTest, CustomVoucherTypeRowsWereNoOpsWithoutTheCompanysTypes) {
  model::CusVouRec petty;
  petty.name = "Petty Cash";
  petty.inUse = 1;
  petty.vouType = model::kVtPayment;
  petty.vNumSer = model::kVtPayment;
  // Slot 4 is the index that rows 210, 212 and 211 are expected to use for this type below.
  ASSERT_EQ(model::CusVou().PutDef(4, petty), 1);
  script::CallArg name;
  name.text = "petty cash";
  // A voucher of another base type: true, nothing set.
  obj->v.hdr.type = model::kVtJournal;
  EXPECT_EQ(Call(script::VoucherValueProvider(), 205, {name}).word, 1);
  EXPECT_EQ(obj->v.hdr.flags & model::kVfCusVou, 0u);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 207, {}).text.value_or("?"), "");
  // The same call again, now with the matching base type: it sets the flag and the index. The
  // return value is 1 both times, so the flag is what tells the two apart.
  obj->v.hdr.type = model::kVtPayment;
  EXPECT_EQ(Call(script::VoucherValueProvider(), 205, {name}).word, 1);
  EXPECT_EQ(obj->v.hdr.flags & model::kVfCusVou, uint32_t(model::kVfCusVou));
  EXPECT_EQ(Call(script::VoucherValueProvider(), 210, {}).word, 4);
  EXPECT_EQ(Call(script::VoucherValueProvider(), 207, {}).text.value_or(""), "Petty Cash");
  // The names by index, and the picker giving the chosen type and its base.
  script::CallArgs a;
  script::CallResult r;
  a.a[0].word = 4;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 212, a, r));
  EXPECT_EQ(r.text.value_or(""), "Petty Cash");
  a.a[0].word = -1;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 212, a, r));
  EXPECT_EQ(r.text.value_or("?"), "");
  // -7 is a marker that cannot be mistaken for the payment type the picker row writes through this
  // reference.
  s->SetVarWord(s->FindVar("others"), -7);
  a.a[0].word = -1;
  a.a[1] = Ref("others");
  // The scripted host answers the picker with 4. It has to be told before the row runs, because
  // the row opens the picker itself.
  host.ExpectPick({4});
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*s, 211, a, r));
  EXPECT_EQ(r.word, 4);
  EXPECT_EQ(s->VarWord(s->FindVar("others")), model::kVtPayment);
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select Custom Type");
}

TEST_F(VoucherBuiltinsTest, StockValuationRowsWereNotAnswered) {
  // Bought 10 at 5, then 10 at 7; sold 5: 15 left.
  const int item = b.items[0];
  CVoucher p1 = Trade(model::kVtPurchase, Day(1, 2), b.suppliers[0], item, 10, 5);
  CVoucher p2 = Trade(model::kVtPurchase, Day(1, 3), b.suppliers[0], item, 10, 7);
  CVoucher s1 = Trade(model::kVtSales, Day(1, 4), b.customers[0], item, -5, 9);
  ASSERT_GE(Add(p1), 0);
  ASSERT_GE(Add(p2), 0);
  ASSERT_GE(Add(s1), 0);
  // The period runs from the year's start past the last trade, so both purchases and the sale
  // count.
  script::Period period;
  period.from = Day(0, 1);
  period.to = Day(1, 28);
  period.yearStart = Day(0, 1);
  s->UsePeriod(&period);
  browsers::BalanceBuiltins balances;
  struct Case {
    int row;
    double value;
  } cases[] = {
      {389, 5 * 5 + 10 * 7},  // FIFO: the first lot sold first
      {390, 10 * 5 + 5 * 7},  // LIFO: the last lot sold first
      {416, 15 * 6.0},        // weighted average 120 / 20
  };
  // The 15 left are worth 95 by FIFO, 85 by LIFO and 90 by weighted average, three different
  // figures, so a row using the wrong method is caught. The sale rate of 9 enters none of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The valuation row leaves its figures in accumulators that rows 305 and 308 read. Clearing
    // them first keeps one method's result from being taken for the next one's.
    model::AccList().ClearAccum();
    script::CallArgs a;
    a.a[0].word = 0;  // not landed
    a.count = 1;
    script::CallResult r;
    ASSERT_TRUE(balances.Run(*s, c.row, a, r));
    EXPECT_EQ(r.word, 0);
    a.a[0].word = item;
    ASSERT_TRUE(balances.Run(*s, 305, a, r));  // accM1Get
    EXPECT_NEAR(r.amount, c.value, 1e-6);
    ASSERT_TRUE(balances.Run(*s, 308, a, r));  // accM2Get
    EXPECT_NEAR(r.amount, 15, 1e-6);
  }
  // The script holds a pointer to the local period, so it is taken away before period goes out of
  // scope.
  s->UsePeriod(nullptr);
}

// Inserting at 1 turns accounts 10, 11, 12 into 10, -1, 11, 12. Descriptions are held in an array
// apart from the lines and must shift with them, or "d1" would end up on the blank line.
TEST(CookTest, InsertAccLineMovesLinesWithTheirParts) {
  CVoucher v(0);
  for (int i = 0; i < 3; ++i) {
    bookgen::VouGen::Line(v, 10 + i, i + 1.0);
    v.lineDescr[size_t(i)] = "d" + std::to_string(i);
  }
  ASSERT_EQ(model::InsertAccLine(v, 1), 1);
  ASSERT_EQ(v.hdr.cASplit, 4);
  EXPECT_EQ(v.lines[0].acc, 10);
  EXPECT_EQ(v.lines[1].acc, -1);
  EXPECT_EQ(v.lineDescr[1], "");
  EXPECT_EQ(v.lines[2].acc, 11);
  EXPECT_EQ(v.lineDescr[2], "d1");
  EXPECT_EQ(v.lines[3].acc, 12);
  // Index 9 is beyond the four lines, so nothing is inserted.
  EXPECT_EQ(model::InsertAccLine(v, 9), 0);
  // Raising the count alone is enough to reach the limit check; index 0 is valid, so the refusal
  // is for lack of room.
  v.hdr.cASplit = model::kMaxStoredASplit;
  EXPECT_EQ(model::InsertAccLine(v, 0), 0) << "no room past the store's limit";
}

}  // namespace
