// The remaining encoders of the family: bytes worked out by hand (check digits
// from published examples and by hand), and the EAN/UPC and Interleaved 2 of 5
// glyphs drawn as bars from the symbologies' own digit patterns and read back
// by zxing-cpp, which checks the parity, the check digits and the add-ons.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "vouprint/barcode/code128.h"

namespace vouprint {
namespace {

std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (char c : s) {
    snprintf(buf, sizeof buf, "%02X ", unsigned(uint8_t(c)));
    out += buf;
  }
  return out;
}

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(char(uint8_t(b)));
  return s;
}

TEST(BarcodeEncoders, CheckDigitEncodersGiveTheirBytes) {
  using E = std::string (*)(std::string_view);
  struct Case {
    const char* name;
    E enc;
    std::string input, expected;
  } cases[] = {
      // 7 digits: 3x7+6+3x5+4+3x3+2+3x1 = 60, check 0; pairs 12 34 56 70.
      {"I2of5Check odd", CBarCode::EncodeI2of5Check, " 1234567 ", Bytes({0xCB, 0x2D, 0x43, 0x59, 0x67, 0xCC, 0x20})},
      // 6 digits get a leading 0: 18+5+12+3+6+1 = 45, check 5; pairs 01 23 45 65.
      {"I2of5Check even", CBarCode::EncodeI2of5Check, "123456", Bytes({0xCB, 0x22, 0x38, 0x4E, 0x62, 0xCC, 0x20})},
      // 09999: 27+9+27+9 = 72, check 8; pairs 09 99 98, the two last from 94 on.
      {"I2of5Check high pairs", CBarCode::EncodeI2of5Check, "9999", Bytes({0xCB, 0x2A, 0xCA, 0xC9, 0xCC, 0x20})},
      // Positions counted from the check digit: 6 4 2 -> 246 x 2 = 492 -> 15; 1+3+5 = 9; 24 -> 6.
      {"MSI even length", CBarCode::EncodeMsi, "123456", "(1234566) "},
      // The published MSI example: 7 5 3 1 -> 1357 x 2 = 2714 -> 14; 2+4+6 = 12; 26 -> 4.
      {"MSI odd length", CBarCode::EncodeMsi, "1234567", "(12345674) "},
      // 5 next to the check digit: 5 x 2 = 10 -> 1; 9; 10 -> 0.
      {"MSI carry", CBarCode::EncodeMsi, "95", "(950) "},
      // 96385074: digits 5 to 8 as code + 27.
      {"EAN-8", CBarCode::EncodeEan8, "9638507", "(9638*PKRO( "},
      // 4006381333931: caption of 4 (+37), parity ABAABB, right half +27.
      {"EAN-13", CBarCode::EncodeEan13, "400638133393", "Y(0A63IB*NNNTNL("},
      {"EAN-13 given check dropped", CBarCode::EncodeEan13, "4006381333939", "Y(0A63IB*NNNTNL("},
      // add-on 12: 12 mod 4 = 0, parity AA.
      {"EAN-13 two-digit add-on", CBarCode::EncodeEan13, "40063813339312", "Y(0A63IB*NNNTNL( +#!$"},
      // add-on 52495: 3x(5+4+5) + 9x(2+9) = 141, parity of 1 BABAA.
      {"EAN-13 five-digit add-on", CBarCode::EncodeEan13, "400638133393" "52495", "Y(0A63IB*NNNTNL( +\\!$![!;!,"},
      // 036000291452: first digit +49, digits 7 to 11 +27, check +59, caption of 2 last.
      {"UPC-A", CBarCode::EncodeUpcA, "03600029145", "U(a36000*MTLOPm(W"},
      {"UPC-A given check dropped", CBarCode::EncodeUpcA, "036000291457", "U(a36000*MTLOPm(W"},
      {"UPC-A two-digit add-on", CBarCode::EncodeUpcA, "0360002914512", "U(a36000*MTLOPm(W +#!$"},
      {"UCC caption", CBarCode::Ucc128Text, "\xCA" "0112345678901231\xCA" "10AB C", "(01)12345678901231(10)AB C"},
      {"UCC four-digit identifier", CBarCode::Ucc128Text, "\xCA" "3102000400", "(3102)000400"},
      {"UCC three-digit identifier", CBarCode::Ucc128Text, "\xCA" "240X", "(240)X"},
      {"UCC shown and dropped bytes", CBarCode::Ucc128Text, "A\x01" "B\xC2" "C\xE9" "D", "A B CD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.enc(c.input)), Hex(c.expected)) << c.name;
}

// The MSI check digit is the mod-10 (Luhn) digit: with the check digit
// appended, doubling every second digit from the right sums to a multiple of
// 10. Odd lengths are where counting the doubled digits from the left goes wrong.
TEST(BarcodeEncoders, MsiCheckDigitCountedFromTheLeftOnOddLengths) {
  for (const char* data : {"1234567", "80523", "7", "4", "987654321", "13579", "24680"}) {
    const std::string out = CBarCode::EncodeMsi(data);
    ASSERT_GE(out.size(), 4u);
    const std::string digits = out.substr(1, out.size() - 3);  // "(" digits ") "
    ASSERT_EQ(digits.substr(0, digits.size() - 1), data);
    int sum = 0;
    for (size_t k = 0; k < digits.size(); ++k) {
      int v = digits[digits.size() - 1 - k] - '0';
      if (k % 2) v = v * 2 > 9 ? v * 2 - 9 : v * 2;
      sum += v;
    }
    EXPECT_EQ(sum % 10, 0) << data << " -> " << out;
  }
}

TEST(BarcodeEncoders, UnusableEanAndUpcInputsGiveNoString) {
  EXPECT_EQ(CBarCode::EncodeEan8("963850"), "");
  EXPECT_EQ(CBarCode::EncodeEan8("96385074"), "");
  EXPECT_EQ(CBarCode::EncodeEan8("963-507"), "") << "dashes are refused";
  EXPECT_EQ(CBarCode::EncodeEan13("40063813339"), "");
  EXPECT_EQ(CBarCode::EncodeEan13("4006381333931234"), "") << "16 digits carry no add-on";
  EXPECT_EQ(CBarCode::EncodeUpcA("0360002914"), "");
}

// --- Drawing the font's glyphs as bars ---------------------------------------

// The digit patterns of EAN/UPC, 7 modules each, '1' a bar.
constexpr const char* kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                "0110001", "0101111", "0111011", "0110111", "0001011"};
std::string PatternOf(int digit, char set) {
  std::string l = kL[digit];
  if (set == 'A') return l;
  std::string r = l;
  for (char& c : r) c = c == '1' ? '0' : '1';
  if (set == 'C') return r;
  return std::string(r.rbegin(), r.rend());  // set B: the right pattern reversed
}

// A digit glyph of the EAN/UPC font: its digit and set (A own code, B +17,
// C +27; UPC-A's first digit +49 is set A, its check +59 set C).
bool GlyphDigit(char g, int& digit, char& set) {
  struct Range {
    int offset;
    char set;
  } ranges[] = {{0, 'A'}, {17, 'B'}, {27, 'C'}, {49, 'A'}, {59, 'C'}};
  for (Range r : ranges) {
    const int d = uint8_t(g) - r.offset - '0';
    if (d >= 0 && d <= 9) {
      digit = d;
      set = r.set;
      return true;
    }
  }
  return false;
}

int AddOnDigit(char g, char& set) {
  const int a[10] = {34, 35, 36, 37, 38, 44, 46, 47, 58, 59};
  const int b[10] = {122, 61, 63, 64, 91, 92, 93, 95, 123, 125};
  for (int d = 0; d < 10; ++d) {
    if (uint8_t(g) == a[d]) return set = 'A', d;
    if (uint8_t(g) == b[d]) return set = 'B', d;
  }
  return -1;
}

// Modules of an EAN/UPC glyph string: guards for "(" and "*", digits by
// their set, captions skipped, add-on after " +".
std::string EanModules(const std::string& glyphs) {
  std::string m(12, '0');
  const size_t plus = glyphs.find(" +");
  const std::string main = glyphs.substr(0, plus);
  int guards = 0;
  for (size_t k = 0; k < main.size(); ++k) {
    const char g = main[k];
    int digit;
    char set;
    if (g == '(') {
      m += "101";
      ++guards;
    } else if (g == '*') {
      m += "01010";
    } else if (guards == 1 && GlyphDigit(g, digit, set)) {
      m += PatternOf(digit, set);
    }
  }
  if (plus != std::string::npos) {
    m += std::string(9, '0') + "1011";
    for (size_t k = plus + 2; k < glyphs.size(); ++k) {
      if (glyphs[k] == '!') {
        m += "01";
        continue;
      }
      char set;
      const int d = AddOnDigit(glyphs[k], set);
      EXPECT_GE(d, 0) << "add-on glyph " << int(uint8_t(glyphs[k]));
      if (d >= 0) m += PatternOf(d, set);
    }
  }
  return m + std::string(12, '0');
}

// Interleaved 2 of 5: bars of the first digit of a pair, spaces of the second.
constexpr const char* kItf[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                  "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
std::string ItfModules(const std::string& glyphs) {
  std::string m(12, '0');
  auto put = [&m](char kind, bool bar) { m += std::string(kind == 'w' ? 3 : 1, bar ? '1' : '0'); };
  for (char g : glyphs) {
    const int c = uint8_t(g);
    if (c == 203) {
      m += "1010";
    } else if (c == 204) {
      m += "11101";
    } else if (c != ' ') {
      const int v = c < 127 ? c - 33 : c - 103;
      for (int k = 0; k < 5; ++k) {
        put(kItf[v / 10][k], true);
        put(kItf[v % 10][k], false);
      }
    }
  }
  return m + std::string(12, '0');
}

std::string Decode(const std::string& modules, ZXing::BarcodeFormats formats, bool addOn, bool itfCheck) {
  const int px = 3, w = int(modules.size()) * px, h = 80;
  std::vector<uint8_t> img(size_t(w * h), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (modules[size_t(x / px)] == '1') img[size_t(y * w + x)] = 0;
  ZXing::DecodeHints hints;
  hints.setFormats(formats).setTryHarder(true).setValidateITFCheckSum(itfCheck);
  hints.setEanAddOnSymbol(addOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
  const ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(img.data(), w, h, ZXing::ImageFormat::Lum), hints);
  return r.isValid() ? r.text() : "(unread)";
}

TEST(BarcodeEncoders, EanAndUpcGlyphsDecodeWithTheirCheckDigits) {
  using E = std::string (*)(std::string_view);
  struct Case {
    const char* name;
    E enc;
    std::string input;
    ZXing::BarcodeFormat format;
    bool addOn;
    std::string decoded;
  } cases[] = {
      {"EAN-8", CBarCode::EncodeEan8, "9638507", ZXing::BarcodeFormat::EAN8, false, "96385074"},
      {"EAN-8 check 0", CBarCode::EncodeEan8, "5512345", ZXing::BarcodeFormat::EAN8, false, "55123457"},
      {"EAN-13", CBarCode::EncodeEan13, "400638133393", ZXing::BarcodeFormat::EAN13, false, "4006381333931"},
      {"EAN-13 from 0", CBarCode::EncodeEan13, "012345678901", ZXing::BarcodeFormat::EAN13, false, "0123456789012"},
      {"EAN-13 from 9", CBarCode::EncodeEan13, "978020137962", ZXing::BarcodeFormat::EAN13, false, "9780201379624"},
      {"EAN-13 from 7", CBarCode::EncodeEan13, "750103131130", ZXing::BarcodeFormat::EAN13, false, "7501031311309"},
      {"UPC-A", CBarCode::EncodeUpcA, "03600029145", ZXing::BarcodeFormat::UPCA, false, "036000291452"},
      {"UPC-A from 6", CBarCode::EncodeUpcA, "61414112345", ZXing::BarcodeFormat::UPCA, false, "614141123452"},
  };
  for (const Case& c : cases) {
    const std::string glyphs = c.enc(c.input);
    EXPECT_EQ(Decode(EanModules(glyphs), c.format, false, false), c.decoded) << c.name << ": " << Hex(glyphs);
  }
  // Every first digit of EAN-13 through its parity pattern.
  for (int first = 0; first <= 9; ++first) {
    const std::string data = std::to_string(first) + "12345678901";
    const std::string text = Decode(EanModules(CBarCode::EncodeEan13(data)), ZXing::BarcodeFormat::EAN13, false, false);
    ASSERT_EQ(text.size(), 13u) << data;
    EXPECT_EQ(text.substr(0, 12), data);
  }
}

TEST(BarcodeEncoders, AddOnParityReadsBack) {
  for (const char* addOn : {"12", "47", "52495", "00000", "98765"}) {
    const std::string glyphs = CBarCode::EncodeEan13(std::string("400638133393") + addOn);
    const std::string text = Decode(EanModules(glyphs), ZXing::BarcodeFormat::EAN13, true, false);
    EXPECT_EQ(text, std::string("4006381333931 ") + addOn) << Hex(glyphs);
  }
}

TEST(BarcodeEncoders, I2of5CheckDigitValidatesInTheDecoder) {
  for (const char* data : {"1234567", "123456", "9999", "0000012", "87654321"}) {
    const std::string glyphs = CBarCode::EncodeI2of5Check(data);
    const std::string text = Decode(ItfModules(glyphs), ZXing::BarcodeFormat::ITF, false, true);
    ASSERT_NE(text, "(unread)") << data << ": " << Hex(glyphs);
    // The decoded digits end with the data and the check digit.
    EXPECT_EQ(text.substr(text.size() - 1 - std::string(data).size(), std::string(data).size()), data);
  }
}

}  // namespace
}  // namespace vouprint
