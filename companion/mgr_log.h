// The companion's log "tamsel.log" in its folder: what its timer work did
// without asking anyone (a box inside the timer would stop the service).
#pragma once

#include <string>

namespace companion {

std::string LogPath(const std::string& companionFolder);
// Appends "<yyyy-mm-dd hh:mm:ss> <text>". The log opens only as a plain
// file, without following a link or waiting on a pipe; when it cannot be
// written, the line goes to standard error with the reason.
void MgrLog(const std::string& companionFolder, const std::string& text);

}  // namespace companion
