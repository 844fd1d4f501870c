// What a restore tells the person before it replaces a company: how the
// company of an archive differs from what its own first open and a rebuild
// of its books make of it, and how many vouchers the company it replaces
// holds past the archive's last voucher date. Reads folders only.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/bkuinfo.h"

namespace exchange {

// The changes from the company folder `archived` (as unpacked) to `rebuilt`
// (a copy of it opened to its end and rebuilt), in words: vouchers by type,
// number and date, masters by name, files by name. Empty when the two hold
// the same company. Files the open writes for its session are not compared.
std::string DescribeChanges(const std::string& archived, const std::string& rebuilt);

// Vouchers of the company folder `folder` dated after the last voucher date
// of `archived`: how many, and the date of the latest (as the archive's
// date format shows it).
struct NewerVouchers {
  int count = 0;
  std::string upTo;
};
NewerVouchers VouchersAfter(const std::string& folder, const BkuInfo& archived);

}  // namespace exchange
