// The line dialogs after an account line: the cost-centre split (default
// shares proposed and accepted, signed shares, percent entry) and the
// adjustment against open bills (proposals, the limit of the line amount,
// the advice on what stays on account).
#include "tests/vouentry/vou_fixture.h"

#include <cmath>

#include "model/groups/ccsplit.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/asplit.h"
#include "vouentry/ccsplit.h"
#include "vouentry/lstosb.h"

namespace vouentry_test {
namespace {

// Exercises the dialogs that follow an account line: CCSplit for cost centres, CLstOsb for open
// bills and CASplit for the line itself. Each test builds a voucher in memory, queues handlers for
// the dialogs by id, runs the dialog on one line index and then reads the splits stored in that
// voucher. Amounts are shown without sign or with Dr and Cr, but are stored with the sign of the
// line, so most checks cover both forms. Where a dialog should not wait for the user, no handler
// is queued.
constexpr int kList = 1004, kCc = 1044, kAmount = 1029, kAdd = 1013, kEdit = 1005, kOnAccount = 1056;

class LinesTest : public VouEntryTest {
 protected:
  void SetUp() override {
    VouEntryTest::SetUp();
    core::Company().hdr.isCost = 1;
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.parent = model::kGrpCostCenter;
    r.name = "Centre A";
    ccA = model::AccList().AddAcc(r);
    r.name = "Centre B";
    ccB = model::AccList().AddAcc(r);
    ASSERT_GE(ccB, 0);
  }
  // Shares are pairs of a centre and hundredths of a percent, so 6000 means 60 %. The account is
  // read first and written back whole, which keeps its other fields, while the old split is
  // cleared so that no entry of a longer one remains.
  void SetDefault(int acc, int type, std::vector<std::pair<int, int>> shares) {
    model::AccRec r;
    ASSERT_EQ(model::AccList().GetAcc(acc, r), 1);
    r.dcss = model::CcSplit{};
    r.dcss.dcssType = type;
    r.dcss.count = int32_t(shares.size());
    for (size_t i = 0; i < shares.size(); ++i) r.dcss.entries[i] = {shares[i].first, shares[i].second};
    ASSERT_EQ(model::AccList().PutAcc(acc, r), 1);
  }
  model::CVoucher OneLine(int acc, double amt) {
    model::CVoucher v;
    v.hdr.type = model::kVtJournal;
    v.hdr.cASplit = 1;
    v.lines[0].acc = acc;
    v.lines[0].amt = amt;
    return v;
  }
  // A bill of `amount` Dr raised on `party` on day `day`.
  int32_t Bill(int party, double amount, int day) {
    model::CVoucher v(Date(day));
    v.hdr.type = model::kVtJournal;
    // Without this flag the voucher would be an ordinary journal entry; it is what makes the
    // party's amount an open bill for CLstOsb to list.
    v.hdr.flags |= model::kVfCreateOsb;
    v.hdr.cASplit = 2;
    v.lines[0].acc = party;
    v.lines[0].amt = amount;
    v.lines[1].acc = b.sales;
    v.lines[1].amt = -amount;
    v.hdr.party = party;
    v.hdr.amtParty = amount;
    // The number is made from the day, so two bills in one test need different days to have
    // different numbers.
    v.hdr.vNum = "B" + std::to_string(day);
    // A failed Add gives -1, which callers can test for, as the ids returned otherwise start at 0.
    if (!model::VouList().Add(v)) return -1;
    return model::VouList().VouCount() - 1;
  }
  static std::string Cell(DialogDriver& d, int row, int col) { return d.dialog().GetCell(kList, row, col); }
  int ccA = -1, ccB = -1;
};

TEST_F(LinesTest, DefaultSplitOfKindOneIsProposedWithTheFocusOnOk) {
  const int acc = b.expenses[0];
  ASSERT_TRUE(vouentry::CCSplit::Applies(acc)) << "expenses are under Revenue Accounts";
  SetDefault(acc, 1, {{ccA, 6000}, {ccB, 4000}});
  model::CVoucher v = OneLine(acc, 1000);
  script.Expect(145, [](DialogDriver& d) {
    d.Key(ui::kVkShift);
    // Kind 1 fills in the shares, 60 % and 40 % of 1000, and then waits for OK.
    EXPECT_EQ(Cell(d, 0, 1), "600.00");
    EXPECT_EQ(Cell(d, 1, 1), "400.00");
    EXPECT_EQ(d.FocusId(), ui::kIdOk);
    d.Click(ui::kIdOk);
  });
  vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(v.CostCount(0), 2);
  EXPECT_EQ(v.costSplits[0][0].cost, ccA);
  EXPECT_DOUBLE_EQ(v.costSplits[0][0].amt, 600);
  EXPECT_DOUBLE_EQ(v.costSplits[0][1].amt, 400);
}

TEST_F(LinesTest, DefaultSplitOfKindTwoIsStoredWithoutWaiting) {
  const int acc = b.expenses[0];
  SetDefault(acc, 2, {{ccA, 2500}, {ccB, 5000}});  // 75 % assigned
  model::CVoucher v = OneLine(acc, 800);
  // Nothing is queued for dialog 145: kind 2 must store its shares and return OK by itself.
  vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(v.CostCount(0), 2);
  // 25 % and 50 % of 800 are 200 and 400. The 25 % not assigned stays out of the split and is not
  // spread over the two centres.
  EXPECT_DOUBLE_EQ(v.costSplits[0][0].amt, 200);
  EXPECT_DOUBLE_EQ(v.costSplits[0][1].amt, 400);
}

// The default split's shares are stored on the company's decimals: each
// within a paisa of its exact part (the nearest when the parts do not make
// up the line) and, when they make up 100 %, adding up to the line exactly.
// Checked in whole paise against the exact part percent x line / 10000.
TEST_F(LinesTest, DefaultSplitSharesOffTheDecimalsAreStoredOnThemAndAddUpToTheLine) {
  const int acc = b.expenses[0];
  const int ccC = [&] {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.parent = model::kGrpCostCenter;
    r.name = "Centre C";
    return model::AccList().AddAcc(r);
  }();
  ASSERT_GE(ccC, 0);
  struct Case {
    int64_t line;  // paise
    std::vector<int> percents;
  };
  // The small lines are the hard ones. 10 paise in three parts of about 3.33 round to 3 + 3 + 3 =
  // 9, so one share has to take the missing paisa. The cases of 2500 and 5000 make up only 75 %,
  // where each share is simply rounded. Negative lines check that rounding treats both sides
  // alike.
  const Case cases[] = {{10001, {5000, 5000}},       {-10001, {5000, 5000}},      {10, {3333, 3333, 3334}},
                        {100, {3333, 3333, 3334}},   {5, {2500, 5000}},           {-5, {2500, 5000}},
                        {123457, {1250, 8750}},      {100000, {6000, 4000}},      {7, {3333, 3334, 3333}}};
  const int centres[] = {ccA, ccB, ccC};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::pair<int, int>> shares;
    int64_t whole = 0;
    for (size_t i = 0; i < c.percents.size(); ++i) {
      shares.push_back({centres[i], c.percents[i]});
      whole += c.percents[i];
    }
    SetDefault(acc, 2, shares);
    model::CVoucher v = OneLine(acc, double(c.line) / 100);
    vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    ASSERT_EQ(v.CostCount(0), int(c.percents.size()));
    int64_t sum = 0;
    for (size_t i = 0; i < c.percents.size(); ++i) {
      const double amt = v.costSplits[0][i].amt;
      const int64_t paise = std::llround(amt * 100);
      // Compared exactly, not with a tolerance: a share stored as a fraction of a paisa would pass
      // a loose check and fail here.
      EXPECT_EQ(amt * 100, double(paise)) << "share " << i << " stored " << amt;
      // Percent times paise stays in whole numbers, so the reference figure has no rounding of its
      // own: 3333 x 10 is 33330, that is 3.333 paise.
      const int64_t exact = c.percents[i] * c.line;  // in 1/10000 of a paisa
      const int64_t off = std::llabs(paise * 10000 - exact);
      EXPECT_LT(off, 10000) << "share " << i << " is a paisa or more from its part";
      if (whole != 10000) {
        // With no total to meet there is no reason to move a share, so it may be at most half a
        // paisa off. 25 % of 5 paise is 1.25 and must be stored as 1.
        EXPECT_LE(off, 5000) << "share " << i << " is its part's nearest paisa";
      }
      sum += paise;
    }
    if (whole == 10000) {
      EXPECT_EQ(sum, c.line) << "the shares make up the line";
    }
  }
}

TEST_F(LinesTest, SharesOfACreditLineAreStoredNegativeAndTheRestIsProposed) {
  model::CVoucher v = OneLine(b.expenses[1], -500);
  script.Expect(145, [this](DialogDriver& d) {
    // The line is -500, but the dialog works with the amount unsigned and puts the sign back when
    // it stores.
    EXPECT_EQ(d.Text(kAmount), "500.00");
    for (int i = 0; i < d.dialog().GetCount(kCc); ++i)
      if (d.dialog().GetItemText(kCc, i) == "Centre A") d.Select(kCc, i);
    d.SetText(kAmount, "200");
    d.Click(kAdd);
    // After 200 is added, the rest of the line, 500 - 200, is proposed for the next centre.
    EXPECT_EQ(d.Text(kAmount), "300.00");
    for (int i = 0; i < d.dialog().GetCount(kCc); ++i)
      EXPECT_NE(d.dialog().GetItemText(kCc, i), "Centre A") << "a used centre leaves the list";
    d.Click(ui::kIdOk);
  });
  vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
  dlg.DoModal();
  // The proposed 300 was never added, so OK stores only the one share and leaves the rest without
  // a centre.
  ASSERT_EQ(v.CostCount(0), 1);
  EXPECT_DOUBLE_EQ(v.costSplits[0][0].amt, -200);
  EXPECT_EQ(v.costSplits[0][0].cost, ccA);
}

TEST_F(LinesTest, PercentTypedInTheAmountIsTakenOfTheLine) {
  model::CVoucher v = OneLine(b.expenses[1], 2500);
  script.Expect(145, [](DialogDriver& d) {
    d.SetText(kAmount, "");
    d.Focus(kAmount);
    // Typed key by key, not set as text, because the percent sign itself triggers the conversion:
    // 10 % of the line's 2500 is 250.
    d.Type("10%");
    EXPECT_EQ(d.Text(kAmount), "250.00");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(v.CostCount(0), 0) << "Cancel stores nothing";
}

TEST_F(LinesTest, BalanceSheetAccountNeverOpensTheSplit) {
  model::CVoucher v = OneLine(b.banks[0], 100);
  // A split is put in beforehand, so the test can tell a dialog that leaves the voucher alone from
  // one that clears it on the way out.
  v.costSplits[0].push_back(model::CSplit{100, ccA});
  vouentry::CCSplit dlg(v, 0, {.newLine = true, .readOnly = false});
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(v.CostCount(0), 1) << "the old split stays";
}

TEST_F(LinesTest, ReceiptSettlesTwoBillsAndStoresTheAdjustments) {
  const int party = b.customers[0];
  const int32_t first = Bill(party, 10000, 3);
  const int32_t second = Bill(party, 8000, 4);
  ASSERT_GE(second, 0);
  model::CVoucher v(Date(10));
  v.hdr.type = model::kVtReceipt;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.cash;
  v.lines[0].amt = 15000;
  v.lines[1].acc = party;
  v.lines[1].amt = -15000;
  script.Expect(146, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(kList), 2);
    EXPECT_EQ(Cell(d, 0, 3), "10,000.00 Dr");
    d.Select(kList, 0);
    d.Click(kEdit);
    // No row is selected again before the second click, so the dialog must have moved on to the
    // next bill by itself after the first was adjusted.
    d.Click(kEdit);
    d.Key(ui::kVkShift);
    EXPECT_EQ(d.Text(kOnAccount), "On Account : 0.00 Dr");
    EXPECT_EQ(d.FocusId(), ui::kIdOk);
    d.Click(ui::kIdOk);
  });
  // The amount proposed is the smaller of the bill and what is left of the line: 10,000 of 15,000
  // for the first bill, then 5,000 for the second although its bill is 8,000.
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "10000.00");
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "5000.00") << "what is left of the line";
    d.Click(ui::kIdOk);
  });
  vouentry::CLstOsb dlg(v, 1, nullptr, false);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(v.OsbCount(1), 2);
  // Adjustments take the sign of the line they settle, here a credit, even though they were
  // entered as positive amounts.
  EXPECT_DOUBLE_EQ(v.osbSplits[1][0].amt, -10000);
  EXPECT_EQ(v.osbSplits[1][0].bill, first);
  EXPECT_DOUBLE_EQ(v.osbSplits[1][1].amt, -5000);
  EXPECT_EQ(v.osbSplits[1][1].bill, second);
}

TEST_F(LinesTest, AdjustmentBeyondTheLineIsRefusedAndWhatStaysOnAccountIsAdvised) {
  const int party = b.customers[0];
  Bill(party, 10000, 3);
  Bill(party, 8000, 4);
  model::CVoucher v(Date(10));
  v.hdr.type = model::kVtReceipt;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.cash;
  v.lines[0].amt = 15000;
  v.lines[1].acc = party;
  v.lines[1].amt = -15000;
  // Message 1373 answers the 16,000 typed against a line of 15,000. The advice 1378 comes later,
  // on OK, for the part of the line that no bill takes up.
  host.ExpectMessage(1373);
  host.ExpectRich(1378, false);
  script.Expect(146, [](DialogDriver& d) {
    d.Select(kList, 0);
    d.Click(kEdit);
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    d.SetText(1005, "16000");
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1005), "16000.00") << "asked again with the amount typed";
    d.SetText(1005, "12000");  // beyond the bill's 10,000 but within the line
    d.Click(ui::kIdOk);
  });
  vouentry::CLstOsb dlg(v, 1, nullptr, false);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(v.OsbCount(1), 1);
  EXPECT_DOUBLE_EQ(v.osbSplits[1][0].amt, -12000);
  bool advised = false;
  // The figure is looked for in the text the host was shown: 15,000 - 12,000 leaves 3,000 on
  // account, on the credit side of the line.
  for (const auto& s : host.seen())
    if (s.id == 1378) advised = s.text.find("3,000.00 Cr") != std::string::npos;
  EXPECT_TRUE(advised);
}

TEST_F(LinesTest, DebitLineOfAPartyWithOnlyDebitBillsShowsNothing) {
  const int party = b.customers[0];
  Bill(party, 10000, 3);
  model::CVoucher v = OneLine(party, 500);
  // A debit cannot settle debit bills, so there is nothing to offer: with no handler queued,
  // DoModal has to return Cancel without showing the list.
  vouentry::CLstOsb dlg(v, 0, nullptr, false);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(v.OsbCount(0), 0);
}

// A typed account committed by Enter, Esc or Tab: the line's account (which
// the cash-balance warning reads) once kept the old row's.
TEST_F(LinesTest, TypedAccountIsTheLinesByEnterEscOrTab) {
  const std::string name = model::AccList().GetAccName(b.customers.at(1));
  for (int key : {ui::kVkReturn, ui::kVkEscape, ui::kVkTab}) {
    SCOPED_TRACE(key);
    // The line starts without an account, so finding the second customer in it later proves that
    // the key committed the typed name.
    model::CVoucher v = OneLine(-1, 0);
    v.hdr.date = Date(3);
    script.Expect(143, [&](DialogDriver& d) {
      d.Focus(1044);
      d.Type(name);
      d.Key(key);
      // An ASSERT inside the lambda leaves only the lambda and not the test, so the loop still
      // goes on to the checks after DoModal.
      ASSERT_FALSE(d.Ended()) << "the key closes the list, not the dialog";
      const int sel = d.dialog().GetCurSel(1044);
      ASSERT_GE(sel, 0);
      EXPECT_EQ(d.dialog().GetItemText(1044, sel), name);
      EXPECT_EQ(v.lines[0].acc, b.customers.at(1));  // the change handling ran
      d.Focus(kAmount);
      // The whole text is selected first, so that the typed 100 replaces the amount shown instead
      // of being added to its digits.
      d.dialog().SetEditSel(kAmount, 0, -1);
      d.Type("100");
      d.Click(ui::kIdOk);
    });
    vouentry::CASplit dlg(v, nullptr, 0, {.newLine = true, .readOnly = false}, nullptr);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(v.lines[0].acc, b.customers.at(1));
    // The side is not fixed by this test, so only the size of the amount is compared.
    EXPECT_DOUBLE_EQ(std::fabs(v.lines[0].amt), 100);
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// "Closing:" was set only when the amount took the focus: another account
// picked afterwards kept the first account's balance on show until the
// amount was entered again.
TEST_F(LinesTest, ClosingKeptThePreviousAccountsBalanceAfterAnotherWasPicked) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.parent = model::kGrpDebtors;
  r.name = "Anand Stores";
  const int anand = model::AccList().AddAcc(r);
  r.name = "Bharat Mart";
  const int bharat = model::AccList().AddAcc(r);
  ASSERT_GE(bharat, 0);
  // One bill each, of different size and dated before the voucher's day 3, gives the two accounts
  // balances that cannot be mistaken for one another.
  ASSERT_GE(Bill(anand, 250, 1), 0);
  ASSERT_GE(Bill(bharat, 700, 2), 0);
  model::CVoucher v = OneLine(-1, 0);
  v.hdr.date = Date(3);
  script.Expect(143, [&](DialogDriver& d) {
    d.Focus(1044);
    d.Type("Anand Stores");
    d.Key(ui::kVkEscape);
    d.Focus(kAmount);
    EXPECT_EQ(d.Text(1462), "Closing: 250.00 Dr");
    d.Focus(1044);
    d.Key('A', ui::KeyMods{true, false, false});  // the name shown, replaced
    d.Type("Bharat Mart");
    d.Key(ui::kVkEscape);  // the list closes; the focus stays on the account
    // The focus must still be on the account here. If it had moved to the amount, the balance
    // would be refreshed by that and the next check would prove nothing.
    ASSERT_EQ(d.FocusId(), 1044);
    EXPECT_EQ(v.lines[0].acc, bharat);
    EXPECT_EQ(d.Text(1462), "Closing: 700.00 Dr") << "the account the line names now";
    // With the list already closed, this Escape goes to the dialog and ends it.
    d.Key(ui::kVkEscape);
  });
  vouentry::CASplit dlg(v, nullptr, 0, {.newLine = true, .readOnly = false}, nullptr);
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// The minus key opens the amount's calculator; "100", minus, "150", Enter
// showed "-50" and the line was saved as 50 on its side. A result below
// zero is refused and the line keeps the amount shown.
TEST_F(LinesTest, CalculatorResultBelowZeroInTheLineAmountIsRefusedNotSaved) {
  // Allowed rather than expected, because only one of the two cases shows it. The exact count is
  // checked for each case further down.
  host.AllowMessage(61423);
  struct Case {
    char op;
    const char* keys;  // typed into the calculator, Enter ends it
    bool refused;
    double amount;     // the line's, without its side
  } const cases[] = {{'-', "150", true, 100}, {'+', "50", false, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.op) + c.keys);
    // The host's list of messages grows over both cases, so each one counts from where it started.
    const size_t shown = host.MessageIds().size();
    model::CVoucher v = OneLine(b.customers.at(0), 0);
    v.hdr.date = Date(3);
    script.Expect(143, [&](DialogDriver& d) {
      d.Focus(kAmount);
      d.dialog().SetEditSel(kAmount, 0, -1);
      d.Type("100");
      // Queued from inside the running handler, just before the operator key that opens the
      // calculator while the line dialog is still open.
      script.Expect(103, [&](DialogDriver& calc) {
        calc.Type(c.keys);
        calc.Key(ui::kVkReturn);
      });
      // The key carries the 100 already typed into the calculator as the first figure: 100 - 150
      // is -50 and is refused, leaving 100, while 100 + 50 is taken as 150.
      d.Type(std::string(1, c.op));
      EXPECT_EQ(d.Text(kAmount).find('-'), std::string::npos) << d.Text(kAmount);
      d.Click(ui::kIdOk);
    });
    vouentry::CASplit dlg(v, nullptr, 0, {.newLine = true, .readOnly = false}, nullptr);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    // The refusal is shown exactly once, and a valid result must bring up no message.
    EXPECT_EQ(host.MessageIds().size() - shown, size_t(c.refused ? 1 : 0));
    EXPECT_DOUBLE_EQ(std::fabs(v.lines[0].amt), c.amount);
  }
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

}  // namespace
}  // namespace vouentry_test
