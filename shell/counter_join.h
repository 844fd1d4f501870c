// The cash counter in the program: its configurations' dialogs and exchange
// blocks, and the menu commands 32891 and 32884 (the names and the
// voucher-printing check are joined in korvo_join.cpp).
#pragma once

#include "core/host/event.h"

namespace shell {

class CommandTable;

// The configurations' dialogs and exchange blocks, held by `joins`.
void JoinCashCounter(core::Joins& joins);
// Cash Counter Configurations (32891) and Cash Counter (32884).
void RegisterCashCounterCommands(CommandTable& t);

}  // namespace shell
