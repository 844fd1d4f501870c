// The walk over the forced balances of item and stock accounts that the
// text and 9.02 exports write out.
#pragma once

#include <cstdint>
#include <functional>

namespace model {

class CAccList;

struct ForcedBalEntry {
  int account = 0;
  bool item = false;  // an item (under Items), else a stock account (under Stock-in-hand)
  int32_t date = 0;
  double amount = 0;
};

// Calls `fn` for every forced balance of a live item or stock account, by
// account row, then month of the books, then day.
void ForEachForcedBal(CAccList& acc, const std::function<void(const ForcedBalEntry&)>& fn);

}  // namespace model
