// Codec, defaults and text-printer page arithmetic of the report format.
#include "printing/rptformat.h"

#include <algorithm>

#include "platform/sys/codec.h"
#include "printing/textprn.h"

namespace printing {

// These checks tie the offsets to the sizes of the nested records: four bands of 13,324 bytes run
// from 184 to 53,480. A nested record that changes size stops the build instead of moving the
// fields behind it in stored formats.
static_assert(RptFormat::kBandsOff + 4 * Band::kSize == RptFormat::kFlagsOff);
static_assert(RptFormat::kCopiesOff + 4 == RptFormat::kSize);
static_assert(RptFormat::kBodyFontOff + RptBodyFont::kSize == RptFormat::kLeftOff);
static_assert(RptFormat::kAttrsOff + RptFontAttrs::kSize == RptFormat::kMakeOff);
static_assert(kRptOptSize == 107008);

// Writes exactly kSize bytes at p, which the caller must provide. The fill comes first so that
// bytes no field covers, such as 26 and 27 before the attributes, are stored as zero.
void RptFormat::Store(uint8_t* p) const {
  std::fill(p, p + kSize, uint8_t(0));
  plat::PutI32(p, kWinOff, windows);
  plat::PutI32(p, kPaperOff, paper);
  plat::PutI32(p, kOrientOff, orientation);
  plat::PutI32(p, kQualityOff, quality);
  plat::PutI32(p, kUnused16Off, unused16);
  plat::PutI32(p, kUnused20Off, unused20);
  plat::PutU8(p, kDivHorzOff, divHorz);
  plat::PutU8(p, kDivVertOff, divVert);
  attrs.Store(p + kAttrsOff);
  plat::PutI32(p, kMakeOff, make);
  plat::PutI32(p, kPageLenOff, pageLen);
  plat::PutI32(p, kColModeOff, colMode);
  plat::PutStr(p, kPrinterOff, kPrinterWidth, printer);
  body.Store(p + kBodyFontOff);
  plat::PutI32(p, kLeftOff, left);
  plat::PutI32(p, kRightOff, right);
  plat::PutI32(p, kTopOff, top);
  plat::PutI32(p, kBottomOff, bottom);
  for (size_t i = 0; i < bands.size(); ++i) bands[i].Store(p + kBandsOff + i * Band::kSize);
  plat::PutU32(p, kFlagsOff, flags);
  plat::PutI32(p, kVertLinesOff, vertLines);
  plat::PutI32(p, kAsciiOff, ascii);
  plat::PutI32(p, kEconomyOff, economy);
  plat::PutI32(p, kContinuousOff, continuous);
  plat::PutI32(p, kCopiesOff, copies);
}

// Reads the same offsets as Store, so the two must change together. Values are taken as stored,
// without range checks; MeasureTextPage later refuses impossible margins and page lengths.
void RptFormat::Load(const uint8_t* p) {
  windows = plat::GetI32(p, kWinOff);
  paper = plat::GetI32(p, kPaperOff);
  orientation = plat::GetI32(p, kOrientOff);
  quality = plat::GetI32(p, kQualityOff);
  unused16 = plat::GetI32(p, kUnused16Off);
  unused20 = plat::GetI32(p, kUnused20Off);
  divHorz = plat::GetU8(p, kDivHorzOff);
  divVert = plat::GetU8(p, kDivVertOff);
  attrs.Load(p + kAttrsOff);
  make = plat::GetI32(p, kMakeOff);
  pageLen = plat::GetI32(p, kPageLenOff);
  colMode = plat::GetI32(p, kColModeOff);
  printer = plat::GetStr(p, kPrinterOff, kPrinterWidth);
  body.Load(p + kBodyFontOff);
  left = plat::GetI32(p, kLeftOff);
  right = plat::GetI32(p, kRightOff);
  top = plat::GetI32(p, kTopOff);
  bottom = plat::GetI32(p, kBottomOff);
  for (size_t i = 0; i < bands.size(); ++i) bands[i].Load(p + kBandsOff + i * Band::kSize);
  flags = plat::GetU32(p, kFlagsOff);
  vertLines = plat::GetI32(p, kVertLinesOff);
  ascii = plat::GetI32(p, kAsciiOff);
  economy = plat::GetI32(p, kEconomyOff);
  continuous = plat::GetI32(p, kContinuousOff);
  copies = plat::GetI32(p, kCopiesOff);
}

// Any n other than 0 gives the letterhead. A band count of -1 means that another band stands in
// for it, while 0 is a band that exists and has no lines.
RptFormat DefaultRptFormat(int n) {
  RptFormat f;
  f.attrs.totalBack = 0xFFFFFF;
  f.attrs.titleBack = 0xFFFFFF;
  f.attrs.altFill = 0xC0C0C0;
  using L = BandLine;
  auto line = [](int32_t size, int cell, const char* text, int32_t border = 0) -> L {
    return DefaultBandLine(size, cell, text, border);
  };
  if (n == 0) {
    SetBandLines(f.bands[0], {line(-12, 2, "{cname}"), line(-10, 2, "{caddr1} {caddr2}"),
                              line(-10, 2, "{caddr3} {caddr4}"), line(-10, 2, "{dateRange}"),
                              line(-12, 1, "{rptName}"), line(-10, 0, nullptr)});
    SetBandLines(f.bands[1], {line(-12, 2, "{cname}"), line(-10, 2, "{dateRange}"), line(-12, 1, "{rptName}"),
                              line(-10, 0, nullptr)});
    SetBandLines(f.bands[2], {line(-10, 0, nullptr), line(-10, 2, "Page : {pgno}")});
    f.bands[3].count = -1;
  } else {
    f.bands[0].count = -1;
    SetBandLines(f.bands[1], {line(-12, 2, "{cname}"), line(-10, 2, "{caddr1} {caddr2}"),
                              line(-10, 2, "{caddr3} {caddr4}", kBorderBottom), line(-10, 0, nullptr)});
    f.bands[2].count = 0;
    f.bands[3].count = -1;
  }
  return f;
}

// The -1 substitutions come before the larger footer is chosen, so a last footer that is missing
// counts with the footer's height. Footers of 2 and 5 lines both reserve 5, which keeps the body
// the same length whichever footer closes the page.
void TextBandHeights(const RptFormat& f, int h[4]) {
  for (int i = 0; i < 4; ++i) h[i] = f.bands[size_t(i)].Used();
  if (f.bands[0].count == -1) h[0] = h[1];
  if (f.bands[3].count == -1) h[3] = h[2];
  int foot = std::max(h[2], h[3]);
  h[2] = h[3] = foot;
}

// Both ends are allowed, so the widest usable margin is 6 quarters, or one and a half inches.
bool RptMarginsUsable(const RptFormat& f) {
  auto margin = [](int32_t q) { return q >= 0 && q <= 6; };
  return margin(f.left) && margin(f.right) && margin(f.top) && margin(f.bottom);
}

void MeasureTextPage(const RptFormat& f, bool compressed, TextPageMetrics& m) {
  TextBandHeights(f, m.bandLines);
  // Margins of 0 to 6 quarter inches and pages of up to 200 lines (or roll
  // paper) are all a format can hold; anything else is a damaged format
  // whose page has no room, never a page of millions of blank lines.
  if (!RptMarginsUsable(f) || (f.pageLen != -1 && (f.pageLen < 1 || f.pageLen > kMaxPageLines))) {
    m.leftChars = m.columns = m.topLines = m.bottomLines = m.bodyLines = 0;
    return;
  }
  // Characters per inch turn quarter inches into whole characters, rounded down: a left margin of
  // 3 is 3 * 10 / 4 = 7 characters, or 12 in compressed print.
  int perInch = compressed ? 17 : 10;
  m.leftChars = f.left * perInch / 4;
  m.columns = ColumnModeWidth(f.colMode, compressed) - m.leftChars - f.right * perInch / 4;
  // Economy print puts twice the lines on an inch, so the margins here and the page length below
  // are both doubled.
  int linesPerInch = f.economy ? 12 : 6;
  m.bottomLines = f.bottom * linesPerInch / 4;
  m.topLines = f.top * linesPerInch / 4;
  // Roll paper has no page end to count down to; its margins and columns are already set at this
  // point.
  if (f.pageLen == -1) {
    m.bodyLines = -1;
    return;
  }
  // With 72 lines, a first header of 6, a footer of 2 and margins of 3 lines each, 58 body lines
  // remain. Paper that is not continuous gives up one more, leaving 57.
  m.bodyLines = f.pageLen * (f.economy ? 2 : 1) - m.bandLines[0] - m.bandLines[2] - m.topLines - m.bottomLines;
  if (!f.continuous) --m.bodyLines;
}

}  // namespace printing
