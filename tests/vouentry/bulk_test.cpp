// Bulk entry: the cash book page (types and lines of its vouchers, the
// running balance, refused rows), the generation of Multiple Vouchers rows,
// the hooks that must wait for the end of the change section, and the
// paste copy that clears what a new voucher cannot carry.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "core/amount.h"
#include "core/sync.h"
#include "model/vouchers/voutype.h"
#include "bench/cpvou_seed.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/bulk/cbvou.h"
#include "vouentry/bulk/mulgen.h"
#include "vouentry/bulk/mulvou.h"
#include "vouentry/bulk/pastevou.h"
#include "vouentry/bulk/recondate.h"

namespace vouentry_test {
namespace {

// Dialog tests first queue the expected message answers and a script under the dialog's number,
// then open the dialog; DoModal plays the script's typing and clicks, and the test afterwards
// checks the dialog's rows and the vouchers read back from the store. Row generation, line
// building and the paste copy are also tested by direct calls, with no dialog in between. Signs
// carry the side throughout: money given is negative in a cash book row, and a credited account
// has a negative line. The voucher count taken before a save serves as the id of the first voucher
// it adds.
constexpr int kDate = 1030, kAcc = 1044, kOut = 1618, kIn = 1031, kAdd = 1013, kList = 1004, kAfter = 1665;

// Adds to the voucher entry fixture the steps for the cash book page and two readers of the store.
// Tests of the other bulk dialogs and of the row generator use it as well.
class BulkTest : public VouEntryTest {
 protected:
  // Finds the account by its shown text, so the test does not depend on the order of the list. A
  // missing name is a non-fatal failure: the script goes on with whatever account was selected
  // before.
  static void PickAccount(DialogDriver& d, const std::string& name) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(kAcc); ++i)
      if (g.GetItemText(kAcc, i) == name) {
        d.Select(kAcc, i);
        return;
      }
    ADD_FAILURE() << "no account '" << name << "' offered";
  }
  // Types one row: `given` or `received` (the other 0) from/to `account`.
  void Row(DialogDriver& d, int account, const std::string& given, const std::string& received) {
    // The date field is left alone here; a test that wants another date types it before calling
    // Row.
    PickAccount(d, model::AccList().GetAccName(account));
    d.SetText(kOut, given);
    d.SetText(kIn, received);
    d.Click(kAdd);
  }
  // A failed read is reported but does not stop the test: the caller then gets the voucher as far
  // as it was filled, and its own checks may fail too.
  model::CVoucher Read(int32_t id) {
    model::CVoucher v(0);
    EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    return v;
  }
  double YearBalance(int acc) {
    core::DateRange y;
    core::CurYearRange(y);
    // The period's end goes before its start in this call; both are dates, so swapping them would
    // still compile.
    return model::AccList().GetPeriodBal(acc, y.to, y.from);
  }
};

// Covers both sides of the page in one save. 500 given to an expense becomes a Payment with cash
// at -500, and 2000 received from a bank becomes a Contra with the bank at -2000 and cash at
// +2000.
TEST_F(BulkTest, CashGivenIsAPaymentAndBankReceivedIsAContra) {
  const int32_t before = model::VouList().VouCount();
  const double cashBefore = YearBalance(b.cash);
  // Answers the question raised by OK. It must be queued before DoModal, since the dialog runs to
  // its end inside that call.
  host.ExpectMessage(57700, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "500", "0");
    // A failed ASSERT inside a script leaves only the lambda, not the test, so the checks after
    // DoModal still run.
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "Payment");
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 3), "") << "given money is no debit of the cash account";
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "500.00");
    Row(d, b.banks[0], "0", "2000");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 1), "Contra");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 3), "2,000.00");
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  // The balance after the rows: the year's balance, less 500, plus 2000.
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_NEAR(dlg.RunningBalance(), cashBefore - 500 + 2000, 0.001);
  // Fatal on purpose: the reads below take `before` and `before + 1` as the ids of the two new
  // vouchers, which holds only if exactly two were added.
  ASSERT_EQ(model::VouList().VouCount(), before + 2);
  const model::CVoucher pay = Read(before), contra = Read(before + 1);
  EXPECT_EQ(pay.hdr.type, model::kVtPayment);
  EXPECT_EQ(pay.lines[0].acc, b.cash);
  EXPECT_DOUBLE_EQ(pay.lines[0].amt, -500);
  EXPECT_EQ(pay.lines[1].acc, b.expenses[0]);
  EXPECT_DOUBLE_EQ(pay.lines[1].amt, 500);
  EXPECT_EQ(contra.hdr.type, model::kVtContra);
  // The credited account comes first in a Contra as in a Payment, so here the bank leads and the
  // cash account, first in the Payment, is second.
  EXPECT_EQ(contra.lines[0].acc, b.banks[0]);
  EXPECT_DOUBLE_EQ(contra.lines[0].amt, -2000);
  EXPECT_EQ(contra.lines[1].acc, b.cash);
  EXPECT_DOUBLE_EQ(contra.lines[1].amt, 2000);
  // The stored vouchers must move the balance just as the page foretold: -500 + 2000 = +1500.
  EXPECT_NEAR(YearBalance(b.cash), cashBefore + 1500, 0.001);
}

// The page is cancelled with a row still in its list, so the figure has to come from the pending
// row and not from a saved voucher.
TEST_F(BulkTest, RunningBalanceFallsByTheAmountGiven) {
  const double cashBefore = YearBalance(b.cash);
  host.ExpectMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "500", "0");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  EXPECT_NEAR(dlg.RunningBalance(), cashBefore - 500, 0.001);
}

TEST_F(BulkTest, RowWithoutAccountIsRefusedWith57743) {
  host.ExpectMessage(57743);
  script.Expect(269, [&](DialogDriver& d) {
    // -1 takes away any selection the page made on opening, so Add really finds no account. The
    // list stays empty, and so the Cancel below has no 57701 answer queued.
    d.dialog().SetCurSel(kAcc, -1);
    d.SetText(kOut, "100");
    d.Click(kAdd);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
}

// The editor shows the amount without its sign and puts the sign back on OK: -250 is shown as
// 250.00, and 300 typed comes back as -300. The refused zero must leave the dialog open, as the
// same script then corrects it.
TEST_F(BulkTest, ZeroAmountInTheRowEditorIsRefusedWith1672) {
  vouentry::CbEntry row;
  row.date = Date(3);
  row.type = model::kVtPayment;
  row.amount = -250;
  row.account = b.expenses[0];
  host.ExpectMessage(1672);
  script.Expect(331, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1029), "250.00");
    d.SetText(1029, "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.SetText(1029, "300");
    d.Click(ui::kIdOk);
  });
  // The dialog writes its result into `row` itself, so `row` has to outlive the dialog.
  vouentry::CEdCbEntry dlg(row, true);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_DOUBLE_EQ(row.amount, -300) << "the side stays out-going";
}

// Print-on-save and after-add run once the section has ended, and the
// date question is asked once per date before it: none in the saving pass.
TEST_F(BulkTest, HooksRunAfterTheSectionAndDateQuestionsComeBeforeIt) {
  std::vector<int> depths;
  std::vector<double> printed, after;
  model::VouList().hooks.printOnSave = [&](model::CVoucher& v, int32_t) {
    // A write depth of 0 means that no change section is open at the moment the hook runs.
    depths.push_back(core::Sync().WriteDepth());
    printed.push_back(v.lines[1].amt);
  };
  model::VouList().hooks.afterAdd = [&](model::CVoucher& v, int32_t) {
    depths.push_back(core::Sync().WriteDepth());
    after.push_back(v.lines[1].amt);
  };
  // A date of the year before: each row asks at Add, and the save asks once.
  const std::string earlier = core::DateText(core::MakeDate(b.firstMonth - 2, 10));
  // Allowed rather than expected, because the number of times it is asked is the point of the test
  // and is counted from the host's messages below.
  host.AllowMessage(57742, core::kIdYes);
  host.ExpectMessage(57700, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    d.SetText(kDate, earlier);
    Row(d, b.expenses[0], "100", "0");
    // The date is typed again so that the second row surely carries the earlier date too, whatever
    // Add leaves in the field.
    d.SetText(kDate, earlier);
    Row(d, b.expenses[1], "200", "0");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  int asked = 0;
  for (int id : host.MessageIds()) asked += id == 57742;
  EXPECT_EQ(asked, 3) << "two at Add, one for the date at save, none inside the section";
  // Two vouchers times two hooks. Without this count the loop below would also pass if no hook had
  // run at all.
  ASSERT_EQ(depths.size(), 4u);
  for (int depth : depths) EXPECT_EQ(depth, 0);
  EXPECT_EQ(printed, (std::vector<double>{100, 200})) << "each saved voucher printed once, in order";
  EXPECT_EQ(after, (std::vector<double>{100, 200}));
}

TEST_F(BulkTest, RowsTheStoreRefusesStayInTheList) {
  const int32_t before = model::VouList().VouCount();
  // The hook refuses with 0 and accepts with 1. It looks at the first line, which for a Payment is
  // the credited cash account, so the row of 200 given is matched as -200.
  model::VouList().hooks.beforeAdd = [](model::CVoucher& v) {
    return core::AmtEq(v.lines[0].amt, -200, 2) ? 0 : 1;
  };
  host.ExpectMessage(57700, core::kIdYes);
  host.ExpectMessage(61400);
  // The refused row is still in the list when Cancel is clicked, so leaving the page raises this
  // question.
  host.ExpectMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "100", "0");
    Row(d, b.expenses[1], "200", "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // The saved row has left the list and only the refused one remains, so another OK could not
    // store the first voucher twice.
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "200.00");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
}

// ---- Multiple Vouchers rows ----

vouentry::MulVouPattern Year(int32_t first) {
  vouentry::MulVouPattern p;
  p.from = core::MakeDate(first, 1);
  p.to = core::MakeDate(first + 11, core::DaysInMonth(first + 11));
  p.amount = 1000;
  return p;
}

TEST_F(BulkTest, RowsMonthlyBetweenOneAndFiveGivesTwelveRowsOnThoseDays) {
  const int32_t first = b.firstMonth;
  // A fixed seed makes the drawn days the same on each run with the same generator code.
  std::mt19937 random(7);
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(Year(first), first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  std::set<int32_t> months;
  for (const auto& r : rows) {
    months.insert(core::MonthOf(r.date));
    EXPECT_GE(core::DayOf(r.date), 1);
    EXPECT_LE(core::DayOf(r.date), 5);
    EXPECT_DOUBLE_EQ(r.amount, 1000);
  }
  // Twelve rows in twelve different months means one row for each month, with none doubled or left
  // out.
  EXPECT_EQ(months.size(), 12u);
}

TEST_F(BulkTest, RowsDayBeyondTheMonthGivesItsLastDay) {
  // The year holding February 2028, a leap year.
  int32_t first = b.firstMonth;
  while (first < b.firstMonth + 120 && std::string(core::MonthName(first + 10, 1)) != "February 2028") first += 12;
  // The loop above looks at most ten years ahead; this stops the test if it ran out, since the
  // table of last days below fits only a year with a 29-day February.
  ASSERT_EQ(std::string(core::MonthName(first + 10, 1)), "February 2028");
  std::mt19937 random(1);
  vouentry::MulVouPattern p = Year(first);
  // Both ends at 31 leave no choice of day, so what is tested is the cut to the month's length: 30
  // in April, 29 in this February.
  p.firstDay = p.lastDay = 31;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  const int lastDays[] = {30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29, 31};  // April to March
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(core::MonthOf(rows[size_t(n)].date), first + n);
    EXPECT_EQ(core::DayOf(rows[size_t(n)].date), lastDays[n]) << core::MonthName(first + n, 1);
  }
}

TEST_F(BulkTest, RowsVariedAmountsStayWithinThePercentInStepMultiples) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(42);
  vouentry::MulVouPattern p = Year(first);
  p.kind = vouentry::MulVouPattern::kDaily;
  p.vary = true;
  p.percent = 5;
  p.step = 10;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  // One row a day over the fixture's year, which therefore must not hold a 29 February.
  ASSERT_EQ(rows.size(), 365u);
  std::set<double> seen;
  for (const auto& r : rows) {
    // 5 % of 1000 is 50, so amounts lie from 950 to 1050; in steps of 10 that leaves 11 possible
    // values, of which the 365 rows must show at least 6.
    EXPECT_GE(r.amount, 950);
    EXPECT_LE(r.amount, 1050);
    EXPECT_DOUBLE_EQ(std::fmod(r.amount, 10), 0) << r.amount;
    seen.insert(r.amount);
  }
  EXPECT_GT(seen.size(), 5u) << "the amounts vary";
}

TEST_F(BulkTest, RowsVariationRangeOfZeroGivesTheAmount) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(3);
  vouentry::MulVouPattern p = Year(first);
  p.amount = 0.5;  // 0.5 x 1 % is below one hundredth
  p.vary = true;
  p.percent = 1;
  // The step is far larger than the amount, so rounding to it would turn 0.5 into 0 or 10; with no
  // range to vary in, the amount must come through unrounded.
  p.step = 10;
  std::vector<vouentry::MulVouRow> rows;
  vouentry::GenerateMulVouRows(p, first, random, rows);
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(r.amount, 0.5);
}

TEST_F(BulkTest, RowsDailyRowsAppendedStopAt500) {
  const int32_t first = b.firstMonth;
  std::mt19937 random(5);
  vouentry::MulVouPattern p = Year(first);
  p.kind = vouentry::MulVouPattern::kDaily;
  // 200 rows already there plus 365 days would make 565, so the limit cuts the new ones at 300. A
  // generator that cleared the list first would end at 365, so the 500 proves the appending as
  // well.
  std::vector<vouentry::MulVouRow> rows(200, vouentry::MulVouRow{core::MakeDate(first, 1), 1});
  vouentry::GenerateMulVouRows(p, first, random, rows);
  EXPECT_EQ(rows.size(), 500u);
}

TEST_F(BulkTest, RowsPaymentStartsWithTheCreditedBank) {
  model::CVoucher v(0);
  // The arguments are type, debit account, credit account and amount. A Payment puts the credit
  // line first, a Receipt the debit line; the second call reuses the same voucher, so it must
  // overwrite the lines of the first.
  vouentry::SetMulVouLines(model::kVtPayment, 11, 22, 500, v);
  EXPECT_EQ(v.lines[0].acc, 22);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -500);
  EXPECT_EQ(v.lines[1].acc, 11);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 500);
  vouentry::SetMulVouLines(model::kVtReceipt, 11, 22, 500, v);
  EXPECT_EQ(v.lines[0].acc, 11);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 500);
}

// ---- Paste ----

TEST_F(BulkTest, PastedAuditedReconciledVoucherOpensAsANewOne) {
  const int32_t id = Store(model::kVtPayment, b.expenses[0], b.banks[0], 700, Date(5));
  ASSERT_GE(id, 0);
  model::CVoucher stored = Read(id);
  // The stored original is given a reconciliation date and the audited flag through its header
  // alone, so that the paste has something to clear; its lines stay as stored.
  stored.hdr.reConDate = Date(6);
  stored.hdr.flags |= model::kVfAudited;
  ASSERT_EQ(model::VouList().PutHdr(id, stored.hdr), 1);
  ASSERT_TRUE(bookgen::SeedCopiedVouchers({{id, "Rent"}}));
  const std::string oldNum = stored.hdr.vNum;
  const int32_t before = model::VouList().VouCount();
  // The paste goes round in a loop: the list of copies (197), the voucher entry (141), then the
  // list again. The third script's Cancel is what ends the loop.
  script.Expect(197, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), "Rent");
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "Payment");
    d.Select(kList, 0);
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(197, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  vouentry::RunPasteVoucher();
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  // The original holds an older id, so `before` is the id of the pasted voucher.
  const model::CVoucher copy = Read(before);
  EXPECT_EQ(copy.hdr.reConDate, -1);
  EXPECT_EQ(copy.hdr.flags & model::kVfAudited, 0u);
  EXPECT_NE(copy.hdr.vNum, oldNum) << "the copy takes the next number";
  EXPECT_DOUBLE_EQ(copy.lines[0].amt, stored.lines[0].amt);
  EXPECT_EQ(copy.lines[1].acc, stored.lines[1].acc);
}

// Needs no fixture, as MakePasteCopy is checked on a voucher in memory. Fields are set to values
// other than their cleared ones first, so that a field left untouched shows up.
TEST(PasteCopy, ClearsLinksStatesAndStoredPositions) {
  model::CVoucher v(0);
  v.hdr.vNum = "12";
  v.hdr.flags = model::kVfAudited | model::kVfCanceled | model::kVfAllAdjusted | model::kVfCcVou | model::kVfPostItems;
  v.hdr.cusVouId = 3;
  v.hdr.reConDate = 100;
  v.hdr.billRec = 4;
  v.hdr.adjHead = 5;
  v.hdr.rem = 6;
  v.remark = "kept";
  v.hdr.cASplit = 1;
  v.lines[0].acc = 2;
  v.lines[0].descr = 9;
  v.osbSplits[0].push_back(model::OsbSplit{});
  v.hdr.cISplit = 1;
  v.items[0].basedOnVou = 8;
  v.items[0].adjQty = 3;
  v.newBatch[0] = 1;
  vouentry::MakePasteCopy(v);
  EXPECT_EQ(v.hdr.vNum, "");
  // Of the five flags set above only this one survives: it is kept as part of what the voucher is,
  // while the others record a state or link of the original.
  EXPECT_EQ(v.hdr.flags, uint32_t(model::kVfPostItems));
  // The cleared value here is 0, whereas the date and the stored positions below use -1.
  EXPECT_EQ(v.hdr.cusVouId, 0);
  EXPECT_EQ(v.hdr.reConDate, -1);
  EXPECT_EQ(v.hdr.billRec, -1);
  EXPECT_EQ(v.hdr.adjHead, -1);
  EXPECT_EQ(v.hdr.rem, -1);
  // The text of the remark stays although its stored position, `rem`, is dropped.
  EXPECT_EQ(v.remark, "kept");
  EXPECT_EQ(v.lines[0].acc, 2);
  EXPECT_EQ(v.lines[0].descr, -1);
  EXPECT_TRUE(v.osbSplits[0].empty());
  EXPECT_EQ(v.items[0].basedOnVou, -1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 0);
  EXPECT_EQ(v.newBatch[0], 0);
}

TEST_F(BulkTest, DeleteVouchersChoiceEndsWithTheTickedButton) {
  script.Expect(272, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(1254), 1);
    d.Click(1668);
    d.Click(ui::kIdOk);
  });
  vouentry::CMrkDel dlg;
  // The result is the id of the chosen button and not kIdOk, so a caller has to compare with the
  // button ids.
  EXPECT_EQ(dlg.DoModal(), 1668);
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// Control ids hold only within one dialog: 1031 is the credit account list here but the received
// amount on the cash book page, and 1044 is that page's account list but a total here.
constexpr int kMvType = 1150, kMvDebit = 1032, kMvCredit = 1031, kMvAmount = 1029, kMvFrom = 1980, kMvTo = 1981,
              kMvGenerate = 1543;

// Adds the filling of the Multiple Vouchers dialog to the bulk fixture, so that its tests start
// from the same known batch of three rows.
class MulVouTest : public BulkTest {
 protected:
  // A Payment of 500 from the bank to an expense, generated monthly (days
  // 1 to 5) over the first three months of the year.
  void Batch(DialogDriver& d) {
    d.Select(kMvType, 3);
    // Guards the bare index 3: if the list of types changed its order, the batch would otherwise
    // be of another type. A failure leaves only Batch, and the calling script goes on.
    ASSERT_EQ(d.dialog().GetItemText(kMvType, 3), "Payment");
    SelectIn(d, kMvDebit, b.expenses[0]);
    SelectIn(d, kMvCredit, b.banks[0]);
    d.SetText(kMvAmount, "500");
    d.SetText(kMvFrom, core::DateText(Date(1)));
    // The 28th of the third month lies past day 5, so whichever day is drawn for that month is
    // inside the range and the batch has three rows.
    d.SetText(kMvTo, core::DateText(Date(28, 2)));
    d.Click(kMvGenerate);
  }
  // Same search as PickAccount, but in the list given by `id`, since debit and credit accounts are
  // picked from two lists.
  static void SelectIn(DialogDriver& d, int id, int account) {
    const std::string name = model::AccList().GetAccName(account);
    for (int i = 0; i < d.dialog().GetCount(id); ++i)
      if (d.dialog().GetItemText(id, i) == name) {
        d.Select(id, i);
        return;
      }
    ADD_FAILURE() << "no '" << name << "' in " << id;
  }
};

TEST_F(MulVouTest, PaymentStoresBankCreditAndPartyDebitRowByRow) {
  const int32_t before = model::VouList().VouCount();
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "the dialog stays open for the next batch";
    // Unlike the cash book page, OK here saves and empties the list without closing, so Cancel is
    // needed to end the dialog.
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    EXPECT_TRUE(d.dialog().IsEnabled(kMvType)) << "an empty list frees the type again";
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  ASSERT_EQ(model::VouList().VouCount(), before + 3);
  for (int32_t id = before; id < before + 3; ++id) {
    const model::CVoucher v = Read(id);
    EXPECT_EQ(v.hdr.type, model::kVtPayment);
    EXPECT_EQ(v.lines[0].acc, b.banks[0]);
    EXPECT_DOUBLE_EQ(v.lines[0].amt, -500);
    EXPECT_EQ(v.lines[1].acc, b.expenses[0]);
    EXPECT_DOUBLE_EQ(v.lines[1].amt, 500);
    EXPECT_LE(core::DayOf(v.hdr.date), 5);
  }
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Adding Vouchers"), host.progress.end());
  EXPECT_EQ(host.progressSteps, (std::vector<int>{0, 0, 1, 2})) << "the bar starts at 0, then follows the rows";
}

TEST_F(MulVouTest, RefusedRowsStayAndTheSavedOnesGo) {
  const int32_t before = model::VouList().VouCount();
  const int32_t secondMonth = b.firstMonth + 1;
  // Refuses the middle row of the three, so the test also shows that the rows after a refused one
  // are still tried: the first and third are saved.
  model::VouList().hooks.beforeAdd = [&](model::CVoucher& v) { return core::MonthOf(v.hdr.date) != secondMonth; };
  host.ExpectMessage(61400);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    d.Click(ui::kIdOk);
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_FALSE(d.dialog().IsEnabled(kMvType)) << "the kept row still binds the batch";
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
  EXPECT_EQ(model::VouList().VouCount(), before + 2);
  // The rows can still be read after the dialog has closed, which lets the test check that the
  // kept row is the refused one.
  ASSERT_EQ(dlg.RowCount(), 1);
  EXPECT_EQ(core::MonthOf(dlg.Row(0).date), secondMonth);
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// The reconciliation date may equal the voucher's date, never precede it;
// Clear gives -1 whatever the field holds.
TEST_F(BulkTest, ReconciliationDateNotBeforeTheVoucherDate) {
  // The table tries the limit itself, one day below it, and Clear. In the refused case the script
  // corrects the date to the voucher's own, which must then be accepted in the same dialog.
  const int32_t vouDate = Date(10, 1);
  struct Case {
    int32_t typed;  // -1: Clear instead of a date
    bool refusedFirst;
    int32_t want;
  } cases[] = {
      {vouDate, false, vouDate},
      {vouDate - 1, true, vouDate},
      {-1, false, -1},
  };
  for (const Case& c : cases) {
    int32_t recon = Date(20, 1);
    if (c.refusedFirst) host.ExpectMessage(1372);
    script.Expect(271, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(1653), core::DateText(vouDate));
      EXPECT_EQ(d.Text(1654), core::DateText(Date(20, 1)));
      if (c.typed == -1) {
        // Text that is no date shows that Clear does not read the field. Clear also closes the
        // dialog with kIdOk by itself, hence the return without an OK click.
        d.SetText(1654, "garbage");
        d.Click(1019);
        return;
      }
      d.SetText(1654, core::DateText(c.typed));
      d.Click(ui::kIdOk);
      if (c.refusedFirst) {
        EXPECT_FALSE(d.Ended());
        d.SetText(1654, core::DateText(vouDate));
        d.Click(ui::kIdOk);
      }
    });
    vouentry::CReconDate dlg(&vouDate, &recon);
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(recon, c.want);
  }
}

// With no date yet (-1) the field suggests the voucher's date, but Cancel must not write that
// suggestion back: `recon` stays -1.
TEST_F(BulkTest, ReconciliationDateOfAnUnreconciledVoucherStartsAtItsDate) {
  const int32_t vouDate = Date(7, 2);
  int32_t recon = -1;
  script.Expect(271, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1654), core::DateText(vouDate));
    d.Click(ui::kIdCancel);
  });
  vouentry::CReconDate dlg(&vouDate, &recon);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(recon, -1);
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// A row needs exactly one amount; the page holds at most 100 rows.
TEST_F(BulkTest, CashBookRowNeedsOneAmountAndThePageHoldsAHundred) {
  host.AllowMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    const struct {
      const char* given;
      const char* received;
      int rowsAfter;
    } cases[] = {{"100", "50", 0}, {"0", "0", 0}, {"", "", 0}, {"0", "75", 1}, {"40", "0", 2}};
    for (const auto& c : cases) {
      Row(d, b.expenses[0], c.given, c.received);
      EXPECT_EQ(d.dialog().GetRowCount(kList), c.rowsAfter) << c.given << " / " << c.received;
    }
    // Starts from the 2 rows above and tries 99 more, 101 in all, so the last try meets the full
    // page.
    for (int n = 2; n < 101; ++n) Row(d, b.expenses[0], "1", "0");
    EXPECT_EQ(d.dialog().GetRowCount(kList), 100) << "the 101st row is not taken";
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  ASSERT_EQ(dlg.RowCount(), 100);
  // Received money is stored as +75 and given money as -40, with one signed amount for both
  // fields.
  EXPECT_DOUBLE_EQ(dlg.Row(0).amount, 75);
  EXPECT_DOUBLE_EQ(dlg.Row(1).amount, -40);
}

TEST_F(BulkTest, UntickedFieldsAreEmptiedAndAnAmountFieldStaysInUse) {
  constexpr int kNum = 1267, kBoxNum = 1621, kBoxOut = 1623, kBoxIn = 1624;
  host.AllowMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    d.SetText(kNum, "77");
    d.Click(kBoxNum);
    EXPECT_EQ(d.Text(kNum), "");
    EXPECT_FALSE(d.dialog().IsEnabled(kNum));
    // Unticking one amount is allowed while the other is in use; unticking the second brings the
    // first back, so a row can still get an amount.
    d.Click(kBoxOut);  // out-going off
    EXPECT_FALSE(d.dialog().IsEnabled(kOut));
    d.Click(kBoxIn);  // in-coming off: out-going comes back
    EXPECT_EQ(d.dialog().GetCheck(kBoxOut), 1);
    EXPECT_TRUE(d.dialog().IsEnabled(kOut));
    EXPECT_FALSE(d.dialog().IsEnabled(kIn));
    Row(d, b.expenses[0], "60", "");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  ASSERT_EQ(dlg.RowCount(), 1);
  // The number 77 was typed before its box was unticked; it must not reach the row.
  EXPECT_EQ(dlg.Row(0).vNum, "");
  EXPECT_DOUBLE_EQ(dlg.Row(0).amount, -60);
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// The paste loop runs one dialog object: its second run preselects the
// copy picked in the first.
TEST_F(BulkTest, PasteLoopPreselectsTheLastPick) {
  const int32_t a = Store(model::kVtPayment, b.expenses[0], b.banks[0], 100, Date(5));
  const int32_t c = Store(model::kVtReceipt, b.banks[0], b.customers[0], 300, Date(6));
  ASSERT_GE(a, 0);
  ASSERT_GE(c, 0);
  ASSERT_TRUE(bookgen::SeedCopiedVouchers({{a, "Alpha"}, {c, "Charlie"}}));
  const int32_t before = model::VouList().VouCount();
  script.Expect(197, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCell(kList, 1, 0), "Charlie");
    d.Select(kList, 1);
    d.Click(ui::kIdOk);
  });
  // The entry is cancelled here, yet the loop still returns to the list, so the pick is remembered
  // even if nothing was stored.
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  script.Expect(197, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetSelRow(kList), 1);
    d.Click(ui::kIdCancel);
  });
  vouentry::RunPasteVoucher();
  EXPECT_EQ(model::VouList().VouCount(), before) << "a cancelled paste stores nothing";
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// Generating again asks whether to clear the list, then whether to add to
// it; a variation above 80 % generates nothing and says nothing.
TEST_F(MulVouTest, GenerateAgainClearsOrAppendsAsAnswered) {
  // The answers are queued in the order of the clicks below: No and Yes for the second Generate,
  // Yes for the third, No and No for the fourth. The first Generate meets an empty list and asks
  // nothing.
  host.ExpectMessage(1385, core::kIdNo);
  host.ExpectMessage(1386, core::kIdYes);
  host.ExpectMessage(1385, core::kIdYes);
  host.ExpectMessage(1385, core::kIdNo);
  host.ExpectMessage(1386, core::kIdNo);
  script.Expect(249, [&](DialogDriver& d) {
    Batch(d);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(kMvGenerate);  // No, then Yes: appended
    EXPECT_EQ(d.dialog().GetRowCount(kList), 6);
    EXPECT_EQ(d.Text(1547), "6 vouchers");
    // The total of the six rows: 6 x 500.
    EXPECT_EQ(d.Text(1044), "3,000.00");
    d.Click(kMvGenerate);  // Yes: cleared first
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    d.Click(kMvGenerate);  // No, No: nothing
    EXPECT_EQ(d.dialog().GetRowCount(kList), 3);
    // Empties the list first, so that the last Generate asks no question and a count of 0 shows
    // that 81 % produced no row.
    d.Click(1019);
    d.Click(1532);  // vary
    d.SetText(1060, "81");
    d.Click(kMvGenerate);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    d.Click(ui::kIdCancel);
  });
  vouentry::CMulVou dlg;
  dlg.DoModal();
}

}  // namespace
}  // namespace vouentry_test
