// Starting other programs from an argument vector, never through a shell;
// the process-wide signal set-up a program makes at start.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts argv[0] (a path, or a name looked up in PATH) with the arguments
// as given. Detached: returns at once, the child is not waited for and
// leaves no zombie. Returns false when the program could not be started.
// With `workDir` the program starts in that folder.
bool StartDetached(const std::vector<std::string>& argv, const std::string& workDir = "");

// Runs argv and waits; returns its exit code, or -1 when it could not be
// started or was killed by a signal.
int RunAndWait(const std::vector<std::string>& argv, const std::string& workDir = "");

// A write past the file size limit (ulimit -f) then fails with EFBIG, as
// on a full disk, instead of ending the program with SIGXFSZ in the middle
// of a write. Programs call it first thing in main.
void IgnoreFileSizeSignal();

}  // namespace plat
