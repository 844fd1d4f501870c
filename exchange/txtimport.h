// Import and export of whole text command files: the import driver with
// its dispatch of top-level blocks, the safety copy around it and the
// closing rebuild; the export driver writing the kinds in dependency order.
#pragma once

#include <functional>
#include <string>

#include "core/host/event.h"

namespace exchange {

// Asked before an interactive import (the Import Options dialog); false = Cancel.
using ImportOptionsAsk = std::function<bool()>;

// Imports `path`. Silent: no options dialog, duplicates kept, no safety
// copy and no 1401/1402. 1 when the whole file went in; 0 when cancelled,
// unreadable, stopped by a reading error or a CImpException, or ended
// inside a block (an interactive import then puts the company back). 0 too
// when the file ran to its end but the store kept a voucher it asked to
// delete: an interactive import says which and why and keeps the rest; a
// silent one writes it to its log, the file's name with ".log" for its
// extension. `closingRebuild` false leaves the rebuild of the books to the
// caller (the restore's check, which rebuilds once after all its files).
// An exception from elsewhere (no memory, a company's script) comes out
// unchanged once the import has closed the file and ended its span as a
// failed import does, the books put back from its safety copy.
int ImportTxtCmdFile(const std::string& path, int silent, const ImportOptionsAsk& askOptions = {},
                     bool closingRebuild = true);

// The default file name of an export kind from the company folder's name.
std::string ExportFileName(int kind);
// Whether the current user may make export `kind`; told (65117) when not.
// The next year's company takes its openings from every voucher, so that
// kind is only for a user who may view every type of voucher, of any age:
// leaving some out would make openings that are wrong, not just shorter.
bool MayExportKind(int kind);
// Writes export `kind` (valuation `method` for kind 8) to `path`. 1 when
// the whole file was written, after saying how many vouchers were left
// out because the user may not view them; otherwise the file is removed,
// 57756 shown and 0 returned. 0 without a file when MayExportKind refuses.
int ExportTxtCmdFile(int kind, int method, const std::string& path);

// The stock valuation methods offered for the next year's export.
extern const char* const kStockMethods[8];

// Puts the import into the company's hooks (the silent auto-import).
void JoinTxtCmd(core::Joins& joins);

}  // namespace exchange
