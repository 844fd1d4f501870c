// Cash counter configurations in the exchange formats: the "CcBeg" blocks
// of text command files and the "ccConfig" blocks of the 9.02 export.
#pragma once

#include <cstdio>

#include "core/host/event.h"
#include "exchange/exp902.h"
#include "exchange/txtcmd.h"

namespace exchange {

// Reads the rest of a block whose "CcBeg" was read and stores it in the slot
// its "Id" names. Throws CImpException for an "Id" outside 0-29 and for a
// block that ends before "CcEnd"; names are cut to 51 characters.
void ImportCcConfigTxt(CTxtCmd& r);
// One "CcBeg" block per slot in use, in slot order.
void ExportCcConfigTxt(CTxtCmd& w, FILE* f);
// One "ccConfig" block per slot in use.
void ExportCcConfigKeys(CExp902& w);
// Puts the three into the program's reader, writer and 9.02 export.
void JoinCounterExchange(core::Joins& joins);

}  // namespace exchange
