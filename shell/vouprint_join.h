// Joins voucher printing to the program at start-up.
#pragma once

namespace shell {

void JoinVoucherPrinting();

}  // namespace shell
