// The export of a voucher browser's listed vouchers as a text command file,
// optionally with the accounts, items, groups and price lists before them.
// Headless: the window asks for the file and the question.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browsers/rows.h"
#include "model/vouchers/store/vouleave.h"

namespace browsers {

// The voucher ids in column `keyCol` (declared index) of the result rows, in
// table order; blank cells and -1 are skipped.
std::vector<int32_t> ListedVouchers(const BrRun& run, int keyCol);

// Of `ids`, those the current user may view (model::VouLeaving), in their
// order; `leftOut` counts the others (nothing is told). Vouchers no longer
// stored are dropped uncounted.
std::vector<int32_t> ViewableVouchers(const std::vector<int32_t>& ids, int& leftOut);

// The rows an export of the grid (HTML, a workbook) writes, in table order:
// every row but, in a voucher browser, those of a voucher the current user
// may not view (the rows that continue it too). Rows of no voucher stay.
struct LeavingRows {
  std::vector<int32_t> rows;
  int vouchers = 0;  // vouchers among them
  int leftOut = 0;   // vouchers left out
};
LeavingRows RowsLeaving(const BrRun& run);

// Before a print or export of vouchers: false with 57727 when none of
// `ids` may be viewed. Afterwards model::TellVouchersLeftOut says how many
// were left out.
bool MayViewAny(const std::vector<int32_t>& ids, int leftOut);

// Writes every voucher whose id stands in column `keyCol` (declared index)
// of the result rows and that the current user may view, in table order,
// to `path`. 1 written; 0 when the file cannot be opened or written (57756
// with the path and the reason, and a file cut short is removed).
int ExportListedVouchers(const BrRun& run, int keyCol, const std::string& path, bool withMasters);

}  // namespace browsers
