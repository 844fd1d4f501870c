// CStatn, the report stationery: the report format and the letterhead
// format of browser printing ("statnopt", one record of 80,320 bytes), their
// defaults, and the text of a band cell for text printers.
// Layout: docs/print-formats.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printing/bandrec.h"
#include "printing/prnctx.h"
#include "core/host/seam.h"
#include "core/store/recfile.h"

namespace printing {

// Border styles.
enum StatnBorder : int32_t {
  kBorderAsciiHorz = 0, kBorderAsciiBox = 1, kBorderGraphicHorz = 2, kBorderGraphicBox = 3, kBorderNone = 4,
};

struct StatnFormat {
  static constexpr size_t kSize = 40160;
  static constexpr size_t kWinOff = 0, kPrinterOff = 4, kPrinterWidth = 52, kBodyOff = 56, kWidthOff = 104,
                          kHeightOff = 108, kAlwaysCompOff = 112, kCompWiderOff = 116, kLeftOff = 120,
                          kRightOff = 124, kTopOff = 128, kBottomOff = 132, kAttrsOff = 136, kAltFillOff = 164,
                          kMakeOff = 168, kBorderOff = 172, kFirstHeaderOff = 176, kBandsOff = 180,
                          kPaperOff = 40152, kReservedOff = 40154, kLandscapeOff = 40156;

  int32_t windows = 0;
  std::string printer;
  RptBodyFont body;
  int32_t width = 80, height = 72;       // text printer: characters and lines
  int32_t alwaysCompressed = 0, compressWider = 1;
  int32_t left = 90, right = 40, top = 60, bottom = 60;  // hundredths of an inch
  RptFontAttrs attrs;                    // totals, titles, alternate lines
  int32_t altFill = 0;
  int32_t make = 0;                      // text printer type
  int32_t border = kBorderGraphicBox;
  int32_t firstHeader = 0;               // band 0 heads the first page
  std::array<Band, 3> bands{};           // first-page header, header, footer
  int16_t paper = 9;
  int32_t landscape = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const StatnFormat&) const = default;
};

constexpr size_t kStatnRecord = 2 * StatnFormat::kSize;

class CStatn {
 public:
  CStatn();
  StatnFormat& GetFormat(int n) { return formats_[n == 1 ? 1 : 0]; }

  // The system's default printer ("" when none): a format prints on it.
  core::Seam<std::string()> defaultPrinter{"Statn().defaultPrinter"};
  // The printers known to the system, for CheckPrinter.
  core::Seam<std::vector<std::string>()> printerNames{"Statn().printerNames"};

  void InitFormat(StatnFormat& f) const;
  void SetDefaults();
  // "statnopt" of the open company (none open: the defaults, no file).
  int Load();
  int CreateDefaults();
  // "statnopt" of a company folder that is not open, read as Load reads
  // it: one record, each format's texts ending in their fields, its kind of
  // printer, border and band line counts among those the formats know.
  static core::FileFault CheckFolder(const std::string& folder);
  int Save();
  // 1 for a text-printer format, or when the format's printer exists
  // (names compared without case); else 0.
  int CheckPrinter(const StatnFormat& f) const;

 private:
  std::array<StatnFormat, 2> formats_;
};

// The one stationery object of the program.
CStatn& Statn();

// A band cell for a text printer: its text expanded as band expressions and
// cut to `length`; `attr` 2 when the cell is bold; the result is the indent
// in characters at 10 per inch.
int GetBandCellText(const StatnFormat& f, int band, std::string& out, int length, int line, int cell,
                    const PrnCtx& ctx, int& attr);

}  // namespace printing
