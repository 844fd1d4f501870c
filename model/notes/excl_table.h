// Opening of the tables that one computer at a time holds with no sharing
// ("remind", "ltrlist"): only a missing file is created, a held one is
// refused and left as it is, a torn tail is cut so the whole records stay.
#pragma once

#include "core/store/recfile.h"

namespace model {

// Opens `table` with no sharing. 1 when it is open (created first when the
// file is missing); 0 when it exists but cannot be had (another computer
// holds it), the file then unchanged. In a company closed to writing a
// missing file is made by nobody: 1 with the table not open (it reads
// empty), and a torn tail is left as it is (never read). A data file whose size is not a whole
// number of records keeps its whole records; `cut` (optional) is set to 1
// when such a tail was cut, else 0.
int OpenExclTable(core::CRecFile& table, int* cut = nullptr);

}  // namespace model
