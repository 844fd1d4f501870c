// Code 128 encoding: exact bytes, the carried-whole test, and bars drawn on a
// 300-dpi sticker image read back by zxing-cpp.
#include <gtest/gtest.h>

// Has to stand before ReadBarcode.h, because the macro selects which string interface the ZXing
// headers declare.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <numeric>

#include "vouprint/barcode/code128.h"

namespace vouprint {
namespace {

// Takes ints so that glyph bytes above 127, such as 0xCC, can be written in a braced list without
// a narrowing error.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(char(uint8_t(b)));
  return s;
}

// The uint8_t cast stops a negative char from being sign-extended. 0xCA would otherwise print as
// FFFFFFCA and be cut short, as buf holds just two digits, a space and the terminator.
std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (char c : s) {
    snprintf(buf, sizeof buf, "%02X ", unsigned(uint8_t(c)));
    out += buf;
  }
  return out;
}

struct EncodeCase {
  std::string input;
  std::string expected;
};

TEST(Code128, EncodesExactBytes) {
  // Each symbol's value is carried as a glyph byte: 33 is 0x41, 0 is 0xC2 and 102 is 0xCA. The
  // check for "AB" is 104 + 1x33 + 2x34 = 205, mod 103 = 102, so 0xCA. Five digits start in set C
  // (0xCD) and switch to B for the odd one, while four start in B (0xCC) and switch to C with
  // 0xC7.
  const EncodeCase cases[] = {
      {"AB", Bytes({0xCC, 0x41, 0x42, 0xCA, 0xCE, 0x20})},
      {"12345", Bytes({0xCD, 0x2C, 0x42, 0xC8, 0x35, 0x56, 0xCE, 0x20})},
      {"1234", Bytes({0xCC, 0xC7, 0x2C, 0x42, 0x34, 0xCE, 0x20})},
      {"", ""},
      {"A B", Bytes({0xCC, 0x41, 0xC2, 0x42, 0x41, 0xCE, 0x20})},
      {Bytes({0xCA}) + "12345", Bytes({0xCD, 0xCA, 0x2C, 0x42, 0xC8, 0x35, 0x2E, 0xCE, 0x20})},
      {Bytes({0x80}) + "12", ""},
  };
  for (const EncodeCase& c : cases)
    EXPECT_EQ(Hex(CBarCode::EncodeCode128(c.input)), Hex(c.expected)) << Hex(c.input);
}

// An empty result alone doesn't show a loss: "" encodes to nothing and counts as whole, while a
// lone 0x80 also encodes to nothing but counts as not carried.
TEST(Code128, ReportsCodesItCannotCarryWhole) {
  struct Case {
    std::string input;
    int carried;
  } cases[] = {
      {"AB", 1}, {"", 1}, {Bytes({0xCA}) + "01", 1}, {Bytes({0x01}) + "A", 1},
      {Bytes({0x80}), 0},                 // no start: empty result
      {"A" + Bytes({0x1F}) + "B", 0},     // byte 31 is dropped
      {"A" + Bytes({0xE9}), 0},           // a Windows-1252 letter is dropped
      {"A" + Bytes({0x7F}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CBarCode::Code128Carries(c.input), c.carried) << Hex(c.input);
}

TEST(Code128, SymbolPatternsHaveElevenModules) {
  // Value 106 is the stop, with a seventh element and 13 modules in place of 11.
  for (int v = 0; v <= 106; ++v) {
    const std::string g(1, char(uint8_t(Code128Glyph(v))));
    const std::vector<int> m = Code128Modules(g);
    ASSERT_EQ(m.size(), v == 106 ? 7u : 6u) << v;
    EXPECT_EQ(std::accumulate(m.begin(), m.end(), 0), v == 106 ? 13 : 11) << v;
    EXPECT_EQ(Code128Value(uint8_t(g[0])), v);
  }
  // The space that ends each encoded string is not a symbol. Value 0 has the glyph 0xC2 instead.
  EXPECT_EQ(Code128Value(' '), -1);
}

// A sticker band 300 dpi: white, with the bars in black.
struct Image {
  int w, h;
  // One byte per pixel, row after row, 0 for black and 255 for white, as ImageFormat::Lum expects.
  std::vector<uint8_t> px;
};

// Bars start 40 pixels in, and the extra 80 leaves 40 white on each side. "AB" at 3 pixels a
// module is 231 wide, so the image is 311.
Image DrawSticker(const std::string& glyphs, int modulePx) {
  int width = 0;
  const std::vector<BarRect> bars = Code128Bars(glyphs, 40, modulePx, &width);
  Image img{width + 80, 120, {}};
  img.px.assign(size_t(img.w * img.h), 255);
  for (const BarRect& b : bars)
    for (int y = 20; y < 100; ++y)
      for (int x = b.x; x < b.x + b.width; ++x) img.px[size_t(y * img.w + x)] = 0;
  return img;
}

TEST(Code128, BarsUseWholePixelsAndAQuietZone) {
  const std::string g = CBarCode::EncodeCode128("AB");
  int width = 0;
  const std::vector<BarRect> bars = Code128Bars(g, 100, 3, &width);
  // Stops the test here, since front() and back() on an empty vector are undefined.
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.front().x, 100 + 10 * 3);
  // start, A, B, check (11 each), stop (13), quiet zones of 10 on each side.
  EXPECT_EQ(width, (4 * 11 + 13 + 20) * 3);
  for (const BarRect& b : bars) EXPECT_EQ(b.width % 3, 0);
  // With "AB" the last bar ends at 301, and its quiet zone at 331. The trailing space glyph adds
  // no width.
  EXPECT_EQ(bars.back().x + bars.back().width + 10 * 3, 100 + width);
}

TEST(Code128, StickerBarsDecodeBackToTheItemCode) {
  // A 0xCA inside the data reads back as this separator. As the first symbol it is left out of the
  // data and shows up as the "]C1" identifier instead.
  const std::string gs = "\x1D";
  // The literal "\x01" is kept apart from "AB" because a hex escape would swallow the A and B as
  // further digits.
  struct Case {
    std::string code;
    std::string decoded;
    bool gs1;
  } cases[] = {
      {"AB", "AB", false},
      {"12345", "12345", false},
      {"1234", "1234", false},
      {"A B", "A B", false},
      {"ITEM-0042/x", "ITEM-0042/x", false},
      {"\x01" "AB\x09z", "\x01" "AB\x09z", false},
      {"99A123456", "99A123456", false},
      {Bytes({0xCA}) + "12345", "12345", true},
      {"01" + Bytes({0xCA}) + "1234", "01" + gs + "1234", false},
  };
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128).setTryHarder(true);
  for (const Case& c : cases) {
    for (int modulePx : {1, 3}) {
      const Image img = DrawSticker(CBarCode::EncodeCode128(c.code), modulePx);
      // ImageView only points at img.px, so img has to stay alive until the read returns.
      const ZXing::Result r =
          ZXing::ReadBarcode(ZXing::ImageView(img.px.data(), img.w, img.h, ZXing::ImageFormat::Lum), hints);
      ASSERT_TRUE(r.isValid()) << Hex(c.code) << " module " << modulePx;
      // Raw bytes rather than text, so control characters compare exactly.
      const ZXing::ByteArray& b = r.bytes();
      EXPECT_EQ(Hex(std::string(b.begin(), b.end())), Hex(c.decoded));
      EXPECT_EQ(r.symbologyIdentifier() == "]C1", c.gs1) << r.symbologyIdentifier();
    }
  }
}

}  // namespace
}  // namespace vouprint

namespace vouprint {
namespace {

// Expected bytes worked out by hand from the symbologies' rules.
TEST(BarcodeEncoders, FurtherEncodersGiveTheirBytes) {
  using E = std::string (*)(std::string_view);
  // Inputs also pin the clean-up: 128A and Codabar drop outer spaces, Codabar drops the x, Code 39
  // raises case and writes a space as '='. An odd digit count gets a 0 behind it in 128C but in
  // front in I2of5. Postnet's last digit brings the sum to a multiple of ten: 15 + 5 = 20.
  struct Case {
    const char* name;
    E enc;
    std::string input, expected;
  } cases[] = {
      // 103 + 1x33 + 2x34 = 204, mod 103 = 101: glyph 201.
      {"128A", CBarCode::EncodeCode128A, " AB ", Bytes({0xCB, 0x41, 0x42, 0xC9, 0xCE, 0x20})},
      {"128B", CBarCode::EncodeCode128B, "AB", Bytes({0xCC, 0x41, 0x42, 0xCA, 0xCE, 0x20})},
      // 12 34 50: 105 + 12 + 68 + 150 = 335, mod 103 = 26: glyph 58.
      {"128C", CBarCode::EncodeCode128C, "12345", Bytes({0xCD, 0x2C, 0x42, 0x52, 0x3A, 0xCE, 0x20})},
      {"Codabar", CBarCode::EncodeCodabar, " 12-34x ", "A12-34B "},
      // 01 23 45 as 34, 56, 78 between 203 and 204.
      {"I2of5", CBarCode::EncodeI2of5, "12345", Bytes({0xCB, 0x22, 0x38, 0x4E, 0xCC, 0x20})},
      {"Code39", CBarCode::EncodeCode39, "ab c", "!AB=C! "},
      // 10 + 11 + 38 + 12 = 71, mod 43 = 28: 'S'.
      {"Code39Check", CBarCode::EncodeCode39Check, "AB C", "!AB=CS! "},
      {"Postnet", CBarCode::EncodePostnet, "12345", "(123455) "},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.enc(c.input)), Hex(c.expected)) << c.name;
}

}  // namespace
}  // namespace vouprint
