// The band record of header and footer lines (a band of up to 30 lines of
// three template cells) and the report font record, embedded byte for byte
// in the report and stationery formats. Layout: docs/print-formats.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace printing {

// Cell flags.
enum CellFlags : int32_t {
  kCellVCenter = 0x2, kCellBold = 0x8, kCellItalic = 0x10, kCellUnderline = 0x20, kCellTop = 0x40,
  kCellBottom = 0x100,
};
// Line border bits.
enum BorderBits : int32_t { kBorderTop = 1, kBorderBottom = 2, kBorderLeft = 4, kBorderRight = 8 };

struct BandCell {
  static constexpr size_t kSize = 144;
  static constexpr size_t kSizeOff = 0, kFaceOff = 4, kFaceWidth = 40, kColorOff = 44, kFlagsOff = 48,
                          kIndentOff = 52, kTextOff = 56, kTextWidth = 84, kLogoOff = 140;
  int32_t size = -12;        // negative points, -72 to -6; 0 no size
  std::string face = "Arial";
  uint32_t color = 0;        // 0x00BBGGRR
  int32_t flags = kCellBottom;
  int32_t indent = 0;        // hundredths of an inch
  std::string text;          // a template, at most 83 bytes
  int32_t logo = 0;          // 0 none, 1 to 3

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const BandCell&) const = default;
};

struct BandLine {
  static constexpr size_t kSize = 444;
  static constexpr size_t kCellsOff = 0, kBackOff = 432, kBorderOff = 436, kHeightOff = 440;
  std::array<BandCell, 3> cells{};  // left, centred, right
  uint32_t back = 0xFFFFFF;
  int32_t border = 0;
  int32_t height = 0;               // device units, computed before drawing

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const BandLine&) const = default;
};

struct Band {
  static constexpr size_t kSize = 13324;
  static constexpr int kMaxLines = 30;
  static constexpr int kDesignerMaxLines = 29;
  static constexpr size_t kCountOff = 0, kLinesOff = 4;
  int32_t count = 0;                // 0 to 30; -1 the format does not use the band
  std::array<BandLine, kMaxLines> lines{};

  // The lines in use: 0 for -1 and below, at most 30.
  int Used() const { return count < 0 ? 0 : count > kMaxLines ? kMaxLines : count; }
  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const Band&) const = default;
};

// A default line of a format's band: three (size, text) pairs, the rest as a new line.
// A default line with one text in cell 0 (left), 1 (centre) or 2 (right) and
// the line's border bits; the band made of such lines.
BandLine DefaultBandLine(int32_t size, int cell, const char* text, int32_t border = 0);
void SetBandLines(Band& band, std::initializer_list<BandLine> lines);
BandLine MakeBandLine(int32_t size0, const char* text0, int32_t size1, const char* text1, int32_t size2,
                      const char* text2);

// Body font of the report font record (48 bytes).
struct RptBodyFont {
  static constexpr size_t kSize = 48;
  static constexpr size_t kSizeOff = 0, kFaceOff = 4, kFaceWidth = 40, kColorOff = 44;
  int32_t size = -10;
  std::string face = "Arial";
  uint32_t color = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const RptBodyFont&) const = default;
};

// Style bits of titles and totals.
enum RptStyleBits : uint32_t { kRptBold = 0x10000000, kRptItalic = 0x08000000 };

// Title and total attributes of the report font record (28 bytes).
struct RptFontAttrs {
  static constexpr size_t kSize = 28;
  static constexpr size_t kTotalBackOff = 0, kTitleBackOff = 4, kAltFillOff = 8, kTotalColorOff = 12,
                          kTitleColorOff = 16, kTotalStyleOff = 20, kTitleStyleOff = 24;
  uint32_t totalBack = 0, titleBack = 0, altFill = 0, totalColor = 0, titleColor = 0;
  uint32_t totalStyle = 0, titleStyle = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const RptFontAttrs&) const = default;
};

}  // namespace printing
