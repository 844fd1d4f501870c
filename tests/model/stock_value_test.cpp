// Closing-stock valuation over a generated year, checked against a small
// model of the valuation rules written here: lots per item (FIFO, LIFO) or
// value and quantity per item (average), receipts at amount / quantity with
// the landed share of the charges, closing values at the book quantity.
// Each item's value is money, rounded to the paisa; the stock of a day is
// the sum of the items' rounded values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/store/sync.h"
#include "model/groups/grp.h"
#include "model/stock/valuation.h"
#include "tests/model/stock_fixture.h"

namespace stock_test {
namespace {

double R4(double x) { return std::round(x * 10000) / 10000; }
// An item's value to the paisa, half away from zero; a tie a hair below in
// binary (lot values are sums of quantity x 4-decimal rates) counts as one.
double Paise(double x) {
  const double n = std::fabs(x) * 100;
  const double p = std::floor(n + 0.5 + n * 1e-12) / 100;
  return x < 0 ? -p : p;
}

struct Line {
  int item;
  double qty;
  double amt;
};
// One stock voucher as the model sees it.
struct Mv {
  int32_t date;
  std::vector<Line> lines;
  double charges;  // the user's charges (landed cost)
  bool posts;      // moves the stock
};

// The valuation rules, per item, from the method's description.
class Model {
 public:
  Model(int method, bool landed) : method_(method), landed_(landed) {}

  void Opening(int item, double qty, double value) {
    if (method_ == 2) {
      avg_[item] = {value, qty};
    } else {
      lots_[item].push_back({qty, value / qty});
    }
    book_[item] += qty;
  }

  void Apply(const Mv& v) {
    if (!v.posts) return;
    double s = 0;
    for (const Line& l : v.lines) s += l.amt;
    const double share = landed_ && s != 0 ? v.charges / s : 0;
    for (const Line& l : v.lines) {
      book_[l.item] += l.qty;
      if (l.qty < 0) {
        Issue(l.item, -l.qty);
      } else {
        const double rate = l.qty != 0 ? l.amt / l.qty : 0;
        Receive(l.item, l.qty, R4(rate * share + rate));
      }
    }
  }

  // The value of all stock held now: each item's to the paisa, summed.
  double Total() const {
    double t = 0;
    for (const auto& [item, q] : lots_) {
      double v = 0;
      for (const Lot& l : q) v += l.qty * l.rate;
      t += Paise(v);
    }
    for (const auto& [item, a] : avg_) t += Paise(a.value);
    return t;
  }

  double Book(int item) const { return book_.count(item) ? book_.at(item) : 0; }

  // The closing value at the book quantity.
  double Closing(int item) {
    const double q = Book(item);
    if (method_ == 2) {
      const Avg a = avg_[item];
      if (std::fabs(a.qty - q) < 0.00005) return Paise(a.value);
      return a.value != 0 && a.qty != 0 ? Paise(a.value / a.qty * q) : 0;
    }
    std::deque<Lot> lots = lots_[item];
    double held = 0;
    for (const Lot& l : lots) held += l.qty;
    double excess = held - std::max(q, 0.0);
    while (excess > 1e-9 && !lots.empty()) {
      Lot& l = method_ == 1 ? lots.back() : lots.front();
      const double take = std::min(excess, l.qty);
      l.qty -= take;
      excess -= take;
      if (l.qty <= 1e-12) method_ == 1 ? lots.pop_back() : lots.pop_front();
    }
    double v = 0;
    for (const Lot& l : lots) v += l.qty * l.rate;
    return Paise(v);
  }

 private:
  struct Lot {
    double qty, rate;
  };
  struct Avg {
    double value = 0, qty = 0;
  };

  void Issue(int item, double qty) {
    if (method_ == 2) {
      Avg& a = avg_[item];
      if (a.qty != 0 && qty + 0.00005 < a.qty) {
        a.value -= a.value / a.qty * qty;
        a.qty -= qty;
      } else {
        a = {};
      }
      return;
    }
    std::deque<Lot>& q = lots_[item];
    while (qty > 0 && !q.empty()) {
      Lot& l = method_ == 1 ? q.back() : q.front();
      if (l.qty > qty) {
        l.qty -= qty;
        qty = 0;
      } else {
        qty -= l.qty;
        method_ == 1 ? q.pop_back() : q.pop_front();
      }
    }
    backlog_[item] += qty;
  }

  void Receive(int item, double qty, double rate) {
    if (method_ == 2) {
      avg_[item].value += rate * qty;
      avg_[item].qty += qty;
      return;
    }
    double& backlog = backlog_[item];
    if (qty <= backlog) {
      backlog -= qty;
      return;
    }
    qty -= backlog;
    backlog = 0;
    std::deque<Lot>& q = lots_[item];
    if (!q.empty() && q.back().rate == rate) q.back().qty += qty;
    else q.push_back({qty, rate});
  }

  int method_;
  bool landed_;
  std::map<int, std::deque<Lot>> lots_;
  std::map<int, double> backlog_;
  std::map<int, Avg> avg_;
  std::map<int, double> book_;
};

class StockValueTest : public StockTest {
 protected:
  // A year of purchases (some with freight), sales, production, a sale
  // that does not post its items and a cancelled purchase; openings on
  // three items.
  void Generate() {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto quarter = [&](int lo, int hi) { return (lo + pick(hi - lo + 1)) * 0.25; };
    for (int i = 0; i < 3; ++i) {
      const double q = 10 + 5 * i, rate = 4.5 + i;
      SetOpening(b.items[size_t(i)], q, q * rate);
      openings.push_back({b.items[size_t(i)], q, q * rate});
    }
    const int expense = b.expenses[0];
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());  // one commit for the whole year
    for (int n = 0; n < 260; ++n) {
      Mv mv;
      mv.date = Day(pick(12), 1 + pick(28));
      mv.charges = 0;
      mv.posts = true;
      CVoucher v(mv.date);
      const int kind = pick(10);
      if (kind < 4 || kind == 9) {  // purchase, freight on some; 9 cancelled
        v.hdr.type = model::kVtPurchase;
        v.hdr.party = b.suppliers[size_t(pick(int(b.suppliers.size())))];
        v.hdr.flags = model::kVfPostItems | (kind == 9 ? uint32_t(model::kVfCanceled) : 0u);
        const int lines = 1 + pick(3);
        double s = 0;
        for (int i = 0; i < lines; ++i) {
          model::ISplit& l = v.items[size_t(i)];
          l.item = b.items[size_t(pick(int(b.items.size())))];
          l.qty = 1 + pick(12);
          l.rate = quarter(8, 80);
          l.amt = l.qty * l.rate;
          l.acc = b.purchase;
          s += l.amt;
          mv.lines.push_back({l.item, l.qty, l.amt});
        }
        v.hdr.cISplit = lines;
        static const double kFreight[] = {0, 0.1, 0.25, 0.5};
        const double freight = s * kFreight[pick(4)];
        bookgen::VouGen::Line(v, v.hdr.party, -(s + freight));
        bookgen::VouGen::Line(v, b.purchase, s);
        v.lines[1].isCoocked = 1;
        if (freight != 0) bookgen::VouGen::Line(v, expense, freight);
        v.hdr.amtParty = -(s + freight);
        mv.charges = freight;
        mv.posts = kind != 9;
      } else if (kind < 8) {  // sale; kind 7 does not post its items
        v.hdr.type = model::kVtSales;
        v.hdr.party = b.customers[size_t(pick(int(b.customers.size())))];
        v.hdr.flags = kind == 7 ? 0u : uint32_t(model::kVfPostItems);
        model::ISplit& l = v.items[0];
        l.item = b.items[size_t(pick(int(b.items.size())))];
        l.qty = -(1 + pick(10));
        l.rate = quarter(40, 200);
        l.amt = l.qty * l.rate;
        l.acc = b.sales;
        v.hdr.cISplit = 1;
        bookgen::VouGen::Line(v, v.hdr.party, -l.amt);
        bookgen::VouGen::Line(v, b.sales, l.amt);
        v.lines[1].isCoocked = 1;
        v.hdr.amtParty = -l.amt;
        mv.lines.push_back({l.item, l.qty, l.amt});
        mv.posts = kind != 7;
      } else {  // production: one product from one material
        v.hdr.type = model::kVtProduction;
        const size_t pi = size_t(pick(int(b.items.size())));
        const int product = b.items[pi];
        const int material = b.items[(pi + 1 + size_t(pick(int(b.items.size()) - 1))) % b.items.size()];
        v.items[0].item = product;
        v.items[0].qty = 2 + pick(5);
        v.items[0].amt = v.items[0].qty * quarter(100, 200);
        v.items[1].item = material;
        v.items[1].qty = -(1 + pick(6));
        v.items[1].amt = v.items[1].qty * quarter(10, 60);
        v.hdr.cISplit = 2;
        for (int i = 0; i < 2; ++i) mv.lines.push_back({v.items[size_t(i)].item, v.items[size_t(i)].qty,
                                                          v.items[size_t(i)].amt});
      }
      ASSERT_GE(Add(v), 0) << "voucher " << n;
      moves.push_back(mv);
    }
    section.End();
    std::stable_sort(moves.begin(), moves.end(), [](const Mv& a, const Mv& b) { return a.date < b.date; });
  }

  Model Replay(int method, bool landed, int32_t upTo) const {
    Model m(method, landed);
    for (const auto& o : openings) m.Opening(o.item, o.qty, o.value);
    for (const Mv& v : moves)
      if (v.date <= upTo) m.Apply(v);
    return m;
  }

  // The model's stock value at the end of every day of the year.
  std::map<int32_t, double> DayValues(int method, bool landed) const {
    Model m(method, landed);
    for (const auto& o : openings) m.Opening(o.item, o.qty, o.value);
    std::map<int32_t, double> out;
    size_t next = 0;
    for (int32_t d = YearStart(); d <= YearEnd(); d = core::NextDay(d)) {
      while (next < moves.size() && moves[next].date <= d) m.Apply(moves[next++]);
      out[d] = m.Total();
    }
    return out;
  }

  int32_t YearStart() const { return Day(0, 1); }
  int32_t YearEnd() const { return core::MakeDate(b.firstMonth + 11, 31); }

  struct Opening {
    int item;
    double qty, value;
  };
  std::vector<Opening> openings;
  std::vector<Mv> moves;
};

class StockMethods : public StockValueTest, public ::testing::WithParamInterface<int> {};

// Each lot or average method, plain and landed, at the year's end and at a
// date inside the year: every item's closing value equals the model's and
// M2 holds its book quantity.
TEST_P(StockMethods, ClosingValuesEqualTheModel) {
  Generate();
  const model::StockChoice c = model::StockChoiceOf(GetParam());
  for (int32_t date : {Day(6, 15), YearEnd()}) {
    ASSERT_EQ(AccList().ValueStock(c.method, date, c.landed, -1, nullptr), 1);
    Model m = Replay(c.method, c.landed != 0, date);
    for (int item : b.items) {
      EXPECT_NEAR(AccList().GetAccum(item), m.Closing(item), 1e-6)
          << "choice " << GetParam() << " item " << item << " at " << date;
      EXPECT_NEAR(AccList().GetAccum2(item), m.Book(item), 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, StockMethods, ::testing::Values(0, 1, 2, 3, 4, 5));

// The closing stock differed by a paisa between the item values and the
// stock account (11,89,25,942.67 against .68 on the same books): the account
// took a running total of unrounded values, the items 4 decimals each. By
// every choice, the items' values summed, the stock account and the
// statements' closing stock are now one figure, the model's, to the paisa.
TEST_F(StockValueTest, ClosingStockIsOneFigureInEveryPlace) {
  Generate();
  const core::DateRange year{YearStart(), YearEnd()};
  auto paise = [](double x) { return std::llround(x * 100); };
  for (int choice = 0; choice < 8; ++choice) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    const model::StockChoice c = model::StockChoiceOf(choice);
    ASSERT_EQ(AccList().ValueStock(c.method, year.to, c.landed, -1, nullptr), 1);
    double items = 0;
    for (int item : b.items) {
      const double m1 = AccList().GetAccum(item);
      // A price method leaves the unit price: its value is price x quantity, to the paisa.
      items += c.method >= model::kStockSalePrice ? Paise(m1 * AccList().GetBal(item, year.to)) : m1;
    }
    ASSERT_EQ(AccList().ValueStock(c.method, year.to, c.landed, stockAcc, &year), 1);
    const double account = AccList().GetBal(stockAcc, year.to);
    const double statement = model::GrpList().SumPeriodBal(model::kGrpStock, year.to, year.from, 0);
    EXPECT_EQ(paise(items), paise(account));
    EXPECT_EQ(paise(statement), paise(account));
    EXPECT_EQ(std::fabs(account * 100 - double(paise(account))) < 1e-6, true) << "a figure of whole paise";
    if (c.method < model::kStockSalePrice) {
      Model m = Replay(c.method, c.landed != 0, year.to);
      double model = 0;
      for (int item : b.items) model += m.Closing(item);
      EXPECT_EQ(paise(model), paise(account));
    }
  }
}

TEST(StockChoices, EightChoicesMapToMethodAndLanded) {
  const int expect[8][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {4, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(model::StockChoiceOf(i).method, expect[i][0]) << i;
    EXPECT_EQ(model::StockChoiceOf(i).landed, expect[i][1]) << i;
  }
  EXPECT_EQ(model::StockChoiceOf(8).method, -1);
  EXPECT_EQ(model::StockChoiceOf(-1).method, -1);
}

// With a stock account over the whole year every day's forced balance is
// the stock value at the end of that day; the opening stock's value is the
// account's opening balance. A second valuation whose range starts later
// leaves the earlier days as they were.
TEST_F(StockValueTest, StockAccountGetsEveryDaysValue) {
  Generate();
  const core::DateRange year{YearStart(), YearEnd()};
  ASSERT_EQ(AccList().ValueStock(0, year.to, 0, stockAcc, &year), 1);
  const std::map<int32_t, double> fifo = DayValues(0, false);
  for (const auto& [day, value] : fifo) {
    double forced = 0;
    ASSERT_EQ(AccList().GetForcedBal(stockAcc, day, &forced), 1) << core::DateText(day);
    ASSERT_NEAR(forced, value, 1e-6) << core::DateText(day);
    ASSERT_NEAR(AccList().GetBal(stockAcc, day), value, 1e-6) << core::DateText(day);
  }
  model::AccRec rec;
  ASSERT_EQ(AccList().GetAcc(stockAcc, rec), 1);
  double opening = 0;
  for (const auto& o : openings) opening += o.value;
  EXPECT_NEAR(rec.opBal, opening, 1e-9);

  const core::DateRange later{Day(6, 1), YearEnd()};
  ASSERT_EQ(AccList().ValueStock(1, later.to, 0, stockAcc, &later), 1);
  const std::map<int32_t, double> lifo = DayValues(1, false);
  for (const auto& [day, value] : fifo) {
    double forced = 0;
    ASSERT_EQ(AccList().GetForcedBal(stockAcc, day, &forced), 1) << core::DateText(day);
    ASSERT_NEAR(forced, day < later.from ? value : lifo.at(day), 1e-6) << core::DateText(day);
  }
}

// The price methods: M1 is the item's unit price in the default list (the
// opening rate, rounded, for an item without one); with a stock account
// each day of the range gets the sum of price x book quantity, the days
// outside the range none.
TEST_F(StockValueTest, PriceMethodsValueAtTheDefaultListsPrices) {
  Generate();
  model::CPrList& pr = model::PrList();
  std::map<int, double> sale, purc;
  for (size_t i = 1; i < b.items.size(); ++i) {
    sale[b.items[i]] = 10 + 1.25 * double(i);
    purc[b.items[i]] = 7 + 0.5 * double(i);
    pr.SetPrice({.item = b.items[i], .side = model::kSalePrice}, sale[b.items[i]]);
    pr.SetPrice({.item = b.items[i], .side = model::kPurchasePrice}, purc[b.items[i]]);
  }
  // Item 0 has an opening of 10 at 45 and no price: 4.5.
  sale[b.items[0]] = purc[b.items[0]] = core::RoundDec(45.0 / 10, 2);
  const core::DateRange range{Day(2, 10), Day(4, 20)};
  for (int method : {3, 4}) {
    std::map<int, double>& price = method == 3 ? sale : purc;
    ASSERT_EQ(AccList().ValueStock(method, range.to, 0, stockAcc, &range), 1);
    for (int item : b.items) EXPECT_DOUBLE_EQ(AccList().GetAccum(item), price[item]) << item;
    for (int32_t d = Day(2, 1); d <= Day(4, 30); d = core::NextDay(d)) {
      const Model m = Replay(0, false, d);
      double value = 0;
      for (int item : b.items) value += Paise(price[item] * m.Book(item));
      double forced = 0;
      const int flag = AccList().GetForcedBal(stockAcc, d, &forced);
      if (d < range.from || d > range.to) {
        EXPECT_EQ(flag, 0) << core::DateText(d);
        continue;
      }
      ASSERT_EQ(flag, 1) << core::DateText(d);
      ASSERT_NEAR(forced, value, 1e-6) << core::DateText(d);
    }
  }
}

// Lots above the book quantity (a stock check forced it lower) are trimmed
// before the value is taken: FIFO keeps the newest lots, LIFO the oldest.
TEST_F(StockValueTest, LotsAboveTheBookQuantityAreTrimmed) {
  const int item = b.items[5];
  CVoucher a = Trade(model::kVtPurchase, Day(1, 1), b.suppliers[0], item, 10, 5);
  CVoucher c = Trade(model::kVtPurchase, Day(1, 2), b.suppliers[0], item, 10, 6);
  ASSERT_GE(Add(a), 0);
  ASSERT_GE(Add(c), 0);
  AccList().SetForcedBal(item, Day(1, 3), 12, 1);
  ASSERT_DOUBLE_EQ(AccList().GetBal(item, Day(1, 5)), 12);
  ASSERT_EQ(AccList().ValueStock(0, Day(1, 5), 0, -1, nullptr), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(item), 2 * 5 + 10 * 6);
  ASSERT_EQ(AccList().ValueStock(1, Day(1, 5), 0, -1, nullptr), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(item), 10 * 5 + 2 * 6);
  // Average: 20 for 110, 12 of them left.
  ASSERT_EQ(AccList().ValueStock(2, Day(1, 5), 0, -1, nullptr), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(item), 66);
  EXPECT_DOUBLE_EQ(AccList().GetAccum2(item), 12);
}

// Average: 10 at 5 then 10 at 7 gives rate 6; an issue of 5 leaves 90 for 15.
TEST_F(StockValueTest, AverageRateAfterTwoReceiptsAndAnIssue) {
  const int item = b.items[4];
  CVoucher a = Trade(model::kVtPurchase, Day(0, 3), b.suppliers[0], item, 10, 5);
  CVoucher c = Trade(model::kVtPurchase, Day(0, 4), b.suppliers[0], item, 10, 7);
  CVoucher s = Trade(model::kVtSales, Day(0, 5), b.customers[0], item, -5, 20);
  ASSERT_GE(Add(a), 0);
  ASSERT_GE(Add(c), 0);
  ASSERT_GE(Add(s), 0);
  ASSERT_EQ(AccList().ValueStock(2, Day(0, 10), 0, -1, nullptr), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(item), 90);
  EXPECT_DOUBLE_EQ(AccList().GetAccum2(item), 15);
}

// A purchase whose item amounts sum to 0 (goods free of charge) with a
// freight charge: no landed share, so no division by zero reaches a value
// or a forced balance.
TEST_F(StockValueTest, LandedValuationOfFreeGoodsGetsNoShare) {
  const int item = b.items[2];
  CVoucher v(Day(0, 2));
  v.hdr.type = model::kVtPurchase;
  v.hdr.party = b.suppliers[0];
  v.hdr.flags = model::kVfPostItems;
  v.items[0].item = item;
  v.items[0].qty = 5;
  v.items[0].acc = b.purchase;
  v.hdr.cISplit = 1;
  bookgen::VouGen::Line(v, b.suppliers[0], -10);
  bookgen::VouGen::Line(v, b.expenses[0], 10);
  v.hdr.amtParty = -10;
  ASSERT_GE(Add(v), 0);
  const core::DateRange range{Day(0, 1), Day(0, 10)};
  ASSERT_EQ(AccList().ValueStock(0, range.to, 1, stockAcc, &range), 1);
  EXPECT_EQ(AccList().GetAccum(item), 0);
  for (int32_t d = range.from; d <= range.to; d = core::NextDay(d)) {
    double forced = 1;
    ASSERT_EQ(AccList().GetForcedBal(stockAcc, d, &forced), 1);
    EXPECT_TRUE(std::isfinite(forced));
    EXPECT_EQ(forced, 0);
  }
}

// When its change section is refused the valuation reports it and leaves
// no figures behind for the caller to write as values.
TEST_F(StockValueTest, RefusedChangeSectionClearsTheRegisters) {
  const int item = b.items[1];
  CVoucher a = Trade(model::kVtPurchase, Day(0, 3), b.suppliers[0], item, 4, 5);
  ASSERT_GE(Add(a), 0);
  model::PrList().SetPrice({.item = item, .side = model::kSalePrice}, 12);
  AccList().SetAccum(item, 777);
  const int tries = core::CSync::RetryTries(), pause = core::CSync::RetryPauseMs();
  core::CSync::SetRetryPolicy(2, 1);
  core::Sync().GoNetwork();  // another computer may hold "access"
  ASSERT_EQ(core::Global().networkFlag, 1);
  {
    plat::File other = plat::OpenFile(plat::JoinPath(Folder(), "access"), plat::Access::ReadWrite,
                                      plat::Share::DenyAll, plat::Disposition::OpenExisting);
    ASSERT_TRUE(other.IsOpen());
    const core::DateRange range{Day(0, 1), Day(0, 10)};
    for (int method : {0, 2, 3}) {
      host.ExpectRetry(false);
      EXPECT_EQ(AccList().ValueStock(method, range.to, 0, stockAcc, &range), 0) << method;
      EXPECT_EQ(AccList().GetAccum(item), 0) << method;
      AccList().SetAccum(item, 777);
    }
  }
  core::CSync::SetRetryPolicy(tries, pause);
  // Without a stock account the lot methods take no section.
  ASSERT_EQ(AccList().ValueStock(0, Day(0, 10), 0, -1, nullptr), 1);
  EXPECT_DOUBLE_EQ(AccList().GetAccum(item), 20);
}

// Arguments that would value nothing sensible, or force balances outside
// the books or on an account that is no stock account, are refused.
TEST_F(StockValueTest, BadArgumentsAreRefused) {
  const int item = b.items[1];
  const core::DateRange year{YearStart(), YearEnd()};
  const core::DateRange past{YearStart(), core::MakeDate(core::Company().hdr.booksCount + 5, 1)};
  const core::DateRange backwards{YearEnd(), YearStart()};
  struct Case {
    int method;
    int32_t date;
    int account;
    const core::DateRange* range;
  } const cases[] = {
      {5, YearEnd(), -1, nullptr},             {-1, YearEnd(), -1, nullptr},
      {0, -1, -1, nullptr},                    {0, YearEnd(), stockAcc, nullptr},
      {0, YearEnd(), b.sales, &year},          {3, YearEnd(), stockAcc, &past},
      {1, YearEnd(), stockAcc, &backwards},
  };
  for (const Case& c : cases) {
    AccList().SetAccum(item, 5);
    EXPECT_EQ(AccList().ValueStock(c.method, c.date, 0, c.account, c.range), 0) << c.method;
    EXPECT_EQ(AccList().GetAccum(item), 0);
  }
  double forced = 0;
  EXPECT_EQ(AccList().GetForcedBal(b.sales, YearStart(), &forced), 0);
  EXPECT_EQ(core::Company().hdr.booksCount, core::MonthOf(YearEnd()) + 1);
}

}  // namespace
}  // namespace stock_test
