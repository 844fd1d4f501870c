// One checking pass over a member's account rows.
#include "model/consol/consol_scan.h"

#include <algorithm>
#include <vector>

#include "model/consol/consol_file.h"

namespace model {

// Counts the calendar months a date range touches, then streams account rows through a figure
// check to a visitor. Days do not matter: the 30th of one month to the 1st of the next counts as
// 2.
int ConsolMonths(core::DateRange& range) {
  if (range.from < 0 || range.to < range.from || !core::RangeFromAbs(range)) return 0;
  const int months = core::MonthOf(range.to) - core::MonthOf(range.from) + 1;
  return std::clamp(months, 1, ExpAccRow::kMonths);
}

ConsolScan ScanExpAcc(const std::string& path, int months, const std::function<bool(const ExpAccRow&)>& visit) {
  ConsolReader in(path, ExpAccRow::kSize);
  if (!in.ok()) return kScanUnreadable;
  std::vector<uint8_t> buf;
  for (int got; (got = in.Next(buf)) != 0;) {
    if (got < 0) return kScanUnreadable;
    ExpAccRow row;
    row.Load(buf.data());
    if (!row.FiguresSound(months)) return kScanDamaged;
    // Earlier rows have been visited by the time a later one fails, so a visitor that changes the
    // books needs a checking pass first.
    if (visit && !visit(row)) return kScanRefused;
  }
  return kScanOk;
}

}  // namespace model
