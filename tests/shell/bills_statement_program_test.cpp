// korvo as its main builds it: the Bills Statement opened from the Browsers
// menu after a company open. The open's group-tree check left its work mark
// on every account, so the statement listed Cash, the ledgers, the banks and
// every item (an item's stock read as an "On Account Transaction"); each
// party's heading named account 0; the Pending total counted every party
// twice and the Bill Amount total was net of the adjustments. Here the rows
// and totals are checked against a walk of the stored vouchers. Its default
// then left out every party not kept bill by bill, even one with open
// bills, without a word (none listed on books whose parties are not
// flagged); it lists every party with an open bill or a balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "browsers/brdef.h"
#include "browsers/cell_text.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/printing.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/print/printer.h"
#include "platform/ui/harness.h"
#include "printing/spool.h"
#include "printing/ui/brprnopt.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace bills_statement_program_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134;
// The statement's columns: the party key, then the bill list's.
constexpr int kKey = 0, kBill = 1, kParty = 5, kBillAmount = 7, kPending = 8, kDays = 9, kOverdue = 11;

class BillsStatementProgramTest : public KeysFixture {
 protected:

  int AddParty(const char* name, int group, bool billByBill) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    model::PartyInfo info = r.Party();
    info.billByBill = billByBill ? 1 : 0;
    r.SetParty(info);
    return model::AccList().AddAcc(r);
  }
  int AddItem(const char* name, double openingQty) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpItems;
    r.opBal = openingQty;
    return model::AccList().AddAcc(r);
  }
  // A voucher of two lines; with `bill` set it creates a bill of the party's line.
  int32_t Add(int type, int party, int other, double partyAmt, bool bill,
              std::vector<model::OsbSplit> adjustments = {}, int32_t date = -1) {
    model::CVoucher v(date < 0 ? core::Company().hdr.curDate : date);
    v.hdr.type = type;
    v.hdr.party = party;
    if (bill) {
      v.hdr.flags = model::kVfCreateOsb;
      v.hdr.amtParty = partyAmt;
    }
    bookgen::VouGen::Line(v, party, partyAmt);
    bookgen::VouGen::Line(v, other, -partyAmt);
    for (const model::OsbSplit& a : adjustments) v.osbSplits[0].push_back(a);
    v.lines[0].nOsbSplit = int32_t(adjustments.size());
    if (!model::VouList().Add(v, {.skipAfterHook = true})) return -1;
    return model::VouList().VouCount() - 1;
  }
  static model::OsbSplit Adjust(int32_t bill, double amt) {
    model::OsbSplit a;
    a.bill = bill;
    a.amt = amt;
    return a;
  }

  TempDir out;
};

// What the Bills Statement shows: the parties listed with their headings
// and totals, each bill's days, and the totals band.
struct BillsStatementShown {
  // Read from the open browser; `bills` are the bills walked by hand, and
  // the totals those of the figures summed by hand.
  void Read(const std::map<int32_t, std::pair<int, double>>& bills, double billTotal, double pendingTotal) {
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    EXPECT_EQ(run.def.title, "Bills Statement");
    ASSERT_NE(run.def.dateRange, nullptr);
    asOn = run.def.dateRange[1];  // the heading's "Ason" date
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const int32_t key = browsers::GetCellInt(run, r, kKey);
      const int32_t bill = browsers::GetCellInt(run, r, kBill);
      if (bills.count(bill) && !(browsers::GetRowFlags(run, r) & browsers::kCellTotalRow))
        shownDays.try_emplace(bill, browsers::GetCellInt(run, r, kDays), browsers::GetCellInt(run, r, kOverdue));
      if (keys.empty() || keys.back() != key) keys.push_back(key);
      const uint32_t f = browsers::GetRowFlags(run, r);
      if ((f & ~uint32_t(browsers::kCellContFollows)) == uint32_t(browsers::kCellTotalRow | 2)) {
        listed.push_back(key);
        headings.push_back(Cell(r, kParty));
      }
      if ((f & browsers::kCellLevel) == 3) {
        partyTotals[key] = browsers::GetCellAmt(run, r, kPending);
        // Days, Credit Days and Overdue are a bill's: the party's total row
        // printed "0 0 0" under them.
        for (int c = kDays; c <= kOverdue; ++c) subtotalDays += Cell(r, c);
      }
    }
    const browsers::BrCol& amount = run.cols[kBillAmount];
    const browsers::BrCol& pending = run.cols[kPending];
    shownBillTotal = amount.totalDr - amount.totalCr;
    shownPendingTotal = pending.totalDr - pending.totalCr;
    // The totals band's texts, and those of the figures summed by hand.
    const browsers::PctMode none;
    std::string line[3];
    browsers::FormatAmtCell(amount.totalDr, amount.totalCr, amount.flags, 2, amount.type, none, line, 0);
    billTotalText = line[0];
    browsers::FormatAmtCell(pending.totalDr, pending.totalCr, pending.flags, 2, pending.type, none, line, 0);
    pendingTotalText = line[0];
    browsers::FormatAmtCell(billTotal > 0 ? billTotal : 0, billTotal < 0 ? -billTotal : 0, amount.flags, 2,
                            amount.type, none, line, 0);
    wantBillText = line[0];
    browsers::FormatAmtCell(pendingTotal > 0 ? pendingTotal : 0, pendingTotal < 0 ? -pendingTotal : 0,
                            pending.flags, 2, pending.type, none, line, 0);
    wantPendingText = line[0];
  }

  std::vector<int> listed, keys;
  std::vector<std::string> headings;
  std::map<int, double> partyTotals;
  std::string subtotalDays;  // what the parties' total rows show under the days
  std::map<int32_t, std::pair<int32_t, int32_t>> shownDays;  // bill: days, overdue
  int32_t asOn = -1;
  double shownBillTotal = 0, shownPendingTotal = 0;
  std::string billTotalText, pendingTotalText, wantBillText, wantPendingText;
};

TEST_F(BillsStatementProgramTest, OpenedFromTheMenuListsOnlyPartiesNamedInTheirHeadingsAndTotalsEachColumnOnce) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders", true), 1);
  const std::string folder = core::Company().hdr.folder;
  const int sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
  const int purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
  const int bank = bookgen::AddLedgerAccount("State Bank", model::kGrpBank);
  const int anand = AddParty("Anand Stores", model::kGrpDebtors, true);
  const int bharat = AddParty("Bharat Mart", model::kGrpDebtors, true);  // nothing open, no balance
  const int chetan = AddParty("Chetan Agencies", model::kGrpCreditors, true);
  const int dinesh = AddParty("Dinesh Traders", model::kGrpDebtors, false);  // a balance, not bill by bill
  const int eshwar = AddParty("Eshwar Foods", model::kGrpDebtors, true);     // settled, money on account
  const int farid = AddParty("Farid Exports", model::kGrpCreditors, false);  // open bills, not bill by bill
  const int rice = AddItem("Rice", 931);
  for (int a : {sales, purchase, bank, anand, bharat, chetan, dinesh, eshwar, farid, rice}) ASSERT_GE(a, 0);

  const int32_t a1 = Add(model::kVtSales, anand, sales, 1250.50, true);
  const int32_t a2 = Add(model::kVtSales, anand, sales, 480.25, true);
  ASSERT_GE(Add(model::kVtReceipt, anand, bank, -500, false, {Adjust(a1, -500)}), 0);
  ASSERT_GE(Add(model::kVtReceipt, anand, bank, -75.25, false), 0);  // on account
  const int32_t c1 = Add(model::kVtPurchase, chetan, purchase, -2300, true);
  ASSERT_GE(Add(model::kVtPayment, chetan, bank, 800, false, {Adjust(c1, 800)}), 0);
  ASSERT_GE(Add(model::kVtSales, dinesh, sales, 640, false), 0);
  const int32_t e1 = Add(model::kVtSales, eshwar, sales, 300, true);
  ASSERT_GE(Add(model::kVtReceipt, eshwar, bank, -420, false, {Adjust(e1, -300)}), 0);
  const int32_t f1 = Add(model::kVtPurchase, farid, purchase, -1500, true);
  const int32_t f2 = Add(model::kVtPurchase, farid, purchase, -260.75, true);
  ASSERT_GE(Add(model::kVtPayment, farid, bank, 600, false, {Adjust(f1, 600)}), 0);
  for (int32_t id : {a1, a2, c1, e1, f1, f2}) ASSERT_GE(id, 0);

  // The company opened again, as a person opens it.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);

  // By hand from the stored vouchers: the bills, their adjustments, the
  // parties' balances.
  std::map<int32_t, std::pair<int, double>> bills;  // id: party, bill amount
  std::map<int32_t, double> adjusted;
  std::map<int, double> balance;
  for (int32_t id = 0; id < model::VouList().VouCount(); ++id) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1) << id;
    if (v.hdr.flags & model::kVfCreateOsb) bills[id] = {v.hdr.party, v.hdr.amtParty};
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      balance[v.lines[size_t(l)].acc] += v.lines[size_t(l)].amt;
      for (const model::OsbSplit& a : v.osbSplits[size_t(l)]) adjusted[a.bill] += a.amt;
    }
  }
  std::map<int, double> openBillAmounts;
  for (const auto& [id, bill] : bills)
    if (std::abs(bill.second + adjusted[id]) > 0.004) openBillAmounts[bill.first] += bill.second;
  std::vector<int> expected;  // the parties with a bill open or a balance, in the list's order
  double billTotal = 0, pendingTotal = 0;
  for (int a : {anand, bharat, chetan, dinesh, eshwar, farid}) {
    if (!openBillAmounts.count(a) && std::abs(balance[a]) < 0.004) continue;
    expected.push_back(a);
    billTotal += openBillAmounts[a];
    pendingTotal += balance[a];
  }
  ASSERT_EQ(expected, (std::vector<int>{anand, chetan, dinesh, eshwar, farid})) << "the walk itself";

  const int statement = MenuCommand({"Browsers", "Bills Statement"});
  ASSERT_NE(statement, 0);
  BillsStatementShown shown;
  script.Expect(kBrowser, [&](DialogDriver& d) {
    shown.Read(bills, billTotal, pendingTotal);
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(statement));

  EXPECT_EQ(shown.keys, expected) << "only the parties with something open, each once";
  EXPECT_EQ(shown.listed, expected);
  EXPECT_EQ(shown.headings, (std::vector<std::string>{"Anand Stores", "Chetan Agencies", "Dinesh Traders",
                                                      "Eshwar Foods", "Farid Exports"}));
  for (int a : expected) EXPECT_NEAR(shown.partyTotals[a], balance[a], 0.001) << model::AccList().GetAccName(a);
  EXPECT_EQ(shown.partyTotals.size(), expected.size());
  EXPECT_EQ(shown.subtotalDays, "") << "the parties' total rows show no days";
  EXPECT_NEAR(shown.shownBillTotal, billTotal, 0.001) << "the open bills' amounts";
  EXPECT_NEAR(shown.shownPendingTotal, pendingTotal, 0.001) << "each party's pending and on account, once";
  EXPECT_EQ(shown.billTotalText, shown.wantBillText);
  EXPECT_EQ(shown.pendingTotalText, shown.wantPendingText);
  // Days and Overdue count to the date the heading names, as Bills Ageing
  // counts to it; they were counted to the company's current date.
  ASSERT_NE(shown.asOn, core::Company().hdr.curDate) << "the two dates apart, or the check shows nothing";
  for (const auto& [id, bill] : bills) {
    if (std::abs(bill.second + adjusted[id]) <= 0.004) continue;
    model::VouHdr h;
    ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
    const int32_t days = std::max(0, core::DaysBetween(h.date, shown.asOn));
    ASSERT_TRUE(shown.shownDays.count(id)) << h.vNum;
    EXPECT_EQ(shown.shownDays[id].first, days) << h.vNum;
    EXPECT_EQ(shown.shownDays[id].second, days) << h.vNum << ": no credit days";
  }
}

// The statement listed bills as they stand today under a heading that
// names its as-on date: a bill made after that date was listed, a receipt
// made after it reduced what was pending at it, and the on-account line
// came from today's balance. With the as-on date typed by Alt+R, its rows
// and totals are checked against a walk of the vouchers dated up to it.
// The stored vouchers walked by hand up to `asOn`: the bills (id: party,
// bill amount), their adjustments, the balances, and every voucher's date.
void WalkVouchersUpTo(int32_t asOn, std::map<int32_t, std::pair<int, double>>& bills,
                      std::map<int32_t, double>& adjusted, std::map<int, double>& balance,
                      std::map<int32_t, int32_t>& dateOf) {
  for (int32_t id = 0; id < model::VouList().VouCount(); ++id) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1) << id;
    dateOf[id] = v.hdr.date;
    if (v.hdr.date > asOn) continue;
    if (v.hdr.flags & model::kVfCreateOsb) bills[id] = {v.hdr.party, v.hdr.amtParty};
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      balance[v.lines[size_t(l)].acc] += v.lines[size_t(l)].amt;
      for (const model::OsbSplit& a : v.osbSplits[size_t(l)]) adjusted[a.bill] += a.amt;
    }
  }
}

// What the Bills Statement shows at a typed as-on date: the parties
// listed with their totals, each bill's pending, what is on account, the
// adjusting vouchers under the bills, and the totals.
struct BillsStatementAsOnShown {
  // Read from the open browser; `dateOf` holds every voucher's date.
  void Read(const std::map<int32_t, int32_t>& dateOf) {
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    ASSERT_NE(run.def.dateRange, nullptr);
    shownAsOn = run.def.dateRange[1];
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const uint32_t f = browsers::GetRowFlags(run, r);
      const int32_t key = browsers::GetCellInt(run, r, kKey);
      if ((f & ~uint32_t(browsers::kCellContFollows)) == uint32_t(browsers::kCellTotalRow | 2)) listed.push_back(key);
      if ((f & browsers::kCellLevel) == 3) partyTotals[key] = browsers::GetCellAmt(run, r, kPending);
      if (f & browsers::kCellTotalRow) continue;
      uint32_t keyFlags = 0;
      browsers::GetCellInt(run, r, kKey, &keyFlags);
      const int32_t id = browsers::GetCellInt(run, r, kBill);
      if (keyFlags & browsers::kCellFixedText) shownOnAccount[key] += browsers::GetCellAmt(run, r, kPending);
      else if (model::VouList().GetParty(id) >= 0 && dateOf.count(id) && (f & browsers::kCellBold))
        shownPending[id] = browsers::GetCellAmt(run, r, kPending);
      else if (dateOf.count(id))
        shownAdjusting.push_back(id);
    }
    shownBillTotal = run.cols[kBillAmount].totalDr - run.cols[kBillAmount].totalCr;
    shownPendingTotal = run.cols[kPending].totalDr - run.cols[kPending].totalCr;
  }

  std::map<int32_t, double> shownPending;
  std::map<int, double> shownOnAccount, partyTotals;
  std::vector<int> listed;
  std::vector<int32_t> shownAdjusting;  // the adjusting vouchers shown under the bills
  int32_t shownAsOn = -1;
  double shownBillTotal = 0, shownPendingTotal = 0;
};

TEST_F(BillsStatementProgramTest, ListedBillsAndReceiptsMadeAfterItsAsOnDate) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders", true), 1);
  const std::string folder = core::Company().hdr.folder;
  const int sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
  const int purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
  const int bank = bookgen::AddLedgerAccount("State Bank", model::kGrpBank);
  const int anand = AddParty("Anand Stores", model::kGrpDebtors, true);
  const int chetan = AddParty("Chetan Agencies", model::kGrpCreditors, true);
  const int farid = AddParty("Farid Exports", model::kGrpDebtors, false);  // its first bill after the date
  const int gopal = AddParty("Gopal Brothers", model::kGrpDebtors, true);  // paid in full after the date
  for (int a : {sales, purchase, bank, anand, chetan, farid, gopal}) ASSERT_GE(a, 0);
  const int32_t first = core::Company().hdr.curDate;
  const int32_t asOn = core::AddDays(first, 10);
  const auto day = [first](int n) { return core::AddDays(first, n); };
  ASSERT_GT(asOn, first);
  ASSERT_LE(day(20), core::YearEndOf(first)) << "every voucher in the books' year";

  const int32_t a1 = Add(model::kVtSales, anand, sales, 1000, true, {}, day(0));
  const int32_t a2 = Add(model::kVtSales, anand, sales, 500.50, true, {}, day(3));
  const int32_t a3 = Add(model::kVtSales, anand, sales, 250, true, {}, day(14));  // after: not listed
  ASSERT_GE(Add(model::kVtReceipt, anand, bank, -50, false, {}, day(2)), 0);      // on account, before
  ASSERT_GE(Add(model::kVtReceipt, anand, bank, -300, false, {Adjust(a1, -300)}, day(5)), 0);
  const int32_t r1 = Add(model::kVtReceipt, anand, bank, -400, false, {Adjust(a1, -400)}, day(15));
  const int32_t r2 = Add(model::kVtReceipt, anand, bank, -500.50, false, {Adjust(a2, -500.50)}, day(12));
  const int32_t r3 = Add(model::kVtReceipt, anand, bank, -100, false, {}, day(16));  // on account, after
  const int32_t c1 = Add(model::kVtPurchase, chetan, purchase, -2000, true, {}, day(1));
  const int32_t p1 = Add(model::kVtPayment, chetan, bank, 2000, false, {Adjust(c1, 2000)}, day(20));
  ASSERT_GE(Add(model::kVtSales, farid, sales, 700, true, {}, day(11)), 0);
  ASSERT_GE(Add(model::kVtSales, gopal, sales, 120, false, {}, day(4)), 0);
  ASSERT_GE(Add(model::kVtReceipt, gopal, bank, -120, false, {}, day(13)), 0);
  for (int32_t id : {a1, a2, a3, r1, r2, r3, c1, p1}) ASSERT_GE(id, 0);
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);

  // By hand from the vouchers dated up to the as-on date.
  std::map<int32_t, std::pair<int, double>> bills;  // id: party, bill amount
  std::map<int32_t, double> adjusted;
  std::map<int, double> balance;
  std::map<int32_t, int32_t> dateOf;
  ASSERT_NO_FATAL_FAILURE(WalkVouchersUpTo(asOn, bills, adjusted, balance, dateOf));
  std::map<int32_t, double> wantPending;  // the bills open at the date
  std::map<int, double> wantOnAccount;
  double wantBillTotal = 0, wantPendingTotal = 0;
  for (const auto& [id, bill] : bills) {
    const double pending = bill.second + adjusted[id];
    if (std::abs(pending) < 0.004) continue;
    wantPending[id] = pending;
    wantBillTotal += bill.second;
  }
  std::vector<int> wantParties;
  for (int a : {anand, chetan, farid, gopal}) {
    double open = 0;
    bool any = false;
    for (const auto& [id, pending] : wantPending)
      if (bills[id].first == a) open += pending, any = true;
    if (!any && std::abs(balance[a]) < 0.004) continue;
    wantParties.push_back(a);
    wantPendingTotal += balance[a];
    if (std::abs(balance[a] - open) >= 0.004) wantOnAccount[a] = balance[a] - open;
  }
  // The walk itself: a1 part paid before and after, a2 settled after, the
  // purchase paid after; Anand's 50 on account before the date, Gopal's
  // sale on account paid after it.
  ASSERT_EQ(wantPending, (std::map<int32_t, double>{{a1, 700}, {a2, 500.50}, {c1, -2000}}));
  ASSERT_EQ(wantParties, (std::vector<int>{anand, chetan, gopal}));
  ASSERT_EQ(wantOnAccount.size(), 2u);
  ASSERT_NEAR(wantOnAccount[anand], -50, 0.001);
  ASSERT_NEAR(wantOnAccount[gopal], 120, 0.001);

  const int statement = MenuCommand({"Browsers", "Bills Statement"});
  ASSERT_NE(statement, 0);
  BillsStatementAsOnShown shown;
  script.Expect(kBrowser, [&](DialogDriver& d) { AltKey(d, 'R'); });  // Edit date range
  script.Expect(dlgid::accept::kDialog, [&](DialogDriver& d) {
    d.Key('A', kCtrl);
    d.Type(core::DateText(asOn));
    d.Key(ui::kVkReturn);
  });
  script.Expect(kBrowser, [&](DialogDriver& d) {
    shown.Read(dateOf);
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(statement));

  EXPECT_EQ(shown.shownAsOn, asOn) << "the date typed";
  EXPECT_EQ(shown.listed, wantParties) << "Farid's only bill came after the date";
  ASSERT_EQ(shown.shownPending.size(), wantPending.size()) << "a3, made after the date, is not listed";
  for (const auto& [id, pending] : wantPending) {
    ASSERT_TRUE(shown.shownPending.count(id)) << "bill " << id << " was open at the date";
    EXPECT_NEAR(shown.shownPending[id], pending, 0.001) << "bill " << id;
  }
  EXPECT_EQ(shown.shownOnAccount.size(), wantOnAccount.size());
  for (const auto& [a, amount] : wantOnAccount)
    EXPECT_NEAR(shown.shownOnAccount[a], amount, 0.001) << "on account at the date, not today";
  for (int a : wantParties) EXPECT_NEAR(shown.partyTotals[a], balance[a], 0.001) << model::AccList().GetAccName(a);
  for (int32_t id : shown.shownAdjusting) EXPECT_LE(dateOf[id], asOn) << "adjustment " << id << " made after the date";
  EXPECT_EQ(shown.shownAdjusting.size(), 1u) << "the one receipt against a bill up to the date";
  EXPECT_NEAR(shown.shownBillTotal, wantBillTotal, 0.001);
  EXPECT_NEAR(shown.shownPendingTotal, wantPendingTotal, 0.001);
}

// Bills Ageing and Outstanding Bills, under the same as-on heading as the
// statement, took the bills as they stand today: a bill made after the
// date was counted, one settled after it was missing, a part payment made
// after it reduced what was pending, and a party whose advance was used
// after the date showed only the advance. The statement listed a bill
// settled after the date below a later one still open. The three reports
// are opened from the menu at one past date and each bill's pending, each
// party's total and each party's bill order are checked against a walk of
// the vouchers dated up to it.
// By hand: the bills made by `asOn`, less what vouchers dated up to it
// adjusted of them (open bill: pending); each party's total and its bills
// by (date, id).
void WalkOpenBillsUpTo(int32_t asOn, std::map<int32_t, double>& want, std::map<int, double>& wantTotal,
                       std::map<int, std::vector<int32_t>>& wantOrder) {
  std::map<int32_t, double> adjusted;
  std::vector<std::tuple<int32_t, int32_t, int, double>> made;  // date, id, party, amount
  for (int32_t id = 0; id < model::VouList().VouCount(); ++id) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1) << id;
    if (v.hdr.date > asOn) continue;
    if (v.hdr.flags & model::kVfCreateOsb) made.emplace_back(v.hdr.date, id, v.hdr.party, v.hdr.amtParty);
    for (int l = 0; l < v.hdr.cASplit; ++l)
      for (const model::OsbSplit& a : v.osbSplits[size_t(l)]) adjusted[a.bill] += a.amt;
  }
  std::sort(made.begin(), made.end());
  for (const auto& [date, id, party, amount] : made) {
    const double pending = amount + adjusted[id];
    if (std::abs(pending) < 0.004) continue;
    want[id] = pending;
    wantTotal[party] += pending;
    wantOrder[party].push_back(id);
  }
}

// A report's bills (bill column, party column, pending column) and its
// party totals, as shown at the as-on date.
struct BillsReportShown {
  std::map<int32_t, double> pending;
  std::map<int, std::vector<int32_t>> order;
  std::map<int, double> total;
  int32_t asOn = -1;
};

// What a report shows at `asOn` against the walk by hand; a report of party
// totals only shows no bills.
void CheckShownAtAsOn(const BillsReportShown& s, bool partyTotalsOnly, int32_t asOn,
                      const std::map<int32_t, double>& want, const std::map<int, double>& wantTotal,
                      const std::map<int, std::vector<int32_t>>& wantOrder) {
  EXPECT_EQ(s.asOn, asOn) << "the date typed";
  EXPECT_EQ(s.total.size(), wantTotal.size());
  for (const auto& [party, total] : wantTotal) {
    const auto found = s.total.find(party);
    if (found == s.total.end()) ADD_FAILURE() << model::AccList().GetAccName(party) << " not shown";
    else EXPECT_NEAR(found->second, total, 0.001) << model::AccList().GetAccName(party);
  }
  if (partyTotalsOnly) return;
  EXPECT_EQ(s.order, wantOrder) << "the bills open at the date, each party's by date";
  for (const auto& [id, pending] : want) {
    const auto found = s.pending.find(id);
    if (found == s.pending.end()) ADD_FAILURE() << "bill " << id << " was open at the date";
    else EXPECT_NEAR(found->second, pending, 0.001) << "bill " << id;
  }
}

TEST_F(BillsStatementProgramTest, AgeingAndOutstandingBillsCountedTodaysBillsAtAPastAsOnDate) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders", true), 1);
  const std::string folder = core::Company().hdr.folder;
  const int sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
  const int purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
  const int bank = bookgen::AddLedgerAccount("State Bank", model::kGrpBank);
  const int anand = AddParty("Anand Stores", model::kGrpDebtors, true);
  const int chetan = AddParty("Chetan Agencies", model::kGrpCreditors, false);
  const int dev = AddParty("Dev Kumar", model::kGrpDebtors, true);
  for (int a : {sales, purchase, bank, anand, chetan, dev}) ASSERT_GE(a, 0);
  const int32_t first = core::Company().hdr.curDate;
  const auto day = [first](int n) { return core::AddDays(first, n); };
  const int32_t asOn = day(10);
  ASSERT_LE(day(20), core::YearEndOf(first)) << "every voucher in the books' year";

  // Anand: s1 part paid before and after the date; s3, older than s2,
  // settled after it; s4 made after it.
  const int32_t s1 = Add(model::kVtSales, anand, sales, 1000, true, {}, day(0));
  const int32_t s2 = Add(model::kVtSales, anand, sales, 400, true, {}, day(6));
  const int32_t s3 = Add(model::kVtSales, anand, sales, 250, true, {}, day(1));
  const int32_t s4 = Add(model::kVtSales, anand, sales, 600, true, {}, day(12));
  // Chetan: a purchase cut by a debit note before the date, paid after it,
  // and one made after it.
  const int32_t p1 = Add(model::kVtPurchase, chetan, purchase, -2000, true, {}, day(1));
  const int32_t p2 = Add(model::kVtPurchase, chetan, purchase, -300, true, {}, day(11));
  // Dev: an advance taken as a bill, used after the date, and a sale paid
  // after it: a debit and a credit at the date, one credit today.
  const int32_t adv = Add(model::kVtReceipt, dev, bank, -500, true, {}, day(2));
  const int32_t s7 = Add(model::kVtSales, dev, sales, 800, true, {}, day(3));
  for (int32_t id : {s1, s2, s3, s4, p1, p2, adv, s7}) ASSERT_GE(id, 0);
  // The adjusting vouchers: type, party, other account, party amount, the
  // bill adjusted, days after the first.
  const std::vector<std::tuple<int, int, int, double, int32_t, int>> adjusting = {
      {model::kVtReceipt, anand, bank, -300, s1, 5},     {model::kVtReceipt, anand, bank, -200, s1, 12},
      {model::kVtReceipt, anand, bank, -250, s3, 13},    {model::kVtJournal, chetan, purchase, 500, p1, 9},
      {model::kVtPayment, chetan, bank, 1500, p1, 15},   {model::kVtSales, dev, sales, 200, adv, 11},
      {model::kVtReceipt, dev, bank, -800, s7, 13}};
  for (const auto& [type, party, other, amount, bill, when] : adjusting)
    ASSERT_GE(Add(type, party, other, amount, false, {Adjust(bill, amount)}, day(when)), 0) << when;
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);

  // By hand: the bills open at the date.
  std::map<int32_t, double> want;  // open bill: pending
  std::map<int, double> wantTotal;
  std::map<int, std::vector<int32_t>> wantOrder;
  ASSERT_NO_FATAL_FAILURE(WalkOpenBillsUpTo(asOn, want, wantTotal, wantOrder));
  ASSERT_EQ(want, (std::map<int32_t, double>{{s1, 700}, {s2, 400}, {s3, 250}, {p1, -1500}, {adv, -500}, {s7, 800}}));
  ASSERT_EQ(wantOrder[anand], (std::vector<int32_t>{s1, s3, s2}));

  const auto asOnKeys = [&](DialogDriver& d) {
    d.Key('A', kCtrl);
    d.Type(core::DateText(asOn));
    d.Key(ui::kVkReturn);
  };
  // Each report's bills and the Ageing's party totals, as shown at the date.
  using Shown = BillsReportShown;
  std::map<std::string, Shown> shown;
  const struct {
    const char* menu;
    int bill, party, pending;  // -1: a report of party totals
  } reports[] = {{"Bills Statement", kBill, kKey, kPending},
                 {"Outstanding Bills", 0, 4, 7},
                 {"Bills Ageing", -1, 0, -1}};
  for (const auto& report : reports) {
    SCOPED_TRACE(report.menu);
    const int cmd = MenuCommand({"Browsers", report.menu});
    ASSERT_NE(cmd, 0);
    Shown& s = shown[report.menu];
    script.Expect(kBrowser, [&](DialogDriver& d) { AltKey(d, 'R'); });  // Edit date range
    script.Expect(dlgid::accept::kDialog, asOnKeys);
    script.Expect(kBrowser, [&](DialogDriver& d) {
      const browsers::BrRun& run = browsers::Runner().Current()->run;
      ASSERT_NE(run.def.dateRange, nullptr);
      s.asOn = run.def.dateRange[1];
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        uint32_t f = 0;
        const int32_t party = browsers::GetCellInt(run, r, report.party, &f);
        if (f & (browsers::kCellTotalRow | browsers::kCellFixedText)) continue;  // headings, totals, on account
        if (report.bill < 0) {
          s.total[party] = browsers::GetCellAmt(run, r, int(run.ColCount()) - 1);
          continue;
        }
        uint32_t billFlags = 0;
        const int32_t id = browsers::GetCellInt(run, r, report.bill, &billFlags);
        if (!(billFlags & browsers::kCellBold)) continue;  // an adjustment
        s.pending[id] = browsers::GetCellAmt(run, r, report.pending);
        s.order[party].push_back(id);
        s.total[party] += s.pending[id];
      }
      Esc(d);
    });
    ASSERT_TRUE(App().Commands().Run(cmd));
  }

  for (const auto& report : reports) {
    SCOPED_TRACE(report.menu);
    CheckShownAtAsOn(shown[report.menu], report.bill < 0, asOn, want, wantTotal, wantOrder);
  }
}

// "9,54,32,184.00" for 95432184.00 in paise: lakh grouping, by hand.
std::string GroupedRupees(int64_t paise) {
  std::string whole = std::to_string(paise / 100);
  for (int at = int(whole.size()) - 3; at > 0; at -= 2) whole.insert(size_t(at), ",");
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%02d", int(paise % 100));
  return whole + fraction;
}

// The line of a printed page that holds `text` (empty when none).
std::string LineWith(const std::string& page, const std::string& text) {
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) return line;
  return "";
}

// The lines of a printed page that hold `word`, for the failure text.
std::string Around(const std::string& text, const std::string& word) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.find(word.substr(0, 4)) != std::string::npos) out += line + "\n";
  return out;
}

// One print of the statement from its window: the browser's print options
// with Fit in Page (and Landscape when wider), then the printer, a PDF file
// (saved as `pdfFile`) or the local text printer. What the layout came to is
// kept for the checks.
struct FitInPagePrint {
  bool toPdf, wider;
  int bands = 0, cpl = 0;
};

void ExpectFitInPagePrint(ModalScript& script, FitInPagePrint& p, const std::string& pdfFile) {
  script.Expect(dlgid::br_prn_opt::kDialog, [&p](DialogDriver& d) {
    AltKey(d, 'N');  // Options: the printer
    if (p.wider) AltKey(d, 'L');  // Landscape
    AltKey(d, 'T');  // Fit in Page
    const printing::BrLayout& layout = dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).Layout();
    p.bands = layout.Bands().count;
    p.cpl = layout.Metrics().cpl;
    AltKey(d, 'P');  // Print
    Esc(d);
  });
  script.Expect(dlgid::prn_opt::kDialog, [&p](DialogDriver& d) {
    if (p.toPdf) {
      AltKey(d, 'G');  // the graphic printer list
      d.Key(ui::kVkDown);
      EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
    } else {
      AltKey(d, 'T');  // the local text printer
    }
    Ok(d);
  });
  if (p.toPdf) script.ExpectPicker("save", pdfFile);
}

// A printed statement page: the names, bills' numbers, dates and amounts and
// `titlesWhole` print whole, the grand totals once, the heading at `asOn`.
void CheckPrintedStatementPage(const std::string& page, const std::vector<std::string>& whole,
                               const std::vector<std::string>& titlesWhole, const std::string& billTotal,
                               const std::string& pendingTotal, int32_t asOn) {
  // The party not kept bill by bill is listed; names break only between
  // their words.
  for (const char* word : {"Sundry", "Debtors", "North", "Traders", "Chetan", "Agencies", "Textile", "Mills"})
    EXPECT_NE(page.find(word), std::string::npos) << word << "\n" << page;
  for (const char* broken : {"Sund-", "Debt-", "Chet-", "Agen-", "Text-", "Trad-"})
    EXPECT_EQ(page.find(broken), std::string::npos) << broken << "\n" << page;
  for (const std::string& w : whole) EXPECT_NE(page.find(w), std::string::npos) << w << " whole:\n" << Around(page, w);
  for (const std::string& w : titlesWhole)
    EXPECT_NE(page.find(w), std::string::npos) << w << " whole:\n" << Around(page, w);
  // The grand totals, each column once (the print added the parties'
  // subtotal rows again: 18,88,64,368.00 for 9,44,32,184.00).
  const std::string totals = LineWith(page, billTotal);
  EXPECT_NE(totals.find(pendingTotal), std::string::npos) << totals << "\n" << page;
  // The heading names the date the statement stands at, as the screen
  // does; it printed the year's start "to" that date.
  EXPECT_NE(page.find("Ason : " + std::string(core::DateText(asOn))), std::string::npos) << page;
  EXPECT_EQ(page.find(" to " + std::string(core::DateText(asOn))), std::string::npos) << page;
  // The empty Reference column's title printed "Ref-" / "ere-".
  for (const char* broken :
       {"Sale-", "Purc-", "Rcpt-", "Pend-", "D-", "O-", "Ov-", "Overd-", "Cr-", "Credi-", "Ref-", "ere-", "Refe-"})
    EXPECT_EQ(page.find(broken), std::string::npos) << broken << "\n" << page;
}

// Fit in Page broke voucher numbers with a hyphen ("Sale-" / "28687") and
// gave amount columns more room than their widest value. The statement is
// printed here as a person prints it, from its window's Print, with Fit in
// Page, once to a PDF file (read back with pdftotext) and once to the text
// printer: every voucher number, amount and date of a bill prints whole.
TEST_F(BillsStatementProgramTest, FitInPagePrintKeepsVoucherNumbersAmountsAndDatesWhole) {
  print::SetSystemPrintersForTest(print::SystemPrinters{{"Office Laser"}, "Office Laser"});
  ASSERT_EQ(OpenNewCompany("Sagar Traders", true), 1);
  const std::string folder = core::Company().hdr.folder;
  const int sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
  const int purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
  const int bank = bookgen::AddLedgerAccount("State Bank", model::kGrpBank);
  const int north = AddParty("Sundry Debtors of the North Zone Traders", model::kGrpDebtors, true);
  // Not kept bill by bill: listed all the same, for its open bill.
  const int mills = AddParty("Chetan Agencies and Textile Mills", model::kGrpCreditors, false);
  for (int a : {sales, purchase, bank, north, mills}) ASSERT_GE(a, 0);
  const int32_t first = core::Company().hdr.curDate;
  const struct {
    int type, party, other;
    double amount;
    int days;  // after the first
  } bills[] = {
      {model::kVtSales, north, sales, 1234567.50, 0},
      {model::kVtSales, north, sales, 98765432.25, 3},
      {model::kVtSales, north, sales, 75, 5},
      {model::kVtPurchase, mills, purchase, -4567890.75, 7},
  };
  std::vector<int32_t> ids;
  for (const auto& b : bills) {
    ids.push_back(Add(b.type, b.party, b.other, b.amount, true, {}, first + b.days));
    ASSERT_GE(ids.back(), 0) << b.amount;
  }
  ASSERT_GE(Add(model::kVtReceipt, north, bank, -1000000, false, {Adjust(ids[0], -1000000)}), 0);
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);

  // What must print whole, from the stored bills: numbers, dates, amounts.
  std::vector<std::string> whole;
  for (int32_t id : ids) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpHeader), 1);
    whole.push_back(v.hdr.vNum);
    whole.push_back(core::DateText(v.hdr.date, 1));
  }
  for (const char* amount : {"12,34,567.50", "9,87,65,432.25", "45,67,890.75", "2,34,567.50"}) whole.push_back(amount);
  // The columns' totals by hand: every bill is open (Bill Amount), and the
  // parties' balances (Pending): the bills less the receipt of 10,00,000.
  int64_t billPaise = 0;
  for (const auto& b : bills) billPaise += std::llround(b.amount * 100);
  const int64_t pendingPaise = billPaise - 100000000;
  const std::string billTotal = GroupedRupees(billPaise) + " Dr", pendingTotal = GroupedRupees(pendingPaise) + " Dr";
  ASSERT_EQ(billTotal, "9,54,32,184.00 Dr");
  for (size_t i = 0; i < whole.size(); i += 2) ASSERT_GE(whole[i].size(), 8u) << "each bill has its number";
  // The titles too ("Days" printed "D-" / "a-", "Overdue" "O-" / "v-",
  // "Credit" "Credi-" / "t"): on a landscape page, or on the text printer,
  // every word has room. On the portrait PDF page every word side by side
  // is a few characters too wide: the names keep their words (they were cut
  // into "Sund-" / "ry" / "Debt-" / "ors"), the empty Reference column gives
  // up its title, as much of it as the numbers' titles need ("Credit" broke
  // for want of one character), and every number title prints whole.
  const std::vector<std::string> titles = {"Reference", "Bill", "Amount", "Pending", "Days", "Credit", "Overdue"};
  const std::vector<std::string> narrowTitles = {"Bill", "Amount", "Pending", "Days", "Credit", "Overdue"};

  const std::string printed = programDir / "printed";
  testing_support::WriteFileBytes(programDir / printing::kTextPrinterFile, "device=" + printed + "\n");
  const std::string pdf = out / "statement.pdf", widePdf = out / "landscape.pdf";
  const int statement = MenuCommand({"Browsers", "Bills Statement"});
  ASSERT_NE(statement, 0);
  FitInPagePrint prints[] = {{true, false}, {true, true}, {false, false}};
  int32_t asOn = -1;  // the date the screen's heading names
  script.Expect(kBrowser, [&](DialogDriver& d) {
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    ASSERT_NE(run.def.dateRange, nullptr);
    asOn = run.def.dateRange[1];
    for (size_t i = 0; i < std::size(prints); ++i) AltKey(d, 'P');  // Print, each time
    Esc(d);
  });
  for (FitInPagePrint& p : prints) ExpectFitInPagePrint(script, p, p.wider ? widePdf : pdf);
  ASSERT_TRUE(App().Commands().Run(statement));
  print::SetSystemPrintersForTest(std::nullopt);

  for (const FitInPagePrint& p : prints) EXPECT_EQ(p.bands, 1) << "Fit in Page puts the columns on one page across";
  EXPECT_GT(prints[1].cpl, prints[0].cpl) << "the landscape line holds more";
  std::string pdfText, wideText;
  for (const auto& [file, text] : {std::pair<const std::string&, std::string&>{pdf, pdfText}, {widePdf, wideText}}) {
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(testing_support::RunTool({"pdftotext", "-layout", file, "-"}, text), 0) << text;
  }
  const std::string text = testing_support::ReadFileBytes(printed);
  const struct {
    const char* what;
    const std::string& page;
    const std::vector<std::string>& titlesWhole;
  } pages[] = {{"PDF", pdfText, narrowTitles}, {"PDF, landscape", wideText, titles}, {"text", text, titles}};
  for (const auto& [what, page, titlesWhole] : pages) {
    SCOPED_TRACE(what);
    CheckPrintedStatementPage(page, whole, titlesWhole, billTotal, pendingTotal, asOn);
  }
}

}  // namespace bills_statement_program_test
