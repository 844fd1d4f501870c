// The plain message box by id: text from the string table, formatted with
// the caller's arguments, shown through the host.
#include "core/host/msgbox.h"

#include <cstdio>
#include <vector>

#include "core/host/host.h"
#include "core/host/quiet.h"
#include "core/host/strings.h"

namespace core {

std::string FormatMsgIdV(int id, va_list args) {
  const std::string& format = LoadStr(id);
  va_list probe;
  va_copy(probe, args);
  int n = std::vsnprintf(nullptr, 0, format.c_str(), probe);
  va_end(probe);
  if (n <= 0) return n == 0 ? std::string() : format;
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format.c_str(), args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string FormatMsgIdC(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string text = FormatMsgIdV(id, args);
  va_end(args);
  return text;
}

int MsgBoxIdV(int id, int kind, va_list args) {
  std::string text = FormatMsgIdV(id, args);
  unsigned style = kind == kMsgQuestionNo ? (kMbYesNo | kMbIconQuestion | kMbDefButton2)
                   : kind == kMsgQuestion  ? (kMbYesNo | kMbIconQuestion)
                   : kind == kMsgStopContinue ? (kMbYesNo | kMbIconQuestion | kMbStopContinue)
                   : kind == kMsgWarning ? (kMbOk | kMbIconExclamation)
                                         : (kMbOk | kMbIconInformation);
  // A message that only informs waits for the end of a write section held
  // now: no other computer's write waits on the box.
  if (kind == kMsgInfo || kind == kMsgWarning) {
    TellAfterSection([id, text = std::move(text), style] { GetHost().Message(id, text, style); });
    return 0;
  }
  // Only Yes counts; closing the box any other way is No.
  return GetHost().Message(id, text, style) == kIdYes ? 1 : 0;
}

int MsgBoxIdC(int id, int kind, ...) {
  va_list args;
  va_start(args, kind);
  int r = MsgBoxIdV(id, kind, args);
  va_end(args);
  return r;
}

int SuppressBit(int id) {
  for (int i = 0; i < static_cast<int>(std::size(kSuppressibleIds)); ++i)
    if (kSuppressibleIds[i] == id) return i;
  return -1;
}

}  // namespace core
