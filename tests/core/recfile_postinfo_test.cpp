// The error report found at company open: offered for mailing, then a rebuild.
#include <gtest/gtest.h>

#include "core/host/host.h"
#include "core/store/recfile.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/scripted_host.h"

using namespace testing_support;

namespace {

struct PostCase {
  const char* what;
  const char* postBld;   // null = no file
  const char* postInfo;  // null = no file
  int answer;            // to message 1428; 0 = not asked
  int wantResult;
  // Expected reason code: 1 after a postBld of another build, 2 after a postInfo. A refused open
  // requests no rebuild.
  int wantRebuild;       // 0 = none
  bool wantRecovery;
  // Applies to the one file the case creates. The report is removed when the open goes ahead and
  // kept when it is refused, so the next open is refused too.
  bool wantFileKept;
  const char* wantUrl;   // null = nothing opened
  friend void PrintTo(const PostCase& c, std::ostream* os) { *os << c.what; }
};

// The first line of a postBld decides: another build's number lets the open go on in recovery,
// while this build's number or no number at all refuses it. A postInfo does not refuse the open,
// whatever the user answers.
const PostCase kCases[] = {
    {"no report", nullptr, nullptr, 0, 1, 0, false, false, nullptr},
    {"postBld of an older build", "901132%0d%0A\nSource: x (1)\n", nullptr, 0, 1, 1, true, false, nullptr},
    {"postBld of this build refuses the open", "901133%0d%0A\n", nullptr, 0, 0, 0, false, true, nullptr},
    {"postBld without a number refuses the open", "garbage\n", nullptr, 0, 0, 0, false, true, nullptr},
    {"postInfo, user declines the mail", nullptr, "901133%0d%0A\nx\n", core::kIdNo, 1, 2, true, false, nullptr},
    {"postInfo, user mails it: body encoded, line ends become CRLF", nullptr,
     "901133%0d%0A\nSource: a b.cpp (1) Func: Get%0d%0A\nA&B=C?#%0d%0A\n", core::kIdYes, 1, 2, true, false,
     "mailto:support@wendmarsh.com?subject=KORVO%20error%20report&body="
     "901133%0D%0ASource%3A%20a%20b.cpp%20%281%29%20Func%3A%20Get%0D%0AA%26B%3DC%3F%23%0D%0A"},
    {"empty postInfo: no question, still a rebuild", nullptr, "", 0, 1, 2, true, false, nullptr},
};

class PostInfo : public CompanyDirTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostInfo, ChecksTheReportLeftInTheFolder) {
  const PostCase& c = GetParam();
  if (c.postBld) WriteFileBytes(Path("postBld"), c.postBld);
  if (c.postInfo) WriteFileBytes(Path("postInfo"), c.postInfo);
  ScriptedHost host;
  // Cases with answer 0 script no message, since the user is not to be asked.
  if (c.answer) host.ExpectMessage(1428, c.answer);
  EXPECT_EQ(core::CheckPostInfo(dir.path()), c.wantResult);
  EXPECT_EQ(core::Global().RebuildReasonCode(), c.wantRebuild);
  EXPECT_EQ(core::Global().RebuildPending(), c.wantRebuild != 0);
  EXPECT_EQ(core::IsPostBld(), c.wantRecovery);
  // No case has both files, so checking a single name is enough.
  const char* file = c.postBld ? "postBld" : "postInfo";
  if (c.postBld || c.postInfo) {
    EXPECT_EQ(plat::FileExists(Path(file)), c.wantFileKept);
  }
  std::vector<std::string> opened;
  // Only "open" entries count here, because the host also records other events, such as a fatal
  // stop.
  for (const auto& s : host.seen())
    if (s.kind == "open") opened.push_back(s.text);
  if (c.wantUrl) {
    ASSERT_EQ(opened.size(), 1u);
    // Compares the whole address. Each %0d%0A plus newline of the report must become one %0D%0A,
    // not an encoded percent sign followed by a second line end, and characters such as & and #
    // must be escaped so they stay part of the body.
    EXPECT_EQ(opened[0], c.wantUrl);
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, PostInfo, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PostCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(PostInfo, MailBodyTakesAtMost999BytesOfTheReport) {
  // 1500 bytes are well over the limit. The letter x needs no escaping, so the length of the
  // encoded body equals the number of report bytes taken.
  WriteFileBytes(Path("postInfo"), std::string(1500, 'x'));
  ScriptedHost host;
  host.ExpectMessage(1428, core::kIdYes);
  ASSERT_EQ(core::CheckPostInfo(dir.path()), 1);
  // Opening the mail address must be the last thing the host sees.
  const std::string& url = host.seen().back().text;
  // The 5 skips "body=" itself. The report is cut to its first 999 bytes and the rest is dropped
  // without failing the open.
  EXPECT_EQ(url.substr(url.find("body=") + 5), std::string(999, 'x'));
}

}  // namespace
