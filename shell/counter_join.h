// The cash counter in the program: its configurations' dialogs, exchange
// blocks and voucher-printing check, and the menu command 32891.
#pragma once

namespace shell {

class CommandTable;

void JoinCashCounter(CommandTable& t);

}  // namespace shell
