// Closing-stock valuation helpers shared by CAccList::ValueStock and its
// callers: the eight valuation choices callers offer, the two halves of the
// valuation (lots and average, prices), and the day-end balances of one
// month's posting row.
#pragma once

#include <array>
#include <cstdint>

#include "core/values/date.h"
#include "model/accounts/postrow.h"

namespace model {

class CAccList;

// Valuation methods of CAccList::ValueStock.
enum StockMethod : int { kStockFifo = 0, kStockLifo = 1, kStockAverage = 2, kStockSalePrice = 3,
                         kStockPurcPrice = 4 };

struct StockChoice {
  int method;
  int landed;
};

// The eight choices callers offer: 0 FIFO, 1 FIFO landed, 2 LIFO, 3 LIFO
// landed, 4 average, 5 average landed, 6 sale price, 7 purchase price.
// A choice outside 0-7 gives method -1.
StockChoice StockChoiceOf(int choice);

// The balance at the end of each day slot of a posting row (a forced day
// takes its forced balance, any other adds its movement).
std::array<double, kDaySlots> DayEndBalances(const PostRow& row);

// The two halves of CAccList::ValueStock; `range` is set when a stock
// account is given.
int ValueStockByLots(CAccList& acc, int method, int32_t date, int landed, int stockAccount,
                     const core::DateRange* range);
int ValueStockByPrice(CAccList& acc, int method, int32_t date, int stockAccount, const core::DateRange* range);

}  // namespace model
