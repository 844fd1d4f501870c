// Starting other programs from an argument vector, never through a shell;
// the process's own signal set-up.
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

// Runs argv and collects what it writes to its standard output (standard
// input and error on /dev/null), with `env` ("NAME=value") added to this
// process's environment. The program holds no descriptor of its caller
// (locks of the caller's files stay the caller's alone). One that has not
// ended after `limitSeconds` is killed. Returns its exit code, -1 when it
// could not be started or was killed by a signal, -2 when it was killed
// for running too long. It is killed when the thread that started it ends
// (the caller killed).
int RunCaptured(const std::vector<std::string>& argv, const std::vector<std::string>& env, int limitSeconds,
                std::string& output);

// A write past the file size limit (ulimit -f) then fails as on a full disk
// (EFBIG), where the default action of SIGXFSZ ends the process in the middle
// of whatever it was writing. Called by each program at start-up.
void IgnoreFileSizeSignal();

}  // namespace plat
