// What the custom-field and custom-voucher tables share at company open: the
// open that creates only a missing table, and the note of a repaired record
// in the company's "rebuild.log".
#pragma once

#include <string>

#include "core/company/company.h"
#include "core/store/recfile.h"

namespace model {

// Message: a company file that exists but does not open.
constexpr int kMsgFileWontOpen = core::kMsgFileWontOpen;
// Message: a change to a company file that the disk did not take.
constexpr int kMsgNotSaved = 61271;

// 1 with the table open. A missing table is created empty first; one that
// exists but does not open (held elsewhere, damaged) is reported (61270) and
// left as it is: 0.
int OpenOrCreate(core::CRecFile& table);

// Adds a problem to "rebuild.log" of the open company: to the rebuild's own
// report while a rebuild runs, else appended to the file.
void NoteInRebuildLog(const std::string& text);

}  // namespace model
