// The check a restore makes of the company it unpacked before it takes the
// place of another: a copy of it opened by the program's own binary in a
// process of its own, as the program opens a company, then the rebuild's
// checks over it. The one open company of this process is never touched.
#pragma once

#include <cstdint>
#include <string>

#include "core/host/event.h"
#include "core/store/recfile.h"
#include "exchange/bkup.h"

namespace shell {

// Copies `folderPath` aside as the folder `asFolder` (the name its open
// writes into the header), opens the copy in a child process to the end
// of the open and rebuilds it, and reads its finding: the first fault, or
// what the copy now differs in from `folderPath`. The copy is removed
// unless it differs (then it is named, for the restore to take or remove).
exchange::OpenCheck OpenCopyInChild(const std::string& folderPath, const std::string& asFolder);

// The seconds the check's child may run before it is taken as hung (a test
// makes it shorter).
int& OpenCheckLimitSeconds();

// How many check children this process has started: one a check, however
// many files wait to be imported (a test reads it).
int& OpenCheckChildRuns();

// Makes the check's child fail to keep its copy aside, as a full disk
// does (a test sets it).
bool& OpenCheckFailKeptCopy();

// The bytes the last check's child read and copied to keep aside, compare
// and put back the books around the files waiting to be imported (a test
// reads it).
int64_t& OpenCheckBytesMoved();

// Fills exchange::OpensAsItIs with OpenCopyInChild.
void JoinOpenCheck(core::Joins& joins);

}  // namespace shell
