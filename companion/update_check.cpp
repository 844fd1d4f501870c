// Building the update request and reading the server's reply.
#include "companion/update_check.h"

#include <cstdio>
#include <cstdlib>

#include "core/reclist.h"
#include "platform/net/tcp.h"
#include "platform/sys/fs.h"

namespace companion {

bool IsFormValueOk(const std::string& value) { return value.find_first_of("&=\r\n") == std::string::npos; }

namespace {

// The recent companies' names and addresses were typed in korvo, where '&'
// is common ("Sharma & Sons"); sent raw they would end the field and start
// others. Those characters (and '%', to keep the escape unambiguous) go as
// %XX, which a form parser reads back as typed; all else is sent unchanged.
std::string EscapeSummaryText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&' || c == '=' || c == '%' || c == '\r' || c == '\n') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(uint8_t(c)));
      out += hex;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::array<std::string, 5> ReadRecList(const std::string& folder) {
  std::array<std::string, 5> out;
  core::RecentList list;
  if (!list.Read(plat::JoinPath(folder, "reclist"))) return out;
  const int used = list.UsedCount();
  for (int i = 0; i < used && i < 5; ++i) {
    const core::RecentCompany& r = list.entries[size_t(i)];
    char counts[64];
    std::snprintf(counts, sizeof counts, "|%d|%d|%d", r.accounts, r.items, r.vouchers);
    out[size_t(i)] = EscapeSummaryText(r.name) + "|" + EscapeSummaryText(r.address) + counts;
  }
  return out;
}

std::string BuildUpdateBody(const std::array<std::string, 5>& recent, const UserInfo& u) {
  std::string body;
  for (size_t i = 0; i < recent.size(); ++i) body += "c" + std::to_string(i) + "=" + recent[i] + "&";
  body += "ui=" + std::to_string(u.userNo) + "&";
  body += "vr=" + std::to_string(kDataVersion) + "&";
  body += "un=" + u.name + "&";
  body += "ua=" + u.address + "&";
  body += "uc=" + u.city + "&";
  body += "us=" + u.state + "&";
  body += "uo=" + u.country + "&";
  body += "uz=" + u.zip + "&";
  body += "ue=" + u.email;
  return body;
}

std::string BuildUpdateRequest(const std::string& host, int port, const std::string& path, const std::string& body) {
  std::string uri = "http://" + host;
  if (port != 80) uri += ":" + std::to_string(port);
  uri += path.empty() || path[0] != '/' ? "/" + path : path;
  return "POST " + uri + " HTTP/1.0\r\n" + "Accept: */*\r\n" +
         "Content-Type: application/x-www-form-urlencoded\r\n" + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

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
  cursor.remove_prefix(start + 4);
  std::string_view first;
  if (!NextLine(cursor, first)) return false;
  userNo = int32_t(std::strtol(std::string(first).c_str(), nullptr, 10));
  text = std::string(cursor);
  return true;
}

UpdView ReadUpdateText(const std::string& text) {
  UpdView v;
  std::string_view cursor(text), line;
  bool begun = false;
  while (!begun && NextLine(cursor, line)) begun = line == "BEGIN";
  if (!begun || !NextLine(cursor, line)) return v;
  if (line == "UPTODATE") {
    v.state = UpdView::kUpToDate;
    return v;
  }
  if (line != "CHANGED" || !NextLine(cursor, line)) return v;
  const long ver = std::strtol(std::string(line).c_str(), nullptr, 10);
  char s[96];
  std::snprintf(s, sizeof s, "You are using version %d.%02d (%03d)", 9, 1, 133);
  v.current = s;
  std::snprintf(s, sizeof s, "Latest verion available is %ld.%02ld (%03ld)", ver / 100000, (ver % 10000) / 1000,
                ver % 1000);
  v.latest = s;
  while (NextLine(cursor, line) && line != "END") v.changes += line == "MORE" ? " and more ...." : ">   " + std::string(line);
  v.changes += "\r\n\r\n";
  v.state = UpdView::kChanged;
  return v;
}

bool ExchangeUpdate(const MgrSettings& settings, const std::string& request, std::string& reply,
                    const std::function<void()>& idle) {
  reply.clear();
  net::TcpClient client;
  if (!client.Connect(settings.serverHost, settings.serverPort, kReplyTimeoutMs, idle)) return false;
  if (!client.SendAll(request)) return false;
  client.ReceiveAll(reply, kMaxReply, kReplyTimeoutMs, idle);
  return !reply.empty();
}

}  // namespace companion
