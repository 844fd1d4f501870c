// The report printer on text printers: page measurements, columns, the
// one-page report written by hand from the rules, rules and titles in the
// box style, printer codes, the view file and the delivery.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "platform/sys/fs.h"
#include "printing/wordwrap.h"
#include "tests/printing/report_fixture.h"

namespace {

using namespace report_testing;
using printing::RptColumn;

TEST_F(ReportFixture, PageMeasurementsOfColumnModes) {
  rep.SetFormat(&fmt);  // mode 2, margins left 3 right 1
  EXPECT_EQ(rep.GetColumnsPerLine(), 71);
  EXPECT_EQ(rep.LinesPerPage(), 58);  // 72 - 6 - 2 - 3 - 3
  EXPECT_EQ(rep.SetCompressed(1), 1);
  EXPECT_EQ(rep.GetColumnsPerLine(), 120);  // 136 - 12 - 4
  EXPECT_EQ(rep.SetCompressed(1), 0);
  EXPECT_EQ(rep.SetCompressed(0), 1);
  EXPECT_EQ(rep.GetColumnsPerLine(), 71);

  fmt.economy = 1;
  rep.SetFormat(&fmt);
  EXPECT_EQ(rep.LinesPerPage(), 124);  // 144 - 6 - 2 - 6 - 6

  printing::RptFormat always = printing::DefaultRptFormat(0);
  always.colMode = 1;
  rep.SetFormat(&always);
  EXPECT_TRUE(rep.Compressed());
  EXPECT_EQ(rep.SetCompressed(0), 0);
  EXPECT_TRUE(rep.Compressed());

  always.windows = 1;  // page printers never switch
  EXPECT_EQ(rep.SetCompressed(1), 0);
}

TEST_F(ReportFixture, ColumnsWidenToThePageWidth) {
  rep.SetFormat(&fmt);
  RptColumn cols[3];
  cols[0].width = 10;
  cols[1].width = 12;
  cols[2].width = 15;
  rep.SetColumns(cols, 3);
  EXPECT_EQ(rep.TotalWidth(), 70);
  EXPECT_EQ(cols[0].width, 20);
  EXPECT_EQ(cols[1].width, 22);
  EXPECT_EQ(cols[2].width, 25);
  EXPECT_EQ(cols[0].dataWidth, 10);  // the line data keeps its slices

  fmt.flags &= ~printing::kRfFitWidth;
  RptColumn fixed[1];
  fixed[0].width = 10;
  rep.SetColumns(fixed, 1, &fmt);
  EXPECT_EQ(fixed[0].width, 10);
  rep.SetColumns(nullptr, 0);  // no columns: nothing widened, no endless loop
  EXPECT_EQ(rep.TotalWidth(), 0);
}

TEST(WordWrapTest, BreaksAsTheRulesSay) {
  struct Case { const char* text; int width; bool quarter; std::vector<std::string> pieces; };
  const Case cases[] = {
      {"Opening Balance", 10, false, {"Opening", "Balance"}},
      {"Abcdefgh", 5, false, {"Abcd-", "efgh"}},
      {"Abcdefgh", 5, true, {"Abcd-", "efgh"}},  // 5 - 5/4 = 4
      {"Net,Sales", 6, false, {"Net,", "Sales"}},
      {"Short", 10, false, {"Short"}},
      {"abc", 1, false, {"a-", "b-", "c"}},
      {"x", 0, false, {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(printing::WrapText(c.text, c.width, c.quarter), c.pieces) << c.text;
}

TEST(WordWrapTest, ParagraphsEndAtCarriageReturns) {
  struct Case { const char* text; int width; std::vector<std::string> lines; };
  const Case cases[] = {
      {"Opening Balance\r\nCarried", 10, {"Opening", "Balance", "Carried"}},
      {"A\rB", 10, {"A", "B"}},
      {"A\r\rB", 10, {"A", "", "B"}},  // an empty paragraph is an empty line
      {"A\r\n", 10, {"A", ""}},
      {"A\nB", 10, {"A\nB"}},  // a line feed alone ends nothing
      {"", 10, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(printing::WrapParagraphs(c.text, c.width), c.lines) << c.text;
}

// The one-page report of the rules: 3 blank lines, the 6-line first-page
// header, the lines, blank lines to body line 58, the 2-line footer, 3 blank
// lines; no form feed on continuous stationery.
TEST_F(ReportFixture, OnePageReportGolden) {
  printing::Band& h = fmt.bands[0];
  for (int i = 0; i < 6; ++i)
    for (auto& c : h.lines[size_t(i)].cells) c.text.clear();
  h.lines[0].cells[2].text = "ACME TRADERS";
  h.lines[4].cells[1].text = "TRIAL BALANCE";
  host.ExpectNotes(true);
  ASSERT_EQ(rep.Start(&fmt, 1, 0), 1);
  EXPECT_EQ(rep.WriteLine("Opening stock", printing::kLineText, nullptr, 0), 1);
  EXPECT_EQ(rep.WriteLine("Closing", printing::kLineText, nullptr, printing::kLineRight), 1);
  EXPECT_EQ(rep.CurrentLine(), 2);
  rep.Eject();
  rep.End();

  std::string want;
  for (int i = 0; i < 3; ++i) want += Row("");
  want += Row(Right("ACME TRADERS", 71));
  for (int i = 0; i < 3; ++i) want += Row(Blanks(71));
  want += Row(Blanks(29) + "TRIAL BALANCE" + Blanks(29));  // (71 - 13) / 2 = 29
  want += Row(Blanks(71));
  want += Row(" Opening stock" + Blanks(57));
  want += Row(Blanks(63) + "Closing" + " ");  // ends at column 69
  for (int i = 2; i < 58; ++i) want += Row("");
  want += Row(Blanks(71));
  want += Row(Right("Page : 1", 71));
  for (int i = 0; i < 3; ++i) want += Row("");
  EXPECT_EQ(Printed(), want);
  EXPECT_EQ(rep.PagesCounted(), 1);
  EXPECT_FALSE(plat::FileExists((prog / "report") + "/0000"));  // delivered and deleted
}

TEST_F(ReportFixture, LaterPagesUseTheHeaderBandAndFormFeedsWithoutContinuousPaper) {
  fmt.continuous = 0;
  host.ExpectNotes(true);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.LinesPerPage(), 57);  // one line for the form feed
  rep.WriteLine("a", printing::kLineText, nullptr, 0);
  rep.Eject();
  EXPECT_EQ(rep.LinesPerPage(), 59);  // the 4-line header of later pages
  EXPECT_EQ(rep.Context().page, 1);
  rep.Eject();                        // nothing on the page: no page of padding
  EXPECT_EQ(rep.PagesCounted(), 1);
  rep.End();
  std::string out = Printed();
  // 3 + 6 + 57 + 2 + 3 lines, then the form feed.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 71);
  EXPECT_EQ(out.back(), '\f');
}

TEST_F(ReportFixture, RollPaperNeverPads) {
  fmt.pageLen = -1;
  host.ExpectNotes(true);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.LinesPerPage(), -1);
  rep.WriteLine("a", printing::kLineText, nullptr, 0);
  rep.Eject();
  rep.End();
  std::string out = Printed();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3 + 6 + 1 + 2 + 3);
}

// Titles, a data line and totals with vertical rules in graphic characters.
TEST_F(ReportFixture, BoxStyleTitlesDataAndTotalsGolden) {
  fmt.vertLines = 1;
  fmt.flags = printing::kRfHorzLines;  // no widening
  fmt.bands[0].count = 0;
  fmt.bands[1].count = 0;
  fmt.bands[2].count = 0;
  fmt.top = fmt.bottom = 0;
  fmt.pageLen = -1;
  RptColumn cols[3];
  cols[0].width = 8;
  cols[0].title = "Account";
  cols[1].width = 6;
  cols[1].right = 1;
  cols[1].title = "Amount";
  cols[1].group = 2;
  cols[2].width = 6;
  cols[2].right = 1;
  cols[2].group = 3;
  host.ExpectNotes(true);
  rep.Start(&fmt, 1, 0);
  rep.SetColumns(cols, 3);
  EXPECT_EQ(rep.WriteLine("", printing::kLineTitles, nullptr, 0), 4);
  std::string data = std::string("Cash\xFA   ") + "  1.00" + "      ";
  EXPECT_EQ(rep.WriteLine(data, printing::kLineData, nullptr, 0), 1);
  rep.WriteLine("", printing::kLineRuleAboveTotals, nullptr, 0);
  rep.WriteLine("Total     1.00  0.00", printing::kLineTotals, nullptr, 0);
  rep.WriteLine("", printing::kLineRuleBelowTotals, nullptr, 0);
  rep.End();

  const std::string h6(6, '\xC4'), h8(8, '\xC4');
  std::string want;
  want += Row("\xDA" + h8 + "\xC2" + h6 + "\xC2" + h6 + "\xBF");
  want += Row("\xB3" + Left("Account", 8) + "\xB3" + Right("Amount", 13) + "\xB3");
  want += Row("\xB3" + Blanks(8) + "\xB3" + Right("Debit", 6) + " " + Right("Credit", 6) + "\xB3");
  want += Row("\xC3" + h8 + "\xC5" + h6 + "\xC5" + h6 + "\xB4");
  want += Row("\xB3" "Cash    \xB3  1.00\xB3      \xB3");
  want += Row("\xC3" + h8 + "\xC5" + h6 + "\xC5" + h6 + "\xB4");
  want += Row("\xB3" "Total   \xB3  1.00\xB3  0.00\xB3");
  want += Row("\xC0" + h8 + "\xC1" + h6 + "\xC1" + h6 + "\xD9");
  EXPECT_EQ(Printed(), want);
}

// Attributes 8, then 0x28, then 0: bold on; underline on; bold off and
// underline off. Compressed lines start with SI.
TEST_F(ReportFixture, AttributesAndCompressedPrintGolden) {
  fmt.bands[0].count = fmt.bands[1].count = fmt.bands[2].count = 0;
  fmt.top = fmt.bottom = 0;
  fmt.left = 0;
  fmt.pageLen = -1;
  fmt.colMode = 7;  // 48 columns, always compressed: 80 characters
  host.ExpectNotes(true);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.GetColumnsPerLine(), 80 - 4);  // right margin 1 at 17 per inch
  rep.WriteLine("B", printing::kLineText, nullptr, 8);
  rep.WriteLine("U", printing::kLineText, nullptr, 0x28);
  rep.WriteLine("N", printing::kLineText, nullptr, 0);
  rep.End();
  std::string line = Blanks(76);
  auto with = [&](char c) { std::string s = line; s[1] = c; return s; };
  std::string want = std::string("\x0F") + "\x1BG" + with('B') + "\r\n" +
                     "\x0F" + "\x1B-\x01" + with('U') + "\r\n" +
                     "\x0F" + "\x1BH\x1B-" + std::string(1, '\0') + with('N') + "\r\n";
  EXPECT_EQ(Printed(), want);
}

TEST_F(ReportFixture, ViewFileHasFixedRecordsAndNoPrinterCodes) {
  std::string shownPath;
  int recLen = 0, records = 0;
  rep.showView = [&](const std::string& p, int len, int n) { shownPath = p, recLen = len, records = n; };
  fmt.make = 0;
  fmt.windows = 1;  // a page-printer format is viewed as plain text
  rep.Start(&fmt, 1, 1);
  rep.WriteLine("Viewed", printing::kLineText, nullptr, 8);
  rep.WriteLine("", printing::kLineRule, nullptr, 0);
  rep.Eject();
  rep.End();
  EXPECT_EQ(fmt.windows, 1);  // restored
  EXPECT_EQ(fmt.make, 0);
  ASSERT_EQ(shownPath, prog / "report.tmp");
  std::string bytes = testing_support::ReadFileBytes(shownPath);
  const int n = 71;
  EXPECT_EQ(recLen, n + 2);
  // top, 3 + 6 header, 2 lines, blanks to 58, 2 footer, 3 bottom, bottom record
  EXPECT_EQ(records, 1 + 3 + 6 + 58 + 2 + 3 + 1);
  ASSERT_EQ(bytes.size(), size_t(records) * size_t(n + 2));
  EXPECT_EQ(bytes.substr(0, n + 2), "\xDA" + std::string(n, '\xC4') + "\xBF");
  EXPECT_EQ(bytes.substr(size_t(records - 1) * (n + 2)), "\xC0" + std::string(n, '\xDC') + "\xDB");
  std::string line = bytes.substr(size_t(10) * (n + 2), size_t(n + 2));
  EXPECT_EQ(line, "\xB3 Viewed" + Blanks(n - 7) + "\xDB");
  EXPECT_EQ(bytes.find('\x1B'), std::string::npos);
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
}

TEST_F(ReportFixture, TheUserSeesTheTextFirst) {
  fmt.bands[0].count = fmt.bands[1].count = fmt.bands[2].count = 0;
  fmt.top = fmt.bottom = 0;
  fmt.pageLen = -1;
  host.ExpectNotes(false);  // Cancel: nothing printed
  rep.Start(&fmt, 1, 0);
  rep.WriteLine("x", printing::kLineText, nullptr, 0);
  rep.End();
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
  EXPECT_FALSE(plat::FileExists((prog / "report") + "/0000"));

  host.ExpectNotes(true, "changed\r\n");  // the user's text is printed
  rep.Start(&fmt, 1, 0);
  rep.WriteLine("x", printing::kLineText, nullptr, 0);
  rep.End();
  EXPECT_EQ(Printed(), "changed\r\n");
}

TEST_F(ReportFixture, APageWithoutRoomGetsAMessageAndNoOutput) {
  fmt.left = 100;  // a damaged format
  host.ExpectMessage(printing::kMsgPageTooSmall);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
  rep.Eject();
  rep.End();
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
}

TEST_F(ReportFixture, FormatsFileLoadSaveAndDamage) {
  std::string company = prog / "co";
  plat::MakePath(company);
  rep.defaultPrinter = [] { return std::string("Office Laser"); };
  ASSERT_EQ(rep.Load(company), 1);  // missing: made with the defaults
  EXPECT_EQ(plat::FileSize(company + "/rptopt"), int64_t(printing::kRptOptSize));
  EXPECT_EQ(rep.GetFormat(0).printer, "Office Laser");
  EXPECT_EQ(rep.GetFormat(0).windows, 0);
  EXPECT_EQ(rep.GetFormat(1).printer, "");

  rep.GetFormat(1).left = 5;
  ASSERT_EQ(rep.Save(), 1);
  printing::CReport other;
  other.Load(company);
  EXPECT_EQ(other.GetFormat(1).left, 5);

  // A short file is set aside and reported; nothing of the previous formats stays.
  testing_support::WriteFileBytes(company + "/rptopt", std::string(1000, '\x07'));
  host.ExpectMessage(printing::kMsgFormatsSetAside);
  other.Load(company);
  EXPECT_EQ(other.GetFormat(1).left, 3);
  EXPECT_EQ(plat::FileSize(company + "/rptopt.bad"), 1000);
  EXPECT_EQ(plat::FileSize(company + "/rptopt"), int64_t(printing::kRptOptSize));
}

}  // namespace

namespace {

using namespace report_testing;

// Page lengths and margins a format cannot hold (a damaged "rptopt") once
// made pages of billions of blank lines or overflowed the page arithmetic;
// they are a page without room: a message and no output.
TEST_F(ReportFixture, DamagedPageLengthOrMarginsMakeNoEndlessPage) {
  struct Case { const char* what; int32_t pageLen, left, right, top, bottom; };
  const Case cases[] = {
      {"huge page length", 2000000000, 3, 1, 2, 2},
      {"page length past 200", 201, 3, 1, 2, 2},
      {"negative top margin", 72, 3, 1, -100000000, 2},
      {"negative bottom margin", 72, 3, 1, 2, -100000000},
      {"huge left margin", 72, 2147483647, 1, 2, 2},
      {"negative right margin", 72, 3, -2147483647, 2, 2},
      {"zero page length", 0, 3, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    printing::RptFormat f = printing::DefaultRptFormat(0);
    f.pageLen = c.pageLen;
    f.left = c.left;
    f.right = c.right;
    f.top = c.top;
    f.bottom = c.bottom;
    host.ExpectMessage(printing::kMsgPageTooSmall);
    rep.Start(&f, 1, 0);
    EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
    rep.End();
    EXPECT_FALSE(plat::FileExists(prog / "printed"));
  }
}

// A column of a negative width (a script's layout) once made the rule lines
// ask for a string of 2^64 characters and the program stopped; a huge width
// overflowed the total width.
TEST_F(ReportFixture, NegativeOrHugeColumnWidthDoesNotStopTheProgram) {
  fmt.bands[0].count = fmt.bands[1].count = fmt.bands[2].count = 0;
  fmt.top = fmt.bottom = 0;
  fmt.pageLen = -1;
  fmt.flags = printing::kRfHorzLines;
  fmt.vertLines = 1;
  RptColumn cols[2];
  cols[0].width = -5;
  cols[0].title = "Bad";
  cols[1].width = 4;
  cols[1].title = "Ok";
  host.ExpectNotes(true);
  rep.Start(&fmt, 1, 0);
  rep.SetColumns(cols, 2);
  EXPECT_EQ(rep.TotalWidth(), 6);  // the bad column counts as width 0
  EXPECT_EQ(rep.WriteLine("", printing::kLineTitles, nullptr, 0), 4);
  EXPECT_EQ(rep.WriteLine("abcd", printing::kLineData, nullptr, 0), 1);
  rep.WriteLine("", printing::kLineRule, nullptr, 0);
  RptColumn huge[1];
  huge[0].width = 2147483647;
  rep.SetColumns(huge, 1);
  EXPECT_EQ(rep.TotalWidth(), 501);
  rep.WriteLine("", printing::kLineRule, nullptr, 0);
  rep.End();
  std::string out = Printed();
  EXPECT_NE(out.find(std::string("\xB3\xB3" "abcd\xB3")), std::string::npos);
}

}  // namespace

namespace {

using namespace report_testing;

// A save the disk refuses part-way (a full disk) once truncated "rptopt"
// and left part of it: the next open set the formats aside as damaged. The
// file is now replaced whole or not at all.
TEST_F(ReportFixture, RefusedSaveKeepsThePreviousFormatsFile) {
  std::string company = prog / "co";
  plat::MakePath(company);
  ASSERT_EQ(rep.Load(company), 1);
  rep.GetFormat(1).left = 5;
  ASSERT_EQ(rep.Save(), 1);

  rep.GetFormat(1).left = 6;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 50000;
  setrlimit(RLIMIT_FSIZE, &small);
  const int saved = rep.Save();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(saved, 0);

  EXPECT_EQ(plat::FileSize(company + "/rptopt"), int64_t(printing::kRptOptSize));
  printing::CReport other;
  other.Load(company);  // no message: the file is whole
  EXPECT_EQ(other.GetFormat(1).left, 5);
  EXPECT_FALSE(plat::FileExists(company + "/rptopt.bad"));
}

}  // namespace

namespace {

using namespace report_testing;

// A spool file that cannot be made (the spool folder cannot be created) or
// that the disk does not take whole once left the user with nothing printed
// and no word; now message 61363 says so, and nothing half is printed.
TEST_F(ReportFixture, SpoolFileNotMadeIsReported) {
  testing_support::WriteFileBytes(prog / "report", "a file where the spool folder goes");
  host.ExpectMessage(printing::kMsgNoSpoolFile);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
  rep.Eject();
  rep.End();
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
}

TEST_F(ReportFixture, SpoolFileTheDiskRefusesIsReported) {
  fmt.pageLen = -1;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4000;
  setrlimit(RLIMIT_FSIZE, &small);
  rep.Start(&fmt, 1, 0);
  for (int i = 0; i < 100; ++i) rep.WriteLine("a line of the report", printing::kLineText, nullptr, 0);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  host.ExpectMessage(printing::kMsgNoSpoolFile);
  rep.End();
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
  EXPECT_FALSE(plat::FileExists((prog / "report") + "/0000"));
}

}  // namespace
