// What the two sides of the open check share (open_check.cpp starts the
// child and reads its answer; open_check_child.cpp is the child): the task's
// name, the name of the copy's base, the tree copy and the one-line form of
// the names the child answers with.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell::open_check {

inline constexpr const char* kTask = "open-check";

// Beside the check's copy: the copy as the rebuild the company asked for
// itself left it.
inline constexpr const char* kBaseSuffix = ".base";

// Copies the tree `from` into `to`, but for the files `skip` names (their
// path below `from`); `ok` false once a file or folder is not made.
void CopyTree(const std::string& from, const std::string& to, bool& ok,
              const std::function<bool(const std::string&)>& skip = nullptr, const std::string& below = "");

// A name as two hex digits a byte: any name, newlines too, on one line;
// Unhex gives it back (empty when `hex` is not such digits).
std::string Hex(const std::string& text);
std::string Unhex(const std::string& hex);

// The child: args are the program folder, the data root and the folder;
// a fourth, "fail-copy", makes keeping the copy aside fail (a test's). It
// prints its answer and ends the process.
int OpenCheckTask(const std::vector<std::string>& args);

}  // namespace shell::open_check
