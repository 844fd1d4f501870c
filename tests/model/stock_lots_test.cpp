// The lot queue of the FIFO and LIFO valuations: receipts merging into the
// newest lot, issues from either end, the backlog, trimming, and the shared
// running value.
#include <gtest/gtest.h>

#include <vector>

#include "core/values/company_context.h"
#include "model/stock/stocklots.h"

namespace {

using model::CStockLots;

struct Step {
  char op;  // 'R' receive, 'F' issue FIFO, 'L' issue LIFO, 'T' trim FIFO, 't' trim LIFO
  double qty;
  double rate;
};

struct LotCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<CStockLots::Lot> lots;  // expected, oldest first
  double backlog;
  double value;
};

class StockLotsTable : public ::testing::TestWithParam<LotCase> {};

TEST_P(StockLotsTable, LeavesTheLotsBacklogAndValue) {
  core::CompanyCtx().decimals = 2;
  const LotCase& c = GetParam();
  double running = 0;
  CStockLots lots(&running);
  for (const Step& s : c.steps) {
    switch (s.op) {
      case 'R': lots.Receive(s.qty, s.rate); break;
      case 'F': lots.IssueFifo(s.qty); break;
      case 'L': lots.IssueLifo(s.qty); break;
      case 'T': lots.TrimTo(s.qty, 0); break;
      case 't': lots.TrimTo(s.qty, 1); break;
    }
  }
  ASSERT_EQ(lots.Count(), int(c.lots.size())) << c.name;
  for (size_t i = 0; i < c.lots.size(); ++i) {
    EXPECT_DOUBLE_EQ(lots.At(int(i)).qty, c.lots[i].qty) << c.name << " lot " << i;
    EXPECT_DOUBLE_EQ(lots.At(int(i)).rate, c.lots[i].rate) << c.name << " lot " << i;
  }
  EXPECT_DOUBLE_EQ(lots.Backlog(), c.backlog) << c.name;
  EXPECT_DOUBLE_EQ(lots.GetValue(), c.value) << c.name;
  // The running value follows every receipt and issue of the queue.
  EXPECT_DOUBLE_EQ(running, c.value) << c.name;
  EXPECT_DOUBLE_EQ(lots.GetTotal(), c.value) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockLotsTable,
    ::testing::Values(
        LotCase{"same rate makes one lot", {{'R', 10, 5}, {'R', 10, 5}}, {{20, 5}}, 0, 100},
        // The running value grew by 10 x 5.0004 while the lot held 20 at 5.
        LotCase{"a rate equal within the decimals joins the lot at its rate", {{'R', 10, 5}, {'R', 10, 5.0004}},
                {{20, 5}}, 0, 100},
        LotCase{"another rate makes a second lot", {{'R', 10, 5}, {'R', 10, 6}}, {{10, 5}, {10, 6}}, 0, 110},
        LotCase{"FIFO issue 15 leaves 5 at 6", {{'R', 10, 5}, {'R', 10, 6}, {'F', 15, 0}}, {{5, 6}}, 0, 30},
        LotCase{"LIFO issue 15 leaves 5 at 5", {{'R', 10, 5}, {'R', 10, 6}, {'L', 15, 0}}, {{5, 5}}, 0, 25},
        LotCase{"issuing 12 of 10 leaves a backlog of 2", {{'R', 10, 5}, {'F', 12, 0}}, {}, 2, 0},
        LotCase{"a receipt makes the backlog good first", {{'R', 10, 5}, {'F', 12, 0}, {'R', 5, 7}}, {{3, 7}}, 0,
                21},
        LotCase{"a receipt below the backlog only lowers it", {{'L', 4, 0}, {'R', 3, 7}}, {}, 1, 0},
        LotCase{"trim FIFO drops the oldest", {{'R', 10, 5}, {'R', 10, 6}, {'T', 12, 0}}, {{2, 5}, {10, 6}}, 0, 70},
        LotCase{"trim LIFO drops the newest", {{'R', 10, 5}, {'R', 10, 6}, {'t', 12, 0}}, {{10, 5}, {2, 6}}, 0,
                62},
        LotCase{"trim to a negative quantity empties", {{'R', 10, 5}, {'t', -3, 0}}, {}, 0, 0},
        LotCase{"trim above the lots changes nothing", {{'R', 10, 5}, {'T', 15, 0}}, {{10, 5}}, 0, 50},
        LotCase{"FIFO across many lots keeps the order",
                {{'R', 1, 1}, {'R', 1, 2}, {'R', 1, 3}, {'R', 1, 4}, {'F', 2.5, 0}, {'R', 1, 5}},
                {{0.5, 3}, {1, 4}, {1, 5}}, 0, 10.5}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A long queue issued from the front: the lots left are exactly the newest.
TEST(StockLots, LongFifoQueueKeepsTheNewestLots) {
  double running = 0;
  CStockLots lots(&running);
  for (int i = 1; i <= 1000; ++i) lots.Receive(1, i);
  lots.IssueFifo(990);
  ASSERT_EQ(lots.Count(), 10);
  double expect = 0;
  for (int i = 991; i <= 1000; ++i) {
    EXPECT_DOUBLE_EQ(lots.At(i - 991).rate, i);
    expect += i;
  }
  EXPECT_DOUBLE_EQ(lots.GetValue(), expect);
  EXPECT_NEAR(running, expect, 1e-6);
}

// Every queue of one valuation adds to and takes from the same running
// value: it is the value of all stock held.
TEST(StockLots, QueuesShareTheRunningValue) {
  double running = 0;
  CStockLots a(&running), b(&running);
  a.Receive(10, 5);
  b.Receive(4, 2.5);
  a.IssueLifo(3);
  b.IssueFifo(5);  // one more than held: a backlog, no value below zero
  EXPECT_DOUBLE_EQ(running, 7 * 5);
  EXPECT_DOUBLE_EQ(running, a.GetValue() + b.GetValue());
  EXPECT_DOUBLE_EQ(b.Backlog(), 1);
  b.Receive(3, 4);
  EXPECT_DOUBLE_EQ(running, 7 * 5 + 2 * 4);
}

}  // namespace
