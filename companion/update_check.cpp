// Building the update request and reading the server's reply.
#include "companion/update_check.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/store/reclist.h"
#include "platform/net/tcp.h"
#include "platform/sys/fs.h"

namespace companion {

// Encodes one value for a form body, byte by byte: "A&B c" becomes "A%26B+c", so the "&" cannot be
// taken for the start of another field.
std::string FormEncode(const std::string& value) {
  std::string out;
  for (char ch : value) {
    // A plain char may be negative, which isalnum does not accept and which would print as more
    // than two hex digits. As unsigned, byte E9 gives "%E9", just filling the four-byte buffer
    // with its end mark.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(c));
      out += hex;
    }
  }
  return out;
}

bool IsServerPathOk(const std::string& path) {
  for (char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A blank would split the request line and a CR or LF would end it early, letting the rest
    // pass as header lines. An empty text passes; BuildUpdateRequest turns an empty path into "/".
    if (c < 0x20 || c == 0x7F || c == ' ') return false;
  }
  return true;
}

std::array<std::string, 5> ReadRecList(const std::string& folder) {
  std::array<std::string, 5> out;
  core::RecentList list;
  // An unreadable list gives five empty texts, so the update check still goes ahead with empty
  // company fields.
  if (!list.Read(plat::JoinPath(folder, "reclist"))) return out;
  const int used = list.UsedCount();
  for (int i = 0; i < used && i < 5; ++i) {
    const core::RecentCompany& r = list.entries[size_t(i)];
    char counts[64];
    std::snprintf(counts, sizeof counts, "|%d|%d|%d", r.accounts, r.items, r.vouchers);
    // One company becomes a single text such as "Acme|Main St|12|30|400": name, address, accounts,
    // items, vouchers.
    out[size_t(i)] = r.name + "|" + r.address + counts;
  }
  return out;
}

std::string BuildUpdateBody(const std::array<std::string, 5>& recent, const UserInfo& u) {
  std::string body;
  // All five fields "c0" to "c4" are sent, empty ones too. Encoding the joined text turns its bars
  // into "%7C".
  for (size_t i = 0; i < recent.size(); ++i) body += "c" + std::to_string(i) + "=" + FormEncode(recent[i]) + "&";
  body += "ui=" + std::to_string(u.userNo) + "&";
  body += "vr=" + std::to_string(kDataVersion) + "&";
  body += "un=" + FormEncode(u.name) + "&";
  body += "ua=" + FormEncode(u.address) + "&";
  body += "uc=" + FormEncode(u.city) + "&";
  body += "us=" + FormEncode(u.state) + "&";
  body += "uo=" + FormEncode(u.country) + "&";
  body += "uz=" + FormEncode(u.zip) + "&";
  body += "ue=" + FormEncode(u.email);
  return body;
}

std::string BuildUpdateRequest(const std::string& host, int port, const std::string& path, const std::string& body) {
  // The empty result means that nothing may be sent; ExchangeUpdate returns false for it without
  // connecting.
  if (!IsServerPathOk(host) || !IsServerPathOk(path)) return std::string();
  std::string uri = "http://" + host;
  if (port != 80) uri += ":" + std::to_string(port);
  uri += path.empty() || path[0] != '/' ? "/" + path : path;
  // The length counts the bytes of the encoded body, so the body must be complete before this
  // call.
  return "POST " + uri + " HTTP/1.0\r\n" + "Accept: */*\r\n" +
         "Content-Type: application/x-www-form-urlencoded\r\n" + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Takes the next line off the cursor without its line feed; a CR stays in the line. A last line
// without a line feed still counts, and an empty line returns true, so false means only that the
// text is used up. The line is a view into the caller's text, which must stay alive.
bool NextLine(std::string_view& cursor, std::string_view& line) {
  if (cursor.empty()) return false;
  const size_t nl = cursor.find('\n');
  if (nl == std::string_view::npos) {
    line = cursor;
    cursor = {};
  } else {
    line = cursor.substr(0, nl);
    cursor.remove_prefix(nl + 1);
  }
  return true;
}

bool SplitReply(const std::string& reply, int32_t& userNo, std::string& text) {
  const size_t start = reply.find("\r\n\r\n");
  if (start == std::string::npos) return false;
  std::string_view cursor(reply);
  // Skips the four bytes of the blank line that ends the headers; the body starts here.
  cursor.remove_prefix(start + 4);
  std::string_view first;
  if (!NextLine(cursor, first)) return false;
  // The number ends at the first character that is not a digit, so a CR does no harm. The view is
  // copied because strtol needs a terminated string.
  userNo = int32_t(std::strtol(std::string(first).c_str(), nullptr, 10));
  text = std::string(cursor);
  return true;
}

UpdView ReadUpdateText(const std::string& text) {
  UpdView v;
  std::string_view cursor(text), line;
  bool begun = false;
  while (!begun && NextLine(cursor, line)) begun = line == "BEGIN";
  // Each early return hands back the view with its initial state, which tells the caller that no
  // usable answer was found.
  if (!begun || !NextLine(cursor, line)) return v;
  // Seven characters, so a CR ending this line still counts (the BEGIN line
  // is compared whole).
  if (line.substr(0, 7) == "UPTODAT") {
    v.state = UpdView::kUpToDate;
    return v;
  }
  if (line != "CHANGED" || !NextLine(cursor, line)) return v;
  const long ver = std::strtol(std::string(line).c_str(), nullptr, 10);
  char s[96];
  std::snprintf(s, sizeof s, "You are using version %d.%02d (%03d)", 9, 1, 133);
  v.current = s;
  // The number packs version and build: 901133 gives 901133 / 100000 = 9, 1133 / 1000 = 1 and a
  // remainder of 133, shown as "9.01 (133)".
  std::snprintf(s, sizeof s, "Latest verion available is %ld.%02ld (%03ld)", ver / 100000, (ver % 10000) / 1000,
                ver % 1000);
  v.latest = s;
  while (NextLine(cursor, line) && line != "END") v.changes += line == "MORE" ? " and more ...." : ">   " + std::string(line);
  v.changes += "\r\n\r\n";
  // Set last, once both version lines and the list of changes are filled in.
  v.state = UpdView::kChanged;
  return v;
}

bool ExchangeUpdate(const MgrSettings& settings, const std::string& request, std::string& reply,
                    const std::function<void()>& idle) {
  // Cleared first, so a failed exchange cannot leave an earlier reply to be read as the new one.
  reply.clear();
  if (request.empty()) return false;  // nothing that may be sent
  net::TcpClient client;
  if (!client.Connect(settings.serverHost, settings.serverPort, kReplyTimeoutMs, idle)) return false;
  if (!client.SendAll(request)) return false;
  // Success is judged by whether anything arrived; SplitReply then decides whether it has headers
  // and a body.
  client.ReceiveAll(reply, kMaxReply, kReplyTimeoutMs, idle);
  return !reply.empty();
}

}  // namespace companion
