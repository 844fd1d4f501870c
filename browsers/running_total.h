// The running balance a browser shows when its definition asks for it (the
// cleared bank entries): the rows sorted with the opening row held first,
// and the balance column made the running sum of the amount column. Run when
// the window opens, after every sort and after a reconciliation date moves.
#pragma once

#include <cstdint>
#include <vector>

#include "browsers/rows.h"

namespace browsers {

// The cleared-entries layout the window orders and totals (declared indexes):
// the reconciliation date the rows are kept in, the amount and the balance.
inline constexpr int kShowSortDateCol = 2;
inline constexpr int kRunningSourceCol = 6;
inline constexpr int kRunningTargetCol = 7;

// Makes declared column `target` the running sum of declared column `source`
// over every row in file order, from 0. 1 done; 0 when either column is not
// an amount column or a row cannot be rewritten.
int RunningTotal(BrRun& run, int source, int target);

// Sorts the table on its keys (`displayOrder` as SortTable takes it) and,
// in a browser with `sortOnShow`, makes the balance follow the new order,
// whatever the sort's outcome. The sort's result.
int SortRows(BrRun& run, const std::vector<int>& displayOrder);

// The opening step of a browser with `sortOnShow`: the first sort key goes
// on the reconciliation date column (keeping the key's direction), the rows
// are sorted and the balance computed. The sort's result, -1 without the flag.
int SortOnShow(BrRun& run, const std::vector<int>& displayOrder);

// Writes `date` (core::kNoDate: cleared) as the reconciliation date of the
// entry in `row` into declared column `dateCol` (-1: none shown). In a
// browser with `sortOnShow` the rows are then sorted again and the balance
// made: an entry keeps its place by date. The row the entry stands in now
// (its voucher id in declared column `idCol`), or -1 when the rows must be
// made again: an entry whose date was cleared or left the browser's period
// is no longer among the rows, or its amount belongs in the opening row.
int32_t ReDateRow(BrRun& run, const std::vector<int>& displayOrder, int32_t row, int idCol, int dateCol,
                  int32_t date);

// The row whose declared column `col` holds `id` in a cell that is not blank;
// -1 when none.
int32_t FindRowById(const BrRun& run, int col, int32_t id);

}  // namespace browsers
