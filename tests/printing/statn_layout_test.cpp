// Report stationery (defaults, "statnopt", printer check, cell texts) and the
// browser print layout (text page metrics, column bands, compression, Fit in Page).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/company/global.h"
#include "platform/sys/fs.h"
#include "printing/brlayout.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using printing::PrnCol;
using printing::StatnFormat;

// These tests drive the stationery and layout code directly and compare stored bytes, line counts
// and column widths with worked numbers. The fixture points the global company path at a fresh
// temporary folder, so "statnopt" is made there, and empties the path afterwards because later
// tests share that global. The layout tests need no company: a format gives page metrics, and the
// metrics split the columns into bands. The layout calls write widths and positions back into the
// caller's columns, so a reused vector carries the results of the call before.
class StatnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Global().SetCompanyPath(dir.path()); }
  void TearDown() override { core::Global().SetCompanyPath(""); }
  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
};

TEST_F(StatnFileTest, DefaultsAndTheRecordFile) {
  printing::CStatn s;
  s.defaultPrinter = [] { return std::string(); };  // no default printer: text formats
  ASSERT_EQ(s.Load(), 1);                           // no file: defaults, saved
  EXPECT_EQ(plat::FileSize(dir / "statnopt"), int64_t(printing::kStatnRecord));
  StatnFormat& r = s.GetFormat(0);
  EXPECT_EQ(r.windows, 0);
  EXPECT_EQ(r.printer, "");
  EXPECT_EQ(r.width, 80);
  EXPECT_EQ(r.height, 72);
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.border, printing::kBorderGraphicBox);
  EXPECT_EQ(r.attrs.totalBack, 0xE0E0E0u);
  EXPECT_EQ(r.bands[0].count, 6);
  EXPECT_EQ(r.bands[1].count, 4);
  EXPECT_EQ(r.bands[2].lines[1].cells[2].text, "Page : {pgno}");
  EXPECT_EQ(s.GetFormat(1).bands[1].lines[0].border, printing::kBorderBottom);
  EXPECT_EQ(s.GetFormat(1).bands[2].count, 0);

  s.GetFormat(1).left = 123;
  ASSERT_EQ(s.Save(), 1);
  // A second object reads the file, so 123 can only have come from the disk and not from the
  // memory of the first.
  printing::CStatn again;
  again.Load();
  EXPECT_EQ(again.GetFormat(1).left, 123);
  EXPECT_EQ(again.GetFormat(0), s.GetFormat(0));

  // A damaged file (a part of a record): the defaults again, and the file made anew.
  testing_support::WriteFileBytes(dir / "statnopt", std::string(1000, '\x07'));
  // The message is announced before Load because Load itself raises it. The earlier 123 must give
  // way to 90, so formats already in memory are reset along with the file.
  host.ExpectMessage(printing::kMsgFormatsSetAside);
  again.Load();
  EXPECT_EQ(plat::FileSize(dir / "statnopt.bad"), 1000);
  EXPECT_EQ(again.GetFormat(1).left, 90);
  EXPECT_EQ(plat::FileSize(dir / "statnopt"), int64_t(printing::kStatnRecord));
}

TEST(StatnTest, NoCompanyNoFile) {
  testing_support::TempDir cwd;
  std::string before = std::filesystem::current_path().string();
  // The working folder moves to an empty one so that a file written under an empty company path,
  // which would be a relative name, shows up in the checks at the end.
  std::filesystem::current_path(cwd.path());
  core::Global().SetCompanyPath("");
  printing::CStatn s;
  // Load still succeeds with the defaults, while both Save calls report 0.
  EXPECT_EQ(s.Load(), 1);
  EXPECT_EQ(s.Save(), 0);
  printing::CReport r;
  EXPECT_EQ(r.Save(), 0);
  // The checks before this are EXPECTs, so the old folder is restored even when one of them fails.
  std::filesystem::current_path(before);
  EXPECT_FALSE(plat::FileExists(cwd / "statnopt"));
  EXPECT_FALSE(plat::FileExists(cwd / "rptopt"));
}

// The record is a fixed layout in files on disk, so a moved field would misread stored formats.
// Numbers are little-endian: paper -2 gives FE FF at 40152, and landscape follows four bytes
// later.
TEST(StatnTest, RecordBytesAtTheirOffsets) {
  StatnFormat f;
  f.windows = 1;
  f.printer = "Laser";
  f.paper = -2;
  f.landscape = 1;
  f.border = 4;
  std::vector<uint8_t> b(StatnFormat::kSize);
  f.Store(b.data());
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[4])), "Laser");
  EXPECT_EQ(b[104], 80);
  EXPECT_EQ(b[172], 4);
  EXPECT_EQ(b[40152], 0xFE);
  EXPECT_EQ(b[40153], 0xFF);
  EXPECT_EQ(b[40156], 1);
  StatnFormat back;
  back.Load(b.data());
  EXPECT_EQ(back, f);
}

TEST(StatnTest, PrinterCheckAndCellText) {
  printing::CStatn s;
  s.printerNames = [] { return std::vector<std::string>{"Office LASER"}; };
  StatnFormat f;
  EXPECT_EQ(s.CheckPrinter(f), 1);  // text printer
  f.windows = 1;
  // The installed name is "Office LASER", so printer names must match without regard to case.
  f.printer = "office laser";
  EXPECT_EQ(s.CheckPrinter(f), 1);
  f.printer = "gone";
  EXPECT_EQ(s.CheckPrinter(f), 0);

  f.bands[2].lines[0].cells[1].text = "Total {iAdd 1 2}";
  f.bands[2].lines[0].cells[1].flags = printing::kCellBold;
  // The indent is in tenths of a character and is cut toward zero: -55 / 10 gives -5.
  f.bands[2].lines[0].cells[1].indent = -55;
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  std::string out;
  int attr = 0;
  // The limit of 6 is used up by "Total ", so nothing of the expression in braces comes out.
  EXPECT_EQ(printing::GetBandCellText(f, 2, out, 6, 0, 1, ctx, attr), -5);
  EXPECT_EQ(out, "Total ");
  EXPECT_EQ(attr, 2);
}

TEST(BrLayoutTest, TextPageOfTheDefaultStationery) {
  printing::CStatn s;
  StatnFormat& f = s.GetFormat(0);
  printing::PageMetrics m;
  printing::TextPageMetrics510(f, false, m);
  // The margins are stored in tenths: 90 gives 9 characters, and 80 - 9 - 4 leaves 67. The first
  // page has two lines fewer than the others because band 0 has six lines and band 1 only four.
  EXPECT_EQ(m.leftChars, 9);
  EXPECT_EQ(m.rightChars, 4);
  EXPECT_EQ(m.cpl, 67);
  EXPECT_EQ(m.topLines, 4);
  EXPECT_EQ(m.bottomLines, 4);
  EXPECT_EQ(m.printH / m.lineH, 64);
  EXPECT_EQ(m.linesFirst, 56);
  EXPECT_EQ(m.linesOther, 58);
  // Compressed print puts 136 characters on the same line, so the margins take more characters to
  // keep their place: 136 - 16 - 7 = 113.
  printing::TextPageMetrics510(f, true, m);
  EXPECT_EQ(m.leftChars, 16);
  EXPECT_EQ(m.rightChars, 7);
  EXPECT_EQ(m.cpl, 113);
}

// Builds columns numbered from 0 in each call. A column spans subCols * (width + 1) characters, so
// width 12 with two sub-columns takes 26.
std::vector<PrnCol> Columns(std::initializer_list<int> widths, int subCols = 1) {
  std::vector<PrnCol> cols;
  int i = 0;
  for (int w : widths) {
    PrnCol c;
    c.column = i++;
    c.width = w;
    c.subCols = subCols;
    cols.push_back(c);
  }
  return cols;
}

TEST(BrLayoutTest, WideColumnsSwitchCompressedOnAndFitOneBand) {
  printing::CStatn s;
  StatnFormat f = s.GetFormat(0);
  f.windows = 0;
  std::vector<PrnCol> cols = Columns({19, 19, 19, 19, 19});  // 100 characters
  printing::BrLayout layout(f, cols);
  layout.Relayout();
  EXPECT_TRUE(layout.Compressed());
  EXPECT_EQ(layout.Metrics().cpl, 113);
  EXPECT_EQ(layout.Bands().count, 1);
  EXPECT_EQ(cols[4].x, 1 + 4 * 20);

  // Three columns need 1 + 3 * 20 = 61 of the 67 characters and a fourth would need 81, so columns
  // 3 and 4 go to a second band, where positions start at 1 again.
  f.compressWider = 0;  // no compression: two bands
  printing::BrLayout plain(f, cols);
  plain.Relayout();
  EXPECT_FALSE(plain.Compressed());
  EXPECT_EQ(plain.Bands().count, 2);
  EXPECT_EQ(plain.Bands().columns[1], (std::vector<int>{3, 4}));
  EXPECT_EQ(cols[3].x, 1);
}

TEST(BrLayoutTest, SubColumnsAndAColumnWiderThanThePage) {
  EXPECT_EQ(printing::PrnSubColumns(1, 1), 2);
  EXPECT_EQ(printing::PrnSubColumns(16, 5), 3);
  EXPECT_EQ(printing::PrnSubColumns(10, 1), 1);
  EXPECT_EQ(Columns({12}, 2)[0].Span(), 26);

  printing::PageMetrics m;
  m.cpl = 50;
  // The column of 80 cannot share a line of 50. It gets a band of its own, and the last column
  // starts a third instead of going back to join the first.
  std::vector<PrnCol> cols = Columns({10, 80, 10});
  printing::BandTable t;
  printing::LayoutBands(m, cols, false, t);
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.columns[1], std::vector<int>{1});
  EXPECT_EQ(cols[1].width, 48);  // (50 - 1 - 1) / 1

  // More columns than ten bands hold: the rest is not printed.
  std::vector<PrnCol> many = Columns({40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40});
  printing::LayoutBands(m, many, false, t);
  EXPECT_EQ(t.count, 10);
  EXPECT_EQ(t.columns[9], std::vector<int>{9});
}

TEST(BrLayoutTest, FitInPage) {
  std::vector<PrnCol> cols = Columns({30, 30, 30});
  // Unfitted, the three need 1 + 3 * 31 = 94 characters. The sum below starts at 1 for the left
  // edge.
  printing::FitInPage(67, cols);
  int used = 1;
  for (const PrnCol& c : cols) used += c.Span();
  EXPECT_LE(used, 67);
  EXPECT_GE(used, 65);  // the spare characters go to the columns

  std::vector<PrnCol> narrow = Columns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});  // 73 characters
  // These columns are already at the minimum width of 5, so they stay as they are and the overflow
  // goes to a second band.
  printing::FitInPage(67, narrow);
  for (const PrnCol& c : narrow) EXPECT_EQ(c.width, 5);
  printing::PageMetrics m;
  m.cpl = 67;
  printing::BandTable t;
  printing::LayoutBands(m, narrow, false, t);
  EXPECT_EQ(t.count, 2);
}

// A width typed as 999999999 on a column of three sub-columns overflowed the
// character count: the column was placed beside the others as if it fitted.
// It stands alone now, cut to the line, and Fit in Page shares the line.
TEST(BrLayoutTest, AHugeWidthOfThreeSubColumnsIsCutNotPlacedByOverflow) {
  printing::PageMetrics m;
  m.cpl = 80;
  std::vector<PrnCol> cols = Columns({30});
  // Three times 999999999 + 1 is 3000000000, more than a 32-bit int holds.
  std::vector<PrnCol> amount = Columns({999999999}, 3);
  amount[0].column = 1;
  cols.push_back(amount[0]);
  printing::BandTable t;
  printing::LayoutBands(m, cols, false, t);
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.columns[1], std::vector<int>{1});
  EXPECT_EQ(cols[1].width, 25);  // (80 - 1 - 3) / 3

  // The layout above cut this width to 25, so the huge value is set again for Fit in Page.
  cols[1].width = 999999999;
  cols[0].width = -7;  // a damaged stored width
  printing::FitInPage(67, cols);
  int used = 1;
  for (const PrnCol& c : cols) {
    EXPECT_GE(c.width, 5);
    used += c.Span();
  }
  EXPECT_LE(used, 67);
}

}  // namespace

