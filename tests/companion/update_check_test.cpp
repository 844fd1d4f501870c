// The update check: exact request bytes, the reply read until the server
// closes, and what the updates dialog makes of the reply.
#include <gtest/gtest.h>

#include "companion/update_check.h"
#include "core/reclist.h"
#include "platform/sys/fs.h"
#include "tests/companion/update_server.h"
#include "tests/support/temp_dir.h"

namespace {

using companion::UpdView;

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

const char* const kBody =
    "c0=Co0|Street 0|10|20|30&c1=Co1|Street 1|11|21|31&c2=Co2|Street 2|12|22|32&c3=&c4=&"
    "ui=42&vr=901133&un=Asha Rao&ua=12 Hill Road&uc=Pune&us=MH&uo=India&uz=411001&ue=asha@example.com";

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
  ASSERT_TRUE(companion::ExchangeUpdate(s, request, reply));
  const std::string want = "POST http://127.0.0.1:" + std::to_string(server.port()) +
                           "/upd/check.php HTTP/1.0\r\nAccept: */*\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(std::string(kBody).size()) + "\r\n\r\n" + kBody;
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
  list.entries[0].address = "Plot 4&ui=999&vr=1";
  list.entries[0].accounts = 5;
  list.entries[0].folder = "S.cmp";
  list.entries[1].name = "A=B\r\nX-Injected: 1";
  list.entries[1].folder = "A.cmp";
  ASSERT_TRUE(list.Write(plat::JoinPath(dir.path(), "reclist")));
  const std::string body = companion::BuildUpdateBody(companion::ReadRecList(dir.path()), SampleUser());
  // The fields as a form parser sees them: split at '&', the name before '='.
  std::vector<std::string> keys;
  size_t start = 0;
  for (;;) {
    const size_t amp = body.find('&', start);
    const std::string part = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    keys.push_back(part.substr(0, part.find('=')));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "ui", "vr", "un", "ua", "uc", "us", "uo",
                                            "uz", "ue"}))
      << body;
  EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos) << body;
  EXPECT_NE(body.find("ui=42&"), std::string::npos);
  // Read back by a form parser, the values are as typed.
  EXPECT_EQ(body.substr(0, body.find("&c2=")), "c0=Sharma %26 Sons|Plot 4%26ui%3D999%26vr%3D1|5|0|0&c1=A%3DB%0D%0AX-Injected: 1||0|0|0");
}

TEST(UpdateCheck, MissingRecListSendsFiveEmptySummaries) {
  testing_support::TempDir dir;
  companion::UserInfo u;
  EXPECT_EQ(companion::BuildUpdateBody(companion::ReadRecList(dir.path()), u),
            "c0=&c1=&c2=&c3=&c4=&ui=0&vr=901133&un=&ua=&uc=&us=&uo=&uz=&ue=");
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
  EXPECT_EQ(reply.size(), 2000u);
}

TEST(UpdateCheck, NoServerConfiguredOrNoneListening) {
  companion::MgrSettings s;
  std::string reply;
  EXPECT_FALSE(companion::ExchangeUpdate(s, "x", reply));  // no built-in address
  int port;
  {
    update_test::TestServer closed({});
    port = closed.port();
  }
  s.serverHost = "127.0.0.1";
  s.serverPort = port;
  EXPECT_FALSE(companion::ExchangeUpdate(s, "x", reply));
}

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
  if (c.state == UpdView::kChanged) {
    EXPECT_EQ(v.current, "You are using version 9.01 (133)");
  }
}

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
        ReplyCase{"unexpected", "BEGIN\nMAYBE\n", UpdView::kError, "", ""},
        ReplyCase{"noversion", "BEGIN\nCHANGED\n", UpdView::kError, "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UpdateCheck, FormValuesThatWouldForgeFieldsAreRefused) {
  EXPECT_TRUE(companion::IsFormValueOk("12 Hill Road, Pune"));
  EXPECT_TRUE(companion::IsFormValueOk(""));
  for (const char* bad : {"A & B", "x=y", "line\r", "two\nlines", "&ue=forged"})
    EXPECT_FALSE(companion::IsFormValueOk(bad)) << bad;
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
  EXPECT_EQ(r.ArchiveRoot("/x"), dir / "archives");
  companion::MgrSettings d;
  EXPECT_EQ(d.Load(dir / "missing.cnf"), 0);
  EXPECT_EQ(d.serverHost, "");
  EXPECT_EQ(d.ArchiveRoot("/srv/korvo"), "/srv/korvo/KORVO901.KBK");
}

}  // namespace
