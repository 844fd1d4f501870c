// The walk over the forced balances of item and stock accounts.
#include "model/accounts/forced_walk.h"

#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grp.h"

namespace model {

// Goes through the live accounts under items or stock, reads each one's posting row for every
// month of the books and hands the callback one entry per flagged day. An unreadable month is
// skipped and the walk goes on.
void ForEachForcedBal(CAccList& acc, const std::function<void(const ForcedBalEntry&)>& fn) {
  CGrpList& g = GrpList();
  const int months = env::BooksCount();
  for (int i = 0; i < acc.GetRecCount(); ++i) {
    if (!acc.IsLive(i)) continue;
    const int grp = acc.GetGroup(i);
    const bool item = g.IsUnder(grp, kGrpItems), stock = g.IsUnder(grp, kGrpStock);
    if (!item && !stock) continue;
    for (int m = 0; m < months; ++m) {
      PostRow row;
      if (!acc.ReadPostRow(m, i, row)) continue;
      for (int d = 0; d < kDaySlots; ++d) {
        // The flag decides and not the amount, so a balance forced to zero is reported too. Slot 0
        // is day 1.
        if (!row.flag[size_t(d)]) continue;
        fn(ForcedBalEntry{i, item, core::MakeDate(m, d + 1), row.forced[size_t(d)]});
      }
    }
  }
}

}  // namespace model
