// The HTML export: golden pages of the four schemes, escaping, leading
// blanks, hidden zeros, the file name rules, Cancel, the overwrite question,
// a file that cannot be created and a page that cannot be written whole.
#include "exchange/htmlexp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using exchange::CHtmlExp;
using exchange::HtmlCol;
using exchange::HtmlParam;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// 2 January 2025 03:04:05 in the tests' time zone (Asia/Kolkata, +05:30).
constexpr std::time_t kExportTime = 1735767245;

// Writes small tables through the HTML exporter and checks the pages, the dialog's flow and the
// handling of files that cannot be written. An asker callback stands in for the dialog and fills
// in path, scheme and comments. Begin calls it and opens the file, the column and cell calls write
// the table, Finish completes the page and Show opens it. The company's name, the user's setting
// for zeros and the number of decimals come from global state, which the fixture sets and clears
// around each test.
class HtmlExpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The footer's time is local time: pinned here, whatever other tests set.
    setenv("TZ", "Asia/Kolkata", 1);
    // Makes the C library take up the new TZ value before local times are worked out.
    tzset();
    core::Company().hdr.name = "Tom & Jerry <Traders>";
    core::Company().curUser = 0;
    // The setting belongs to the current user, which is why curUser is set to 0 and the flag goes
    // into users[0].
    core::Company().hdr.users[0].hideZeros = 1;
    core::CompanyCtx().decimals = 2;
  }
  void TearDown() override {
    core::Company().hdr = core::CompHdr{};
    core::CompanyCtx() = core::CompanyContext{};
  }
  // An asker that answers with the given choices; counts its calls.
  CHtmlExp::AskParams Answer(const std::string& path, int scheme, const std::string& comments) {
    // The strings are captured by copy because the asker runs only in Begin, when temporaries
    // passed as arguments, such as the `""` of some tests, are already gone. The counter is
    // reached through `this`, so the fixture must outlive the exporter.
    return [=, this](HtmlParam& p) {
      ++asked;
      p.path = path;
      p.scheme = scheme;
      p.comments = comments;
      return true;
    };
  }
  // The sample table every golden page holds.
  static void WriteTable(CHtmlExp& h) {
    // Each column has a heading, a kind and a width in percent. Kind 0 is text, kind 1 an amount
    // with Dr or Cr, and kind 2 an amount without side or sign.
    h.SetCols({{"Account", 0, 50}, {"Balance", 1, 25}, {"Net <x>", 2, 25}});
    h.BeginRow(0);
    h.TextCell(0, "   Cash", {.bold = false, .highlight = false});
    h.AmtCell(1, 1234567.5, {.bold = false, .highlight = false});
    h.AmtCell(2, -10, {.bold = false, .highlight = true});
    h.EndRow();
    h.BeginRow(0);
    h.TextCell(0, "A<B & C", {.bold = true, .highlight = false});
    h.AmtCell(1, 0, {.bold = false, .highlight = false});  // a zero amount with Hide Zeros on
    h.AmtCell(2, -2.5, {.bold = true, .highlight = true});
    h.EndRow();
    h.TextCell(0, nullptr, {.bold = false, .highlight = false});  // writes nothing
    h.BeginRow(1);
    // Unlike the null text above, an empty text does make a cell, which holds a single `&nbsp`.
    h.TextCell(0, "", {.bold = false, .highlight = false});
    h.AmtCell(1, 1234567.5, {.bold = true, .highlight = true});
    h.AmtCell(2, -12.5, {.bold = true, .highlight = true});
    h.EndRow();
    h.EndTable();
  }

  testing_support::ScriptedHost host;
  testing_support::TempDir dir;
  int asked = 0;
};

TEST_F(HtmlExpTest, GoldenPagesOfTheFourSchemes) {
  for (int scheme = 0; scheme < exchange::kHtmlSchemeCount; ++scheme) {
    const std::string path = dir / ("page" + std::to_string(scheme) + ".htm");
    // The fixed time makes the footer the same in each run; with the real clock no golden page
    // could match.
    CHtmlExp h(Answer(path, scheme, "Checked by \"Ann\" & Bob"), kExportTime);
    ASSERT_EQ(h.Begin("Trial Balance", "01-Apr-2024 to 31-Mar-2025"), 1);
    WriteTable(h);
    ASSERT_EQ(h.Finish(), 1);
    const std::string golden =
        std::string(KORVO_SOURCE_DIR) + "/tests/exchange/golden/html_scheme" + std::to_string(scheme) + ".htm";
    // When the variable is set the golden page is replaced by the one just written, so the
    // comparison after it passes by itself.
    if (std::getenv("KORVO_WRITE_GOLDEN")) WriteFileBytes(golden, ReadFileBytes(path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(golden)) << "scheme " << scheme;
  }
}

TEST_F(HtmlExpTest, CellsAreEscapedBlanksKeptAndHiddenZerosBlank) {
  const std::string path = dir / "cells.htm";
  CHtmlExp h(Answer(path, 0, ""), kExportTime);
  ASSERT_EQ(h.Begin("T1", "T2"), 1);
  WriteTable(h);
  ASSERT_EQ(h.Finish(), 1);
  const std::string page = ReadFileBytes(path);
  EXPECT_NE(page.find("<STRONG>A&lt;B &amp; C</STRONG>"), std::string::npos);
  EXPECT_EQ(page.find("A<B"), std::string::npos);
  EXPECT_NE(page.find("<TD align=\"LEFT\"><FONT COLOR=#0000FF>&nbsp;&nbsp;&nbsp;Cash</FONT></TD>\n"), std::string::npos);
  EXPECT_NE(page.find("<TD align=\"LEFT\"><FONT COLOR=#0000FF>&nbsp</FONT></TD>\n"), std::string::npos);
  EXPECT_NE(page.find("<STRONG>Tom &amp; Jerry &lt;Traders&gt;</STRONG>"), std::string::npos);
  // Indian grouping takes the last three digits first and then pairs: 1234567.5 becomes
  // 12,34,567.50.
  EXPECT_NE(page.find(">12,34,567.50 Dr</FONT>"), std::string::npos);  // kind 1: Dr/Cr, Indian grouping
  EXPECT_NE(page.find("><STRONG>2.50</STRONG></FONT>"), std::string::npos);  // kind 2: no sign
  // 1735767245 is 21:34:05 UTC on 1 January, and the offset of 5:30 carries it to 03:04:05 on the
  // next day.
  EXPECT_NE(page.find("on Thu Jan  2 03:04:05 2025</FONT>"), std::string::npos);
}

TEST_F(HtmlExpTest, ZeroIsWrittenWhenHideZerosIsOff) {
  // Overrides the fixture's setting, under which this cell would be blank. A zero counts as a
  // debit, hence `0.00 Dr`.
  core::Company().hdr.users[0].hideZeros = 0;
  const std::string path = dir / "zero.htm";
  CHtmlExp h(Answer(path, 0, ""), kExportTime);
  ASSERT_EQ(h.Begin("", ""), 1);
  h.SetCols({{"Amt", 1, 100}});
  h.BeginRow(0);
  h.AmtCell(0, 0, {.bold = false, .highlight = false});
  h.EndRow();
  ASSERT_EQ(h.Finish(), 1);
  EXPECT_NE(ReadFileBytes(path).find("<TD align=\"RIGHT\"><FONT COLOR=#0000FF>0.00 Dr</FONT></TD>"), std::string::npos);
}

TEST_F(HtmlExpTest, AddRowWritesOneCellPerColumnEscaped) {
  const std::string path = dir / "addrow.htm";
  CHtmlExp h(Answer(path, 1, ""), kExportTime);
  ASSERT_EQ(h.Begin("", ""), 1);
  h.SetCols({{"Name", 0, 60}, {"Amt", 1, 40}});
  // Writes a whole row in one call, with one value for each column in order. The -5.0 falls in a
  // column of kind 1 and comes out as `5.00 Cr`.
  h.AddRow({std::string("<b>"), -5.0});
  ASSERT_EQ(h.Finish(), 1);
  EXPECT_NE(ReadFileBytes(path).find("<TR BGCOLOR=#C0D0C0><TD align=\"LEFT\" width=\"60%\">&lt;b&gt;</TD>"
                                     "<TD align=\"RIGHT\" width=\"40%\">5.00 Cr</TD></TR>"),
            std::string::npos);
}

TEST_F(HtmlExpTest, FileNamesTakeTheHtmExtension) {
  // Only the last extension is replaced, `.htm` and `.html` are kept in any case of letters, and a
  // dot in a folder's name, as in `/tmp/x.y/report`, is not taken for an extension.
  const struct {
    const char* typed;
    const char* path;
  } cases[] = {{"report.txt", "report.htm"}, {"report", "report.htm"}, {"REPORT.HTML", "REPORT.HTML"},
               {"a.htm", "a.htm"}, {"a.HtM", "a.HtM"}, {"a.b.c", "a.b.htm"}, {"/tmp/x.y/report", "/tmp/x.y/report.htm"}};
  for (const auto& c : cases) EXPECT_EQ(exchange::HtmlFileName(c.typed), c.path) << c.typed;
}

TEST_F(HtmlExpTest, CancelWritesNothing) {
  CHtmlExp h([this](HtmlParam& p) {
    ++asked;
    p.path = dir / "never.htm";
    return false;
  });
  EXPECT_EQ(h.Begin("a", "b"), 0);
  // -1 means there was no page to finish, as opposed to 0 for a page whose writing failed.
  EXPECT_EQ(h.Finish(), -1);
  EXPECT_EQ(h.Show(), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(ReadFileBytes(dir / "never.htm").empty());
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(HtmlExpTest, NoToOverwriteAsksAgainWithTheChoicesKept) {
  const std::string path = dir / "old.htm";
  WriteFileBytes(path, "old page");
  // The answers are used in this order: No brings the dialog back, Yes lets the second round
  // replace the old file.
  host.ExpectMessage(57757, core::kIdNo);
  host.ExpectMessage(57757, core::kIdYes);
  std::vector<HtmlParam> offered;
  CHtmlExp h(
      [&](HtmlParam& p) {
        offered.push_back(p);
        // Filled in on the first call only. The second call leaves `p` alone, so what it was
        // offered shows which choices were kept.
        if (offered.size() == 1) p = {path, 3, "first"};
        return true;  // the second time OK with the choices as kept
      },
      kExportTime);
  ASSERT_EQ(h.Begin("a", "b"), 1);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].path, "");  // cleared for every export
  EXPECT_EQ(offered[1].path, path);
  EXPECT_EQ(offered[1].scheme, 3);
  EXPECT_EQ(offered[1].comments, "first");
  ASSERT_EQ(h.Finish(), 1);
  EXPECT_EQ(h.Show(), 1);
  EXPECT_EQ(host.seen().back().kind, "open");
  EXPECT_EQ(host.seen().back().text, path);
  // The colour shows that the page was written with the choices of the first round and replaced
  // the old content.
  EXPECT_NE(ReadFileBytes(path).find("BGCOLOR=\"#a9a9a9\""), std::string::npos);
}

TEST_F(HtmlExpTest, AFileThatCannotBeCreatedIsReportedAndTheDialogShowsAgain) {
  host.ExpectMessage(57756);
  int calls = 0;
  CHtmlExp h([&](HtmlParam& p) {
    if (++calls == 1) {
      // The parent folders do not exist, so the file cannot be created. The second call cancels,
      // which ends the loop and makes Begin return 0.
      p.path = dir / "no/such/folder/x.htm";
      return true;
    }
    return false;
  });
  EXPECT_EQ(h.Begin("a", "b"), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_NE(host.seen().at(0).text.find("Cannot export to HTML"), std::string::npos);
}

// A full disk while the page is written: the half page is removed and the
// failure reported, and nothing is shown.
TEST_F(HtmlExpTest, PageNotWrittenWholeIsRemovedAndReported) {
  const std::string path = dir / "full.htm";
  host.ExpectMessage(57756);
  CHtmlExp h(Answer(path, 0, ""), kExportTime);
  // The file is created before the limit is lowered, so the failure falls on writing the page and
  // not on opening it.
  ASSERT_EQ(h.Begin("a", "b"), 1);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 200;
  setrlimit(RLIMIT_FSIZE, &small);
  h.SetCols({{"Account", 0, 100}});
  // The text alone comes to 200 times 26 characters, 5200 bytes against a limit of 200. The row
  // calls report nothing here; the failure shows in the result of Finish.
  for (int i = 0; i < 200; ++i) {
    h.BeginRow(0);
    h.TextCell(0, "a long enough account name", {.bold = false, .highlight = false});
    h.EndRow();
  }
  const int finished = h.Finish();
  // Restored before the checks, so that the test program's own output is not cut off by the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(h.Show(), 0);
  FILE* f = fopen(path.c_str(), "r");
  EXPECT_EQ(f, nullptr) << "the half page is removed";
  if (f) fclose(f);
  EXPECT_NE(host.seen().at(0).text.find("File too large"), std::string::npos) << host.seen().at(0).text;
}

}  // namespace
