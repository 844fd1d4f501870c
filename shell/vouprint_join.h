// Joins voucher printing to the program at start-up.
#pragma once

namespace shell {

class CommandTable;

void JoinVoucherPrinting();
// Voucher Printing Formats (32911): the format list and designer.
void RegisterVouFormatDesign(CommandTable& table);

}  // namespace shell
