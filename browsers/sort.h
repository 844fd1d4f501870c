// The sort of a result table on up to three keys: runs sorted in memory
// and merged through temporary files. Row groups move whole (a run never
// ends inside one) and rows equal on every key keep their file order.
#pragma once

#include <cstdint>
#include <vector>

#include "browsers/rows.h"

namespace browsers {

inline constexpr int kMsgSortFailed = 65110;

// The comparison state of one sort: key columns (array indexes), their
// directions and the name ranks of accounts and groups.
struct SortSpec {
  struct Key {
    int col = -1;
    int ascending = 1;
  };
  std::vector<Key> keys;
  const std::vector<BrCol>* cols = nullptr;
  std::vector<int32_t> accRank, grpRank;  // position in the name list by id
  int decimals = 2;
};

// Negative when cell a sorts before cell b, 0 when they are equal (a strict
// weak ordering: amounts compare rounded to the company's decimals, NaN after
// every number; types 7, 8, 11 and 17 have no order and compare equal).
int BrCompareCells(const uint8_t* a, const uint8_t* b, const BrCol& col, const SortSpec& spec);
// Rows by the keys in order; a NaN amount sorts after the ordinary values
// in either direction.
int BrCompareRows(const uint8_t* a, const uint8_t* b, const SortSpec& spec);

// Builds the comparison state from the definition's keys (display positions
// mapped through `displayOrder`, display position -> array index; empty:
// identity).
SortSpec MakeSortSpec(const BrRun& run, const std::vector<int>& displayOrder);

// Sorts the run's table on its sort keys. 1 sorted; -1 nothing to sort
// (fewer than 2 rows, or no first key); 0 the table is left as it was (no
// memory for a run of 100 rows, or no temporary file), reported to the user.
// `maxRun` > 0 caps the rows per run.
int SortTable(BrRun& run, const std::vector<int>& displayOrder, int32_t maxRun = 0);

// How SetSortKey changes the keys: a sort command (`explicitKey`) makes
// the column the one key in the order asked for; a header click (neither)
// turns the column's order round or puts the column first.
struct SortKeyAsk {
  bool ascending = false;
  bool explicitKey = false;
};
// Changes the sort keys as the header click and the sort commands do.
void SetSortKey(BrDef& def, int column, SortKeyAsk ask);

}  // namespace browsers
