// The cash counter in the program: its configurations' dialogs and exchange
// blocks, and the menu commands 32891 and 32884 (the names and the
// voucher-printing check are joined in korvo_join.cpp).
#pragma once

namespace shell {

class CommandTable;

void JoinCashCounter(CommandTable& t);

}  // namespace shell
