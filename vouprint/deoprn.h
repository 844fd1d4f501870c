// CDeoPrn: Devanagari bills on dot-matrix printers in ESC/P bit-image
// graphics. Every character is drawn from our own 16-dot glyph bitmap
// (resources/bitmaps/130.xpm, 224 glyphs for codes 0x20 to 0xFF in the
// assignment of docs/devanagari-bill.md) and sent as 8-dot columns with the
// bit-image and line-spacing commands; the bill goes through a spool file
// to the text printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vouprint/vouprn.h"

namespace model {
class CVoucher;
}

namespace vouprint {

// A monochrome picture: black[y * width + x] is 1 where the pixel is exactly black.
struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> black;
  bool Black(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && black[size_t(y) * size_t(width) + size_t(x)];
  }
};
// Reads an XPM image (the colour "#000000" is black); 1 on success.
int ParseXpm(const std::string& text, GlyphBitmap& out);

struct DeoGlyph {
  int32_t width = 0, lead = 0, trail = 0, first = 0;
};

class CDeoPrn {
 public:
  static constexpr int kGlyphs = 224;
  static constexpr int kColumnRoom = 4000;
  static constexpr int kScratch = 1000;
  static constexpr int kBitmapWidth = 2000, kBitmapHeight = 19;
  static constexpr int kDensity[8] = {60, 120, 120, 240, 80, 72, 90, 144};
  // The widest line (hundredths of an inch) whose dot columns one bit-image
  // command carries at the densest mode.
  static constexpr int kMaxLineWidth = 65535 * 100 / 240;

  // Builds the glyph table from the bitmap; 1 when all 224 glyphs were found
  // within it (the scan stops at its edge and at the column store's end).
  int LoadGlyphs(const GlyphBitmap& bmp);
  // Prints one bill; 1 when the printer took it.
  int PrintBill(const model::CVoucher& v, const VPrnFmt& f, CVouPrn::Outputs& out);
  // The bill's bytes, as PrintBill sends them.
  std::string BillBytes(const model::CVoucher& v, const VPrnFmt& f);

  // The steps a line passes through.
  void SetWidth(int width);
  void ClearLine(int mode, int density);
  static std::string ExpandCodes(const model::CVoucher& v, const std::string& text);
  int RenderText(int mode, const std::string& text);
  void PlaceText(int x, int field, const std::string& text, int align);
  void FlushLine(std::string& out);
  void PrintRule(std::string& out);
  static void WriteBitImage(std::string& out, const uint8_t* data, int n, int m);
  static void WriteLineFeed(std::string& out, int spacing);

  const DeoGlyph& Glyph(int code) const { return glyphs_[size_t(code - 0x20)]; }
  const std::vector<uint16_t>& Columns() const { return columns_; }
  const std::vector<uint8_t>& Scratch(int pass) const { return pass == 1 ? scratch1_ : scratch2_; }
  const std::vector<uint8_t>& Pass(int pass) const { return pass == 1 ? pass1_ : pass2_; }
  int Loaded() const { return loaded_; }

 private:
  std::array<DeoGlyph, kGlyphs> glyphs_{};
  std::vector<uint16_t> columns_;
  int loaded_ = 0;
  int32_t width_ = 0, density_ = 0, mode_ = 0;
  std::vector<uint8_t> pass1_, pass2_;
  std::vector<uint8_t> scratch1_ = std::vector<uint8_t>(kScratch), scratch2_ = std::vector<uint8_t>(kScratch);
};

// The program's one bill printer.
CDeoPrn& DeoPrn();

}  // namespace vouprint
