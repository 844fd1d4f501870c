// Tasks a program runs in a child process of its own binary: the parent
// starts itself again with the task's name and arguments, the child's main
// runs the task (before anything else is built) and ends with its result.
// Each program's main, and each test program's, asks RunChildTaskIfAsked
// first; tasks register themselves where they are defined.
#pragma once

#include <string>
#include <vector>

namespace core {

// A task: its arguments in, what it writes to standard output is its answer,
// its return value the process's exit code.
using ChildTask = int (*)(const std::vector<std::string>& args);

// Registers `task` under `name` (at static initialisation); true.
bool RegisterChildTask(const char* name, ChildTask task);

// When the process was started for a task (argv[1] is the task marker),
// runs it and returns its exit code; -1 otherwise (the program goes on).
int RunChildTaskIfAsked(int argc, char** argv);

// Whether the binary this process runs was removed or replaced on disk
// since it started: a child of it would not be this program.
bool OwnBinaryReplaced();

// Starts this process's own binary for the task `name` with `args`, `env`
// ("NAME=value") added to its environment, and waits up to `limitSeconds`;
// `output` gets what it wrote. The child's exit code, -1 when it could not
// be started or died, -2 when it ran too long and was killed.
int RunChildTask(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& env,
                 int limitSeconds, std::string& output);

}  // namespace core
