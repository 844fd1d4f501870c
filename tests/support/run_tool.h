// Runs an outside program (unzip, ...) in a child process for a test.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Runs argv[0] (searched on PATH) with the arguments; `out` gets its standard
// output and error. Returns its exit code, -1 when it did not exit normally.
int RunTool(const std::vector<std::string>& argv, std::string& out);

}  // namespace testing_support
