// The layout engine through the text printer: golden spool files, the
// frame drawn where the page metrics put it, page breaks with their own
// first header and last footer, running totals per page, registers.
#include <algorithm>
#include <cctype>

#include "platform/sys/fs.h"
#include "printing/textprn.h"
#include "tests/support/large_sum_cases.h"
#include "tests/vouprint/print_fixture.h"
#include "vouprint/layout.h"

using vouprint::PrnFont;
using vouprint::VPrnFmt;

namespace {

std::vector<std::string> Lines(const std::string& spool) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = spool.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(spool.substr(at, end - at));
  return out;
}

// The byte pattern a frame line must have over `bounds` (independent of the device).
std::string FrameLine(const std::vector<int>& bounds, int width, char left, char mid, char right) {
  std::string line(size_t(width), ' ');
  for (int x = bounds.front(); x <= bounds.back(); ++x) line[size_t(x)] = char(0xC4);
  line[size_t(bounds.front())] = left;
  for (size_t i = 1; i + 1 < bounds.size(); ++i) line[size_t(bounds[i])] = mid;
  line[size_t(bounds.back())] = right;
  return line;
}

}  // namespace

TEST_F(PrintTest, InvoiceWithItemsGoldenSpool) {
  UseBuiltIn("Invoice with Items", 0);
  const model::CVoucher v = Sales(3, 18);
  store.PrintCopy(v, 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::string& spool = spools[0];
  EXPECT_EQ(spool, Golden("invoice_items.prn", spool));

  // 72 lines of 79 characters, no form feed.
  const std::vector<std::string> lines = Lines(spool);
  ASSERT_EQ(lines.size(), 72u);
  EXPECT_EQ(spool.find('\f'), std::string::npos);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 79u);
  // Header P is 9 lines, the footer 4, titles 2: the frame's top at line 9,
  // title separator at 12, body 13 to 64 (72 - 4 - 9 - 2 - 2 - 3 = 52 lines),
  // totals separator 65, totals 66, bottom line 67.
  const std::vector<int> bounds{0, 5, 36, 47, 56, 67, 78};  // widths 4, 30, 10, 8, 10, 10
  EXPECT_EQ(lines[9], FrameLine(bounds, 79, char(0xDA), char(0xC2), char(0xBF)));
  EXPECT_EQ(lines[12], FrameLine(bounds, 79, char(0xC3), char(0xC5), char(0xB4)));
  EXPECT_EQ(lines[65], FrameLine(bounds, 79, char(0xC3), char(0xC5), char(0xB4)));
  EXPECT_EQ(lines[67], FrameLine(bounds, 79, char(0xC0), char(0xC1), char(0xD9)));
  for (int y : {10, 11, 13, 40, 64, 66})
    for (int x : bounds) EXPECT_EQ(lines[size_t(y)][size_t(x)], char(0xB3)) << y << "," << x;
  // Three item rows, then the sundry line, numbered on.
  EXPECT_NE(lines[13].find("   1"), std::string::npos);
  EXPECT_NE(lines[13].find("Item 1"), std::string::npos);
  EXPECT_NE(lines[15].find("Item 3"), std::string::npos);
  EXPECT_NE(lines[16].find("Output Tax"), std::string::npos);
  EXPECT_EQ(lines[16].substr(1, 4), "   4");
  EXPECT_NE(lines[66].find("Total"), std::string::npos);
  EXPECT_NE(lines[0 + 1].find("Generated Books"), std::string::npos);
  EXPECT_NE(lines[5].find("Customer 1"), std::string::npos);
  EXPECT_NE(lines[6].find("S-17"), std::string::npos);
  // Footer W: the amount in words, and the page number right-aligned.
  EXPECT_NE(lines[69].find("only."), std::string::npos);
  EXPECT_EQ(lines[70].substr(70), std::string(8, ' ') + "1");
}

TEST_F(PrintTest, PagesWithOwnFirstHeaderLastFooterAndRunningTotals) {
  VPrnFmt& f = UseBuiltIn("Invoice with Items", 0);
  f.isDiffHdr = 1;
  f.isDiffFtr = 1;
  vouprint::CVouPrn::AddText(f.headerFirst, 0, 0, 30, 1, "FIRST HEADER", 10, PrnFont::kAlignLeft | PrnFont::kBold);
  f.footerLast.texts[1].text = "LAST {pgno}";
  f.column[5].total = "{fmt=u|rtCrAmt}";
  const model::CVoucher v = Sales(120, 100);
  store.PrintCopy(v, 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::string& spool = spools[0];
  EXPECT_EQ(spool, Golden("invoice_pages.prn", spool));
  const std::vector<std::string> lines = Lines(spool);
  ASSERT_EQ(lines.size(), 3u * 72u);  // 52 + 52 + 16 item rows and the sundry line
  EXPECT_EQ(spool.find('\f'), std::string::npos);

  // Bold: ESC G before the bold run, ESC H before the first plain character after it.
  const std::string boldOn = printing::PrnCodeBytes(0, printing::kBoldOn, false);
  const std::string boldOff = printing::PrnCodeBytes(0, printing::kBoldOff, false);
  EXPECT_EQ(boldOn, "\x1bG");
  EXPECT_EQ(boldOff, "\x1bH");
  // The whole 30-column cell carries the attribute, its blanks too.
  EXPECT_EQ(lines[0].substr(0, 2 + 30 + 2), boldOn + "FIRST HEADER" + std::string(18, ' ') + boldOff);
  EXPECT_EQ(std::count(spool.begin(), spool.end(), '\x1b'), 2);  // once on, once off

  auto page = [&](int p, int line) { return lines[size_t(p * 72 + line)]; };
  EXPECT_EQ(page(1, 0).find("FIRST"), std::string::npos);
  EXPECT_EQ(page(2, 0).find("FIRST"), std::string::npos);
  // {pgno} 1 and 2 in the footer, 3 in the last footer.
  EXPECT_EQ(page(0, 70).substr(78), "1");
  EXPECT_EQ(page(1, 70).substr(78), "2");
  EXPECT_NE(page(2, 70).find("LAST 3"), std::string::npos);
  EXPECT_EQ(page(0, 70).find("LAST"), std::string::npos);
  // Each totals row sums its own and the earlier pages: 1..52, 1..104, 1..120 and the tax.
  EXPECT_NE(page(0, 66).find("1,378.00"), std::string::npos) << page(0, 66);
  EXPECT_NE(page(1, 66).find("5,460.00"), std::string::npos) << page(1, 66);
  EXPECT_NE(page(2, 66).find("7,360.00"), std::string::npos) << page(2, 66);
  // Rows run on across pages.
  EXPECT_EQ(page(1, 13).substr(1, 4), "  53");
  EXPECT_EQ(page(2, 13).substr(1, 4), " 105");
}

TEST_F(PrintTest, AsciiFrameUsesPlusMinusAndBar) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  f.isAscBorder = 1;
  store.PrintCopy(Journal(2), 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> lines = Lines(spools[0]);
  // Header A 8 lines: the frame's top at line 8.
  EXPECT_EQ(lines[8].substr(0, 6), "+-----");  // top tees are '-'
  EXPECT_EQ(lines[8].substr(70), "--------+");
  EXPECT_EQ(lines[11].substr(0, 6), "|----+");
  EXPECT_EQ(lines[9][0], '|');
  for (const std::string& l : lines)
    for (char c : l) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
}

TEST_F(PrintTest, TextsPastThePageAreCutNotWrittenOutside) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  f.width = 20;
  vouprint::CVouPrn::AddText(f.header, 15, 2, 40, 1, "A LONG TEXT PAST THE EDGE", 10, PrnFont::kAlignLeft);
  vouprint::CVouPrn::AddText(f.footer, 0, 90, 10, 1, "BELOW THE PAGE", 10, PrnFont::kAlignLeft);
  store.PrintCopy(Journal(2), 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> lines = Lines(spools[0]);
  ASSERT_EQ(lines.size(), 72u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 20u);
  EXPECT_EQ(lines[2].substr(15), "A LON");
  EXPECT_EQ(spools[0].find("BELOW"), std::string::npos);
}

// A damaged or imported format whose page lies far past what the options
// dialog lets one give (2,500 columns; 150 lines, 1,500 in landscape) prints
// on a page of those limits, not into buffers of its own size.
TEST_F(PrintTest, PageSizePastTheLimitsDoesNotExhaustMemory) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  f.width = 1 << 22;
  f.height = 1 << 22;  // 17.6e12 bytes of page buffers as given
  f.column[1].width = 1 << 28;
  store.PrintCopy(Journal(2), 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> lines = Lines(spools[0]);
  ASSERT_EQ(lines.size(), 1500u);
  for (const std::string& l : lines) ASSERT_EQ(l.size(), 2500u);
  // Header A is 8 lines, the titles 2: the first account line on line 12.
  EXPECT_EQ(lines[12].substr(0, 5), "\xB3   1");
  EXPECT_EQ(lines[8].substr(0, 6), "\xDA\xC4\xC4\xC4\xC4\xC2");
}

TEST_F(PrintTest, CondensedFormatStartsEveryLineWithCondensedOn) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  f.format = vouprint::kFmtTextCompress;
  store.PrintCopy(Journal(2), 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::string on = printing::PrnCodeBytes(0, printing::kCondOn, false);
  ASSERT_FALSE(on.empty());
  for (const std::string& l : Lines(spools[0])) EXPECT_EQ(l.substr(0, on.size()), on);
}

TEST_F(PrintTest, SpoolGoesToTheTextPrinterOfTheSettings) {
  store.Out().sendText = nullptr;
  const std::string device = program / "printer.out";
  testing_support::WriteFileBytes(program / "textprinter.cnf", "device=" + device + "\n");
  UseBuiltIn("Journal Voucher", 0);
  store.PrintCopy(Journal(2), 0, "Original");
  const std::string printed = testing_support::ReadFileBytes(device);
  EXPECT_EQ(Lines(printed).size(), 72u);
  EXPECT_TRUE(plat::ListFolder(program / "report", "*").empty());  // the spool file is gone
}

TEST(RegisterTest, StatementsAsTheyAreWritten) {
  struct Case {
    const char* statement;
    char reg;
    double before, other, after;  // other: register A
  } cases[] = {
      {"B=A", 'B', 0, 12.5, 12.5},
      {"T#1", 'T', 2.3, 0, -0.3},  // the rounding difference
      {"D/0", 'D', 4, 0, 4},
      {"x+5", 'X', 1, 0, 6},
      {" b = a\r", 'B', 3, 2, 2},  // blanks and carriage returns removed
      {"q@0.05", 'Q', 1.23, 0, 1.25},
      {"1=5", 'A', 0, 0, 0},
      {"C%5", 'C', 2, 0, 2},
  };
  for (const Case& c : cases) {
    printing::PrnCtx ctx;
    printing::ClearPrnCtx(ctx);
    ctx.registers[c.reg - 'A'] = c.before;
    if (c.reg != 'A') ctx.registers[0] = c.other;
    vouprint::VouLayout::CalcRegister(ctx, c.statement);
    EXPECT_NEAR(ctx.registers[c.reg - 'A'], c.after, 1e-9) << c.statement;
  }
}

// A register's difference of two large figures was a binary one: 1000000.005
// less 1000000 read 0.0049999999999 and rounded to 0.01 printed 0.00. Every
// pair of the table of large sums and differences, worked in a register and
// rounded to its step by '@', is the figure counted in whole numbers; '#'
// gives the rounding difference exactly.
TEST(RegisterTest, RoundingOfADifferenceOfLargeFiguresTookItsBinaryTail) {
  int differences = 0;
  for (const large_sum::Case& c : large_sum::Cases()) {
    if (c.mode != 0) continue;  // a register rounds to the nearest step only
    printing::PrnCtx ctx;
    printing::ClearPrnCtx(ctx);
    vouprint::VouLayout::CalcRegister(ctx, "A=" + c.a);
    vouprint::VouLayout::CalcRegister(ctx, "A" + std::string(1, c.op) + c.b);
    vouprint::VouLayout::CalcRegister(ctx, "B=A");
    vouprint::VouLayout::CalcRegister(ctx, "A@" + c.step);
    vouprint::VouLayout::CalcRegister(ctx, "B#" + c.step);
    const double want = std::strtod(c.want.c_str(), nullptr), off = std::strtod(c.off.c_str(), nullptr);
    if (ctx.registers[0] != want || ctx.registers[1] != off) {
      ++differences;
      ADD_FAILURE() << c.a << " " << c.op << " " << c.b << " to " << c.step << ": " << ctx.registers[0] << ", want "
                    << c.want << "; difference " << ctx.registers[1] << ", want " << c.off;
    }
  }
  EXPECT_EQ(differences, 0);
}

// A register's product or quotient less a figure carried the binary tail of
// the product into the difference: 584.81 x 50 - 29240 read 0.4999999963
// and rounded to 1 printed 0. Every row of the table of products and
// quotients less a figure, worked in a register and rounded by '@', is the
// figure counted in whole numbers.
TEST(RegisterTest, RoundingOfAProductLessAFigureTookTheProductsBinaryTail) {
  int differences = 0;
  for (const large_sum::ScaledCase& c : large_sum::ScaledCases()) {
    if (c.mode != 0) continue;  // a register rounds to the nearest step only
    printing::PrnCtx ctx;
    printing::ClearPrnCtx(ctx);
    vouprint::VouLayout::CalcRegister(ctx, "A=" + c.a);
    vouprint::VouLayout::CalcRegister(ctx, "A" + std::string(1, c.op) + c.k);
    vouprint::VouLayout::CalcRegister(ctx, "A-" + c.b);
    vouprint::VouLayout::CalcRegister(ctx, "A@" + c.step);
    if (ctx.registers[0] != std::strtod(c.want.c_str(), nullptr)) {
      ++differences;
      ADD_FAILURE() << c.a << " " << c.op << " " << c.k << " - " << c.b << " to " << c.step << ": "
                    << ctx.registers[0] << ", want " << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(PrintTest, ContinuousPaperPrintsOnlyTheLinesItUses) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  f.height = -1;
  store.PrintCopy(Journal(3), 0, "Original");  // +10, -20, +30
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> lines = Lines(spools[0]);
  // Header A 8 lines; the frame's top at 8, titles at 9-10, their separator
  // at 11, rows at 12-14; the closing frame follows at once (separator 15,
  // totals 16, bottom 17), then the footer's 4 lines.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(static_cast<unsigned char>(lines[8][0]), 0xDA);
  EXPECT_EQ(lines[12].substr(1, 4), "   1");
  EXPECT_EQ(lines[14].substr(1, 4), "   3");
  EXPECT_EQ(static_cast<unsigned char>(lines[15][0]), 0xC3);
  EXPECT_NE(lines[16].find("40.00"), std::string::npos) << lines[16];  // debits 10 + 30
  EXPECT_NE(lines[16].find("20.00"), std::string::npos) << lines[16];
  EXPECT_EQ(static_cast<unsigned char>(lines[17][0]), 0xC0);
  EXPECT_EQ(lines[20].substr(78), "1");
  for (int y = 18; y < 22; ++y) EXPECT_EQ(lines[size_t(y)].find('\xB3'), std::string::npos) << y;
}

// Continuous paper breaks only when the 72-line device page is full: no
// totals row there, so no item row may be written over by one. Every row
// of 100 shows once, with the amount its own line gives (independent sum
// in the one totals row at the end).
TEST_F(PrintTest, ContinuousPaperBreaksDoNotWriteTotalsOverItemRows) {
  VPrnFmt& f = UseBuiltIn("Invoice with Items", 0);
  f.height = -1;
  f.column[5].total = "{fmt=u|rtCrAmt}";
  store.PrintCopy(Sales(100, 0), 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> lines = Lines(spools[0]);
  int rows = 0, totals = 0;
  double sum = 0;
  for (const std::string& l : lines) {
    if (l.find("Total") != std::string::npos) {
      ++totals;
      EXPECT_NE(l.find("5,050.00"), std::string::npos) << l;  // 1 + 2 + ... + 100
      continue;
    }
    if (l.size() < 79 || static_cast<unsigned char>(l[0]) != 0xB3 || l.find("Item ") == std::string::npos ||
        !std::isdigit(static_cast<unsigned char>(l[4])))
      continue;  // not an item row (titles, frame, footer)
    ++rows;
    EXPECT_EQ(std::stoi(l.substr(1, 4)), rows) << l;
    sum += std::stod(l.substr(68, 10));
  }
  EXPECT_EQ(rows, 100);
  EXPECT_EQ(totals, 1);
  EXPECT_DOUBLE_EQ(sum, 5050.0);
}

TEST_F(PrintTest, BottomLoopPushesTheLastSectionDownToTheFooter) {
  for (int bottom : {0, 1}) {
    spools.clear();
    VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
    f.isBottomLoop = bottom;
    vouprint::VPrnSection* s = vouprint::CVouPrn::AddSection(f, vouprint::kLoopNone, 2);
    vouprint::CVouPrn::AddText(*s, 6, 0, 20, 1, "BOTTOM", 10, PrnFont::kAlignLeft);
    store.PrintCopy(Journal(3), 0, "Original");
    ASSERT_EQ(spools.size(), 1u);
    const std::vector<std::string> lines = Lines(spools[0]);
    // 72 - footer 4 - section 2 - table bottom 3 = 63; else right after the rows at 12-14.
    const size_t at = bottom ? 63 : 15;
    EXPECT_NE(lines[at].find("BOTTOM"), std::string::npos) << bottom;
  }
}

TEST_F(PrintTest, GrowingTextsAndSectionsTallerThanTheBody) {
  VPrnFmt& f = UseBuiltIn("Journal Voucher", 0);
  // A text of height -1 that expands to nothing takes no line; one of three
  // words at width 5 takes three.
  f.surface[0].texts[1].height = -1;
  f.surface[0].texts[1].width = 5;
  f.surface[0].texts[1].text = "{rem}";
  vouprint::VPrnSection* tall = vouprint::CVouPrn::AddSection(f, vouprint::kLoopNone, 80);
  vouprint::CVouPrn::AddText(*tall, 6, 0, 20, 1, "TALL", 10, PrnFont::kAlignLeft);
  model::CVoucher v = Journal(2);
  store.PrintCopy(v, 0, "Original");
  v.remark = "aaa bbb ccc";
  store.PrintCopy(v, 0, "Original");
  ASSERT_EQ(spools.size(), 2u);
  const std::vector<std::string> plain = Lines(spools[0]), wrapped = Lines(spools[1]);
  EXPECT_EQ(plain[13].substr(1, 4), "   2");    // one line each
  EXPECT_EQ(wrapped[15].substr(1, 4), "   2");  // three lines each
  EXPECT_EQ(wrapped[13].substr(6, 3), "bbb");
  // The 80-line section does not fit under the rows: it opens page 2, is cut
  // at the bottom of its body, and page 2 keeps its footer and is the last.
  ASSERT_EQ(plain.size(), 2u * 72u);
  EXPECT_NE(plain[72 + 12].find("TALL"), std::string::npos);
  EXPECT_EQ(plain[72 + 70].substr(78), "2");
  EXPECT_EQ(static_cast<unsigned char>(plain[72 + 67][0]), 0xC0);  // the frame's bottom line
}

TEST_F(PrintTest, NoSpoolFileIsReportedAndNothingPrinted) {
  // A file where the spool folder should be: no spool file can be made.
  testing_support::WriteFileBytes(program / "report", "not a folder");
  UseBuiltIn("Journal Voucher", 0);
  host.ExpectMessage(vouprint::kMsgNoSpoolFile);
  store.PrintCopy(Journal(2), 0, "Original");
  EXPECT_TRUE(spools.empty());
  store.Slot(0).format = vouprint::kFmtDeo;
  host.ExpectMessage(vouprint::kMsgNoSpoolFile);
  store.PrintCopy(Journal(2), 0, "Original");
  EXPECT_TRUE(spools.empty());
}
