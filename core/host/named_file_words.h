// The words for a file a person named (an export's file, a script's file)
// that may not be written: a company's own file, or one in the folder of
// the company closed to writing (platform/sys/named_file.h), each naming
// the file; any other failure to make it says 57756.
#pragma once

#include <string>

#include "platform/sys/error.h"

namespace core {

// A file a person named is one of a company's own files (its tables, the
// lock and journal files, the rebuild request): only the program writes it.
constexpr int kMsgCompanyOwnFile = 65180;
// A file a person named lies in the folder of the company closed to
// writing (a read-only open, a user with Read Only Access).
constexpr int kMsgInClosedFolder = 65181;
// A file a person named has other names (hard links): one of them may be a
// company's own file.
constexpr int kMsgFileHasOtherNames = 65182;
// What a person named to be written is not a plain file (a folder, a pipe,
// a device).
constexpr int kMsgNotPlainFileNamed = 65183;

// The message of a refusal code of the named-file layer (kCompanyOwnFile,
// kClosedToWriting, kOtherNames, kNotPlainFile); 0 for any other code.
int NamedFileRefusalMsg(int code);
// Judges `path` as a file a person names to be written, before anything is
// asked or written: when refused, says why naming it and returns true.
bool RefuseNamedFile(const std::string& path);
// Says why the file `path` a person named was not made: the refusal's own
// words, else 57756 with `detail` (empty: the error's own text).
void TellNamedFileNotMade(const std::string& path, const plat::SysError& err, const std::string& detail = "");

}  // namespace core
