// The words for a file a person named that may not be written; see
// named_file_words.h.
#include "core/host/named_file_words.h"

#include <cstring>

#include "core/host/msgbox.h"
#include "platform/sys/named_file.h"

namespace core {

// Turns the named-file layer's refusal codes into message ids, and both functions below read 0 as
// "not a refusal". RefuseNamedFile judges a path beforehand and shows nothing on 0;
// TellNamedFileNotMade explains a failure afterwards and falls back to 57756 on 0.
int NamedFileRefusalMsg(int code) {
  switch (code) {
    case plat::kCompanyOwnFile:
      return kMsgCompanyOwnFile;
    case plat::kClosedToWriting:
      return kMsgInClosedFolder;
    case plat::kOtherNames:
      return kMsgFileHasOtherNames;
    case plat::kNotPlainFile:
      return kMsgNotPlainFileNamed;
    default:
      return 0;
  }
}

bool RefuseNamedFile(const std::string& path) {
  const int msg = NamedFileRefusalMsg(plat::NamedWriteRefusal(path));
  // An information box: inside a write section it is kept until the section ends, so true may be
  // returned before the person has seen it.
  if (msg) MsgBoxId(msg, path);
  return msg != 0;
}

void TellNamedFileNotMade(const std::string& path, const plat::SysError& err, const std::string& detail) {
  if (const int msg = NamedFileRefusalMsg(err.code)) return MsgBoxId(msg, path);
  std::string why = detail;
  // A positive code is taken as an errno number for strerror; zero or a negative code uses the
  // error's own message.
  if (why.empty()) why = err.code > 0 ? std::strerror(err.code) : err.message;
  MsgBoxId(57756, path, why);
}

}  // namespace core
