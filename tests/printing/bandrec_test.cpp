// The band, line, cell and report font records: sizes, the bytes at their
// offsets (written out by hand) and round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "printing/band_text.h"
#include "printing/bandrec.h"

namespace {

using printing::Band;
using printing::BandCell;
using printing::BandLine;

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

TEST(BandRecTest, NewLineBytes) {
  BandLine line;
  line.cells[1].text = "{cname}";
  // The 0xAA fill makes bytes that Store leaves untouched show up in the comparisons.
  std::vector<uint8_t> buf(BandLine::kSize, 0xAA);
  line.Store(buf.data());
  // Cell 0: size -12, "Arial", colour 0, flags 0x100, indent 0, empty text, no logo.
  EXPECT_EQ(Bytes(&buf[0], 4), (std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(&buf[4], 6), (std::vector<uint8_t>{'A', 'r', 'i', 'a', 'l', 0}));
  EXPECT_EQ(buf[43], 0);  // the face field is zeroed to its end
  // Numbers are stored low byte first, so flags 0x100 at offset 48 reads 00 01 00 00.
  EXPECT_EQ(Bytes(&buf[48], 4), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(buf[56], 0);
  // Cell 1's text at 144 + 56.
  EXPECT_EQ(std::memcmp(&buf[200], "{cname}\0", 8), 0);
  // Background white, no borders, height 0.
  EXPECT_EQ(Bytes(&buf[432], 12),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  BandLine back;
  back.Load(buf.data());
  EXPECT_EQ(back, line);
}

TEST(BandRecTest, BandOffsetsAndRoundTrip) {
  // A line is three cells and three 4-byte fields, 3 × 144 + 12 = 444; a band is its count and 30
  // lines, 4 + 30 × 444 = 13324. A changed size breaks the byte layout that the offsets below are
  // written for.
  static_assert(Band::kSize == 13324 && BandLine::kSize == 444 && BandCell::kSize == 144);
  Band band;
  band.count = 3;
  band.lines[2] = printing::MakeBandLine(-14, "{rptName}", 0, nullptr, -8, "{pgno|5}");
  band.lines[2].border = printing::kBorderTop | printing::kBorderRight;
  band.lines[2].cells[2].indent = -50;
  band.lines[2].cells[1].logo = 2;
  std::vector<uint8_t> buf(Band::kSize);
  band.Store(buf.data());
  EXPECT_EQ(Bytes(&buf[0], 4), (std::vector<uint8_t>{3, 0, 0, 0}));
  // Line 2 starts at 4 + 2 × 444 = 892.
  EXPECT_EQ(Bytes(&buf[892], 4), (std::vector<uint8_t>{0xF2, 0xFF, 0xFF, 0xFF}));  // -14
  EXPECT_EQ(std::memcmp(&buf[892 + 56], "{rptName}", 10), 0);
  EXPECT_EQ(Bytes(&buf[892 + 144], 4), (std::vector<uint8_t>{0, 0, 0, 0}));          // no size
  EXPECT_EQ(Bytes(&buf[892 + 144 + 140], 4), (std::vector<uint8_t>{2, 0, 0, 0}));     // logo 2
  // Cell 2 starts at 2 × 144 = 288 and its indent lies at 52 within it; -50 is 0xFFFFFFCE.
  EXPECT_EQ(Bytes(&buf[892 + 288 + 52], 4), (std::vector<uint8_t>{0xCE, 0xFF, 0xFF, 0xFF}));  // -50
  EXPECT_EQ(std::memcmp(&buf[892 + 288 + 56], "{pgno|5}", 9), 0);
  // The border follows the 4-byte background at 432; 9 is the top and right bits together.
  EXPECT_EQ(Bytes(&buf[892 + 436], 4), (std::vector<uint8_t>{9, 0, 0, 0}));
  Band back;
  back.Load(buf.data());
  EXPECT_EQ(back, band);
  EXPECT_EQ(back.Used(), 3);
  // Used() clamps the count, so a loop up to it stays inside the lines even when a record holds -1
  // or 1000.
  back.count = -1;
  EXPECT_EQ(back.Used(), 0);
  back.count = 1000;
  EXPECT_EQ(back.Used(), Band::kMaxLines);
}

TEST(BandRecTest, LongCellTextIsCutToItsField) {
  BandCell cell;
  cell.text = std::string(200, 'x');
  cell.face = std::string(60, 'F');
  std::vector<uint8_t> buf(BandCell::kSize, 0xAA);
  cell.Store(buf.data());
  // The text field runs from 56 to 139, 84 bytes: 83 characters and a zero. The face has 40 bytes
  // from 4, so 39 characters and a zero.
  EXPECT_EQ(buf[56 + 83], 0);
  EXPECT_EQ(buf[4 + 39], 0);
  BandCell back;
  back.Load(buf.data());
  EXPECT_EQ(back.text, std::string(83, 'x'));
  EXPECT_EQ(back.face, std::string(39, 'F'));
  // The logo lies at 140, right behind the text, so 0 shows that the long text did not run into
  // it.
  EXPECT_EQ(back.logo, 0);
}

TEST(BandRecTest, ReportFontRecords) {
  printing::RptBodyFont body;
  body.color = 0x00112233;
  std::vector<uint8_t> b(printing::RptBodyFont::kSize);
  body.Store(b.data());
  EXPECT_EQ(Bytes(&b[0], 4), (std::vector<uint8_t>{0xF6, 0xFF, 0xFF, 0xFF}));  // -10
  EXPECT_EQ(Bytes(&b[44], 4), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00}));
  printing::RptFontAttrs attrs;
  attrs.totalBack = 0xC0C0C0;
  attrs.titleStyle = printing::kRptBold | printing::kRptItalic;
  attrs.altFill = 0xF0F0F0;
  std::vector<uint8_t> a(printing::RptFontAttrs::kSize);
  attrs.Store(a.data());
  EXPECT_EQ(Bytes(&a[0], 4), (std::vector<uint8_t>{0xC0, 0xC0, 0xC0, 0x00}));
  EXPECT_EQ(Bytes(&a[8], 4), (std::vector<uint8_t>{0xF0, 0xF0, 0xF0, 0x00}));
  // Both style bits sit in the topmost byte, which is stored last: 0x18000000 gives 00 00 00 18.
  EXPECT_EQ(Bytes(&a[24], 4), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x18}));
  printing::RptFontAttrs backAttrs;
  backAttrs.Load(a.data());
  EXPECT_EQ(backAttrs, attrs);
  printing::RptBodyFont backBody;
  backBody.Load(b.data());
  EXPECT_EQ(backBody, body);
}

}  // namespace

namespace {

TEST(BandTextTest, CellsPlacedByAlignmentAndIndent) {
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  // The page is counted from 0 and {pgno} prints one more, here 5.
  ctx.page = 4;
  BandLine line = printing::MakeBandLine(-10, "L", -10, "{iAdd 1 2}", -10, "Page {pgno}");
  line.cells[0].flags |= printing::kCellBold;
  // In 20 columns the single digit is centred at (20 - 1) / 2 = 9, and the 6 characters of the
  // right cell start at 20 - 6 = 14.
  printing::TextRow row = printing::BandLineText(line, ctx, 20, false);
  //            01234567890123456789
  EXPECT_EQ(row.text, "L        3    Page 5");
  EXPECT_EQ(row.text.size(), 20u);
  // attrs holds one entry per column, so bold covers the L at 0 and not the 3 at 9.
  EXPECT_EQ(row.attrs[0], printing::kAttrBold);
  EXPECT_EQ(row.attrs[9], 0);
  // Indents: one inch = 10 characters, 17 when compressed; a right cell never starts before 0.
  line.cells[0].indent = 100;
  line.cells[1].text = "";
  // Indents are hundredths of an inch: -50 moves the right cell 5 columns left, from 40 - 6 = 34
  // to 29.
  line.cells[2].indent = -50;
  row = printing::BandLineText(line, ctx, 40, false);
  EXPECT_EQ(row.text, std::string(10, ' ') + "L" + std::string(18, ' ') + "Page 5" + std::string(5, ' '));
  row = printing::BandLineText(line, ctx, 40, true);
  EXPECT_EQ(row.text.substr(17, 1), "L");
  // -500 would move the start 50 columns left, from 34 to -16, so it is held at 0.
  line.cells[2].indent = -500;
  row = printing::BandLineText(line, ctx, 40, false);
  EXPECT_EQ(row.text.substr(0, 6), "Page 5");
}

TEST(BandTextTest, LongTextsAreCutToTheRow) {
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  BandLine line = printing::MakeBandLine(-10, nullptr, -10, std::string(83, 'c').c_str(), -10, nullptr);
  printing::TextRow row = printing::BandLineText(line, ctx, 10, false);
  EXPECT_EQ(row.text, std::string(9, 'c') + " ");  // cut to width - 1, centred at (10 - 9) / 2 = 0
  line.cells[0].indent = 500;
  line.cells[0].text = "far";
  row = printing::BandLineText(line, ctx, 499, false);
  EXPECT_EQ(row.text.size(), 499u);
  row = printing::BandLineText(line, ctx, 0, false);
  EXPECT_TRUE(row.text.empty());
}

}  // namespace
