// The check a restore makes of the company it unpacked before it takes the
// place of another: a copy of it opened by the program's own binary in a
// process of its own, as the program opens a company, then the rebuild's
// checks over it. The one open company of this process is never touched.
#pragma once

#include <string>

#include "core/host/event.h"
#include "core/store/recfile.h"

namespace shell {

// Copies `folderPath` aside, opens the copy in a child process and reads its
// finding; the copy is removed. The first fault, or none.
core::FileFault OpenCopyInChild(const std::string& folderPath);

// Fills exchange::OpensAsItIs with OpenCopyInChild.
void JoinOpenCheck(core::Joins& joins);

}  // namespace shell
