// The Devanagari bill printer: the glyph scan over our bitmap, rendering
// in the four modes, the ESC/P bytes of lines and rules, and a sample bill
// drawn back from its bytes into a PNG (deo_bill_png/sample_bill.png in the
// folder of pictures, testing_support::PictureFolder).
#include <zlib.h>

#include <fstream>

#include "model/accounts/acc.h"
#include "tests/support/temp_dir.h"
#include "tests/vouprint/print_fixture.h"
#include "vouprint/deoprn.h"

using vouprint::CDeoPrn;
using vouprint::DeoPart;
using vouprint::GlyphBitmap;

namespace {

GlyphBitmap OurBitmap() {
  GlyphBitmap bmp;
  EXPECT_EQ(vouprint::ParseXpm(testing_support::ReadFileBytes(std::string(KORVO_SOURCE_DIR) + "/resources/bitmaps/130.xpm"), bmp), 1);
  return bmp;
}

// A bitmap of two-column glyphs: code k has dot row (k % 16) set in both
// columns, a stripe under both, except code 0x21, a combining sign
// (no stripe) with every dot of its single column set.
GlyphBitmap Synthetic(int glyphs = CDeoPrn::kGlyphs, int width = CDeoPrn::kBitmapWidth) {
  GlyphBitmap b;
  b.width = width;
  b.height = 19;
  b.black.assign(size_t(width) * 19, 0);
  auto set = [&](int x, int y) { if (x < width) b.black[size_t(y) * size_t(width) + size_t(x)] = 1; };
  int x = 1;
  for (int k = 0; k < glyphs; ++k) {
    const int code = 0x20 + k;
    const int cols = code == 0x21 ? 1 : 2;
    for (int c = 0; c < cols; ++c, ++x) {
      if (code == 0x21)
        for (int y = 0; y < 16; ++y) set(x, y);
      else
        set(x, code % 16);
      if (code != 0x21) set(x, 16);
      set(x, 18);
    }
    ++x;
  }
  return b;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

void PngChunk(std::string& png, const char* type, const std::string& data) {
  const uint32_t n = uint32_t(data.size());
  png += Bytes({int(n >> 24), int((n >> 16) & 255), int((n >> 8) & 255), int(n & 255)});
  std::string body = std::string(type, 4) + data;
  png += body;
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  png += Bytes({int(crc >> 24), int((crc >> 16) & 255), int((crc >> 8) & 255), int(crc & 255)});
}

// Draws an ESC/P byte stream of bit images and line feeds: one pixel per
// 1/216 inch down and per 1/240 inch across.
std::string Picture(const std::string& s, int& lines) {
  const int W = 2000, H = 1400;
  std::vector<uint8_t> px(size_t(W) * H, 255);
  int y = 4;
  lines = 0;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = uint8_t(s[i]);
    if (c == 0x1B && s[i + 1] == '*') {
      const int m = s[i + 2], n = uint8_t(s[i + 3]) + 256 * uint8_t(s[i + 4]);
      const int step = 240 / CDeoPrn::kDensity[m];
      for (int col = 0; col < n; ++col) {
        const uint8_t b = uint8_t(s[i + 5 + size_t(col)]);
        for (int j = 0; j < 8; ++j)
          if (b & (0x80 >> j))
            for (int dy = 0; dy < 3; ++dy)
              for (int dx = 0; dx < step; ++dx) {
                const int X = col * step + dx, Y = y + 3 * j + dy;
                if (X < W && Y < H) px[size_t(Y) * W + size_t(X)] = 0;
              }
      }
      i += 5 + size_t(n);
    } else if (c == 0x1B && s[i + 1] == '3') {
      y += uint8_t(s[i + 2]);
      i += 5;  // ESC 3 s LF CR
      ++lines;
    } else {
      ++i;
    }
  }
  std::string raw;
  for (int r = 0; r < H; ++r) {
    raw += char(0);
    raw.append(reinterpret_cast<const char*>(&px[size_t(r) * W]), W);
  }
  uLongf len = compressBound(uLong(raw.size()));
  std::string z(len, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  z.resize(len);
  std::string png = "\x89PNG\r\n\x1a\n";
  PngChunk(png, "IHDR", Bytes({0, 0, W >> 8, W & 255, 0, 0, H >> 8, H & 255, 8, 0, 0, 0, 0}));
  PngChunk(png, "IDAT", z);
  PngChunk(png, "IEND", "");
  return png;
}

}  // namespace

TEST(DeoGlyphTest, OurBitmapHoldsAll224GlyphsWithCombiningSigns) {
  const GlyphBitmap bmp = OurBitmap();
  ASSERT_EQ(bmp.width, 2000);
  ASSERT_EQ(bmp.height, 19);
  CDeoPrn prn;
  ASSERT_EQ(prn.LoadGlyphs(bmp), 1);
  EXPECT_EQ(prn.Loaded(), 224);
  EXPECT_LE(int(prn.Columns().size()), CDeoPrn::kColumnRoom);
  // Combining signs (u, e, anusvara, virama) have no advance stripe.
  for (int code : {0x75, 0x65, 0x4D, 0x5B}) EXPECT_EQ(prn.Glyph(code).lead, prn.Glyph(code).width) << code;
  // Letters and digits advance.
  for (int code : {0x6B, 0x64, 0x31, 0x89, 0xCB}) {
    const vouprint::DeoGlyph& g = prn.Glyph(code);
    EXPECT_GT(g.width - g.lead - g.trail, 0) << code;
  }
  // The sign i advances by its stem; its hook overlaps what follows.
  EXPECT_GT(prn.Glyph(0x69).trail, 0);
  EXPECT_GT(prn.Glyph(0x49).lead, 0);  // the sign ii reaches back
}

TEST(DeoGlyphTest, ScanStopsAtTheBitmapsEdge) {
  CDeoPrn prn;
  EXPECT_EQ(prn.LoadGlyphs(Synthetic(100)), 0);  // only 100 glyphs drawn
  EXPECT_EQ(prn.Loaded(), 100);
  GlyphBitmap empty;
  empty.width = 2000;
  empty.height = 19;
  empty.black.assign(2000 * 19, 0);
  EXPECT_EQ(prn.LoadGlyphs(empty), 0);
  EXPECT_EQ(prn.Loaded(), 0);
}

TEST(DeoGlyphTest, XpmColoursOtherThanExactBlackAreWhite) {
  GlyphBitmap b;
  ASSERT_EQ(vouprint::ParseXpm("\"3 1 3 1\",\". c #FFFFFF\",\"# c #000000\",\"g c #010000\",\"#g.\"", b), 1);
  EXPECT_TRUE(b.Black(0, 0));
  EXPECT_FALSE(b.Black(1, 0));
  EXPECT_FALSE(b.Black(2, 0));
  EXPECT_FALSE(b.Black(3, 0));  // outside
}

TEST(DeoRenderTest, ModesAndCombiningSigns) {
  CDeoPrn prn;
  ASSERT_EQ(prn.LoadGlyphs(Synthetic()), 1);
  // Code 0x40 has dot row 0 (0x40 % 16): bit 15 of its columns.
  EXPECT_EQ(prn.RenderText(0, "@@"), 4);
  // Mode 0: row 0 is bit 1 of the word -> pass 2? Row 0 is bit 15 = 2*7+1: pass 1 bit 7.
  EXPECT_EQ(prn.Scratch(1)[0], 0x80);
  EXPECT_EQ(prn.Scratch(2)[0], 0x00);
  // Row 1 (code 0x41) is bit 14 = 2*7: pass 2 bit 7.
  prn.RenderText(0, "A");
  EXPECT_EQ(prn.Scratch(2)[0], 0x80);
  // Mode 1: the high byte in pass 1, the low byte in pass 2 (row 9 = bit 6 of the low byte).
  prn.RenderText(1, "I");  // 0x49: row 9
  EXPECT_EQ(prn.Scratch(1)[0], 0x00);
  EXPECT_EQ(prn.Scratch(2)[0], 0x40);
  // Mode 2: every column doubled with a gap; mode 3 doubled.
  EXPECT_EQ(prn.RenderText(2, "@"), 4);
  EXPECT_EQ(prn.Scratch(1)[0], 0x80);
  EXPECT_EQ(prn.Scratch(1)[1], 0x00);
  EXPECT_EQ(prn.RenderText(3, "@"), 4);
  EXPECT_EQ(prn.Scratch(1)[1], 0x80);
  // A combining sign (0x21) draws over the last column of the glyph before it and does not move the pen.
  EXPECT_EQ(prn.RenderText(0, "@!@"), 4);
  EXPECT_EQ(prn.Scratch(1)[1], 0xFF);
  EXPECT_EQ(prn.Scratch(2)[1], 0xFF);
  EXPECT_EQ(prn.Scratch(1)[2], 0x80);
  // Codes below 0x20 print nothing.
  EXPECT_EQ(prn.RenderText(0, std::string("\x01\x1f", 2)), 0);
  // The 1000-column scratch buffers bound the rendering.
  EXPECT_EQ(prn.RenderText(3, std::string(400, '@')), 1000);
}

TEST(DeoRenderTest, LineRuleAndEmptyLineBytes) {
  CDeoPrn prn;
  ASSERT_EQ(prn.LoadGlyphs(Synthetic()), 1);
  prn.SetWidth(800);
  std::string out;
  prn.PrintRule(out);
  EXPECT_EQ(out, Bytes({0x1B, 0x2A, 0x00, 0xE0, 0x01}) + std::string(480, '\x18') + Bytes({0x1B, 0x33, 30, 0x0A, 0x0D}));

  out.clear();
  prn.ClearLine(0, 3);
  prn.PlaceText(0, 800, "@@", 0);
  prn.FlushLine(out);
  EXPECT_EQ(out, Bytes({0x1B, 0x2A, 3, 4, 0, 0x80, 0x80, 0x80, 0x80, 0x1B, 0x33, 1, 0x0A, 0x0D, 0x1B, 0x2A, 3, 4, 0, 0, 0, 0, 0,
                        0x1B, 0x33, 30, 0x0A, 0x0D}));

  for (int mode : {0, 1}) {
    out.clear();
    prn.ClearLine(mode, 0);
    prn.FlushLine(out);
    EXPECT_EQ(out, Bytes({0x1B, 0x33, mode ? 24 : 1, 0x0A, 0x0D, 0x1B, 0x33, 30, 0x0A, 0x0D}));
  }
}

// A page width from a damaged or imported format far past what one bit-image
// line can carry (65,535 columns) must still give commands whose counts
// match their data: the line is cut at the widest line the command carries.
TEST(DeoRenderTest, PageWidthPastOneBitImageLineKeepsEveryCountTrue) {
  CDeoPrn prn;
  ASSERT_EQ(prn.LoadGlyphs(Synthetic()), 1);
  prn.SetWidth(20000000);  // 200,000 inches
  std::string out;
  prn.PrintRule(out);
  prn.ClearLine(0, 3);
  prn.PlaceText(0, 20000000, "@@", 2);
  prn.FlushLine(out);
  int images = 0, inked = 0;
  for (size_t at = 0; at < out.size();) {
    ASSERT_EQ(out[at], '\x1B') << at;
    if (out[at + 1] == '\x33') {  // ESC 3 n LF CR
      at += 5;
      continue;
    }
    ASSERT_EQ(out[at + 1], '\x2A') << at;
    const size_t n = uint8_t(out[at + 3]) + 256u * uint8_t(out[at + 4]);
    ASSERT_LE(at + 5 + n + 2, out.size()) << at;
    EXPECT_EQ(out.substr(at + 5 + n, 2), "\x1B\x33") << "count " << n << " at " << at;
    for (size_t i = at + 5; i < at + 5 + n; ++i) inked += out[i] != 0;
    ++images;
    at += 5 + n;
  }
  EXPECT_EQ(images, 3);  // the rule and the line's two passes
  EXPECT_GT(inked, 0);
}

TEST(DeoRenderTest, PlacingByDensityAndAlignment) {
  CDeoPrn prn;
  ASSERT_EQ(prn.LoadGlyphs(Synthetic()), 1);
  prn.SetWidth(800);
  // Density 0 (60 dpi): a 1.00-inch field is 60 columns; right-aligned text of 4 columns ends at 60.
  prn.ClearLine(0, 0);
  prn.PlaceText(0, 100, "@@", 2);
  EXPECT_EQ(prn.Pass(1)[55], 0x00);
  EXPECT_EQ(prn.Pass(1)[56], 0x80);
  EXPECT_EQ(prn.Pass(1)[59], 0x80);
  EXPECT_EQ(prn.Pass(1)[60], 0x00);
  // Density 3 (240 dpi): the same field is 240 columns; centred: (240 - 4) / 2 = 118.
  prn.ClearLine(0, 3);
  prn.PlaceText(0, 100, "@@", 1);
  EXPECT_EQ(prn.Pass(1)[118], 0x80);
  EXPECT_EQ(prn.Pass(1)[117], 0x00);
  // Wider than its field: the right end is lost.
  prn.ClearLine(0, 0);
  prn.PlaceText(0, 5, "@@", 2);  // 3 columns at 60 dpi
  EXPECT_EQ(prn.Pass(1)[2], 0x80);
  EXPECT_EQ(prn.Pass(1)[3], 0x00);
}

TEST_F(PrintTest, DevanagariBillDrawnBackFromItsBytes) {
  CDeoPrn& prn = vouprint::DeoPrn();
  ASSERT_EQ(prn.LoadGlyphs(OurBitmap()), 1);
  // Item descriptions in our assignment: sugar, rice, wheat.
  const char* names[] = {"\x92" "a\x80r", "\x86" "aMdUL", "\x81hU"};
  for (int i = 0; i < 3; ++i) {
    model::AccRec r;
    ASSERT_EQ(model::AccList().GetAcc(b.items[size_t(i)], r), 1);
    r.descr = names[i];
    ASSERT_EQ(model::AccList().ModifyAcc(b.items[size_t(i)], r), 1);
  }
  vouprint::VPrnFmt& f = store.Slot(0);
  f.inUse = 1;
  f.format = vouprint::kFmtDeo;
  DeoPart& d = f.deo;
  d.pageWidth = 800;
  d.nHeader = 3;
  d.header[0] = {"", "\x8C" "ha\x89 ikra\x85" "a duka\x89", "", 3, 3, 0};   // a shop name, double size
  d.header[1] = {"idnaaMk : \xB0", "", "pavatI \xCBmaaMk : \xB7", 0, 3, 0};  // date and voucher number
  d.header[2] = {"Thank you", "", "", 0, 0, 1};                              // Roman script
  const char* titles[] = {"\xCB.", "ivavar\x85", "na\x81", "dr", "r\xB5k\x8C"};  // serial, details, pieces, rate, amount
  const int widths[] = {50, 300, 80, 120, 150};
  for (int c = 0; c < 5; ++c) d.columns[size_t(c)] = {titles[c], 1, widths[c]};
  d.totalTitle = "}kU\x85";  // total
  d.tableMode = 0;
  d.tableDensity = 3;
  d.qtyTotal = 1;
  model::CVoucher v = Sales(3, 0);
  v.items[1].qty = -5;  // a negative quantity prints without its sign
  const std::string bytes = prn.BillBytes(v, f);
  // The Roman line goes as text with a single line feed.
  EXPECT_NE(bytes.find("Thank you\n"), std::string::npos);
  // The date's slashes became the byte 0xC0 before rendering: not in the stream as text.
  EXPECT_EQ(bytes.find("05/04/2025"), std::string::npos);
  int lines = 0;
  const std::string png = Picture(bytes, lines);
  std::ofstream(testing_support::PictureFolder("deo_bill_png") + "/sample_bill.png", std::ios::binary) << png;
  // Two graphic header lines (the Roman one has no spacing command), rule,
  // titles, rule, 3 items, rule, total, rule.
  EXPECT_EQ(lines, 2 * 2 + 1 + 2 + 1 + 3 * 2 + 1 + 2 + 1);

  // Through the printer: one spool file with the same bytes.
  store.PrintCopy(v, 0, "Original");
  ASSERT_EQ(spools.size(), 1u);
  EXPECT_EQ(spools[0], bytes);
}
