// The cash counter in the program: its configurations' dialogs, exchange
// blocks and voucher-printing check, and the menu commands 32891 and 32884.
#pragma once

namespace shell {

class CommandTable;

void JoinCashCounter(CommandTable& t);

}  // namespace shell
