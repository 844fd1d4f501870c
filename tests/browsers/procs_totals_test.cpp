// Report totals over two years of books with opening balances, a forced
// closing stock, canceled and not-posted vouchers: trial balance, ledgers,
// balance sheet, trading and profit and loss, bills and ageing, each checked
// against figures worked out here from the vouchers and the posting rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include "script/stmt_table.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/browsers/br_fixture.h"
#include "tests/model/store_fixture.h"

namespace {

using namespace browsers;
using br_test::Layout;
using model::CVoucher;

// One voucher as the test keeps it: date, lines, whether it posts.
struct Kept {
  int32_t id;
  int32_t date;
  std::vector<std::pair<int, double>> lines;
  bool posts;
};

class TotalsTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    core::CompanyCtx().curDate = Day(23, 31);
    cust = b.customers[0];
    supp = b.suppliers[0];
    expense = b.expenses[0];
    // Openings: stock 500, bank 400, capital 1,000 credit: out by 100.
    stock = AddAcc("Closing Stock", model::kGrpStock, 500);
    ASSERT_GE(stock, 0);
    bank = AddAcc("Main Bank", model::kGrpBank, 400);
    const int owner = AddAcc("Owner", model::kGrpCapital, -1000);
    ASSERT_GE(bank, 0);
    ASSERT_GE(owner, 0);
    // Year 1.
    Keep(Voucher(model::kVtSales, Day(2, 10), {{cust, 2000}, {b.sales, -2000}}, model::kVfCreateOsb, 2000));
    Keep(Voucher(model::kVtJournal, Day(3, 5), {{b.purchase, 1000}, {supp, -1000}}));
    Keep(Voucher(model::kVtReceipt, Day(4, 1), {{bank, 1500}, {cust, -1500}}));
    Keep(Voucher(model::kVtSales, Day(5, 3), {{cust, 777}, {b.sales, -777}}, model::kVfCanceled | model::kVfCreateOsb, 777));
    Keep(Voucher(model::kVtReceipt, Day(6, 7), {{bank, 333}, {cust, -333}}, model::kVfNoPost));
    Keep(Voucher(model::kVtPayment, Day(7, 9), {{supp, 600}, {bank, -600}}));
    Keep(Voucher(model::kVtJournal, Day(8, 2), {{expense, 50}, {bank, -50}}));
    // The counted closing stock of year 1, forced on its last day.
    model::AccList().SetForcedBal(stock, Day(11, 31), 300, 1);
    // Year 2: the books reach its end.
    model::AccList().PostVoucher(Day(23, 31));
    Keep(Voucher(model::kVtSales, Day(23, 1), {{cust, 800}, {b.sales, -800}}, model::kVfCreateOsb, 800));
    Keep(Voucher(model::kVtReceipt, Day(14, 4), {{bank, 300}, {cust, -300}}));
    Keep(Voucher(model::kVtSales, Day(15, 6), {{cust, 999}, {b.sales, -999}}, model::kVfCanceled));
    Keep(Voucher(model::kVtJournal, Day(16, 8), {{cust, 40}, {b.sales, -40}}, model::kVfNoPost));
  }

  int AddAcc(const std::string& name, int group, double op) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    r.opBal = op;
    const int a = model::AccList().AddAcc(r);
    if (a >= 0) opBal[a] = op;
    return a;
  }
  CVoucher Voucher(int type, int32_t date, const std::vector<std::pair<int, double>>& lines, uint32_t flags = 0,
                   double party = 0) {
    CVoucher v(date);
    v.hdr.type = type;
    v.hdr.flags = flags;
    v.hdr.party = lines[0].first;
    v.hdr.amtParty = party;
    for (const auto& [a, amt] : lines) bookgen::VouGen::Line(v, a, amt);
    return v;
  }
  void Keep(CVoucher v) {
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    std::vector<std::pair<int, double>> lines;
    for (int l = 0; l < v.hdr.cASplit; ++l) lines.push_back({v.lines[size_t(l)].acc, v.lines[size_t(l)].amt});
    kept.push_back({id, v.hdr.date, lines, !(v.hdr.flags & (model::kVfCanceled | model::kVfNoPost))});
  }

  // ---- The posting rules, worked out from the kept vouchers -----------------
  bool Under(int acc, int group) const { return model::AccList().IsUnder(acc, group) != 0; }
  double Op(int acc) const { return opBal.count(acc) ? opBal.at(acc) : 0; }
  // Balance before day `d` (the forced stock replaces everything before it).
  double Before(int acc, int32_t d) const {
    if (acc == stock) return d > Day(11, 31) ? 300 : 500;
    double s = Op(acc);
    for (const Kept& k : kept)
      if (k.posts && k.date < d)
        for (const auto& [a, amt] : k.lines)
          if (a == acc) s += amt;
    return s;
  }
  double ResultBefore(int32_t d) const {
    double s = 0;
    for (int a = 0; a < model::AccList().GetRecCount(); ++a)
      if (model::AccList().IsLive(a) && (Under(a, model::kGrpRevenue) || Under(a, model::kGrpProfitLoss))) s += Before(a, d);
    return s + 500 - Before(stock, d);
  }
  double Opening(int acc, int32_t from, int32_t ys) const {
    if (Under(acc, model::kGrpRevenue)) return Before(acc, from) - Before(acc, ys);
    if (Under(acc, model::kGrpProfitLoss)) return ResultBefore(ys) + Before(acc, from) - Before(acc, ys);
    return Before(acc, from);
  }
  void DrCr(int acc, int32_t from, int32_t to, double& dr, double& cr) const {
    dr = cr = 0;
    for (const Kept& k : kept)
      if (k.posts && k.date >= from && k.date <= to)
        for (const auto& [a, amt] : k.lines)
          if (a == acc) (amt > 0 ? dr : cr) += amt > 0 ? amt : -amt;
  }

  void Run(const std::vector<int>& types, int selector, int chosen, int32_t from, int32_t to) {
    br_test::RunSelector(run, types, selector, chosen, from, to);
  }
  // The amount (or, with `nth` 2, the previous year's) of the first
  // side-`side` line labelled `label` (0 when none); `per` columns a side.
  double SideAmount(int side, int32_t label, int* count = nullptr, int per = 2, int nth = 1) {
    double v = 0;
    int n = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      const int32_t l = GetCellInt(run, r, side * per, &f);
      if (f & kCellBlank) continue;
      if ((l & 0xffffff) == label) {
        if (n == 0) v = GetCellAmt(run, r, side * per + nth);
        ++n;
      }
    }
    if (count) *count = n;
    return v;
  }
  double SideSum(int side) {
    // Main lines only (depth 0, bold), as the statement's total adds them.
    double s = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      GetCellInt(run, r, side * 2, &f);
      if (f & kCellBlank) continue;
      if ((f & (kCellBold | kCellIndent | kCellLevel)) == (kCellBold | kCellIndent)) s += GetCellAmt(run, r, side * 2 + 1);
    }
    return s;
  }

  int cust = -1, supp = -1, bank = -1, expense = -1, stock = -1;
  std::map<int, double> opBal;
  std::vector<Kept> kept;
  BrRun run;
};

struct Period {
  int m0, d0, m1, d1;
};

TEST_F(TotalsTest, TrialBalanceOfEachPeriodFollowsThePostingRules) {
  // A year, the next year, and a range over the change of year.
  for (const Period p : {Period{0, 1, 11, 31}, Period{12, 1, 23, 31}, Period{6, 1, 15, 30}}) {
    const int32_t from = Day(p.m0, p.d0), to = Day(p.m1, p.d1);
    SCOPED_TRACE(testing::Message() << "months " << p.m0 << "-" << p.m1);
    const int32_t ys = core::RangeYearStart({from, to});
    Run({8, 3, 5, 5, 5, 5}, 0, -1, from, to);
    std::map<int, int32_t> rowOf;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) rowOf[GetCellInt(run, r, 0) & 0xffffff] = r;
    const double os = Before(stock, from);
    ASSERT_TRUE(rowOf.count(0xb001b)) << "the opening stock row";
    EXPECT_NEAR(GetCellAmt(run, rowOf[0xb001b], 2), os, 1e-6);
    EXPECT_NEAR(GetCellAmt(run, rowOf[0xb001b], 5), os, 1e-6);
    double allDr = 0, allCr = 0;
    int listed = 0;
    for (int a = 0; a < model::AccList().GetRecCount(); ++a) {
      if (!model::AccList().IsLive(a) || model::AccList().GetKind(a) != 0 || Under(a, model::kGrpStock)) continue;
      double dr, cr;
      DrCr(a, from, to, dr, cr);
      const double op = Opening(a, from, ys);
      allDr += dr;
      allCr += cr;
      const bool shown = rowOf.count(0x30000 | a) != 0;
      EXPECT_EQ(shown, op != 0 || dr != 0 || cr != 0) << model::AccList().GetAccName(a);
      if (!shown) continue;
      ++listed;
      const int32_t r = rowOf[0x30000 | a];
      SCOPED_TRACE(model::AccList().GetAccName(a));
      EXPECT_NEAR(GetCellAmt(run, r, 2), op, 1e-6);
      EXPECT_NEAR(GetCellAmt(run, r, 3), dr, 1e-6);
      EXPECT_NEAR(GetCellAmt(run, r, 4), cr, 1e-6);
      EXPECT_NEAR(GetCellAmt(run, r, 5), op + dr - cr, 1e-6);
    }
    EXPECT_GT(listed, 3);
    EXPECT_NEAR(run.cols[3].totalDr, allDr, 1e-6);
    EXPECT_NEAR(run.cols[4].totalDr, allCr, 1e-6);
    EXPECT_NEAR(allDr, allCr, 1e-6) << "posted vouchers balance";
  }
}

TEST_F(TotalsTest, LedgerRunningBalanceOverEachPeriodCountsOnlyPostedVouchers) {
  for (const Period p : {Period{0, 1, 11, 31}, Period{12, 1, 23, 31}, Period{3, 1, 20, 28}}) {
    const int32_t from = Day(p.m0, p.d0), to = Day(p.m1, p.d1);
    SCOPED_TRACE(testing::Message() << "months " << p.m0 << "-" << p.m1);
    for (int acc : {cust, bank, b.sales}) {
      SCOPED_TRACE(model::AccList().GetAccName(acc));
      Run({7, 17, 4, 4, 0, 0, 2, 5, 5}, 22, acc, from, to);
      const int32_t ys = core::RangeYearStart({from, to});
      double bal = Opening(acc, from, ys);
      std::vector<std::pair<int32_t, double>> want;
      for (const Kept& k : kept) {
        if (!k.posts || k.date < from || k.date > to) continue;
        double s = 0;
        bool has = false;
        for (const auto& [a, amt] : k.lines)
          if (a == acc) {
            s += amt;
            has = true;
          }
        if (has) want.push_back({k.id, s});
      }
      std::map<int32_t, int32_t> dateOf;
      for (const Kept& k : kept) dateOf[k.id] = k.date;
      std::sort(want.begin(), want.end(), [&](const auto& x, const auto& y) {
        const int32_t dx = dateOf[x.first], dy = dateOf[y.first];
        return dx != dy ? dx < dy : x.first < y.first;
      });
      ASSERT_EQ(run.table.RowCount(), int32_t(want.size()) + 1);
      EXPECT_NEAR(GetCellAmt(run, 0, 8), bal, 1e-6) << "opening";
      for (size_t i = 0; i < want.size(); ++i) {
        const int32_t r = int32_t(i) + 1;
        bal += want[i].second;
        EXPECT_EQ(GetCellInt(run, r, 0), want[i].first);
        EXPECT_EQ(GetCellInt(run, r, 1), 0) << "only posted vouchers, status 0";
        EXPECT_NEAR(GetCellAmt(run, r, 7), want[i].second, 1e-6);
        EXPECT_NEAR(GetCellAmt(run, r, 8), bal, 1e-6);
      }
    }
  }
}

TEST_F(TotalsTest, CashBankLedgerRunsFromTheOpeningOverPostedVouchers) {
  Run({7, 17, 4, 0, 2, 5, 5, 0, 14}, 30, bank, Day(0, 1), Day(23, 31));
  // Opening 400; receipts 1,500 and 300, payments 600 and 50; the
  // not-posted receipt of 333 stays out.
  const double amounts[] = {1500, -600, -50, 300};
  ASSERT_EQ(run.table.RowCount(), 5);
  double bal = 400;
  EXPECT_NEAR(GetCellAmt(run, 0, 6), bal, 1e-6);
  for (int r = 1; r < 5; ++r) {
    bal += amounts[r - 1];
    EXPECT_NEAR(GetCellAmt(run, r, 5), amounts[r - 1], 1e-6) << r;
    EXPECT_NEAR(GetCellAmt(run, r, 6), bal, 1e-6) << r;
  }
  EXPECT_NEAR(bal, Before(bank, Day(23, 31) + 1), 1e-6);
}

TEST_F(TotalsTest, GroupTrialBalanceShowsCurrentAssetsWithoutTheForcedStock) {
  Run({8, 3, 5, 5, 5, 5}, 3, -1, Day(0, 1), Day(11, 31));
  // Current Assets: bank 400 + 1,500 - 650, customer 2,000 - 1,500; the
  // stock (500, forced down to 300) is listed on its own row.
  int found = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    const int32_t l = GetCellInt(run, r, 0) & 0xffffff;
    if (l == 0xb001b) {
      EXPECT_NEAR(GetCellAmt(run, r, 2), 500, 1e-6);
      ++found;
    }
    if (l != (0x220000 | 14)) continue;
    ++found;
    EXPECT_NEAR(GetCellAmt(run, r, 2), 400, 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 3), 3500, 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 4), 2150, 1e-6);
    EXPECT_NEAR(GetCellAmt(run, r, 5), 1750, 1e-6);
  }
  EXPECT_EQ(found, 2);
}

TEST_F(TotalsTest, TradingAndProfitAndLossOfYearOne) {
  Run({8, 5, 8, 5}, 5, -1, Day(0, 1), Day(11, 31));
  // Opening stock 500, purchases 1,000, sales 2,000 (the canceled sale not
  // counted), closing 300: gross profit 800; less the expense 50.
  EXPECT_NEAR(SideAmount(0, 0x18001b), 500, 1e-6);
  EXPECT_NEAR(SideAmount(1, 0x1a001b), 300, 1e-6);
  EXPECT_NEAR(SideAmount(0, 0x50000), 800, 1e-6) << "Gross Profit c/o";
  EXPECT_NEAR(SideAmount(1, 0x60000), 800, 1e-6) << "Gross Profit b/f";
  EXPECT_NEAR(SideAmount(0, 0x90000), 750, 1e-6) << "Net Profit";
}

TEST_F(TotalsTest, BalanceSheetOfEachYearBalancesWithTheOpeningDifference) {
  struct Case {
    Period p;
    double assets, liabilities, netProfit, broughtForward;
  } cases[] = {
      // Year 1: bank 1,250, customer 500, stock 300; capital 1,000,
      // supplier 400, profit 750; openings out by 100.
      {{0, 1, 11, 31}, 2050, 1400, 750, 0},
      // Year 2: bank 1,550, customer 1,000, stock 300; capital 1,000,
      // supplier 400, profit 800 + 750 brought forward.
      {{12, 1, 23, 31}, 2850, 1400, 1550, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "months " << c.p.m0 << "-" << c.p.m1);
    Run({8, 5, 8, 5}, 9, -1, Day(c.p.m0, c.p.d0), Day(c.p.m1, c.p.d1));
    EXPECT_NEAR(SideAmount(0, 0x40000), c.netProfit, 1e-6) << "Net Profit, then the year's own below it";
    EXPECT_NEAR(SideAmount(0, 0x1c0000), c.broughtForward, 1e-6) << "Profit c/o from last year";
    EXPECT_NEAR(SideAmount(1, 0xa0000), 100, 1e-6) << "Op. Bal. Difference on the short side";
    EXPECT_NEAR(SideSum(1), c.assets + 100, 1e-6);
    EXPECT_NEAR(SideSum(0), c.liabilities + c.netProfit, 1e-6);
    EXPECT_NEAR(SideSum(0), SideSum(1), 1e-6) << "both sides equal";
  }
}

TEST_F(TotalsTest, PreviousYearFiguresOfYearTwoAreYearOnes) {
  const int32_t from = Day(12, 1), to = Day(23, 31);
  Run({8, 5, 5, 8, 5, 5}, 69, -1, from, to);
  // Year 2: opening and closing stock 300, sales 800: gross profit 800;
  // year 1 as worked out above.
  EXPECT_NEAR(SideAmount(0, 0x50000, nullptr, 3, 1), 800, 1e-6) << "Gross Profit c/o";
  EXPECT_NEAR(SideAmount(0, 0x50000, nullptr, 3, 2), 800, 1e-6) << "the year before";
  EXPECT_NEAR(SideAmount(0, 0x18001b, nullptr, 3, 1), 300, 1e-6);
  EXPECT_NEAR(SideAmount(0, 0x18001b, nullptr, 3, 2), 500, 1e-6);
  EXPECT_NEAR(SideAmount(0, 0x90000, nullptr, 3, 1), 800, 1e-6) << "Net Profit";
  EXPECT_NEAR(SideAmount(0, 0x90000, nullptr, 3, 2), 750, 1e-6);
  Run({8, 5, 5, 8, 5, 5}, 65, -1, from, to);
  EXPECT_NEAR(SideAmount(0, 0x40000, nullptr, 3, 1), 1550, 1e-6);
  EXPECT_NEAR(SideAmount(0, 0x40000, nullptr, 3, 2), 750, 1e-6);
  EXPECT_NEAR(SideAmount(1, 0xa0000, nullptr, 3, 1), 100, 1e-6);
  EXPECT_NEAR(SideAmount(1, 0xa0000, nullptr, 3, 2), 100, 1e-6);
}

TEST_F(TotalsTest, StatementRecordsForScriptsOfYearOne) {
  const browsers::Period p = browsers::MakePeriod(Day(0, 1), Day(11, 31));
  auto find = [](const script::StmtSides& t, int side, int32_t label) {
    for (int i = 0; i < (side ? t.rightCount : t.leftCount); ++i)
      if (t.At(i, side)->label == label) return t.At(i, side)->amount;
    return -99999.0;
  };
  // Trading: opening stock 500 and purchases 1,000 on the left; sales 2,000
  // and closing stock 300 on the right; gross profit 800 on the left.
  script::StmtSides trading;
  browsers::GetTradingAcc(p, trading);
  EXPECT_EQ(trading.stmtKind, 1);
  EXPECT_NEAR(find(trading, 0, 0x18001b), -500, 1e-6);
  EXPECT_NEAR(find(trading, 1, 0x1a001b), 300, 1e-6);
  EXPECT_NEAR(find(trading, 0, 0x50000), -800, 1e-6);
  EXPECT_NEAR(find(trading, 0, 0x80000), 2300, 1e-6) << "Total: 500 + 1,000 + 800";
  EXPECT_NEAR(find(trading, 1, 0x80000), 2300, 1e-6);
  // Profit and loss: gross profit 800 on the right; the expense 50 and the
  // net profit 750 on the left.
  script::StmtSides pl;
  browsers::GetTradingPL(p, pl);
  EXPECT_NEAR(find(pl, 1, 0x60000), -800, 1e-6);
  EXPECT_NEAR(find(pl, 0, 0x20000 | model::kGrpExpIndirect), 50, 1e-6);
  EXPECT_NEAR(find(pl, 0, 0x90000), -750, 1e-6);
  EXPECT_NEAR(find(pl, 0, 0x80000), 800, 1e-6);
  // Balance sheet: the profit of 750 with the liabilities.
  script::StmtSides bs;
  browsers::GetBalSheet(p, bs);
  EXPECT_EQ(bs.stmtKind, 0);
  EXPECT_NEAR(find(bs, 0, 0x40000), -750, 1e-6);
  EXPECT_NEAR(find(bs, 0, 0x20000 | model::kGrpCapital), -1000, 1e-6);
  EXPECT_NEAR(find(bs, 1, 0x20000 | 14), 2050, 1e-6) << "Current Assets";
}

TEST_F(TotalsTest, BillsAndAgeingLeaveOutTheCanceledBill) {
  br_test::SetSlabs({30, 60, 90});
  Run({7, 17, 4, 0, 2, 0, 5, 5, 6, 6, 6}, 23, cust, Day(0, 1), Day(23, 31));
  // Two bills (2,000 and 800); the balance at the end of the data is
  // 2,000 - 1,500 + 800 - 300 = 1,000, so 1,800 was paid on account.
  ASSERT_EQ(run.table.RowCount(), 3);
  EXPECT_NEAR(GetCellAmt(run, 0, 7) + GetCellAmt(run, 1, 7), 2800, 1e-6);
  uint32_t f = 0;
  GetCellInt(run, 2, 4, &f);
  EXPECT_EQ(f, uint32_t(kCellFixedText));
  EXPECT_NEAR(GetCellAmt(run, 2, 7), 1000 - 2800, 1e-6);
  // Ageing at the end of year 2: the bill 30 days old in the first slab
  // (its limit is 30), the one of year 1 in the last.
  Run({2, 5, 5, 5, 5, 5}, 35, -1, Day(12, 1), Day(23, 31));
  ASSERT_EQ(run.table.RowCount(), 1);
  const double want[] = {800, 0, 0, 2000, 2800};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(GetCellAmt(run, 0, 1 + k), want[k], 1e-6) << k;
}

}  // namespace
