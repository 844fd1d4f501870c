// Joins voucher printing to the program at start-up.
#pragma once

#include "core/host/event.h"

namespace shell {

class CommandTable;

// The store, the print-after-save listener and the format blocks, held by
// `joins`; the bill printer's glyphs.
void JoinVoucherPrinting(core::Joins& joins);
// Voucher Printing Formats (32911): the format list and designer.
void RegisterVouFormatDesign(CommandTable& table);

}  // namespace shell
