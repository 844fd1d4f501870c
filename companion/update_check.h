// The update check: the form post to the update server (values encoded so
// the server reads them as typed), reading its line-based reply, and what the
// "KORVO Updates" dialog shows of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "companion/mgr_settings.h"

namespace companion {

constexpr int32_t kDataVersion = 901133;
constexpr size_t kMaxReply = 2000;
constexpr int kReplyTimeoutMs = 30000;

// A form value percent-encoded as application/x-www-form-urlencoded
// (letters, digits and "*-._" as they are, a blank as '+', every other
// byte as %XX): the server reads back every value exactly as typed.
std::string FormEncode(const std::string& value);

// A server path from the settings that can stand in the request line: no
// blank and no control character (a CR or LF there would add header lines).
bool IsServerPathOk(const std::string& path);

// The summaries "name|address|accounts|items|vouchers" of the five recent
// companies of "reclist" in the folder, as stored; empty for missing
// records (all empty when the file is missing or foreign).
std::array<std::string, 5> ReadRecList(const std::string& folder);

// The form post's body: every value goes through FormEncode.
std::string BuildUpdateBody(const std::array<std::string, 5>& recent, const UserInfo& user);
// The whole request; empty when the host or path from the settings is not
// IsServerPathOk (nothing is sent then).
std::string BuildUpdateRequest(const std::string& host, int port, const std::string& path, const std::string& body);

// The next line of `cursor` (up to "\n", which is dropped); the cursor moves
// behind it. False at the end of the text.
bool NextLine(std::string_view& cursor, std::string_view& line);

// Splits a reply: the body after the first "\r\n\r\n", its first line the
// user number, the rest the answer text. False when there is no body.
bool SplitReply(const std::string& reply, int32_t& userNo, std::string& text);

// What the updates dialog shows.
struct UpdView {
  enum State { kError, kUpToDate, kChanged };
  State state = kError;
  std::string current;  // "You are using version 9.01 (133)"
  std::string latest;   // "Latest verion available is ..."
  std::string changes;  // ">   " lines, " and more ....", then "\r\n\r\n"
};
UpdView ReadUpdateText(const std::string& text);

// Sends the request and reads the reply (until the server closes, 2,000
// bytes or 30 seconds), running `idle` while waiting. False when there is
// no server configured, an empty request, no connection or no reply.
bool ExchangeUpdate(const MgrSettings& settings, const std::string& request, std::string& reply,
                    const std::function<void()>& idle = {});

}  // namespace companion
