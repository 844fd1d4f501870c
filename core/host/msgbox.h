// Messages by id: load the text from the string table, fill its printf
// placeholders from the caller's arguments and show it through the host.
// Texts may be given as std::string or const char*; numbers as themselves.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>
#include <utility>

namespace core {

// Kinds of the plain message box.
// kMsgQuestionNo: Yes and No with No the default answer, for a question
// whose Yes replaces or loses data. kMsgStopContinue: Stop (the default)
// and Continue, for a question whether to stop work under way.
enum MsgKind : int { kMsgInfo = 0, kMsgQuestion = 1, kMsgWarning = 2, kMsgQuestionNo = 3, kMsgStopContinue = 4 };

// The common body: shows message `id` of `kind` formatted with `args`
// (C printf rules); 1 when the user answered Yes, else 0.
int MsgBoxIdV(int id, int kind, va_list args);
// The same with the arguments given directly (already in C form).
int MsgBoxIdC(int id, int kind, ...);
// Formats message `id` with C arguments (what the boxes show).
std::string FormatMsgIdV(int id, va_list args);
std::string FormatMsgIdC(int id, ...);

// Rich-text message with C arguments; see RtfMsgId.
void RtfMsgIdC(int id, ...);

namespace msg_detail {
inline const char* Arg(const std::string& s) { return s.c_str(); }
inline const char* Arg(const char* s) { return s; }
inline const char* Arg(char* s) { return s; }
template <typename T>
inline T Arg(T v) {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "message arguments are texts or numbers");
  return v;
}
}  // namespace msg_detail

// Information box.
template <typename... Args>
void MsgBoxId(int id, const Args&... args) {
  MsgBoxIdC(id, kMsgInfo, msg_detail::Arg(args)...);
}
// Warning box.
template <typename... Args>
void MsgBoxIdWarn(int id, const Args&... args) {
  MsgBoxIdC(id, kMsgWarning, msg_detail::Arg(args)...);
}
// Question with Yes and No: 1 when the user answers Yes (Escape counts as No).
template <typename... Args>
int MsgBoxIdYesNo(int id, const Args&... args) {
  return MsgBoxIdC(id, kMsgQuestion, msg_detail::Arg(args)...);
}
// Question with Yes and No where Enter answers No: 1 only for Yes.
template <typename... Args>
int MsgBoxIdNoYes(int id, const Args&... args) {
  return MsgBoxIdC(id, kMsgQuestionNo, msg_detail::Arg(args)...);
}
// Question with Stop and Continue: 1 when the user answers Stop (Escape
// counts as Continue).
template <typename... Args>
int MsgBoxIdStopContinue(int id, const Args&... args) {
  return MsgBoxIdC(id, kMsgStopContinue, msg_detail::Arg(args)...);
}
// The text of message `id` filled with the arguments.
template <typename... Args>
std::string FormatMsgId(int id, const Args&... args) {
  return FormatMsgIdC(id, msg_detail::Arg(args)...);
}

// Rich-text message (inline format codes in braces). The six suppressible
// ids offer "&Do not show this message again"; once ticked, the message is
// not shown again, also after a restart (the bit lives in korvo.cnf).
template <typename... Args>
void RtfMsgId(int id, const Args&... args) {
  RtfMsgIdC(id, msg_detail::Arg(args)...);
}

// The ids whose rich message may be suppressed; the i-th owns bit i.
constexpr int kSuppressibleIds[] = {61222, 61191, 61192, 1367, 1378, 57754};
// The bit of a suppressible id, -1 for any other id.
int SuppressBit(int id);

}  // namespace core
