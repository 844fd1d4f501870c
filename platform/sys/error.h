// errno turned into a message that names the file, in one place.
#pragma once

#include <string>

namespace plat {

// Set in an error out-parameter when an open is refused because another open
// holds the file in a conflicting share mode.
constexpr int kSharingViolation = -1000;

struct SysError {
  int code = 0;          // errno, or kSharingViolation
  std::string message;   // "<operation> <path>: <reason>"

  bool Ok() const { return code == 0; }
  bool SharingViolation() const { return code == kSharingViolation; }
};

// Fills `err` (when given) from `code` and returns false, so callers can
// write `return Fail(err, errno, "open", path);`.
bool Fail(SysError* err, int code, const char* op, const std::string& path);

}  // namespace plat
