// Field-by-field codecs of the band, line, cell and report font records.
#include "printing/bandrec.h"

#include "platform/sys/codec.h"

namespace printing {

// Moves band and font records between structs and byte images at fixed offsets. A band hands each
// line its slice of the buffer and a line does the same for its cells, so each level needs only a
// pointer to its own start. Load reads the offsets Store writes, so the two must change together.
// The helpers that make lines and bands work in memory only.
static_assert(BandCell::kLogoOff + 4 == BandCell::kSize);
static_assert(BandCell::kTextOff + BandCell::kTextWidth == BandCell::kLogoOff);
// Three cells of 144 bytes end at 432, where the line's own fields start; an offset or size
// changed alone stops the build.
static_assert(3 * BandCell::kSize == BandLine::kBackOff);
static_assert(BandLine::kHeightOff + 4 == BandLine::kSize);
static_assert(Band::kLinesOff + Band::kMaxLines * BandLine::kSize == Band::kSize);
static_assert(RptBodyFont::kColorOff + 4 == RptBodyFont::kSize);
static_assert(RptFontAttrs::kTitleStyleOff + 4 == RptFontAttrs::kSize);

void BandCell::Store(uint8_t* p) const {
  plat::PutI32(p, kSizeOff, size);
  plat::PutStr(p, kFaceOff, kFaceWidth, face);
  plat::PutU32(p, kColorOff, color);
  plat::PutI32(p, kFlagsOff, flags);
  plat::PutI32(p, kIndentOff, indent);
  plat::PutStr(p, kTextOff, kTextWidth, text);
  plat::PutI32(p, kLogoOff, logo);
}

void BandCell::Load(const uint8_t* p) {
  size = plat::GetI32(p, kSizeOff);
  face = plat::GetStr(p, kFaceOff, kFaceWidth);
  color = plat::GetU32(p, kColorOff);
  flags = plat::GetI32(p, kFlagsOff);
  indent = plat::GetI32(p, kIndentOff);
  text = plat::GetStr(p, kTextOff, kTextWidth);
  logo = plat::GetI32(p, kLogoOff);
}

void BandLine::Store(uint8_t* p) const {
  for (size_t i = 0; i < cells.size(); ++i) cells[i].Store(p + kCellsOff + i * BandCell::kSize);
  plat::PutU32(p, kBackOff, back);
  plat::PutI32(p, kBorderOff, border);
  plat::PutI32(p, kHeightOff, height);
}

void BandLine::Load(const uint8_t* p) {
  for (size_t i = 0; i < cells.size(); ++i) cells[i].Load(p + kCellsOff + i * BandCell::kSize);
  back = plat::GetU32(p, kBackOff);
  border = plat::GetI32(p, kBorderOff);
  height = plat::GetI32(p, kHeightOff);
}

void Band::Store(uint8_t* p) const {
  plat::PutI32(p, kCountOff, count);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].Store(p + kLinesOff + i * BandLine::kSize);
}

void Band::Load(const uint8_t* p) {
  // Kept as read, so -1 survives a load and store; Used() does the clamping.
  count = plat::GetI32(p, kCountOff);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].Load(p + kLinesOff + i * BandLine::kSize);
}

BandLine MakeBandLine(int32_t size0, const char* text0, int32_t size1, const char* text1, int32_t size2,
                      const char* text2) {
  BandLine line;
  const int32_t sizes[] = {size0, size1, size2};
  const char* texts[] = {text0, text1, text2};
  for (size_t i = 0; i < 3; ++i) {
    line.cells[i].size = sizes[i];
    // A null text becomes an empty one, since a std::string must not be assigned a null pointer.
    line.cells[i].text = texts[i] ? texts[i] : "";
  }
  return line;
}

void RptBodyFont::Store(uint8_t* p) const {
  plat::PutI32(p, kSizeOff, size);
  plat::PutStr(p, kFaceOff, kFaceWidth, face);
  plat::PutU32(p, kColorOff, color);
}

void RptBodyFont::Load(const uint8_t* p) {
  size = plat::GetI32(p, kSizeOff);
  face = plat::GetStr(p, kFaceOff, kFaceWidth);
  color = plat::GetU32(p, kColorOff);
}

void RptFontAttrs::Store(uint8_t* p) const {
  plat::PutU32(p, kTotalBackOff, totalBack);
  plat::PutU32(p, kTitleBackOff, titleBack);
  plat::PutU32(p, kAltFillOff, altFill);
  plat::PutU32(p, kTotalColorOff, totalColor);
  plat::PutU32(p, kTitleColorOff, titleColor);
  plat::PutU32(p, kTotalStyleOff, totalStyle);
  plat::PutU32(p, kTitleStyleOff, titleStyle);
}

void RptFontAttrs::Load(const uint8_t* p) {
  totalBack = plat::GetU32(p, kTotalBackOff);
  titleBack = plat::GetU32(p, kTitleBackOff);
  altFill = plat::GetU32(p, kAltFillOff);
  totalColor = plat::GetU32(p, kTotalColorOff);
  titleColor = plat::GetU32(p, kTitleColorOff);
  totalStyle = plat::GetU32(p, kTotalStyleOff);
  titleStyle = plat::GetU32(p, kTitleStyleOff);
}

BandLine DefaultBandLine(int32_t size, int cell, const char* text, int32_t border) {
  // All three cells get the size, also those left without text.
  BandLine line = MakeBandLine(size, nullptr, size, nullptr, size, nullptr);
  // A null text or a cell outside 0 to 2 leaves the line empty but keeps its size and border.
  if (text && cell >= 0 && cell < 3) line.cells[size_t(cell)].text = text;
  line.border = border;
  return line;
}

void SetBandLines(Band& band, std::initializer_list<BandLine> lines) {
  // Resets the lines past the new list to defaults; Store and operator== cover all 30, so old ones
  // would otherwise show up there.
  band = Band{};
  band.count = int32_t(lines.size());
  size_t i = 0;
  for (const BandLine& l : lines) band.lines[i++] = l;
}

}  // namespace printing
