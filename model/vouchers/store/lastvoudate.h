// The date of a company's latest voucher, as the day chains of "prboes" hold
// it: a deleted or moved voucher leaves its day, so the date follows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/vouchers/buffer/vourec.h"

namespace model {

// The packed date of the last day whose chain holds a voucher; -1 for none.
int32_t LatestDayWithVoucher(const std::vector<DayRec>& days);

// The same for the company in `folder` (a full path), read from its files
// without opening the company; -1 when it has no voucher or cannot be read.
int32_t LastVoucherDateIn(const std::string& folder);

}  // namespace model
