// What a backup carries of a writer that stopped inside its section: its
// mark lies in the company's "sync", which no archive holds (every open
// makes its own). It is noted in the folder as the company's open notes it
// ("rebuild.pending", with the writer's computer and section), so that an
// archive carries it beside the books it left; whoever opens that company
// next recovers the books as its open decides (a consolidated company's
// are put back as its last reconsolidation left them, never rebuilt).
#pragma once

#include <string>

#include "platform/sys/file.h"

namespace exchange {

// `sync` is the company's "sync", which the backup holds. True when no
// writer stopped, a request is noted already, or the note was written and
// synced; false when it could not be.
bool CarryStopMark(const std::string& folder, plat::File& sync);

}  // namespace exchange
