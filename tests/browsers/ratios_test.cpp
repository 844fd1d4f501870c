// The ratio figures over a small company: the current ratio's terms and text,
// "Can not find" without sales, and figures against group balances worked
// out here.
#include <gtest/gtest.h>

#include "browsers/ratios.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/groups/grprec.h"
#include "tests/model/store_fixture.h"

namespace {

using browsers::RatioTable;

class RatiosTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    saved = core::CompanyCtx();
    core::CompanyCtx().decimals = 2;
    range = {Day(0, 1), Day(11, 31)};
  }
  void TearDown() override {
    core::CompanyCtx() = saved;
    StoreTest::TearDown();
  }
  int AddAcc(const std::string& name, int group, double op) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    r.opBal = op;
    return model::AccList().AddAcc(r);
  }
  core::CompanyContext saved;
  core::DateRange range;
};

TEST_F(RatiosTest, CurrentRatioOfAssetsTwoAndAHalfTimesTheLiabilities) {
  const int cash = AddAcc("Till", model::kGrpCash, 0);
  const int loan = AddAcc("Short Loan", 15 /* Current Liabilities */, 0);
  ASSERT_GE(cash, 0);
  ASSERT_GE(loan, 0);
  model::CVoucher j = Pair(model::kVtJournal, Day(1, 1), cash, b.capital, 250000);
  ASSERT_GE(Add(j), 0);
  model::CVoucher l = Pair(model::kVtJournal, Day(1, 2), b.expenses[0], loan, 100000);
  ASSERT_GE(Add(l), 0);
  RatioTable t;
  t.Compute(range);
  EXPECT_NEAR(t.At(0).value, 250000, 1e-6);
  EXPECT_NEAR(t.At(1).value, -100000, 1e-6);
  EXPECT_EQ(t.ValueText(3), "100 :  40");
  EXPECT_NEAR(t.At(2).value, 150000, 1e-6) << "working capital";
  EXPECT_EQ(t.ValueText(13), " -66.67 %") << "a net loss of 100,000 over working capital 150,000";
  // Without sales the three sales ratios cannot be worked out.
  for (int i : {6, 8, 9}) EXPECT_EQ(t.ValueText(i), "Can not find") << t.At(i).name;
  // Details on "Current Ratio" lists its two terms.
  const std::vector<int> rows = RatioTable::Breakdown(3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(t.At(rows[0]).name, "Current Assets");
  EXPECT_STREQ(t.At(rows[1]).name, "Current Liability");
}

TEST_F(RatiosTest, LiabilitiesFarAboveAssetsKeepTheWholeQuotient) {
  // 1,000 of assets against 300,000 of liabilities: the terms are 0 : 100;
  // the other way round 100 : 0 without any wrap past a byte.
  const int cash = AddAcc("Till", model::kGrpCash, 0);
  const int loan = AddAcc("Short Loan", 15 /* Current Liabilities */, 0);
  model::CVoucher j = Pair(model::kVtJournal, Day(1, 1), cash, b.capital, 1000);
  ASSERT_GE(Add(j), 0);
  model::CVoucher l = Pair(model::kVtJournal, Day(1, 2), b.expenses[0], loan, 300000);
  ASSERT_GE(Add(l), 0);
  RatioTable t;
  t.Compute(range);
  EXPECT_EQ(t.ValueText(3), "  0 : 100");
}

// A credit balance of current assets gives a negative term: it wrapped in a
// byte, and against a tiny liability it ran past a 32-bit integer.
TEST_F(RatiosTest, CurrentRatioTermOfACreditBalanceKeepsItsSignAndSize) {
  const int cash = AddAcc("Till", model::kGrpCash, 0);
  const int loan = AddAcc("Short Loan", 15 /* Current Liabilities */, 0);
  ASSERT_GE(cash, 0);
  ASSERT_GE(loan, 0);
  struct Case {
    double assets, liability;  // the credit of the till, the credit of the loan
    const char* text;
  };
  // Assets -50,000 against liabilities -100,000: 100 * -50,000 / 100,000.
  // Assets -30,000,000 against -1: 100 * -30,000,000 / 1, past 2^31.
  const Case cases[] = {{50000, 100000, "-50 : 100"}, {30000000, 1, "-3000000000 : 100"}};
  double heldAssets = 0, heldLiability = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model::CVoucher j = Pair(model::kVtJournal, Day(1, 1), b.capital, cash, c.assets - heldAssets);
    ASSERT_GE(Add(j), 0);
    model::CVoucher l = Pair(model::kVtJournal, Day(1, 2), b.expenses[0], loan, c.liability - heldLiability);
    ASSERT_GE(Add(l), 0);
    heldAssets = c.assets;
    heldLiability = c.liability;
    RatioTable t;
    t.Compute(range);
    ASSERT_NEAR(t.At(0).value, -c.assets, 1e-6);
    ASSERT_NEAR(t.At(1).value, -c.liability, 1e-6);
    EXPECT_EQ(t.ValueText(3), c.text);
  }
}

TEST_F(RatiosTest, SalesRatiosFollowTheProfitAndLossAccount) {
  model::CVoucher s = Pair(model::kVtSales, Day(2, 1), b.customers[0], b.sales, 8000);
  ASSERT_GE(Add(s), 0);
  model::CVoucher e = Pair(model::kVtJournal, Day(2, 2), b.expenses[0], b.customers[0], 2000);
  ASSERT_GE(Add(e), 0);
  RatioTable t;
  t.Compute(range);
  // Sales 8,000 credit, gross profit 8,000, net profit 6,000 (credit: negative).
  EXPECT_NEAR(t.At(5).value, -8000, 1e-6);
  EXPECT_NEAR(t.At(7).value, -6000, 1e-6);
  EXPECT_NEAR(t.At(8).value, 75, 1e-9);
  EXPECT_NEAR(t.At(9).value, 25, 1e-9) << "(sales - net profit) / sales";
  EXPECT_EQ(t.ValueText(8), "  75.00 %");
  EXPECT_EQ(t.ValueText(7), std::string(core::AmtTextDrCr(-6000, 2)));
  EXPECT_EQ(RatioTable::Breakdown(-1), (std::vector<int>{2, 3, 6, 8, 9, 10, 12, 13}));
  EXPECT_TRUE(RatioTable::Breakdown(0).empty());
}

}  // namespace
