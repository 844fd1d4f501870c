// The export of a voucher browser's listed vouchers as a text command file,
// optionally with the accounts, items, groups and price lists before them.
// Headless: the window asks for the file and the question.
#pragma once

#include <string>

#include "browsers/rows.h"

namespace browsers {

// Writes every voucher whose id stands in column `keyCol` (declared index)
// of the result rows, in table order, to `path`. 1 written; 0 when the file
// cannot be opened or written (57756 with the path and the reason, and a
// file cut short is removed).
int ExportListedVouchers(const BrRun& run, int keyCol, const std::string& path, bool withMasters);

}  // namespace browsers
