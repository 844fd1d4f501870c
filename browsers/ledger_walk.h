// The vouchers of a period that touch one account, found through the
// account's daily posting totals: only the days on which the account has
// postings are read, not every voucher of the year.
#pragma once

#include <cstdint>
#include <functional>

#include "model/vouchers/voucher.h"

namespace browsers {

// Iterator flags of the browser's voucher selection bits.
int32_t VouSelToIterFlags(uint32_t vouSel);

// Calls visit(id, voucher, sum of the account's lines) for every voucher of
// [from, to] whose type posts to accounts and which has a line of `account`,
// in date order, once each. With a selection that shows unposted or
// canceled vouchers (which leave no posting) every day is read.
void ForEachAccVoucher(int account, int32_t from, int32_t to, uint32_t vouSel,
                       const std::function<void(int32_t id, const model::CVoucher& v, double sum)>& visit);

// The contra account of `account`'s amount `a` in a voucher: the first line
// of the opposite sign, or the account itself.
int ContraAccount(const model::CVoucher& v, int account, double a);

}  // namespace browsers
