// The ledger, trial balance, bills and ageing procedures over a generated
// company, checked against figures summed straight from the vouchers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "browsers/procs.h"
#include "browsers/sort.h"
#include "core/store/section.h"
#include "core/values/company_context.h"
#include "core/store/sync.h"
#include "model/bills/batch.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/browsers/br_fixture.h"
#include "tests/model/store_fixture.h"

namespace {

using namespace browsers;
using br_test::Layout;
using store_test::StoreTest;
using model::CVoucher;
using model::VouList;

// Fixture for the procedure tests. Generate fills the store, Run builds one report into `run`, and
// VoucherSums works out the expected ledger figures from the vouchers themselves, so a report is
// checked against a sum that does not pass through the code under test.
class ProcTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    // Pins the current date so that results do not hang on the day the tests run. Adding a voucher
    // moves this date, so a test that depends on it sets it again after its last add.
    core::CompanyCtx().curDate = Day(11, 28);
  }
  // Adds `n` generated vouchers.
  void Generate(int n) {
    bookgen::VouGen gen(b, 7);
    CVoucher v(Day(0, 1));
    // One change section without a sync per voucher, as a batch import.
    core::WriteSection section(core::SectionId::kBulkVouchers);
    // Has to be paired with EndNoFlush below, and both stay inside the write section, which ends
    // last.
    core::BeginNoFlush();
    for (int i = 0; i < n; ++i) {
      gen.Next(v);
      const int32_t id = Add(v);
      // EXPECT and not ASSERT: a fatal assertion would return from Generate here and skip
      // EndNoFlush and section.End, leaving the later reads to run with the import still open.
      EXPECT_GE(id, 0) << i;
      gen.Added(v, id);
      // Prunes at 0, 50, 100 and so on, so 400 vouchers prune eight times, the first time right
      // after the first voucher.
      if (i % 50 == 0) gen.Prune();
    }
    core::EndNoFlush();
    section.End();
  }
  // Leaves the finished table, columns and totals in `run`, where the tests read them. `chosen` is
  // the account, group or cost centre the selector works on, and -1 where it needs none. Marks
  // such as run.expand are set before the call and take effect in it.
  void Run(const std::vector<int>& types, int selector, int chosen, int32_t from, int32_t to) {
    br_test::RunSelector(run, types, selector, chosen, from, to);
  }
  // Per voucher id: the sum of `account`'s lines, for vouchers of [from, to]
  // that post to accounts (read straight from the store, in id order).
  std::map<int32_t, double> VoucherSums(int account, int32_t from, int32_t to) {
    // An account whose lines cancel out within a voucher still gets an entry, with 0, because the
    // ledger lists the voucher whatever it adds up to. A voucher without a line of the account
    // gets no entry.
    std::map<int32_t, double> out;
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      CVoucher v(0);
      // An id that cannot be read is skipped, so ids need not be continuous. Only the header and
      // the account lines are needed here.
      if (!VouList().Read(id, v, model::kVpLines)) continue;
      // Both ends of the period count as inside it.
      if (v.hdr.date < from || v.hdr.date > to) continue;
      if (v.hdr.flags & (model::kVfNoPost | model::kVfCanceled)) continue;
      if (!(model::GetVouType(v.hdr.type)->classBits & model::kVcPostAcc)) continue;
      // Kept apart from the sum, since a sum of 0 does not tell "no such line" from "lines that
      // cancel".
      bool has = false;
      double s = 0;
      // cASplit is the number of lines in use; the loop stops there and not at the size of
      // `lines`.
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (v.lines[size_t(l)].acc == account) {
          has = true;
          s += v.lines[size_t(l)].amt;
        }
      if (has) out[id] = s;
    }
    return out;
  }
  BrRun run;
};

// Column types of the ledger, one per column. The tests read cells by position in this list: 0
// holds the voucher id, 2 the date, 7 the voucher's amount and 8 the running balance.
const std::vector<int> kLedger = {7, 17, 4, 4, 0, 0, 2, 5, 5};

TEST_F(ProcTest, LedgerHasEachVoucherOnceWithSumOfLinesAndEndsAtBooksBalance) {
  Generate(400);
  // A voucher with two lines of one account: counted once, with their sum.
  CVoucher twice(Day(3, 5));
  twice.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(twice, b.customers[0], 100);
  bookgen::VouGen::Line(twice, b.customers[0], 18);
  bookgen::VouGen::Line(twice, b.sales, -118);
  const int32_t twiceId = Add(twice);
  ASSERT_GE(twiceId, 0);
  const int acc = b.customers[0];
  const int32_t from = Day(0, 1), to = Day(11, 31);
  Run(kLedger, 22, acc, from, to);
  const std::map<int32_t, double> want = VoucherSums(acc, from, to);
  // One row more than there are vouchers, because row 0 is the opening balance. The loops over
  // vouchers therefore begin at row 1.
  ASSERT_EQ(run.table.RowCount(), int32_t(want.size()) + 1);
  uint32_t f = 0;
  GetCellInt(run, 0, 2, &f);
  EXPECT_EQ(f, uint32_t(kCellOpBal));
  std::map<int32_t, double> got;
  int32_t lastDate = -1;
  for (int32_t r = 1; r < run.table.RowCount(); ++r) {
    const int32_t id = GetCellInt(run, r, 0);
    // Checked before the assignment below, which would overwrite the first amount and hide a
    // second row of the same voucher.
    EXPECT_EQ(got.count(id), 0u) << "voucher " << id << " listed twice";
    got[id] = GetCellAmt(run, r, 7);
    const int32_t date = GetCellInt(run, r, 2);
    // Equal dates are allowed, since several vouchers may fall on one day; only a step back in
    // time fails.
    EXPECT_GE(date, lastDate);
    lastDate = date;
  }
  // Compares ids and amounts exactly, with no tolerance, so a missing voucher, an extra one or a
  // differing sum each fail.
  EXPECT_EQ(got, want);
  EXPECT_DOUBLE_EQ(got[twiceId], 118);
  // The closing figure is reached by two routes: the opening balance plus the vouchers' sums, and
  // the balance the account list keeps. The last row has to agree with both.
  double sum = model::AccList().GetOpeningBal(acc, from, core::RangeYearStart({from, to}));
  for (const auto& [id, a] : want) sum += a;
  const double last = GetCellAmt(run, run.table.RowCount() - 1, 8);
  EXPECT_NEAR(last, sum, 1e-6);
  EXPECT_NEAR(last, model::AccList().GetBal(acc, to), 1e-6) << "the running balance ends at the books' balance";
}

// Builds the same ledger twice, once the usual way and once with a setting that makes it read
// every day, and expects the same rows in the same order.
TEST_F(ProcTest, LedgerByPostedDaysEqualsFullScan) {
  Generate(300);
  const int acc = b.banks[1];
  Run(kLedger, 22, acc, Day(2, 10), Day(8, 20));
  std::vector<std::pair<int32_t, double>> byDays;
  for (int32_t r = 1; r < run.table.RowCount(); ++r) byDays.push_back({GetCellInt(run, r, 0), GetCellAmt(run, r, 7)});
  // Showing unposted vouchers reads every day (there are none here).
  run.cols = Layout(kLedger);
  // The second pass is started by hand because Run offers no way to set vouSel. Columns and
  // definition are made afresh, while the account and the period are those that Run left behind.
  run.def = BrDef{};
  run.def.vouSel = 2;
  ASSERT_EQ(BrStartPass(run), 1);
  InternalBr(run, 22);
  BrEndRows(run);
  std::vector<std::pair<int32_t, double>> scanned;
  for (int32_t r = 1; r < run.table.RowCount(); ++r) scanned.push_back({GetCellInt(run, r, 0), GetCellAmt(run, r, 7)});
  // Without this, two empty ledgers would compare equal and the test would pass having compared
  // nothing.
  EXPECT_FALSE(byDays.empty());
  EXPECT_EQ(byDays, scanned);
}

// A report reads inside a read section of its own: what it read before is
// kept only while no other program commits. A ledger and a trial balance
// built after another process added a voucher show it.
TEST_F(ProcTest, LedgerAndTrialBalanceShowAVoucherAnotherProcessCommittedBeforeThem) {
  Generate(120);
  const int acc = b.banks[0], other = b.customers[1];
  const int32_t from = Day(0, 1), to = Day(11, 31);
  core::Sync().GoNetwork();  // shared use, as on a network
  Run(kLedger, 22, acc, from, to);
  const int32_t rowsBefore = run.table.RowCount();
  const double closingBefore = GetCellAmt(run, rowsBefore - 1, 8);
  const std::string folder = b.folder;
  // Debits the bank and credits the customer, so the bank's balance has to rise by 321.5. The
  // amount has an exact binary form, which lets the search below compare it with ==.
  CVoucher v = Pair(model::kVtJournal, Day(6, 15), acc, other, 321.5);
  // The add runs in a process of its own, so nothing this process did tells it about the voucher.
  // The second Run can show it only by reading the store again.
  const int status = store_test::InAnotherProcess(folder, [&] { return VouList().Add(v, {.skipAfterHook = true}) != 0; });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;
  Run(kLedger, 22, acc, from, to);
  ASSERT_EQ(run.table.RowCount(), rowsBefore + 1);
  EXPECT_NEAR(GetCellAmt(run, run.table.RowCount() - 1, 8), closingBefore + 321.5, 1e-6);
  bool listed = false;
  for (int32_t r = 1; r < run.table.RowCount(); ++r) listed |= GetCellAmt(run, r, 7) == 321.5 && GetCellInt(run, r, 2) == Day(6, 15);
  EXPECT_TRUE(listed) << "the other process's voucher is not in the ledger";
  // The trial balance's closing column (5) of the bank moved as much.
  Run({8, 3, 5, 5, 5, 5}, 0, -1, from, to);
  bool found = false;
  for (int32_t r = 0; r < run.table.RowCount(); ++r)
    if ((GetCellInt(run, r, 0) & 0xffff) == acc) {
      found = true;
      EXPECT_NEAR(GetCellAmt(run, r, 5), closingBefore + 321.5, 1e-6);
    }
  EXPECT_TRUE(found);
}

// Checks each row's opening, debit, credit and closing, and then the sums down the columns. The
// period starts at Day(3, 1) so that the opening column has earlier vouchers to carry.
TEST_F(ProcTest, TrialBalanceFiguresEqualSumsOfVoucherLines) {
  Generate(400);
  const int32_t from = Day(3, 1), to = Day(9, 30);
  Run({8, 3, 5, 5, 5, 5}, 0, -1, from, to);
  // Independent: per account, debits and credits of the period and the
  // balance before it, summed from the stored vouchers' lines.
  std::map<int, double> dr, cr, before;
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    CVoucher v(0);
    // Neither flags nor type are tested here, unlike in VoucherSums: each voucher that can be read
    // and is dated up to `to` counts with all its lines.
    if (!VouList().Read(id, v, model::kVpLines) || v.hdr.date > to) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const model::ASplit& line = v.lines[size_t(l)];
      // Debits are positive and credits negative in the store, while the report shows both as
      // positive. A line of -250 within the period adds 250 to `cr`; the same line before the
      // period takes 250 from `before`.
      if (v.hdr.date < from) before[line.acc] += line.amt;
      else if (line.amt > 0) dr[line.acc] += line.amt;
      else cr[line.acc] -= line.amt;
    }
  }
  // Guards the loop below, which would pass without checking anything if the table were empty.
  ASSERT_GT(run.table.RowCount(), 10);
  double totalClosing = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    const int acc = GetCellInt(run, r, 0) & 0xffff;
    SCOPED_TRACE(model::AccList().GetAccName(acc));
    EXPECT_NEAR(GetCellAmt(run, r, 2), before[acc], 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 3), dr[acc], 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 4), cr[acc], 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 5), before[acc] + dr[acc] - cr[acc], 1e-6);
    EXPECT_EQ(GetCellInt(run, r, 1), model::AccList().GetGroup(acc));
    totalClosing += GetCellAmt(run, r, 5);
  }
  // Each voucher's lines add to zero, so the closing balances of all the rows cancel out.
  EXPECT_NEAR(totalClosing, 0, 1e-6) << "balanced vouchers and no openings";
  double allDr = 0;
  for (const auto& [a, d] : dr)
    if (model::AccList().GetKind(a) == 0) allDr += d;
  EXPECT_NEAR(run.cols[3].totalDr, allDr, 1e-6) << "the debit column's total";
}

TEST_F(ProcTest, GroupTrialBalanceGroupsSumTheirAccounts) {
  Generate(300);
  const int32_t from = Day(2, 1), to = Day(8, 30);
  // Marks choose how far a group is opened. They are set before Run, and a group below one marked
  // 3 needs a mark of its own, as the creditors get here.
  run.expand[14] = 1;  // Current Assets: every account below it
  run.expand[15] = 3;  // Current Liabilities: its groups, each by its own mark
  run.expand[model::kGrpCreditors] = 3;
  Run({8, 3, 5, 5, 5, 5}, 3, -1, from, to);
  std::map<int, double> closing;  // straight from the vouchers
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    CVoucher v(0);
    // There is no lower date limit: a closing balance also holds what was posted before `from`.
    if (!VouList().Read(id, v, model::kVpLines) || v.hdr.date > to) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l) closing[v.lines[size_t(l)].acc] += v.lines[size_t(l)].amt;
  }
  int groups = 0, accounts = 0;
  double topLevel = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    const int32_t label = GetCellInt(run, r, 0, &f);
    // A label packs the row's kind above the number: 0x30005 is kind 3, an account, with number 5.
    // Any other kind is taken as a group in this report.
    const int kind = (label >> 16) & 0xff, id = label & 0xffff;
    double want = 0;
    if (kind == 3) {
      ++accounts;
      want = closing[id];
    } else {
      ++groups;
      // A group's row must equal the sum of the accounts under it, whether or not those accounts
      // have rows of their own, so it is added up from the vouchers and not from the table.
      for (const auto& [a, c] : closing)
        if (model::AccList().GetKind(a) == 0 && model::AccList().IsUnder(a, id)) want += c;
      uint32_t cf = 0;
      GetCellAmt(run, r, 5, &cf);
      // Only rows with no level bits are added. A nested group is already contained in its parent,
      // and adding both would count its accounts twice.
      if ((cf & kCellLevel) == 0) topLevel += GetCellAmt(run, r, 5);
    }
    EXPECT_NEAR(GetCellAmt(run, r, 5), want, 1e-6) << std::hex << label;
  }
  EXPECT_GT(groups, 3);
  EXPECT_GT(accounts, 10);
  EXPECT_NEAR(topLevel, 0, 1e-6) << "the top-level groups balance";
}

// Money in and out is booked against the other side of each voucher that touches cash or a bank,
// and the expected figures are gathered the same way from the stored lines.
TEST_F(ProcTest, CashFlowTreeCountsMoneyInAndOutOfOtherAccounts) {
  Generate(300);
  const int32_t from = Day(0, 1), to = Day(11, 31);
  Run({8, 5, 5, 5}, 28, -1, from, to);
  auto cashBank = [](int a) {
    return model::AccList().IsUnder(a, model::kGrpCash) || model::AccList().IsUnder(a, model::kGrpBank) ||
           model::AccList().IsUnder(a, model::kGrpBankOd);
  };
  std::map<int, double> in, out;
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    CVoucher v(0);
    // Contra vouchers are left out of the flow altogether, before their lines are looked at.
    if (!VouList().Read(id, v, model::kVpLines) || v.hdr.type == model::kVtContra) continue;
    bool touches = false;
    // The whole voucher has to be searched first, because the cash or bank line may come after the
    // line it pays for.
    for (int l = 0; l < v.hdr.cASplit; ++l) touches = touches || cashBank(v.lines[size_t(l)].acc);
    if (!touches) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const model::ASplit& line = v.lines[size_t(l)];
      if (cashBank(line.acc)) continue;
      // A credit to the other account means money came in. A receipt of 100 from a customer
      // carries -100 on the customer's line and so adds 100 to `in`.
      if (line.amt < 0) in[line.acc] -= line.amt;
      else out[line.acc] += line.amt;
    }
  }
  int rows = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    const int32_t label = GetCellInt(run, r, 0);
    // Group rows repeat what their accounts hold, so only account rows are compared.
    if (((label >> 16) & 0xff) != 3) continue;
    const int acc = label & 0xffff;
    ++rows;
    EXPECT_NEAR(GetCellAmt(run, r, 1), in[acc], 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 2), out[acc], 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 3), in[acc] - out[acc], 1e-6);
  }
  EXPECT_GT(rows, 5);
}

TEST_F(ProcTest, TrialBalanceSortedOnClosingDescending) {
  Generate(200);
  Run({8, 3, 5, 5, 5, 5}, 0, -1, Day(0, 1), Day(11, 31));
  // Sorts on column 5, the closing balance, with 0 for descending order.
  run.def.sortKeys[0] = {5, 0};
  ASSERT_EQ(SortTable(run, {}), 1);
  // Each row is compared with the one before it. The small allowance keeps rounding differences
  // between nearly equal balances from failing the test.
  for (int32_t r = 1; r < run.table.RowCount(); ++r)
    EXPECT_GE(GetCellAmt(run, r - 1, 5) + 0.001, GetCellAmt(run, r, 5));
}

class BillsTest : public ProcTest {
 protected:
  // Adds a sales voucher that opens a bill on the party and returns its id, which is also the
  // bill's number for adjustments. The party, the flag and amtParty are all filled in besides the
  // lines that Pair makes.
  int32_t Bill(int party, int32_t date, double amt) {
    CVoucher v = Pair(model::kVtSales, date, party, b.sales, amt);
    v.hdr.party = party;
    v.hdr.flags = model::kVfCreateOsb;
    v.hdr.amtParty = amt;
    return Add(v);
  }
};

// The bill stays open at its full 1000 because the receipt names no bill, while the balance is
// 1000 - 300 = 700. The difference, 700 - 1000 = -300, has to appear as a row of its own so that
// the list adds up to the balance.
TEST_F(BillsTest, PendingBillsBeyondBalanceLeaveNegativeOnAccount) {
  const int party = b.customers[0];
  const int32_t bill = Bill(party, Day(2, 1), 1000);
  ASSERT_GE(bill, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(3, 1), b.banks[0], party, 300);  // not adjusted
  ASSERT_GE(Add(receipt), 0);
  ASSERT_DOUBLE_EQ(model::AccList().GetBal(party, -1), 700);
  // Set again because the two adds above have moved it.
  core::CompanyCtx().curDate = Day(11, 28);
  Run({7, 17, 4, 0, 2, 0, 5, 5, 6, 6, 6}, 23, party, Day(0, 1), Day(11, 31));
  ASSERT_EQ(run.table.RowCount(), 2);
  EXPECT_EQ(GetCellInt(run, 0, 0), bill);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 7), 1000);
  uint32_t f = 0;
  EXPECT_EQ(GetCellInt(run, 0, 8, &f), core::DaysBetween(Day(2, 1), Day(11, 31))) << "to the as-on date";
  EXPECT_EQ(f, uint32_t(kCellBold));
  GetCellInt(run, 1, 4, &f);
  EXPECT_EQ(f, uint32_t(kCellFixedText));
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 1, 7), -300);
  EXPECT_EQ(GetRowFlags(run, 1) & kCellCont, uint32_t(kCellCont)) << "joined to the last bill's group";
}

TEST_F(BillsTest, StatementOfMarkedPartiesTotalsToTheirBalance) {
  const int party = b.customers[3];
  const int32_t bill = Bill(party, Day(2, 1), 1000);
  ASSERT_GE(bill, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(3, 1), b.banks[0], party, 300);
  model::OsbSplit adj;
  // Takes up 200 of the 300 received. The sign is opposite to the bill's, and index 1 is the
  // receipt's second line, the one that credits the party.
  adj.amt = -200;
  adj.bill = bill;
  receipt.osbSplits[1].push_back(adj);
  // The line's own count must match the number of splits pushed for it.
  receipt.lines[1].nOsbSplit = 1;
  const int32_t rid = Add(receipt);
  ASSERT_GE(rid, 0);
  // Clears all the marks first, so that the one set next is the only one and the statement takes
  // just this party.
  for (int a = 0; a < model::AccList().GetRecCount(); ++a) model::AccList().SetWork(a, 0);
  model::AccList().SetWork(party, 1);
  Run({2, 7, 17, 4, 0, 2, 0, 5, 5, 6, 6, 6}, 57, -1, Day(0, 1), Day(11, 31));
  ASSERT_EQ(run.table.RowCount(), 6) << "two headings, the bill, its adjustment, on account, the total";
  EXPECT_EQ(GetRowFlags(run, 0), uint32_t(kCellTotalRow));
  EXPECT_EQ(GetRowFlags(run, 1), uint32_t(kCellTotalRow | 2));
  EXPECT_EQ(GetCellInt(run, 2, 1), bill);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 2, 8), 800) << "pending after the adjustment";
  EXPECT_EQ(GetRowFlags(run, 3) & kCellCont, uint32_t(kCellCont)) << "the adjustment follows its bill";
  EXPECT_EQ(GetCellInt(run, 3, 1), rid);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 3, 7), -200);
  uint32_t f = 0;
  GetCellInt(run, 4, 0, &f);
  EXPECT_EQ(f, uint32_t(kCellFixedText));
  // The balance is 1000 - 300 = 700 and the bill has 800 pending, so 700 - 800 = -100 is left on
  // account. That is the part of the receipt that was not adjusted.
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 4, 8), -100);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 5, 8), 1000 - 300) << "the party's balance from its two vouchers";
}

// The statement listed every account whose work mark was set (every item
// and ledger after a company open), counted each party's total row into the
// Pending total a second time, netted the adjustments into the Bill Amount
// total and named no party on the party's heading row.
// Without marks the statement lists every party with an open bill or a
// balance: it once left out every party not kept bill by bill.
TEST_F(BillsTest, StatementListsMarkedPartiesElseEveryPartyWithSomethingOpenAndTotalsEachColumnOnce) {
  // Reads the account, changes only the bill-by-bill setting and writes it back, so its other
  // fields stay. A failed ASSERT leaves just this lambda: the test is marked failed but runs on.
  auto billByBill = [](int a) {
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(a, r));
    model::PartyInfo info = r.Party();
    info.billByBill = 1;
    r.SetParty(info);
    ASSERT_EQ(model::AccList().ModifyAcc(a, r), 1);
  };
  // Four kinds of party: one with bills, adjustments and money on account, one with nothing at
  // all, one with a balance but not kept bill by bill, and a supplier whose figures are negative.
  const int anand = b.customers[0], idle = b.customers[1], plain = b.customers[2], supplier = b.suppliers[0];
  for (int a : {anand, idle, supplier}) billByBill(a);
  const int32_t bill = Bill(anand, Day(2, 1), 1000);
  const int32_t second = Bill(anand, Day(2, 5), 450);
  ASSERT_GE(bill, 0);
  ASSERT_GE(second, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(3, 1), b.banks[0], anand, 300);
  model::OsbSplit adj;
  adj.amt = -300;
  adj.bill = bill;
  receipt.osbSplits[1].push_back(adj);
  receipt.lines[1].nOsbSplit = 1;
  ASSERT_GE(Add(receipt), 0);
  CVoucher onAccount = Pair(model::kVtReceipt, Day(3, 2), b.banks[0], anand, 100);  // adjusts nothing
  ASSERT_GE(Add(onAccount), 0);
  CVoucher purchase = Pair(model::kVtPurchase, Day(2, 3), b.purchase, supplier, 800);
  purchase.hdr.party = supplier;
  purchase.hdr.flags = model::kVfCreateOsb;
  purchase.hdr.amtParty = -800;
  const int32_t pbill = Add(purchase);
  ASSERT_GE(pbill, 0);
  CVoucher payment = Pair(model::kVtPayment, Day(3, 3), supplier, b.banks[0], 250);
  // The payment debits the supplier on its first line, hence index 0 and a positive amount: it
  // brings the bill of -800 to -550. `adj` is used again, so both its fields are set anew.
  adj.amt = 250;
  adj.bill = pbill;
  payment.osbSplits[0].push_back(adj);
  payment.lines[0].nOsbSplit = 1;
  ASSERT_GE(Add(payment), 0);
  CVoucher journal = Pair(model::kVtJournal, Day(3, 4), plain, b.sales, 75);  // not bill by bill
  ASSERT_GE(Add(journal), 0);

  // By hand: each party's open bills and balance.
  struct Figures {
    double bills, balance;
  };
  // Worked out: the first party has bills of 1450 and a balance of 1050, the supplier -800 and
  // -550, the third 0 and 75. With no marks the columns must therefore total 650 and 575.
  const std::map<int, Figures> own = {{anand, {1000 + 450, 1000 + 450 - 300 - 100}},
                                      {supplier, {-800, -800 + 250}},
                                      {plain, {0, 75}}};
  std::vector<int> every = {anand, supplier, plain};  // in the list's order: by account
  std::sort(every.begin(), every.end());
  struct Case {
    const char* what;
    std::vector<int> marks;
    std::vector<int> listed;
  };
  const Case cases[] = {
      {"no marks: every party with something open, bill by bill or not", {}, every},
      {"a sticker count on an item is no choice of parties", {b.items[0]}, every},
      {"the marked party alone", {supplier}, {supplier}},
      {"a marked party with nothing open", {idle}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Marks outlast a run, so each case starts by clearing them; otherwise a party marked for one
    // case would be listed in the next.
    for (int a = 0; a < model::AccList().GetRecCount(); ++a) model::AccList().SetWork(a, 0);
    for (int a : c.marks) model::AccList().SetWork(a, 1);
    Run({2, 7, 17, 4, 0, 2, 0, 5, 5, 6, 6, 6}, 57, -1, Day(0, 1), Day(11, 31));
    std::vector<int> listed;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      // These exact flags pick out a party's heading row. Bills, adjustments and total rows are
      // passed over.
      if (GetRowFlags(run, r) != uint32_t(kCellTotalRow | 2)) continue;
      const int party = GetCellInt(run, r, 0);
      listed.push_back(party);
      EXPECT_EQ(GetCellInt(run, r, 5), party) << "the heading names its party";
    }
    EXPECT_EQ(listed, c.listed);
    double bills = 0, balances = 0;
    for (int a : c.listed) {
      bills += own.at(a).bills;
      balances += own.at(a).balance;
    }
    const BrCol& amount = run.cols[7];
    const BrCol& pending = run.cols[8];
    // Debit and credit totals are kept apart, so the net is compared. For the supplier alone that
    // is -800 here and -550 in the pending column.
    EXPECT_NEAR(amount.totalDr - amount.totalCr, bills, 0.001) << "Bill Amount: the bills themselves";
    EXPECT_NEAR(pending.totalDr - pending.totalCr, balances, 0.001) << "Pending: each party once";
  }
}

TEST_F(BillsTest, AgeingPutsBillsIntoSlabsByDays) {
  // Three limits make four slabs, the last for anything beyond 90 days, and a total column follows
  // them.
  br_test::SetSlabs({30, 60, 90});
  const int party = b.customers[1];
  const int32_t end = Day(10, 30);
  ASSERT_GE(Bill(party, core::AddDays(end, -45), 250), 0);
  ASSERT_GE(Bill(party, core::AddDays(end, -120), 400), 0);
  ASSERT_GE(Bill(party, core::AddDays(end, 5), 999), 0) << "after the period end: not counted";
  Run({2, 5, 5, 5, 5, 5}, 33, -1, Day(0, 1), end);
  ASSERT_EQ(run.table.RowCount(), 1);
  EXPECT_EQ(GetCellInt(run, 0, 0), party);
  // The bill 45 days old falls between 30 and 60, the one of 120 days beyond 90, and the total is
  // 250 + 400 = 650. The bill of 999 appears nowhere.
  const double want[] = {0, 250, 0, 400, 650};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 1 + k), want[k]) << k;
}

// Each Dr/Cr selector takes its own side: reconciliation's pending credits
// are money out of the bank and its debits money in; ageing's debit rows are
// the customers' bills and its credit rows the suppliers'.
TEST_F(BillsTest, DrCrSelectorsTakeTheirOwnSide) {
  br_test::SetSlabs({30, 60, 90});
  const int bank = b.banks[0];
  CVoucher in = Pair(model::kVtReceipt, Day(1, 2), bank, b.customers[0], 300);
  CVoucher out = Pair(model::kVtPayment, Day(1, 3), b.suppliers[0], bank, 120);
  const int32_t receipt = Add(in), payment = Add(out);
  ASSERT_GE(receipt, 0);
  ASSERT_GE(payment, 0);
  const int cust = b.customers[1], supp = b.suppliers[1];
  ASSERT_GE(Bill(cust, Day(2, 1), 250), 0);
  CVoucher purchase = Pair(model::kVtPurchase, Day(2, 3), b.purchase, supp, 800);
  purchase.hdr.party = supp;
  purchase.hdr.flags = model::kVfCreateOsb;
  purchase.hdr.amtParty = -800;
  ASSERT_GE(Add(purchase), 0);
  const std::vector<int> reco = {7, 17, 4, 0, 0, 2, 1, 5}, ageing = {2, 5, 5, 5, 5, 5};
  struct Case {
    int selector;
    // A reference to one of the two lists above, which therefore have to outlive the cases.
    const std::vector<int>& types;
    int chosen;
    std::set<int32_t> want;  // voucher ids, or parties
  };
  const Case cases[] = {
      {kSelRecoPending, reco, bank, {receipt, payment}},
      {kSelRecoPendingCredits, reco, bank, {payment}},
      {kSelRecoPendingDebits, reco, bank, {receipt}},
      {kSelAgeingBoth, ageing, -1, {cust, supp}},
      {kSelAgeingDebit, ageing, -1, {cust}},
      {kSelAgeingCredit, ageing, -1, {supp}},
  };
  for (const Case& c : cases) {
    Run(c.types, c.selector, c.chosen, Day(0, 1), Day(10, 30));
    std::set<int32_t> got;
    // Column 0 holds a voucher id in the reconciliation and a party in the ageing. Gathering into
    // a set makes the order of the rows irrelevant.
    for (int32_t r = 0; r < run.table.RowCount(); ++r) got.insert(GetCellInt(run, r, 0));
    EXPECT_EQ(got, c.want) << "selector " << c.selector;
  }
}

// Outstanding Bills counted Days and Overdue to the company's current date
// while its heading says "Ason" another date (the ageing counts to that
// date): a bill 18 days old on the as-on date showed the days to today.
// Every list of bills now counts to the as-on date of its heading.
TEST_F(BillsTest, OutstandingBillsCountedDaysToTheCurrentDateUnderAnAsOnHeading) {
  const int party = b.customers[2];
  model::AccRec rec;
  ASSERT_TRUE(model::AccList().GetAcc(party, rec));
  model::PartyInfo info = rec.Party();
  info.crLimit = 10;  // credit days
  rec.SetParty(info);
  ASSERT_EQ(model::AccList().ModifyAcc(party, rec), 1);
  // One month: the as-on date the 20th, today the 28th of a later month.
  const int32_t asOn = Day(9, 20);
  const struct {
    // With 10 credit days, a bill 18 days old is 18 - 10 = 8 days overdue. One 5 days old is still
    // within its credit and shows 0, not -5.
    int32_t date;
    int32_t days, overdue;  // counted by hand to the 20th
  } bills[] = {{Day(9, 2), 18, 8}, {Day(9, 15), 5, 0}, {Day(9, 20), 0, 0}};
  std::map<int32_t, std::pair<int32_t, int32_t>> want;
  for (const auto& bill : bills) {
    const int32_t id = Bill(party, bill.date, 100);
    ASSERT_GE(id, 0);
    want[id] = {bill.days, bill.overdue};
  }
  core::CompanyCtx().curDate = Day(11, 28);  // an add moves it to the voucher's date
  const struct {
    const char* what;
    int selector, chosen;
  } lists[] = {{"the party's open bills", 23, party},
               {"every open bill", 58, -1},
               {"the open debit bills", 24, -1},
               {"a group's open bills", 48, model::kGrpDebtors},
               {"the bills of the period", 13, -1},
               {"the party's bills of the period", 59, party}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.what);
    // All six lists are run with the same columns, so one check serves them: 8 is the days, 9 the
    // credit days and 10 the days overdue.
    Run({7, 17, 4, 0, 2, 0, 5, 5, 6, 6, 6}, list.selector, list.chosen, Day(0, 1), asOn);
    std::map<int32_t, std::pair<int32_t, int32_t>> shown;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const int32_t id = GetCellInt(run, r, 0);
      // Rows that are not one of the three bills are passed over. A bill that is missing still
      // fails, because `shown` then lacks an entry that `want` has.
      if (!want.count(id)) continue;
      shown[id] = {GetCellInt(run, r, 8), GetCellInt(run, r, 10)};
      EXPECT_EQ(GetCellInt(run, r, 9), 10) << "credit days";
    }
    EXPECT_EQ(shown, want);
  }
}

TEST_F(ProcTest, ReceiptsAndPaymentsCountAnOpeningOverdraft) {
  model::AccRec od;
  model::CAccList::InitAccRec(od);
  od.name = "Overdraft";
  od.parent = model::kGrpBankOd;
  // A negative opening is a credit balance, here 200 owed to the bank.
  od.opBal = -200;
  const int odAcc = model::AccList().AddAcc(od);
  ASSERT_GE(odAcc, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(2, 1), b.banks[0], b.customers[0], 100);
  ASSERT_GE(Add(receipt), 0);
  Run({8, 5, 8, 5}, 60, -1, Day(0, 1), Day(11, 31));
  std::map<int32_t, double> left, right;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    const int32_t l = GetCellInt(run, r, 0, &f);
    // The report is two lists side by side. Where one has no entry on a row its label cell is
    // blank, and reading it as a label would add a false entry to the map.
    if (!(f & kCellBlank)) left[l] = GetCellAmt(run, r, 1);
    const int32_t rl = GetCellInt(run, r, 2, &f);
    if (!(f & kCellBlank)) right[rl] = GetCellAmt(run, r, 3);
  }
  EXPECT_DOUBLE_EQ(right[0x180000 | model::kGrpBankOd], 200) << "the opening overdraft on the right";
  EXPECT_DOUBLE_EQ(right[0x1a0000 | model::kGrpBank], 100) << "closing bank balance";
  EXPECT_DOUBLE_EQ(left[0x20000 | 14], 100) << "received from a debtor (Current Assets)";
  EXPECT_DOUBLE_EQ(left[0x1a0000 | model::kGrpBankOd], 200) << "closing overdraft";
  double l = 0, r = 0;
  for (const auto& [k, v] : left) l += v;
  for (const auto& [k, v] : right) r += v;
  EXPECT_DOUBLE_EQ(r, 300) << "the overdraft counts into the total";
  // Both sides come to 300: received 100 plus closing overdraft 200 on the left, opening overdraft
  // 200 plus closing bank 100 on the right.
  EXPECT_DOUBLE_EQ(l, r);
}

TEST_F(ProcTest, DocumentWithOnlyItsSecondLinePendingGivesOneRow) {
  CVoucher order(Day(3, 2));
  order.hdr.type = model::kVtPOIn;
  order.hdr.party = b.customers[0];
  for (int i = 0; i < 3; ++i) {
    model::ISplit& l = order.items[size_t(i)];
    model::CVouList::InitISplit(l);
    l.item = b.items[size_t(i)];
    // Quantities are -2, -3 and -4, so at a rate of 10 the amounts are -20, -30 and -40. Together
    // they make the 90 that the two account lines carry.
    l.qty = -(i + 2.0);
    l.rate = 10;
    l.amt = l.qty * l.rate;
    l.acc = b.sales;
  }
  order.hdr.cISplit = 3;
  bookgen::VouGen::Line(order, b.customers[0], 90);
  bookgen::VouGen::Line(order, b.sales, -90);
  order.hdr.amtParty = 90;
  const int32_t id = Add(order);
  ASSERT_GE(id, 0);
  CVoucher stored(0);
  // Read back in full because RewriteLines is given the whole voucher, not just the changed lines.
  ASSERT_EQ(VouList().Read(id, stored, model::kVpAll), 1);
  // A line whose adjusted quantity equals its quantity has nothing pending. Only the middle line,
  // with -3, is left open.
  stored.items[0].adjQty = stored.items[0].qty;  // taken up
  stored.items[2].adjQty = stored.items[2].qty;
  ASSERT_EQ(VouList().RewriteLines(id, stored), 1);
  Run({7, 17, 4, 0, 0, 2, 2, 5, 5, 5, 0}, 38, -1, Day(0, 1), Day(11, 31));
  ASSERT_EQ(run.table.RowCount(), 1);
  // The row carries no flags: although it shows the second line, it is the first row of its
  // document and must not be marked as joined to one above.
  EXPECT_EQ(GetRowFlags(run, 0), 0u);
  EXPECT_EQ(GetCellInt(run, 0, 0), id);
  EXPECT_EQ(GetCellInt(run, 0, 6), b.items[1]);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 8), -3) << "the whole second line is pending";
  // Without item lines: the document once.
  Run({7, 17, 4, 0, 0, 2, 5, 0}, 16, -1, Day(0, 1), Day(11, 31));
  ASSERT_EQ(run.table.RowCount(), 1);
  EXPECT_EQ(GetCellTextValue(run, 0, 4), "Purchase Order In");
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 6), 90);
  // Another type's selector lists nothing.
  Run({7, 17, 4, 0, 0, 2, 5, 0}, 15, -1, Day(0, 1), Day(11, 31));
  EXPECT_EQ(run.table.RowCount(), 0);
}

TEST_F(ProcTest, BatchExpiresShelfLifeLessOneDayAfterMaking) {
  model::BatchRec rec;
  model::CBatchList::InitBatchRec(rec, Day(1, 10));
  rec.item = b.items[0];
  rec.name = "B-1";
  rec.nDays = 30;
  const int32_t batch = model::BatchList().Append(rec);
  ASSERT_GE(batch, 0);
  ASSERT_EQ(model::BatchList().AddQty(batch, b.items[0], 5), 1);
  Run({0, 2, 4, 4, 6, 5}, 26, -1, Day(0, 1), Day(11, 31));
  ASSERT_EQ(run.table.RowCount(), 1);
  EXPECT_EQ(GetCellTextValue(run, 0, 0), "B-1");
  // The day of making counts as the first of the 30, so expiry lies 29 days after it.
  EXPECT_EQ(core::DaysBetween(GetCellInt(run, 0, 2), GetCellInt(run, 0, 3)), 29) << "day 10 + 30 days: day 39";
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 5), 5);
}

TEST_F(ProcTest, CostCentreStatementTakesOnlyTheCentresShares) {
  model::AccRec cc;
  model::CAccList::InitAccRec(cc);
  cc.name = "Branch North";
  cc.parent = model::kGrpCostCenter;
  const int centre = model::AccList().AddAcc(cc);
  ASSERT_GE(centre, 0);
  CVoucher v = Pair(model::kVtJournal, Day(2, 3), b.expenses[0], b.capital, 500);
  model::CSplit share;
  share.cost = centre;
  // The centre bears 120 of the line's 500. The statement must show 120, neither the whole line
  // nor anything of the second voucher, which has no share.
  share.amt = 120;
  v.costSplits[0].push_back(share);
  v.lines[0].nCostSplit = 1;
  ASSERT_GE(Add(v), 0);
  CVoucher other = Pair(model::kVtJournal, Day(2, 4), b.expenses[1], b.capital, 900);  // no share
  ASSERT_GE(Add(other), 0);
  Run({8, 5, 8, 5}, 49, centre, Day(0, 1), Day(11, 31));
  bool found = false;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    // The group's row is looked for by its label in the left half, and a blank label cell is not
    // taken for a match.
    if (GetCellInt(run, r, 0, &f) == (0x20000 | model::kGrpExpIndirect) && !(f & kCellBlank)) {
      found = true;
      EXPECT_DOUBLE_EQ(GetCellAmt(run, r, 1), 120) << "the centre's share only";
    }
  }
  EXPECT_TRUE(found);
}

// The walk reads the splits of only the vouchers that carry some: each
// voucher counts its own shares, whatever the vouchers around it carried
// (a split on a second line, a voucher after one with more split lines).
TEST_F(ProcTest, CostCentreStatementCountsEachVouchersOwnShares) {
  model::AccRec cc;
  model::CAccList::InitAccRec(cc);
  cc.name = "Branch South";
  cc.parent = model::kGrpCostCenter;
  const int centre = model::AccList().AddAcc(cc);
  ASSERT_GE(centre, 0);
  auto share = [&](CVoucher& v, int line, double amt) {
    model::CSplit s;
    s.cost = centre;
    s.amt = amt;
    v.costSplits[size_t(line)].push_back(s);
    // The count is taken from the vector after each push, so it stays right however many shares a
    // line gets.
    v.lines[size_t(line)].nCostSplit = int32_t(v.costSplits[size_t(line)].size());
  };
  // Both sides are indirect expenses: the group's row nets every share.
  CVoucher none = Pair(model::kVtJournal, Day(2, 2), b.expenses[0], b.expenses[1], 700);
  ASSERT_GE(Add(none), 0);
  // The order matters: a voucher without shares, one with shares on both lines, then one on the
  // first line only and one on the second only. Shares kept over from an earlier voucher would
  // change the total of 120 - 70 + 50 - 20 = 80.
  CVoucher both = Pair(model::kVtJournal, Day(2, 3), b.expenses[0], b.expenses[1], 500);
  share(both, 0, 120);
  share(both, 1, -70);
  ASSERT_GE(Add(both), 0);
  CVoucher first = Pair(model::kVtJournal, Day(2, 4), b.expenses[0], b.expenses[1], 900);
  share(first, 0, 50);
  ASSERT_GE(Add(first), 0);
  CVoucher second = Pair(model::kVtJournal, Day(2, 5), b.expenses[1], b.expenses[0], 300);
  share(second, 1, -20);
  ASSERT_GE(Add(second), 0);
  Run({8, 5, 8, 5}, 49, centre, Day(0, 1), Day(11, 31));
  bool found = false;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t f = 0;
    if (GetCellInt(run, r, 0, &f) == (0x20000 | model::kGrpExpIndirect) && !(f & kCellBlank)) {
      found = true;
      EXPECT_DOUBLE_EQ(GetCellAmt(run, r, 1), 120 - 70 + 50 - 20) << "each voucher's own shares, once";
    }
  }
  EXPECT_TRUE(found);
}

// The trading statement for one cost centre takes that centre's shares; for a
// group of cost centres it takes the shares of every centre under the group.
TEST_F(ProcTest, CostCentreGroupStatementTakesEveryCentreUnderTheGroup) {
  model::GrpDef g;
  model::CGrpList::InitGrpDef(g);
  g.name = "Northern Branches";
  g.parent = model::kGrpCostCenter;
  const int group = model::GrpList().AddGrp(g, 0);
  ASSERT_GE(group, 0);
  auto centre = [&](const char* name, int parent) {
    model::AccRec cc;
    model::CAccList::InitAccRec(cc);
    cc.name = name;
    cc.parent = parent;
    return model::AccList().AddAcc(cc);
  };
  const int north = centre("North One", group), north2 = centre("North Two", group);
  const int south = centre("South", model::kGrpCostCenter);
  ASSERT_GE(north, 0);
  ASSERT_GE(north2, 0);
  ASSERT_GE(south, 0);
  CVoucher v = Pair(model::kVtJournal, Day(2, 3), b.expenses[0], b.capital, 500);
  // The first element names std::pair so that the type of the list can be deduced; the others then
  // need only braces.
  for (auto [cost, amt] : {std::pair{north, 120.0}, {north2, 30.0}, {south, 200.0}}) {
    model::CSplit share;
    share.cost = cost;
    share.amt = amt;
    v.costSplits[0].push_back(share);
  }
  // Must equal the number of shares pushed in the loop.
  v.lines[0].nCostSplit = 3;
  ASSERT_GE(Add(v), 0);
  auto expenses = [&](int selector, int chosen) {
    Run({8, 5, 8, 5}, selector, chosen, Day(0, 1), Day(11, 31));
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      if (GetCellInt(run, r, 0, &f) == (0x20000 | model::kGrpExpIndirect) && !(f & kCellBlank)) return GetCellAmt(run, r, 1);
    }
    // A statement without the expenses row gives 0, which then fails against the expected 120 or
    // 150.
    return 0.0;
  };
  EXPECT_DOUBLE_EQ(expenses(kSelTradingPLTCostCentre, north), 120) << "one centre";
  EXPECT_DOUBLE_EQ(expenses(kSelTradingPLTCostGroup, group), 150) << "both centres under the group, not the one outside";
}

TEST_F(ProcTest, CustomFieldCellsWereBlankForWantOfAReader) {
  // Four values separated by tabs, one each for a text, an amount, a whole number and a yes/no
  // column.
  const int32_t handle = model::CusData().PutValues(-1, "Net 30 days\t1234.5\t7\tYes");
  ASSERT_GE(handle, 0);
  BrRun fresh;  // the run as the runner and the procedures make it
  // Takes the reader that a newly made BrRun carries, so the test covers what a run has by default
  // and not a reader set up for the test.
  run.cusReader = fresh.cusReader;
  run.cols = Layout({7, 0, 5, 6, 12});
  run.cols[1].width = 8;  // a text longer than its column is cut
  run.def = BrDef{};
  run.def.cusCount = 4;
  // Each entry pairs a code built from the voucher type with the position of the value in the
  // stored text, so column 1 + i shows value i.
  for (int i = 0; i < 4; ++i) run.def.cusCols[size_t(i)] = {60 + model::kVtSales, i};
  ASSERT_EQ(BrStartPass(run), 1);
  model::VouHdr sale;
  sale.type = model::kVtSales;
  sale.lfaCusData = handle;
  RowSource src;
  src.hdr = &sale;
  SetCellInt(run, 0, 0, 1);
  // Custom columns start at 1, after the one ordinary column, which is filled by hand on the line
  // above.
  BrAddRowCus(1, run, src);
  BrEndRows(run);
  ASSERT_EQ(run.table.RowCount(), 1);
  // Starts at 1 so that the check for 0 below shows the flag was really written by the read.
  uint32_t f = 1;
  // A width of 8 leaves room for seven characters, and the seventh is the space after "30".
  EXPECT_EQ(GetCellTextValue(run, 0, 1), "Net 30 ");
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 2, &f), 1234.5);
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(GetCellInt(run, 0, 3), 7);
  std::vector<uint8_t> yes;
  // The yes/no cell is read as raw bytes: one byte, holding 1 for "Yes".
  ASSERT_EQ(GetCell(run, 0, 4, f, yes), 1);
  EXPECT_EQ(f, 0u);
  ASSERT_EQ(yes.size(), 1u);
  EXPECT_EQ(yes[0], 1);
}

TEST_F(ProcTest, UnknownSelectorsWriteNothing) {
  // A negative number and two that no procedure answers to. Each must leave an empty table and not
  // the rows of some other report.
  for (int selector : {-1, 75, 1000}) {
    Run({8, 5}, selector, -1, Day(0, 1), Day(11, 31));
    EXPECT_EQ(run.table.RowCount(), 0) << selector;
  }
}

}  // namespace
