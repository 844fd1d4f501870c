// CAccList::ValueStock and its price methods: each item's unit price from
// the default price list and, with a stock account, the whole stock's value
// at the end of every day of the range as that account's forced balances.
#include <vector>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/stock/valuation.h"

namespace model {

StockChoice StockChoiceOf(int choice) {
  static constexpr StockChoice kChoices[] = {{kStockFifo, 0},    {kStockFifo, 1},      {kStockLifo, 0},
                                             {kStockLifo, 1},    {kStockAverage, 0},   {kStockAverage, 1},
                                             {kStockSalePrice, 0}, {kStockPurcPrice, 0}};
  if (choice < 0 || choice > 7) return {-1, 0};
  return kChoices[choice];
}

std::array<double, kDaySlots> DayEndBalances(const PostRow& row) {
  std::array<double, kDaySlots> out{};
  double bal = row.opening;
  for (size_t s = 0; s < size_t(kDaySlots); ++s) {
    bal = row.flag[s] != 0 ? row.forced[s] : bal + row.dr[s] - row.cr[s];
    out[s] = bal;
  }
  return out;
}

int CAccList::ValueStock(int method, int32_t date, int landed, int stockAccount, const core::DateRange* range) {
  // A forced balance belongs only on a live stock account, over a range of
  // days inside the posting files.
  const bool badAccount =
      stockAccount >= 0 && (!IsUnder(stockAccount, kGrpStock) || !range || range->from < 0 ||
                            range->from > range->to || core::MonthOf(range->to) >= env::BooksCount());
  const bool badDate = stockAccount < 0 && date < 0;
  if (method < kStockFifo || method > kStockPurcPrice || badAccount || badDate) {
    ClearAccum();
    return 0;
  }
  if (stockAccount < 0) range = nullptr;
  if (method >= kStockSalePrice) return ValueStockByPrice(*this, method, date, stockAccount, range);
  return ValueStockByLots(*this, method, date, landed, stockAccount, range);
}

int ValueStockByPrice(CAccList& acc, int method, int32_t /*date*/, int stockAccount, const core::DateRange* range) {
  acc.ClearAccum();
  // A write only with a stock account to take the values (as the lots'
  // valuation): a valuation for a report reads, also in a read-only open.
  core::SectionSlot section;
  if (stockAccount >= 0 && !section.emplace(core::SectionId::kStockValue)) return 0;
  const int isSale = method == kStockSalePrice;
  const int decimals = env::Decimals();
  std::vector<int> priced;
  for (int r = 0; r < acc.GetRecCount(); ++r) {
    if (acc.GetKind(r) != kKindItem) continue;
    double price = PrList().GetPrice({.item = r, .side = SideOf(isSale)});
    if (price == 0) {
      AccRec rec;
      if (acc.GetAcc(r, rec) && !core::AmtEq(rec.opBal, 0, 4))
        price = core::RoundDec(rec.Item().opVal / rec.opBal, decimals);
    }
    acc.SetAccum(r, price);
    if (price != 0) priced.push_back(r);
  }
  if (stockAccount >= 0) {
    // One read of each priced item's posting row per month of the range.
    for (int32_t m = core::MonthOf(range->from); m <= core::MonthOf(range->to); ++m) {
      std::array<double, kDaySlots> value{};
      for (int r : priced) {
        PostRow row;
        if (!acc.ReadPostRow(m, r, row)) continue;
        const std::array<double, kDaySlots> qty = DayEndBalances(row);
        const double price = acc.GetAccum(r);
        // Each item's value rounds as money; the day's value is their sum.
        for (size_t s = 0; s < size_t(kDaySlots); ++s) value[s] += core::RoundDec(price * qty[s], decimals);
      }
      // Days inside the lock keep theirs, which Edit Stock says before it values.
      MasterRefusal locked;
      for (int d = 1; d <= core::DaysInMonth(m); ++d) {
        const int32_t day = core::MakeDate(m, d);
        if (day < range->from || day > range->to) continue;
        acc.SetForcedBal(stockAccount, day, core::RoundDec(value[size_t(d - 1)], decimals), 0, &locked);
      }
    }
    acc.ForwardBalance(stockAccount, 0);
  }
  return 1;
}

}  // namespace model
