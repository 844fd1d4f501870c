// Voucher printing format blocks ("VoufmtBeg") of text command files: the
// block of one format, the complete and the picked export, and the import
// that adds a format under a unique name.
#pragma once

#include <cstdio>

#include "core/host/event.h"
#include "exchange/txtcmd.h"

namespace exchange {

class CExp902;

void PutVouFormat(CTxtCmd& w, FILE* f, int slot);
void ExportAllVouFormats(CTxtCmd& w, FILE* f);
// Asks which formats (the pick list "Select Voucher Printing Format").
void ExportPickedVouFormats(CTxtCmd& w, FILE* f);
// Reads the rest of a block whose "VoufmtBeg" was read; 1 when added.
int ImportVouFormat(CTxtCmd& r);
// The "vPrnFmt" blocks of every format in use, for the 9.02 export.
void PutVouFormats902(CExp902& w);
// Puts the three operations into the program's reader and writer, and the
// formats' blocks into the 9.02 export.
void JoinVouFormatExchange(core::Joins& joins);

}  // namespace exchange
