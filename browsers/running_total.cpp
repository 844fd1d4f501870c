// The running balance of a sorted-on-show browser.
//
// The procedure that fills such a browser writes its balance column as 0 and
// the opening amount into row 0: the balance depends on the order the rows
// are shown in, so it is made here, after the order is settled.
#include "browsers/running_total.h"

#include "browsers/sort.h"
#include "core/values/date.h"
#include "platform/sys/codec.h"

namespace browsers {

int RunningTotal(BrRun& run, int source, int target) {
  if (source < 0 || target < 0 || source >= run.ColCount() || target >= run.ColCount()) return 0;
  if (!IsAmountType(run.cols[size_t(source)].type) || !IsAmountType(run.cols[size_t(target)].type)) return 0;
  const int32_t offset = run.cols[size_t(target)].cellOffset + 4;  // the value, past the flag word
  double sum = 0;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    sum += GetCellAmt(run, r, source);
    uint8_t value[8];
    plat::PutF64(value, 0, sum);
    if (!run.table.RewriteBytes(r, offset, value, 8)) return 0;
  }
  return 1;
}

int SortRows(BrRun& run, const std::vector<int>& displayOrder) {
  const int sorted = SortTable(run, displayOrder);
  if (run.def.sortOnShow) RunningTotal(run, kRunningSourceCol, kRunningTargetCol);
  return sorted;
}

int SortOnShow(BrRun& run, const std::vector<int>& displayOrder) {
  if (!run.def.sortOnShow) return -1;
  // The key is a display position: where the user moved the date column.
  int display = -1;
  if (kShowSortDateCol < run.ColCount() && run.cols[size_t(kShowSortDateCol)].type == kColTypeDate) {
    display = kShowSortDateCol;
    for (size_t i = 0; i < displayOrder.size(); ++i)
      if (displayOrder[i] == kShowSortDateCol) display = int(i);
  }
  if (display >= 0) run.def.sortKeys[0].column = display;
  return SortRows(run, displayOrder);
}

int32_t ReDateRow(BrRun& run, const std::vector<int>& displayOrder, int32_t row, int idCol, int dateCol,
                  int32_t date) {
  if (dateCol >= 0 && dateCol < run.ColCount()) {
    uint8_t cell[8];
    plat::PutU32(cell, 0, date == core::kNoDate ? uint32_t(kCellBlank) : 0u);
    plat::PutI32(cell, 4, date);
    run.table.RewriteBytes(row, run.cols[size_t(dateCol)].cellOffset, cell, 8);
  }
  if (!run.def.sortOnShow) return row;
  if (date == core::kNoDate || date < run.range[0] || date > run.range[1]) return -1;
  const int32_t id = GetCellInt(run, row, idCol);
  SortRows(run, displayOrder);
  return FindRowById(run, idCol, id);
}

int32_t FindRowById(const BrRun& run, int col, int32_t id) {
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t flags = 0;
    if (GetCellInt(run, r, col, &flags) == id && !(flags & kCellBlank)) return r;
  }
  return -1;
}

}  // namespace browsers
