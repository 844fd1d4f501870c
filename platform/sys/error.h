// errno turned into a message that names the file, in one place.
#pragma once

#include <string>

namespace plat {

// Set in an error out-parameter when an open is refused because another open
// holds the file in a conflicting share mode.
constexpr int kSharingViolation = -1000;
// Set when a path names something other than a plain file (a link, a folder,
// a pipe or a device) where a file is opened.
constexpr int kNotPlainFile = -1001;
// Set when the change is refused because the folder is closed to writing
// (platform/sys/write_gate.h).
constexpr int kClosedToWriting = -1002;
// Set when a file a person or a script names is one of a company's own
// files, which only the program writes (platform/sys/named_file.h).
constexpr int kCompanyOwnFile = -1003;
// Set when a plain file to be written has more than one name (hard links):
// another of its names may be a company's own file, which no such write
// may reach (platform/sys/named_file.h).
constexpr int kOtherNames = -1004;

struct SysError {
  int code = 0;          // errno or one of the codes above
  std::string message;   // "<operation> <path>: <reason>"

  bool Ok() const { return code == 0; }
  bool SharingViolation() const { return code == kSharingViolation; }
  bool NotPlainFile() const { return code == kNotPlainFile; }
  bool ClosedToWriting() const { return code == kClosedToWriting; }
  bool CompanyOwnFile() const { return code == kCompanyOwnFile; }
  bool OtherNames() const { return code == kOtherNames; }
};

// Fills `err` (when given) from `code` and returns false, so callers can
// write `return Fail(err, errno, "open", path);`.
bool Fail(SysError* err, int code, const char* op, const std::string& path);

}  // namespace plat
