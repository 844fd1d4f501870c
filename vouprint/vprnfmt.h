// vPrnFmt: the 17,012-byte voucher printing format record of "vprn", its
// sections, texts and columns, and the Devanagari bill part. Fixed parts are
// read and written field by field at their offsets (docs/vprn-format.md);
// the heap strings and text arrays travel in the file's strings part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vouprint/prnfont.h"

namespace vouprint {

using VPrnFont = PrnFont;

// Output kinds.
enum VPrnKind : int32_t { kFmtText = 0, kFmtGraphic = 1, kFmtTextCompress = 2, kFmtHtml = 3, kFmtDeo = 4 };
// Loop types of a body section.
enum VPrnLoop : int32_t {
  kLoopNone = 0, kLoopAccEnt, kLoopItemEmt, kLoopSundEnt, kLoopAccButFirst, kLoopItemsDr, kLoopItemsCr,
};
constexpr int32_t kLogoText = 255;

struct VPrnText {
  static constexpr size_t kSize = 120;
  int32_t xPos = 0, yPos = 0, width = 0;
  int32_t height = 1;  // -1: as many lines as the text needs
  std::string text;
  VPrnFont font;
  int32_t logoId = kLogoText;

  void Encode(uint8_t* p) const;
  void Decode(const uint8_t* p);
  bool operator==(const VPrnText&) const = default;
};

struct VPrnSection {
  static constexpr size_t kSize = 20;
  static constexpr int kMaxTexts = 100;
  int32_t height = 0;
  std::vector<VPrnText> texts;
  int32_t loopType = kLoopNone;
  int32_t top = 0;

  // nStr is texts.size(); Decode leaves the count in `count` for the strings part.
  void Encode(uint8_t* p) const;
  void Decode(const uint8_t* p, int32_t& count);
  bool operator==(const VPrnSection&) const = default;
};

struct VPrnColumn {
  static constexpr size_t kSize = 20;
  int32_t width = 0;
  std::string title, total, carry;
  int32_t align = PrnFont::kAlignLeft;

  void Encode(uint8_t* p) const;
  void Decode(const uint8_t* p);
  bool operator==(const VPrnColumn&) const = default;
};

// The Devanagari bill part (bytes 3868 to 17011).
struct DeoLine {
  static constexpr size_t kSize = 312;
  static constexpr size_t kTextWidth = 100;
  std::string left, centre, right;  // at most 99 bytes each
  int32_t mode = 0, density = 0, roman = 0;
  bool operator==(const DeoLine&) const = default;
};
struct DeoColumn {
  static constexpr size_t kSize = 108;
  std::string title;
  int32_t enabled = 0, width = 0;
  bool operator==(const DeoColumn&) const = default;
};
struct DeoPart {
  static constexpr int kMaxLines = 20;
  enum Col { kSerial = 0, kItem, kQty, kRate, kAmount, kColCount };
  int32_t nHeader = 0;
  std::array<DeoLine, kMaxLines> header{};
  int32_t nFooter = 0;
  std::array<DeoLine, kMaxLines> footer{};
  std::array<DeoColumn, kColCount> columns{};
  std::string totalTitle;
  int32_t tableMode = 0, tableDensity = 0, pageWidth = 0, qtyTotal = 0;
  bool operator==(const DeoPart&) const = default;
};

struct VPrnFmt {
  static constexpr size_t kSize = 17012;
  static constexpr int kMaxSurface = 10, kMaxColumn = 30, kMaxCopies = 10;
  static constexpr size_t kNameWidth = 52, kExprWidth = 2001, kCopyWidth = 51, kPrinterWidth = 52;
  // Field offsets.
  static constexpr size_t kOffName = 0, kOffInUse = 52, kOffExpr = 56, kOffAppliesType = 2060,
      kOffApplId = 2064, kOffIsJit = 2068, kOffIsAsk = 2072, kOffIsBottomLoop = 2076, kOffPrompt = 2080,
      kOffWidth = 2132, kOffHeight = 2136, kOffIsBorder = 2140, kOffIsVertical = 2144, kOffIsTotal = 2148,
      kOffIsCarry = 2152, kOffTylHeight = 2156, kOffFormat = 2160, kOffHeader = 2164, kOffFooter = 2184,
      kOffHeaderFirst = 2204, kOffFooterLast = 2224, kOffPaperSize = 2244, kOffIsLandscape = 2248,
      kOffIsDiffHdr = 2252, kOffIsDiffFtr = 2256, kOffNSurface = 2260, kOffSurface = 2264,
      kOffNColumn = 2464, kOffXOffset = 2468, kOffColumn = 2472, kOffPrinter = 3072, kOffTxtPrnType = 3124,
      kOffIsAscBorder = 3128, kOffTitleFont = 3132, kOffTotalFont = 3228, kOffHtml = 3324,
      kOffHtmLoopType = 3344, kOffNHtmlDet = 3348, kOffNCopies = 3352, kOffCopyName = 3356, kOffDeo = 3868,
      kOffDeoNHeader = 3868, kOffDeoHeader = 3872, kOffDeoNFooter = 10112, kOffDeoFooter = 10116,
      kOffDeoColumns = 16356, kOffDeoTotalTitle = 16896, kOffDeoTableMode = 16996, kOffDeoTableDensity = 17000,
      kOffDeoPageWidth = 17004, kOffDeoQtyTotal = 17008;
  enum Html { kHtmlHdr = 0, kHtmlFtr, kHtmlAcc, kHtmlItem, kHtmlBlank, kHtmlCount };

  std::string name;  // at most 51 characters
  int32_t inUse = 0;
  std::string expr;  // at most 2000 characters
  int32_t appliesType = 0, applId = 0, isJit = 0, isAsk = 0, isBottomLoop = 0;
  std::string prompt;
  int32_t width = 0, height = 0, isBorder = 0, isVertical = 0, isTotal = 0, isCarry = 0, tylHeight = 0;
  int32_t format = kFmtText;
  VPrnSection header, footer, headerFirst, footerLast;
  int32_t paperSize = 0, isLandscape = 0, isDiffHdr = 0, isDiffFtr = 0;
  std::vector<VPrnSection> surface;  // nSurface, at most 10
  int32_t xOffset = 0;
  std::vector<VPrnColumn> column;    // nColumn, at most 30
  std::string printer;
  int32_t txtPrnType = 0, isAscBorder = 0;
  VPrnFont titleFont, totalFont;
  std::array<std::string, kHtmlCount> html{};
  int32_t htmLoopType = 0, nHtmlDet = 0, nCopies = 1;
  std::array<std::string, kMaxCopies> copyName{};
  DeoPart deo;

  // The fixed 17,012 bytes; the heap parts are written as zero pointers.
  void Encode(uint8_t* p) const;
  // Reads the fixed bytes. Counts (texts per section, surfaces, columns)
  // are returned as stored, for the strings part to check and read.
  struct Counts {
    int32_t nSurface = 0, nColumn = 0;
    std::array<int32_t, 4 + kMaxSurface> nStr{};  // header, footer, headerFirst, footerLast, surfaces
  };
  void Decode(const uint8_t* p, Counts& counts);
  // The sections in the order of the strings part.
  std::vector<VPrnSection*> Sections();

  // The largest page the format options give (2,500 columns; 1,500 lines
  // with a landscape custom paper), the most detail lines of an HTML page the
  // HTML format dialog takes, and a font size past any printer's.
  static constexpr int32_t kMaxPageWidth = 2500, kMaxPageLines = 1500, kMaxHtmlDet = 999, kMaxFontSize = 1000;
  // Brings every coordinate, size and count within those limits (a height
  // of -1, "as needed" or continuous, is kept), so that layout arithmetic
  // cannot overflow and no output grows without end. Run wherever a format
  // enters: the file, an import, the designer, and the print engine itself.
  void Bound();
  bool operator==(const VPrnFmt&) const = default;
};

}  // namespace vouprint
