// Reading a member's "expacc" rows whole before anything is taken in: the
// range in the open company's months, and one pass over every row that
// refuses torn rows and damaged figures.
#pragma once

#include <functional>
#include <string>

#include "core/values/date.h"
#include "model/consol/consolrec.h"

namespace model {

// `range` (absolute dates) turned into the open company's dates; the number
// of months it covers (1..12), 0 when it does not convert or is empty.
int ConsolMonths(core::DateRange& range);

enum ConsolScan {
  kScanOk = 1,
  kScanUnreadable = 0,  // missing file, read error or a torn last row
  kScanDamaged = -1,    // a figure not finite or out of the amount range
  kScanRefused = -2,    // `visit` refused a row
};

// Reads every row of `path`, checks the figures of its first `months`
// months and hands each sound row to `visit` (false stops the scan). Nothing
// is changed by the scan itself.
ConsolScan ScanExpAcc(const std::string& path, int months, const std::function<bool(const ExpAccRow&)>& visit);

}  // namespace model
