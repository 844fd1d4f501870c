// The report format record (53,504 bytes; "rptopt" holds the report format
// and the letterhead format, 107,008 bytes) with its defaults, and the page
// measurements of a text printer derived from it. Layout: docs/print-formats.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "printing/bandrec.h"

namespace printing {

// RptFormat::flags.
enum RptFlags : uint32_t { kRfAltFill = 1, kRfFitWidth = 2, kRfHorzLines = 4 };

struct RptFormat {
  static constexpr size_t kSize = 53504;
  static constexpr size_t kWinOff = 0, kPaperOff = 4, kOrientOff = 8, kQualityOff = 12, kUnused16Off = 16,
                          kUnused20Off = 20, kDivHorzOff = 24, kDivVertOff = 25, kAttrsOff = 28, kMakeOff = 56,
                          kPageLenOff = 60, kColModeOff = 64, kPrinterOff = 68, kPrinterWidth = 52,
                          kBodyFontOff = 120, kLeftOff = 168, kRightOff = 172, kTopOff = 176, kBottomOff = 180,
                          kBandsOff = 184, kFlagsOff = 53480, kVertLinesOff = 53484, kAsciiOff = 53488,
                          kEconomyOff = 53492, kContinuousOff = 53496, kCopiesOff = 53500;
  enum BandId { kFirstHeader = 0, kHeader = 1, kFooter = 2, kLastFooter = 3 };

  int32_t windows = 0;       // 1 page printer, 0 text printer
  int32_t paper = 9;         // 0 the driver's choice
  int32_t orientation = 1;   // 1 portrait, 2 landscape
  int32_t quality = -3;
  int32_t unused16 = 800, unused20 = 1100;
  uint8_t divHorz = 0, divVert = 0;
  RptFontAttrs attrs;        // at 28: the title and total attributes
  int32_t make = 0;          // text printer make
  int32_t pageLen = 72;      // lines; -1 roll paper
  int32_t colMode = 2;
  std::string printer;       // page printer name
  RptBodyFont body;          // at 120
  int32_t left = 3, right = 1, top = 2, bottom = 2;  // quarter inches
  std::array<Band, 4> bands{};
  uint32_t flags = kRfFitWidth | kRfHorzLines;
  int32_t vertLines = 0, ascii = 0, economy = 0, continuous = 1, copies = 1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const RptFormat&) const = default;
};

constexpr size_t kRptOptSize = 2 * RptFormat::kSize;

// The defaults of format 0 (report) or 1 (letterhead), printer name empty.
RptFormat DefaultRptFormat(int n);

// The longest text page a format holds (a custom length of 25 to 200 lines).
constexpr int32_t kMaxPageLines = 200;

// Page measurements of a text printer, in characters and lines.
struct TextPageMetrics {
  int columns = 0;        // characters per line after the margins
  int leftChars = 0;      // left margin in characters
  int topLines = 0, bottomLines = 0;
  int bandLines[4] = {};  // heights of bands 0 to 3 after the substitutions
  int bodyLines = 0;      // body lines per page; -1 roll paper
};

// Text-printer band heights: line counts; a missing first header takes the
// header's, a missing last footer the footer's; both footers the larger.
void TextBandHeights(const RptFormat& f, int heights[4]);
// Margins of 0 to 6 quarter inches; others belong to a damaged format.
bool RptMarginsUsable(const RptFormat& f);
void MeasureTextPage(const RptFormat& f, bool compressed, TextPageMetrics& m);

}  // namespace printing
