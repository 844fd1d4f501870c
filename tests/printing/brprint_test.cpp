// The browser print engine on text printers, over a table browser: pages
// written by hand from the rules, sections, totals, start page, row groups.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <algorithm>

#include "platform/sys/fs.h"
#include "printing/report.h"
#include "tests/printing/brprint_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace brprint_testing;
using printing::StatnFormat;

class BrPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteFileBytes(prog / printing::kTextPrinterFile, "device=" + (prog / "printed") + "\n");
    f.width = 30;
    f.height = 20;
    f.left = f.right = f.top = f.bottom = 0;
    f.compressWider = 0;
    f.border = printing::kBorderGraphicBox;
    for (auto& b : f.bands) b = printing::Band{};
    src.cols = {TCol{"Name", 0, false, 0, 8},
                TCol{"Amount", printing::brflags::kColTotal | printing::brflags::kColDrCr, true, 1, 8}};
    opt.programFolder = prog.path();
  }
  // Runs a print; returns the printed bytes.
  std::string Run() {
    cols = src.PrintColumns();
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
    EXPECT_EQ(run->RunPrint(), 1);
    return testing_support::ReadFileBytes(prog / "printed");
  }
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(bytes.substr(at, end - at));
    return out;
  }
  static std::string At(std::string line, int pos, const std::string& text) {
    line.replace(size_t(pos), text.size(), text);
    return line;
  }

  testing_support::TempDir prog;
  testing_support::ScriptedHost host;
  StatnFormat f;
  TableSource src;
  printing::BrPrintOptions opt;
  std::vector<printing::PrnCol> cols;
  std::unique_ptr<printing::BrPrintRun> run;
};

// One page of a 30 x 20 text page in the box style: titles, two rows,
// final totals with the balance under the credit side, blank lines.
TEST_F(BrPrintTest, OnePageGolden) {
  src.AddRow("Cash", 900);
  src.AddRow("Bank", -1000);
  std::vector<std::string> got = Lines(Run());

  const std::string h8(8, '\xC4'), blank(30, ' ');
  auto rule = [&](char l, char c, char s, char r) { return l + h8 + c + h8 + s + h8 + r + "  "; };
  std::string bars = At(At(At(blank, 0, "\xB3"), 9, "\xB3"), 27, "\xB3");
  std::string subBars = At(bars, 18, "\xB3");
  std::vector<std::string> want = {
      rule('\xDA', '\xC2', '\xC4', '\xBF'),
      At(At(bars, 1, "Name"), 21, "Amount"),
      At(At(bars, 13, "Debit"), 21, "Credit"),
      rule('\xC3', '\xC5', '\xC2', '\xB4'),
      At(At(subBars, 1, "Cash"), 12, "900.00"),
      At(At(subBars, 1, "Bank"), 20, "1000.00"),
      rule('\xC3', '\xC5', '\xC1', '\xB4'),
      At(At(bars, 12, "900.00"), 20, "1000.00"),
      At(bars, 21, "100.00"),
      rule('\xC0', '\xC1', '\xC4', '\xD9'),
  };
  while (want.size() < 20) want.push_back(blank);
  EXPECT_EQ(got, want);
  EXPECT_EQ(run->PagesOutput(), 1);
  EXPECT_DOUBLE_EQ(run->DebitTotal(1), 900);
  EXPECT_DOUBLE_EQ(run->CreditTotal(1), 1000);
}

// Fit in Page narrowed an amount column below its widest value, and the
// print broke "(-)51,299.75" over two lines ("(-)51,299." and "75"), which
// reads as two numbers. Amounts and dates keep whole; the text column gives
// way; a page too narrow for them prints in bands and Fit in Page says so.
TEST_F(BrPrintTest, FitInPageKeepsAmountsAndDatesWhole) {
  src.cols = {TCol{"Particulars", 0, false, 0, 40}, TCol{"Amount", printing::brflags::kColTotal, true, 5, 14},
              TCol{"Date", 0, false, 4, 12}};
  const struct {
    const char* name;
    double value;
    const char* amount;
    const char* date;
  } rows[] = {{"Opening balance brought forward", -51299.75, "(-)51,299.75", "01/06/2026"},
              {"Rent", 1200, "1,200.00", "02/06/2026"}};
  for (const auto& r : rows) {
    TRow row;
    TCell name, amount, date;
    name.texts[0] = r.name;
    amount.value = r.value;
    amount.texts[0] = r.amount;
    date.texts[0] = r.date;
    row.cells = {name, amount, date};
    src.rows.push_back(row);
  }
  const size_t total = Amount(-51299.75 + 1200).size();  // the totals line, as the source formats it
  ASSERT_EQ(total, 9u);
  const struct {
    int pageWidth;
    bool fits;
  } pages[] = {{40, true}, {24, false}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.pageWidth);
    f.width = page.pageWidth;
    cols = src.PrintColumns();
    // Without kept widths the scale alone cuts the amount below its 12
    // characters: the fault.
    std::vector<printing::PrnCol> plain = cols;
    printing::FitInPage(page.pageWidth, plain);
    EXPECT_LT(plain[1].width, 12);

    printing::MeasureKeptWidths(src, cols);
    EXPECT_EQ(cols[0].keep, 0) << "a text column wraps";
    EXPECT_EQ(cols[1].keep, 12);
    EXPECT_EQ(cols[2].keep, 10);
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    EXPECT_EQ(layout.OnFitInPage() == 1, page.fits);
    EXPECT_GE(cols[1].width, 12);
    EXPECT_GE(cols[2].width, 10);
    EXPECT_GE(cols[0].width, 5);
    int used = 1;
    for (const printing::PrnCol& c : cols) used += c.Span();
    if (page.fits) {
      EXPECT_LE(used, page.pageWidth);
      EXPECT_EQ(layout.Bands().count, 1);
    } else {
      EXPECT_GT(layout.Bands().count, 1) << "printed in parts";
    }
    run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
    ASSERT_EQ(run->RunPrint(), 1);
    const std::string printed = testing_support::ReadFileBytes(prog / "printed");
    for (const char* whole : {"(-)51,299.75", "1,200.00", "01/06/2026", "02/06/2026"})
      EXPECT_NE(printed.find(whole), std::string::npos) << whole << " printed whole:\n" << printed;
  }
}

// Fit in Page gave every text column the same 5-character floor and kept
// amount columns at their defined 19 characters: voucher numbers printed as
// "Sale-" / "28687", names as "Purchase Accou-" / "nt", titles as "Refe-"
// "rence". Numbers now take the width of their widest value, words stay
// whole where the line has room, and names break between their words.
TEST_F(BrPrintTest, FitInPageKeepsVoucherNumbersAndWordsWholeAndAmountsAtTheirWidth) {
  src.cols = {TCol{"Date", 0, false, 4, 12}, TCol{"Reference", 0, false, 0, 20},
              TCol{"Party", 0, false, 0, 30}, TCol{"Amount", printing::brflags::kColTotal, true, 5, 19}};
  const struct {
    const char* date;
    const char* number;
    const char* party;
    double value;
    const char* amount;
  } rows[] = {{"01/06/2026", "Sale28687", "Customer 1", 1234567.5, "12,34,567.50"},
              {"02/06/2026", "Purc/0001", "Purchase Account", -75, "(-)75.00"},
              {"03/06/2026", "Rcpt12", "Sundry Debtors of the North Zone", 10, "10.00"}};
  for (const auto& r : rows) {
    TRow row;
    TCell date, number, party, amount;
    date.texts[0] = r.date;
    number.texts[0] = r.number;
    party.texts[0] = r.party;
    amount.value = r.value;
    amount.texts[0] = r.amount;
    row.cells = {date, number, party, amount};
    src.rows.push_back(row);
  }
  f.width = 50;
  f.height = 40;
  cols = src.PrintColumns();
  printing::MeasureKeptWidths(src, cols);
  EXPECT_EQ(cols[1].word, 9) << "Reference / Sale28687";
  EXPECT_EQ(cols[2].word, 8) << "Customer / Purchase";
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  ASSERT_EQ(layout.OnFitInPage(), 1);
  EXPECT_EQ(layout.Bands().count, 1);
  const int widest = int(std::string("12,34,567.50").size());
  EXPECT_GE(cols[3].width, widest);
  EXPECT_LT(cols[3].width, 19) << "no more than its widest value and the total's";
  EXPECT_GE(cols[1].width, 9);
  EXPECT_GE(cols[2].width, 8);
  run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
  ASSERT_EQ(run->RunPrint(), 1);
  const std::string printed = testing_support::ReadFileBytes(prog / "printed");
  for (const char* whole : {"Sale28687", "Purc/0001", "Rcpt12", "Customer", "Purchase", "Account", "Reference",
                            "12,34,567.50", "(-)75.00", "01/06/2026", "03/06/2026"})
    EXPECT_NE(printed.find(whole), std::string::npos) << whole << " printed whole:\n" << printed;
  EXPECT_EQ(printed.find('-', printed.find("Reference")), printed.find("(-)75.00") + 1)
      << "no word broken with a hyphen:\n" << printed;
}

// A number column took only its widest value's width, so "Days" over
// values of 2 digits printed "D-" / "a-" and "Overdue" "O-" / "v-": a
// number's title now keeps its longest word where the line has room. The
// texts keep their words first (a name cut into pieces of 5 letters no
// longer reads); the titles take what the texts' words leave, the shortest
// shortfall first.
TEST_F(BrPrintTest, FitInPageKeepsNumberTitlesWholeWhereTheLineHasRoom) {
  src.cols = {TCol{"No.", 0, false, 0, 20}, TCol{"Party", 0, false, 0, 30},
              TCol{"Credit Days", 0, true, 6, 11}, TCol{"Overdue", 0, true, 6, 11}};
  for (const char* number : {"Sale28687", "Purc0001"}) {
    TRow row;
    TCell ref, party, days, overdue;
    ref.texts[0] = number;
    party.texts[0] = "Chetan Agencies";
    days.value = 30;
    days.texts[0] = "30";
    overdue.value = 37;
    overdue.texts[0] = "37";
    row.cells = {ref, party, days, overdue};
    src.rows.push_back(row);
  }
  // Every word whole: 1 + 10 + 9 + 7 + 8 = 35; the texts' words beside
  // values of 2 digits: 1 + 10 + 9 + 3 + 3 = 26, at 30 leaving 4 for
  // "Credit" (4 more) but not "Overdue" (5 more).
  const struct {
    int width;
    bool titlesWhole, textsWhole;
  } cases[] = {{40, true, true}, {35, true, true}, {30, false, true}, {28, false, true}, {27, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    f.width = c.width;
    f.height = 40;
    cols = src.PrintColumns();
    printing::MeasureKeptWidths(src, cols);
    EXPECT_EQ(cols[2].word, 6) << "Credit";
    EXPECT_EQ(cols[3].word, 7) << "Overdue";
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    ASSERT_EQ(layout.OnFitInPage(), 1);
    EXPECT_EQ(layout.Bands().count, 1);
    EXPECT_EQ(cols[0].width >= 9 && cols[1].width >= 8, c.textsWhole) << cols[0].width << " " << cols[1].width;
    EXPECT_EQ(cols[2].width >= 6 && cols[3].width >= 7, c.titlesWhole) << cols[2].width << " " << cols[3].width;
    EXPECT_GE(cols[0].width, 5);
    EXPECT_GE(cols[1].width, 5);
  }
}

// Where the titles of numbers and the texts' words did not all fit, the
// numbers' titles broke ("Days" printed "D-" / "a-", "Overdue" "O-" / "v-")
// and the characters left over went to a text that wraps, or kept an empty
// text column at its title's width. A column with no value gives up its
// title first, and what is left makes the numbers' titles whole, the
// shortest shortfall first.
TEST_F(BrPrintTest, FitInPageGaveTheRoomLeftToATextWhileNumberTitlesBroke) {
  src.cols = {TCol{"Reference", 0, false, 0, 20}, TCol{"Party", 0, false, 0, 30}, TCol{"Days", 0, true, 6, 11},
              TCol{"Credit Days", 0, true, 6, 11}, TCol{"Overdue", 0, true, 6, 11}};
  for (const char* party : {"Chetan Agencies", "Anand Stores"}) {
    TRow row;
    TCell ref, name, days, credit, overdue;
    name.texts[0] = party;
    days.value = 45;
    days.texts[0] = "45";
    credit.value = 30;
    credit.texts[0] = "30";
    overdue.value = 15;
    overdue.texts[0] = "15";
    row.cells = {ref, name, days, credit, overdue};
    src.rows.push_back(row);
  }
  f.width = 36;
  f.height = 40;
  cols = src.PrintColumns();
  printing::MeasureKeptWidths(src, cols);
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  // Every word whole needs 40 characters: 10 + 9 + 5 + 7 + 8 and the border.
  ASSERT_EQ(layout.Metrics().cpl, 36);
  ASSERT_EQ(layout.OnFitInPage(), 1);
  EXPECT_EQ(layout.Bands().count, 1);
  EXPECT_EQ(cols[0].width, 5) << "Reference, empty, gives up its title";
  EXPECT_GE(cols[1].width, 8) << "Agencies";
  // 11 characters beyond the floors: "Days" (2 more), "Credit" (4 more) and
  // "Overdue" (5 more) whole.
  EXPECT_EQ(cols[2].width, 4);
  EXPECT_EQ(cols[3].width, 6);
  EXPECT_EQ(cols[4].width, 7);
  int used = 1;
  for (const printing::PrnCol& c : cols) used += c.Span();
  EXPECT_LE(used, 36);
}

// One character short of every word whole, an empty Reference column kept
// its 5 characters and "Credit" printed "Credi-" / "t" (the Bills Statement
// on a portrait page). The empty column narrows first, to 3 at the least,
// no more than the others need; past that the numbers' titles give way and
// it keeps its 5 again. Its title then printed "Ref-" / "ere-": it prints
// on one line, cut with a ".".
TEST_F(BrPrintTest, FitInPageBrokeANumberTitleWhileAnEmptyColumnKeptItsRoom) {
  src.cols = {TCol{"Reference", 0, false, 0, 20}, TCol{"Party", 0, false, 0, 30}, TCol{"Days", 0, true, 6, 11},
              TCol{"Credit Days", 0, true, 6, 11}, TCol{"Overdue", 0, true, 6, 11}};
  for (const char* party : {"Chetan Agencies", "Anand Stores"}) {
    TRow row;
    TCell ref, name, days, credit, overdue;
    name.texts[0] = party;
    days.value = 45;
    days.texts[0] = "45";
    credit.value = 3;
    credit.texts[0] = "3";
    overdue.value = 42;
    overdue.texts[0] = "42";
    row.cells = {ref, name, days, credit, overdue};
    src.rows.push_back(row);
  }
  // Every word whole beside the empty column: 1 + 6 + 9 + 5 + 7 + 8 = 36.
  const struct {
    int width, reference;
    bool titlesWhole;
  } cases[] = {{36, 5, true}, {35, 4, true}, {34, 3, true}, {33, 0, false}, {31, 0, false}};  // 0: 5 or more
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    f.width = c.width;
    f.height = 40;
    cols = src.PrintColumns();
    printing::MeasureKeptWidths(src, cols);
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    ASSERT_EQ(layout.Metrics().cpl, c.width);
    ASSERT_EQ(layout.OnFitInPage(), 1);
    EXPECT_EQ(layout.Bands().count, 1);
    if (c.reference > 0) { EXPECT_EQ(cols[0].width, c.reference); }
    else EXPECT_GE(cols[0].width, 5);
    EXPECT_GE(cols[1].width, 8) << "Agencies whole";
    EXPECT_EQ(cols[2].width >= 4 && cols[3].width >= 6 && cols[4].width >= 7, c.titlesWhole)
        << cols[2].width << " " << cols[3].width << " " << cols[4].width;
    int used = 1;
    for (const printing::PrnCol& col : cols) used += col.Span();
    EXPECT_LE(used, c.width);
    plat::RemoveFile(prog / "printed");
    run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
    ASSERT_EQ(run->RunPrint(), 1);
    const std::string printed = testing_support::ReadFileBytes(prog / "printed");
    bool whole = true;
    for (const char* word : {"Days", "Credit", "Overdue"}) whole = whole && printed.find(word) != std::string::npos;
    EXPECT_EQ(whole, c.titlesWhole) << printed;
    for (const char* word : {"Chetan", "Agencies", "Anand", "Stores"})
      EXPECT_NE(printed.find(word), std::string::npos) << word << "\n" << printed;
    // The empty column's title on one line, cut with an abbreviation mark:
    // it printed "Ref-" over "ere-".
    const int w = cols[0].width;
    const std::string title = w >= 9 ? "Reference" : w <= 3 ? std::string("Reference").substr(0, size_t(w))
                                                            : std::string("Reference").substr(0, size_t(w - 1)) + ".";
    if (c.reference == 3) { EXPECT_EQ(title, "Ref"); }
    if (c.reference == 4) { EXPECT_EQ(title, "Ref."); }
    EXPECT_NE(printed.find(title), std::string::npos) << title << "\n" << printed;
    for (const char* broken : {"ere-", "Ref-", "Refe-", "Re-"})
      EXPECT_EQ(printed.find(broken), std::string::npos) << broken << "\n" << printed;
  }
}

// Fit in Page sized an amount column by its rows and the net grand total,
// so a page's carried running total, wider than both, was cut (the Bills
// Statement's "10,00,00,074.75 D"). Six sales of 2,00,00,000 fill the first
// page, whose total is 12,00,00,000; thirteen returns of 99,99,999 on the
// second bring the grand total down to 99,99,987 (11 characters).
TEST_F(BrPrintTest, FitInPageCutAPageTotalWiderThanTheGrandTotal) {
  src.cols = {TCol{"Particulars", 0, false, 0, 30}, TCol{"Amount", printing::brflags::kColTotal, true, 5, 19}};
  const auto row = [&](const char* name, double value) {
    TRow r;
    TCell n, a;
    n.texts[0] = name;
    a.value = value;
    a.texts[0] = Amount(value);
    r.cells = {n, a};
    src.rows.push_back(r);
  };
  for (int i = 0; i < 6; ++i) row("Sale", 20000000);
  for (int i = 0; i < 13; ++i) row("Return", -9999999);
  f.width = 24;
  f.height = 6 + 1 + 3 + 4;  // titles, six rows, a rule, two total lines and a rule, header
  cols = src.PrintColumns();
  printing::MeasureKeptWidths(src, cols);
  EXPECT_GE(cols[1].keep, int32_t(std::string("120000000.00").size())) << "the first page's total";
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  ASSERT_EQ(layout.OnFitInPage(), 1);
  ASSERT_EQ(layout.Bands().count, 1);
  run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
  ASSERT_EQ(run->RunPrint(), 1);
  const std::string printed = testing_support::ReadFileBytes(prog / "printed");
  // Six rows a page: each page's total carries the rows before it.
  std::vector<std::string> want, shown;
  double sum = 0;
  for (size_t i = 0; i < src.rows.size(); ++i) {
    sum += src.rows[i].cells[1].value;
    if (i % 6 == 5 || i + 1 == src.rows.size()) want.push_back(Amount(sum));
  }
  ASSERT_EQ(want.front(), "120000000.00");
  ASSERT_EQ(want.back(), "-9999987.00");
  for (const std::string& line : Lines(printed)) {
    if (line.find("Sale") != std::string::npos || line.find("Return") != std::string::npos) continue;
    size_t digit = line.find_first_of("0123456789");
    if (digit == std::string::npos) continue;
    if (digit > 0 && line[digit - 1] == '-') --digit;
    shown.push_back(line.substr(digit, line.find_first_not_of("-0123456789.", digit) - digit));
  }
  EXPECT_EQ(shown, want) << printed;
}

// Printed at every width from 26 to 44 characters: the voucher numbers and
// names are whole on every page with room for them beside values of 2
// digits (from 29), and the numbers' titles on every page with room for
// them beside those words (from 40: 5 + 7 + 8 for "Days", "Credit",
// "Overdue", 10 + 9 for the texts and the border).
TEST_F(BrPrintTest, FitInPagePrintsNumberTitlesWholeAtEveryWidthWithRoomForThem) {
  src.cols = {TCol{"No.", 0, false, 0, 20}, TCol{"Party", 0, false, 0, 30}, TCol{"Days", 0, true, 6, 11},
              TCol{"Credit Days", 0, true, 6, 11}, TCol{"Overdue", 0, true, 6, 11}};
  for (const char* number : {"Sale28687", "Purc0001"}) {
    TRow row;
    TCell ref, name, days, credit, overdue;
    ref.texts[0] = number;
    name.texts[0] = "Chetan Agencies";
    days.value = 45;
    days.texts[0] = "45";
    credit.value = 30;
    credit.texts[0] = "30";
    overdue.value = 15;
    overdue.texts[0] = "15";
    row.cells = {ref, name, days, credit, overdue};
    src.rows.push_back(row);
  }
  const int titlesRoom = 1 + 10 + 9 + 5 + 7 + 8, textsRoom = 1 + 10 + 9 + 3 + 3 + 3;
  for (int width = 26; width <= 44; ++width) {
    SCOPED_TRACE(width);
    f.width = width;
    f.height = 40;
    cols = src.PrintColumns();
    printing::MeasureKeptWidths(src, cols);
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    ASSERT_EQ(layout.OnFitInPage(), 1);
    plat::RemoveFile(prog / "printed");  // the device file takes each print after the last
    run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
    ASSERT_EQ(run->RunPrint(), 1);
    const std::string printed = testing_support::ReadFileBytes(prog / "printed");
    // A title word broken prints a piece of it and a hyphen ("Cred-").
    bool titles = true, texts = true;
    for (const std::string title : {"Days", "Credit", "Overdue"})
      for (size_t k = 1; k < title.size(); ++k)
        titles = titles && printed.find(title.substr(0, k) + "-") == std::string::npos;
    for (const char* text : {"Sale28687", "Purc0001", "Chetan", "Agencies"})
      texts = texts && printed.find(text) != std::string::npos;
    if (width >= textsRoom) { EXPECT_TRUE(texts) << "the titles gave way, not the texts:\n" << printed; }
    if (width >= titlesRoom) { EXPECT_TRUE(titles) << "every word has room:\n" << printed; }
  }
}

// Cells wrap at the last blank that fits; only a word longer than the
// column breaks, with a hyphen.
TEST(BrWrapTest, CellsBreakBetweenWords) {
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Purchase Account", 12, {"Purchase", "Account"}},  // was "Purchase Ac-" / "count"
      {"Sale28687", 9, {"Sale28687"}},
      {"Sundry Debtors of the North", 15, {"Sundry Debtors", "of the North"}},
      {"Supercalifragilistic", 8, {"Superca-", "lifragi-", "listic"}},
      {"  indented  ", 20, {"indented"}},
      {"a\n\nb", 5, {"a", "", "b"}},
      {"", 5, {""}},
      {"abc", 1, {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(printing::WrapLines(c.text, c.width), c.lines) << c.text;
}

TEST_F(BrPrintTest, NegativeValuesAddToTheCreditAndMarkedCellsToNothing) {
  src.AddRow("a", -250);
  src.AddRow("b", 40);
  src.AddRow("c", 500);
  src.rows.back().cells[1].flags = printing::brflags::kCellIndent | 1;
  src.AddRow("d", 70);
  src.rows.back().cells[1].flags = printing::brflags::kCellIndent;  // lowest byte 0: counted
  // A party's subtotal row (a total row of level 3) was added again to the
  // rows it sums: the print's total of the Bills Statement was twice the
  // window's.
  src.AddRow("subtotal", 570);
  src.rows.back().cells[1].flags = printing::brflags::kCellTotalRow | 3;
  opt.counting = true;
  Run();
  EXPECT_DOUBLE_EQ(run->CreditTotal(1), 250);
  EXPECT_DOUBLE_EQ(run->DebitTotal(1), 110);
  EXPECT_FALSE(plat::FileExists(prog / "printed"));  // counting writes nothing
}

TEST_F(BrPrintTest, CompressedLinesAndBoldCells) {
  f.alwaysCompressed = 1;  // 17 per inch: 51 characters
  src.AddRow("Cash", 900, printing::brflags::kCellBold);
  std::string bytes = Run();
  std::vector<std::string> got = Lines(bytes);
  ASSERT_EQ(got.size(), 20u);
  for (const std::string& l : got) {
    EXPECT_EQ(l.front(), '\x0F');
    EXPECT_EQ(l.back(), '\x12');
  }
  // The data line: SI, the bar, bold on before "Cash", bold off before the next blank.
  EXPECT_EQ(got[4].substr(0, 10), "\x0F\xB3\x1BG" "Cash\x1BH");
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x12\r\n");
}

// Two bands (the amount column does not fit beside a wide name), sections
// of a multi-section browser: each section opens with its titles and ends
// with its totals in both bands.
TEST_F(BrPrintTest, TwoBandsWithSections) {
  src.cols[0].width = 20;  // 1 + 21 + 18 > 30
  src.multiSect = true;
  TRow start, titles, end;
  start.section = printing::kSectionStart;
  titles.section = printing::kSectionTitles;
  end.section = printing::kSectionEnd;
  src.rows.push_back(start);
  src.rows.push_back(titles);
  src.AddRow("Cash", 900);
  src.rows.push_back(end);
  std::vector<std::string> got = Lines(Run());
  ASSERT_EQ(got.size(), 40u);  // one page per band
  // Band 1: the name column alone; band 2: the amount column alone.
  EXPECT_EQ(got[1].substr(0, 23), "\xDA" + std::string(20, '\xC4') + "\xBF" + " ");
  EXPECT_EQ(got[2].substr(0, 5), "\xB3Name");
  EXPECT_EQ(got[21], "\xDA" + std::string(8, '\xC4') + "\xC4" + std::string(8, '\xC4') + "\xBF" + std::string(11, ' '));
  EXPECT_NE(got[25].find("900.00"), std::string::npos);
  // The section start's blank line comes first; totals close each band's section.
  EXPECT_EQ(got[0], std::string(30, ' '));
  EXPECT_EQ(got[9].front(), '\xC0');
  EXPECT_EQ(got[29].front(), '\xC0');
  EXPECT_EQ(run->PagesOutput(), 2);

  // Both pages whole, written from the rules: band 1 a table of 22
  // characters, band 2 one of 19 (a two-amount column of width 8).
  const std::string blank(30, ' '), h20(20, '\xC4'), h8(8, '\xC4'), b8(8, ' '), b11(11, ' ');
  std::vector<std::string> want = {
      blank,
      "\xDA" + h20 + "\xBF" + b8,
      "\xB3" "Name" + std::string(16, ' ') + "\xB3" + b8,
      "\xB3" + std::string(20, ' ') + "\xB3" + b8,
      "\xC3" + h20 + "\xB4" + b8,
      "\xB3" "Cash" + std::string(16, ' ') + "\xB3" + b8,
      "\xC3" + h20 + "\xB4" + b8,
      "\xB3" + std::string(20, ' ') + "\xB3" + b8,
      "\xB3" + std::string(20, ' ') + "\xB3" + b8,
      "\xC0" + h20 + "\xD9" + b8,
  };
  while (want.size() < 20) want.push_back(blank);
  const std::vector<std::string> band2 = {
      blank,
      "\xDA" + h8 + "\xC4" + h8 + "\xBF" + b11,
      "\xB3" + std::string(11, ' ') + "Amount" "\xB3" + b11,
      "\xB3" "   Debit   Credit" "\xB3" + b11,
      "\xC3" + h8 + "\xC2" + h8 + "\xB4" + b11,
      "\xB3" "  900.00" "\xB3" + b8 + "\xB3" + b11,
      "\xC3" + h8 + "\xC1" + h8 + "\xB4" + b11,
      "\xB3" "  900.00" " " "    0.00" "\xB3" + b11,
      "\xB3" "  900.00" " " + b8 + "\xB3" + b11,
      "\xC0" + h8 + "\xC4" + h8 + "\xD9" + b11,
  };
  want.insert(want.end(), band2.begin(), band2.end());
  while (want.size() < 40) want.push_back(blank);
  EXPECT_EQ(got, want);
}

// Start page 3 of band 2: nothing before it is output, and Count Pages counts
// from there.
TEST_F(BrPrintTest, StartPageThreeOfBandTwo) {
  src.cols[0].width = 20;
  for (int i = 0; i < 40; ++i) src.AddRow("r" + std::to_string(i), i);
  // 20 lines a page: 4 title lines, 12 rows, 4 totals lines: 4 pages per band.
  opt.startPage = 2;
  opt.startBand = 1;
  std::vector<std::string> got = Lines(Run());
  EXPECT_EQ(run->PagesOutput(), 2);
  ASSERT_EQ(got.size(), 40u);
  EXPECT_EQ(got[4].find("r"), std::string::npos);  // band 2 holds no names
  EXPECT_NE(got[4].find("24.00"), std::string::npos);  // page 3 starts with row 24

  opt.counting = true;
  testing_support::WriteFileBytes(prog / "printed", "");
  Run();
  EXPECT_EQ(run->PagesOutput(), 2);
  EXPECT_EQ(testing_support::ReadFileBytes(prog / "printed"), "");
}

TEST_F(BrPrintTest, AContinuingGroupThatDoesNotFitEjectsFirst) {
  // 20 lines: 4 titles, then 9 single rows leave 3 lines above the reserve.
  for (int i = 0; i < 9; ++i) src.AddRow("row" + std::to_string(i), 1);
  src.AddRow("two line name", 1, 0, true);  // wraps to two lines at width 8
  src.AddRow("next part", 1);
  std::vector<std::string> got = Lines(Run());
  ASSERT_EQ(got.size(), 40u);
  // Page 1: ruled blank lines after row 8, then running totals.
  EXPECT_NE(got[12].find("row8"), std::string::npos);
  EXPECT_EQ(got[13].substr(0, 1), "\xB3");
  EXPECT_EQ(got[13].find_first_not_of(" \xB3"), std::string::npos);
  EXPECT_EQ(got[16].front(), '\xC3');
  // Page 2: the titles, then the whole group.
  EXPECT_NE(got[24].find("two"), std::string::npos);
  EXPECT_NE(got[26].find("next"), std::string::npos);
}

// Page sizes and margins a stationery format cannot hold (a damaged
// "statnopt") once overflowed the page arithmetic or made pages of millions
// of blank lines; like a page too small they get a message, nothing printed.
TEST_F(BrPrintTest, APageWithoutRoomGetsAMessage) {
  src.AddRow("Cash", 1);
  struct Case { int32_t width, height, left, top, bottom; };
  const Case cases[] = {
      {0, 20, 0, 0, 0}, {30, 20, 3000, 0, 0}, {30, 4, 0, 0, 0},
      {2000000000, 20, 0, 0, 0},   // huge width
      {500, 20, 0, 0, 0},          // past the 500-character row
      {30, 20000000, 0, 0, 0},     // huge height
      {30, 20, 0, -100000000, 0},  // negative top margin
      {30, 20, 0, 0, -100000000},  // negative bottom margin
      {30, 20, 2147483647, 0, 0},  // huge left margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    f.width = c.width;
    f.height = c.height;
    f.left = c.left;
    f.top = c.top;
    f.bottom = c.bottom;
    cols = src.PrintColumns();
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    printing::BrPrintRun r(f, layout, cols, src, opt);
    host.ExpectMessage(printing::kMsgPageTooSmall);
    EXPECT_EQ(r.RunPrint(), 0);
    EXPECT_FALSE(plat::FileExists(prog / "printed"));
  }
}

TEST_F(BrPrintTest, SeparatorCellsAreHorizontalRules) {
  src.AddRow("Cash", 1);
  src.AddRow("", 0);
  src.rows.back().cells[0].flags = printing::brflags::kCellSeparator;
  src.rows.back().cells[1].flags = printing::brflags::kCellSeparator;
  std::vector<std::string> got = Lines(Run());
  ASSERT_GE(got.size(), 6u);
  // The rule runs over each column up to its border; the bars stay.
  EXPECT_EQ(got[5].substr(0, 28), "\xB3" + std::string(8, '\xC4') + "\xB3" + std::string(17, '\xC4') + "\xB3");
}

// A letter print: one letter per row, each on its own page, its header note
// expanded for the row's party; no columns, titles or totals.
TEST_F(BrPrintTest, LettersPrintOnePagePerRow) {
  src.AddRow("a", 1);
  src.AddRow("b", 2);
  opt.letter = true;
  opt.headerNote = "Dear customer, page {pgno}.";
  cols.clear();
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  printing::BrPrintRun r(f, layout, cols, src, opt);
  ASSERT_EQ(r.RunPrint(), 1);
  std::vector<std::string> got = Lines(testing_support::ReadFileBytes(prog / "printed"));
  ASSERT_EQ(got.size(), 40u);
  EXPECT_EQ(got[0].substr(0, 24), "Dear customer, page 1.  ");
  EXPECT_EQ(got[20].substr(0, 22), "Dear customer, page 1.");
  EXPECT_EQ(got[1], std::string(30, ' '));
  EXPECT_EQ(r.PagesOutput(), 2);
}

}  // namespace


namespace {

// A browser's spool file that cannot be made, or that the disk does not
// take whole, once vanished without a word (the half file stayed behind);
// now message 61363 says so and nothing half is printed or left.
TEST_F(BrPrintTest, SpoolFileNotMadeOrRefusedIsReported) {
  for (int i = 0; i < 200; ++i) src.AddRow("row" + std::to_string(i), i);
  testing_support::WriteFileBytes(prog / "report", "a file where the spool folder goes");
  host.ExpectMessage(printing::kMsgNoSpoolFile);
  Run();
  EXPECT_FALSE(plat::FileExists(prog / "printed"));

  plat::RemoveFile(prog / "report");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 3000;
  setrlimit(RLIMIT_FSIZE, &small);
  host.ExpectMessage(printing::kMsgNoSpoolFile);
  cols = src.PrintColumns();
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  printing::BrPrintRun r(f, layout, cols, src, opt);
  r.RunPrint();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(plat::FileExists(prog / "printed"));
  EXPECT_FALSE(plat::FileExists((prog / "report") + "/000000"));
}

}  // namespace
