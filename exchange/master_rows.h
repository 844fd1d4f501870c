// The live masters of one kind (account, item, cost centre...), in row
// order, as the exports write them.
#pragma once

#include "model/accounts/acc.h"

namespace exchange {

// Calls fn(row, record) for each live master of `kind` from row `from` on.
template <typename F>
void ForRows(int from, int kind, F fn) {
  model::CAccList& acc = model::AccList();
  for (int i = from; i < acc.GetRecCount(); ++i) {
    if (!acc.IsLive(i) || acc.GetKind(i) != kind) continue;
    model::AccRec rec;
    if (acc.GetAcc(i, rec)) fn(i, rec);
  }
}

}  // namespace exchange
