// The update check: exact request bytes, the reply read until the server
// closes, and what the updates dialog makes of the reply.
#include <gtest/gtest.h>

#include <cctype>
#include <utility>
#include <vector>

#include "companion/update_check.h"
#include "core/store/reclist.h"
#include "platform/sys/fs.h"
#include "tests/companion/update_server.h"
#include "tests/support/temp_dir.h"

namespace {

using companion::UpdView;

// Fills the first slots of a recent list with values derived from the index (entry 2 gets "Street
// 2" and the counts 12, 22 and 32), leaves the others at their defaults and writes it under the
// name ReadRecList looks for in the folder. The ASSERT only leaves this helper, so a failed write
// does not stop the calling test.
void WriteRecList(const std::string& folder, int companies) {
  core::RecentList list;
  for (int i = 0; i < companies; ++i) {
    core::RecentCompany& r = list.entries[size_t(i)];
    r.name = "Co" + std::to_string(i);
    r.address = "Street " + std::to_string(i);
    r.accounts = 10 + i;
    r.items = 20 + i;
    r.vouchers = 30 + i;
    r.folder = "C" + std::to_string(i) + ".cmp";
  }
  ASSERT_TRUE(list.Write(plat::JoinPath(folder, "reclist")));
}

// The blanks and the '@' matter: they show in kBody as '+' and %40. The settings test saves and
// reloads the same values.
companion::UserInfo SampleUser() {
  companion::UserInfo u;
  u.name = "Asha Rao";
  u.address = "12 Hill Road";
  u.city = "Pune";
  u.state = "MH";
  u.country = "India";
  u.zip = "411001";
  u.email = "asha@example.com";
  u.userNo = 42;
  return u;
}

// The body for WriteRecList(.., 3) and SampleUser(). A company's name, address and three counts
// are joined by '|', sent as %7C; its folder is not sent. The unused slots still send an empty c3
// and c4, so the fields keep their number and order.
const char* const kBody =
    "c0=Co0%7CStreet+0%7C10%7C20%7C30&c1=Co1%7CStreet+1%7C11%7C21%7C31&c2=Co2%7CStreet+2%7C12%7C22%7C32&c3=&c4=&"
    "ui=42&vr=901133&un=Asha+Rao&ua=12+Hill+Road&uc=Pune&us=MH&uo=India&uz=411001&ue=asha%40example.com";

// The fields of a form body as a server's form parser reads them: split at
// '&', the name before the first '=', "+" a blank and %XX one byte.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
  // One pass, and decoded bytes are not scanned again: "%2B" gives a '+' that stays a '+', and
  // "%2541" gives "%41", not "A".
  auto decode = [](const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '+') {
        out.push_back(' ');
      } else if (v[i] == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
        // The two hex digits become one byte: "%40" gives 64, which is '@', and "%E9" gives a byte
        // above 127. A '%' without two hex digits after it falls to the last branch and is copied
        // as it is.
        out.push_back(char(std::stoi(v.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        out.push_back(v[i]);
      }
    }
    return out;
  };
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  // Runs once more after the last '&', so a stray separator shows up as an additional field with
  // an empty name, and an empty body still gives one field.
  for (;;) {
    const size_t amp = body.find('&', start);
    const std::string part = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    const size_t eq = part.find('=');
    // Without an '=' the whole part is the name and the value is empty. Names are not decoded, so
    // the tests compare them as sent.
    fields.push_back({part.substr(0, eq), eq == std::string::npos ? "" : decode(part.substr(eq + 1))});
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return fields;
}

TEST(UpdateCheck, RequestBytesAsTheServerExpects) {
  testing_support::TempDir dir;
  WriteRecList(dir.path(), 3);
  const std::string body = companion::BuildUpdateBody(companion::ReadRecList(dir.path()), SampleUser());
  EXPECT_EQ(body, kBody);

  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n7\nBEGIN\nUPTODATE\n"});
  companion::MgrSettings s;
  s.serverHost = "127.0.0.1";
  s.serverPort = server.port();
  s.serverPath = "/upd/check.php";
  const std::string request = companion::BuildUpdateRequest(s.serverHost, s.serverPort, s.serverPath, body);
  std::string reply;
  // The reply comes back with its header lines; SplitReply below takes them off, reads the user
  // number from the first body line (7, not the 42 that was sent) and leaves the text from BEGIN
  // on.
  ASSERT_TRUE(companion::ExchangeUpdate(s, request, reply));
  const std::string want = "POST http://127.0.0.1:" + std::to_string(server.port()) +
                           "/upd/check.php HTTP/1.0\r\nAccept: */*\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(std::string(kBody).size()) + "\r\n\r\n" + kBody;
  // Request() joins the server's thread first, so the bytes are complete when they are compared.
  EXPECT_EQ(server.Request(), want);
  int32_t userNo = 0;
  std::string text;
  ASSERT_TRUE(companion::SplitReply(reply, userNo, text));
  EXPECT_EQ(userNo, 7);
  EXPECT_EQ(companion::ReadUpdateText(text).state, UpdView::kUpToDate);
}

// A company name such as "Sharma & Sons" comes from korvo's recent list, not
// from the form that refuses '&' and '=': it must not add or change fields.
TEST(UpdateCheck, RecentCompanyNameCannotForgeFields) {
  testing_support::TempDir dir;
  core::RecentList list;
  list.entries[0].name = "Sharma & Sons";
  // Sent raw, this address would place a second ui and vr ahead of the real ones, and a parser
  // that takes the first match would read 999.
  list.entries[0].address = "Plot 4&ui=999&vr=1";
  list.entries[0].accounts = 5;
  list.entries[0].folder = "S.cmp";
  list.entries[1].name = "A=B\r\nX-Injected: 1";
  list.entries[1].folder = "A.cmp";
  ASSERT_TRUE(list.Write(plat::JoinPath(dir.path(), "reclist")));
  const std::string body = companion::BuildUpdateBody(companion::ReadRecList(dir.path()), SampleUser());
  const auto fields = ParseForm(body);
  std::vector<std::string> keys;
  for (const auto& f : fields) keys.push_back(f.first);
  // Comparing the whole list catches an added, lost or moved field alike.
  EXPECT_EQ(keys, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "ui", "vr", "un", "ua", "uc", "us", "uo",
                                            "uz", "ue"}))
      << body;
  EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos) << body;
  EXPECT_NE(body.find("ui=42&"), std::string::npos);
  // Read back by a form parser, the values are as typed.
  ASSERT_GE(fields.size(), 2u);
  // Name, address, accounts, items and vouchers, in that order. Counts not set above read 0, and
  // the missing address of the second company leaves two bars side by side.
  EXPECT_EQ(fields[0].second, "Sharma & Sons|Plot 4&ui=999&vr=1|5|0|0");
  EXPECT_EQ(fields[1].second, "A=B\r\nX-Injected: 1||0|0|0");
}

// With no reclist in the folder the five company fields are still sent, empty, and a user not yet
// numbered goes as ui=0.
TEST(UpdateCheck, MissingRecListSendsFiveEmptySummaries) {
  testing_support::TempDir dir;
  companion::UserInfo u;
  EXPECT_EQ(companion::BuildUpdateBody(companion::ReadRecList(dir.path()), u),
            "c0=&c1=&c2=&c3=&c4=&ui=0&vr=901133&un=&ua=&uc=&us=&uo=&uz=&ue=");
  // Port 80 is left out of the URL, while the test server's port is written after the host in the
  // first test.
  EXPECT_EQ(companion::BuildUpdateRequest("upd.example", 80, "/x", "").substr(0, 35),
            "POST http://upd.example/x HTTP/1.0\r");
}

TEST(UpdateCheck, ReplyIsReadUntilTheServerCloses) {
  // Three pieces with pauses: one read would see only the first.
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n", "\r\n12\nBEGIN\nCHANGED\n", "902133\nfirst\nEND\n"}, 250);
  companion::MgrSettings s;
  s.serverHost = "127.0.0.1";
  s.serverPort = server.port();
  std::string reply;
  int idle = 0;
  // This request has no Content-Length, so the test server starts its reply at the blank line.
  ASSERT_TRUE(companion::ExchangeUpdate(s, "GET / HTTP/1.0\r\n\r\n", reply, [&] { ++idle; }));
  EXPECT_EQ(reply, "HTTP/1.0 200 OK\r\n\r\n12\nBEGIN\nCHANGED\n902133\nfirst\nEND\n");
  EXPECT_GT(idle, 0);  // the window's messages ran while it waited
}

TEST(UpdateCheck, ReplyStopsAtTwoThousandBytes) {
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x')}, 0);
  companion::MgrSettings s;
  s.serverHost = "127.0.0.1";
  s.serverPort = server.port();
  std::string reply;
  ASSERT_TRUE(companion::ExchangeUpdate(s, "GET / HTTP/1.0\r\n\r\n", reply));
  // The limit counts the headers too: 19 bytes of status line and blank line plus 1981 of the 5000
  // 'x'. Reaching it is still a success.
  EXPECT_EQ(reply.size(), 2000u);
}

TEST(UpdateCheck, NoServerConfiguredOrNoneListening) {
  companion::MgrSettings s;
  std::string reply;
  EXPECT_FALSE(companion::ExchangeUpdate(s, "x", reply));  // no built-in address
  int port;
  {
    // Borrows a free port from the system and gives it up at the end of the block, so the port is
    // a real one with no listener behind it.
    update_test::TestServer closed({});
    port = closed.port();
  }
  s.serverHost = "127.0.0.1";
  s.serverPort = port;
  EXPECT_FALSE(companion::ExchangeUpdate(s, "x", reply));
}

// One reply text and what the dialog should show for it. The label becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct ReplyCase {
  const char* label;
  std::string text;
  UpdView::State state;
  std::string latest, changes;
};

class UpdateReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(UpdateReply, ShowsWhatTheServerSaid) {
  const ReplyCase& c = GetParam();
  const UpdView v = companion::ReadUpdateText(c.text);
  EXPECT_EQ(v.state, c.state);
  EXPECT_EQ(v.latest, c.latest);
  EXPECT_EQ(v.changes, c.changes);
  // The line for the running version is checked only beside a newer one; 901133 reads as 9.01
  // (133).
  if (c.state == UpdView::kChanged) {
    EXPECT_EQ(v.current, "You are using version 9.01 (133)");
  }
}

// The last three digits of a version are the bracketed part and the two before them the minor
// number: 1005007 is 10.05 (007). MORE turns into "and more ....", END drops what follows, and a
// reply cut off before END still shows its lines. A carriage return is accepted after UPTODATE but
// not after BEGIN.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateReply,
    ::testing::Values(
        ReplyCase{"uptodate", "junk\nBEGIN\nUPTODATE\n", UpdView::kUpToDate, "", ""},
        ReplyCase{"changed", "BEGIN\nCHANGED\n902133\nFaster reports\nNew ledger\nMORE\nEND\nignored\n",
                  UpdView::kChanged, "Latest verion available is 9.02 (133)",
                  ">   Faster reports>   New ledger and more ....\r\n\r\n"},
        ReplyCase{"endless", "BEGIN\nCHANGED\n1005007\nOne", UpdView::kChanged,
                  "Latest verion available is 10.05 (007)", ">   One\r\n\r\n"},
        ReplyCase{"nobegin", "UPTODATE\n", UpdView::kError, "", ""},
        ReplyCase{"carriage", "BEGIN\r\nUPTODATE\r\n", UpdView::kError, "", ""},
        ReplyCase{"uptodateWithCarriageReturn", "BEGIN\nUPTODATE\r\n", UpdView::kUpToDate, "", ""},
        ReplyCase{"unexpected", "BEGIN\nMAYBE\n", UpdView::kError, "", ""},
        ReplyCase{"noversion", "BEGIN\nCHANGED\n", UpdView::kError, "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Every typed value reaches the server's form parser unchanged: '+' and '%'
// were once sent raw ("Ram+Shyam 100%" arrived as "Ram Shyam 100?"), and
// '&' or '=' could start fields of their own.
TEST(UpdateCheck, FormValuesReachTheServerAsTyped) {
  for (const char* typed : {"Ram+Shyam 100%", "A & B", "x=y", "%41%", "line\r\nX-Forged: 1", "&ue=forged",
                                  "Caf\xE9 \xA9", "~!*'();:@$,/?#[]"}) {
    companion::UserInfo u;
    u.name = typed;
    u.address = typed;
    const auto fields = ParseForm(companion::BuildUpdateBody({}, u));
    // Five company fields and nine others, even with no summaries passed in. The check also guards
    // the indexes 7 (un) and 8 (ua) below.
    ASSERT_EQ(fields.size(), 14u) << typed;
    EXPECT_EQ(fields[7], (std::pair<std::string, std::string>{"un", typed}));
    EXPECT_EQ(fields[8], (std::pair<std::string, std::string>{"ua", typed}));
  }
}

// A server path (or host) from the settings with a blank or a control
// character would add header lines to the request: nothing is sent.
TEST(UpdateCheck, ServerPathThatWouldInjectHeadersSendsNothing) {
  // The last path needs its explicit length: built from the literal alone it would end at the zero
  // byte and be the valid path "/a".
  for (const std::string& path : std::vector<std::string>{"/upd check", "/upd\r\nX-Injected: 1", "/a\tb", std::string("/a\0b", 4)}) {
    EXPECT_EQ(companion::BuildUpdateRequest("upd.example", 80, path, "ui=1"), "") << path;
    EXPECT_FALSE(companion::IsServerPathOk(path)) << path;
  }
  EXPECT_EQ(companion::BuildUpdateRequest("upd.example\r\nX: 1", 80, "/x", ""), "");
  update_test::TestServer server({"HTTP/1.0 200 OK\r\n\r\n7\nBEGIN\nUPTODATE\n"});
  companion::MgrSettings s;
  s.serverHost = "127.0.0.1";
  s.serverPort = server.port();
  std::string reply;
  // The refused path gives an empty request, and the exchange fails on that although a server is
  // listening. Do not call server.Request() here: with no client connected it would wait in
  // accept.
  EXPECT_FALSE(companion::ExchangeUpdate(s, companion::BuildUpdateRequest(s.serverHost, s.serverPort, "/a\rb", ""),
                                         reply));
  EXPECT_TRUE(reply.empty());
  // A sound path still goes.
  EXPECT_EQ(companion::BuildUpdateRequest("upd.example", 80, "/upd/check.php?v=1", "").substr(0, 50),
            "POST http://upd.example/upd/check.php?v=1 HTTP/1.0");
}

TEST(UpdateCheck, SettingsKeepTheFormAndTheServer) {
  testing_support::TempDir dir;
  companion::MgrSettings s;
  s.user = SampleUser();
  s.serverHost = "updates.example.org";
  s.serverPort = 8080;
  s.serverPath = "/check";
  s.archiveRoot = dir / "archives";
  ASSERT_EQ(s.Save(companion::SettingsPath(dir.path())), 1);
  companion::MgrSettings r;
  ASSERT_EQ(r.Load(companion::SettingsPath(dir.path())), 1);
  EXPECT_EQ(r.user.email, "asha@example.com");
  EXPECT_EQ(r.user.userNo, 42);
  EXPECT_EQ(r.serverHost, "updates.example.org");
  EXPECT_EQ(r.serverPort, 8080);
  EXPECT_EQ(r.serverPath, "/check");
  // A stored archive root wins over the folder passed in; with none stored, as in the last check,
  // the root is KORVO901.KBK inside that folder.
  EXPECT_EQ(r.ArchiveRoot("/x"), dir / "archives");
  companion::MgrSettings d;
  // A missing file returns 0 and leaves the defaults, so no server is configured.
  EXPECT_EQ(d.Load(dir / "missing.cnf"), 0);
  EXPECT_EQ(d.serverHost, "");
  EXPECT_EQ(d.ArchiveRoot("/srv/korvo"), "/srv/korvo/KORVO901.KBK");
}

}  // namespace
