// Field codecs of vPrnFmt and its parts.
#include "vouprint/vprnfmt.h"

#include <cstring>

#include "platform/sys/codec.h"

namespace vouprint {

using namespace plat;

// Converts a voucher print format between its in-memory form and a fixed 17,012-byte record, and
// brings its values within limits that layout can rely on. Encode writes each field at its own
// offset, with zeros where the record holds pointers. Decode goes the other way, but returns the
// text, surface and column counts exactly as stored and leaves the heap strings empty for a later
// step to fill. Bound works on the object alone, so it can run on a format from any source. These
// asserts tie the offsets to the part sizes, so a changed size stops the build.
static_assert(VPrnText::kSize == 20 + PrnFont::kSize + 4);
static_assert(VPrnFmt::kOffSurface + VPrnFmt::kMaxSurface * VPrnSection::kSize == VPrnFmt::kOffNColumn);
static_assert(VPrnFmt::kOffColumn + VPrnFmt::kMaxColumn * VPrnColumn::kSize == VPrnFmt::kOffPrinter);
static_assert(VPrnFmt::kOffTotalFont + PrnFont::kSize == VPrnFmt::kOffHtml);
// Ten names of 51 bytes take 510 bytes, ending at 3866; the two extra bytes bring the next part to
// 3868, a multiple of four.
static_assert(VPrnFmt::kOffCopyName + VPrnFmt::kMaxCopies * VPrnFmt::kCopyWidth + 2 == VPrnFmt::kOffDeo);
static_assert(VPrnFmt::kOffDeoHeader + DeoPart::kMaxLines * DeoLine::kSize == VPrnFmt::kOffDeoNFooter);
static_assert(VPrnFmt::kOffDeoColumns + DeoPart::kColCount * DeoColumn::kSize == VPrnFmt::kOffDeoTotalTitle);
static_assert(VPrnFmt::kOffDeoQtyTotal + 4 == VPrnFmt::kSize);

namespace {

// Replaces an out-of-range value with the fallback instead of the nearest limit, which suits codes
// where a neighbouring value would mean something else. With limits 0 to 7 and fallback 0, a 9
// becomes 0, not 7.
int32_t Bounded(int32_t v, int32_t lo, int32_t hi, int32_t fallback) { return v < lo || v > hi ? fallback : v; }

void EncodeDeoLine(uint8_t* p, const DeoLine& l) {
  PutStr(p, 0, DeoLine::kTextWidth, l.left);
  PutStr(p, 100, DeoLine::kTextWidth, l.centre);
  PutStr(p, 200, DeoLine::kTextWidth, l.right);
  PutI32(p, 300, l.mode);
  PutI32(p, 304, l.density);
  PutI32(p, 308, l.roman);
}

void DecodeDeoLine(const uint8_t* p, DeoLine& l) {
  l.left = GetStr(p, 0, DeoLine::kTextWidth);
  l.centre = GetStr(p, 100, DeoLine::kTextWidth);
  l.right = GetStr(p, 200, DeoLine::kTextWidth);
  l.mode = Bounded(GetI32(p, 300), 0, 3, 0);
  l.density = Bounded(GetI32(p, 304), 0, 7, 0);
  // Any nonzero value is stored as 1, so two records that hold 1 and 2 here decode to equal lines.
  l.roman = GetI32(p, 308) ? 1 : 0;
}

}  // namespace

void VPrnText::Encode(uint8_t* p) const {
  PutI32(p, 0, xPos);
  PutI32(p, 4, yPos);
  PutI32(p, 8, width);
  PutI32(p, 12, height);
  // The string itself is not part of these 120 bytes. The slot is zeroed because a memory address
  // has no meaning in a stored record.
  PutI32(p, 16, 0);  // text pointer
  font.Encode(p + 20);
  PutI32(p, 116, logoId);
}

// Leaves text as it was, since the fixed bytes carry no characters; the caller supplies them
// separately.
void VPrnText::Decode(const uint8_t* p) {
  xPos = GetI32(p, 0);
  yPos = GetI32(p, 4);
  width = GetI32(p, 8);
  height = GetI32(p, 12);
  font.Decode(p + 20);
  logoId = GetI32(p, 116);
  // Accepts 0, 1, 2 and 255. Anything else, such as 3 or -1, becomes 255, which marks the entry as
  // text.
  if (logoId < 0 || (logoId > 2 && logoId != kLogoText)) logoId = kLogoText;
}

void VPrnSection::Encode(uint8_t* p) const {
  PutI32(p, 0, height);
  // The count comes from the vector, so encoding a section after Decode but before its texts are
  // filled in would write zero.
  PutI32(p, 4, int32_t(texts.size()));
  PutI32(p, 8, 0);  // text array pointer
  PutI32(p, 12, loopType);
  PutI32(p, 16, top);
}

// Hands the stored text count back unchecked and empties texts, so the two disagree until the
// caller has validated the count and read that many.
void VPrnSection::Decode(const uint8_t* p, int32_t& count) {
  height = GetI32(p, 0);
  count = GetI32(p, 4);
  texts.clear();
  loopType = Bounded(GetI32(p, 12), kLoopNone, kLoopItemsCr, kLoopNone);
  top = GetI32(p, 16);
}

void VPrnColumn::Encode(uint8_t* p) const {
  PutI32(p, 0, width);
  // Bytes 4 to 15 are the pointer slots of the three strings, which are kept outside the fixed
  // record.
  PutI32(p, 4, 0);
  PutI32(p, 8, 0);
  PutI32(p, 12, 0);
  PutI32(p, 16, align);
}

void VPrnColumn::Decode(const uint8_t* p) {
  width = GetI32(p, 0);
  title.clear();
  total.clear();
  carry.clear();
  align = GetI32(p, 16);
}

// The order matches Counts::nStr: four fixed sections first, then surface i at index 4 + i. The
// pointers reach into the surface vector, so resizing it makes them invalid.
std::vector<VPrnSection*> VPrnFmt::Sections() {
  std::vector<VPrnSection*> out{&header, &footer, &headerFirst, &footerLast};
  for (VPrnSection& s : surface) out.push_back(&s);
  return out;
}

void VPrnFmt::Encode(uint8_t* p) const {
  // Clears the bytes no later line writes, such as the five html pointer slots at 3324 to 3343 and
  // the gaps after odd-length strings, so equal formats give equal records.
  std::memset(p, 0, kSize);
  PutStr(p, kOffName, kNameWidth, name);
  PutI32(p, kOffInUse, inUse);
  PutStr(p, kOffExpr, kExprWidth, expr);
  PutI32(p, kOffAppliesType, appliesType);
  PutI32(p, kOffApplId, applId);
  PutI32(p, kOffIsJit, isJit);
  PutI32(p, kOffIsAsk, isAsk);
  PutI32(p, kOffIsBottomLoop, isBottomLoop);
  PutStr(p, kOffPrompt, kNameWidth, prompt);
  PutI32(p, kOffWidth, width);
  PutI32(p, kOffHeight, height);
  PutI32(p, kOffIsBorder, isBorder);
  PutI32(p, kOffIsVertical, isVertical);
  PutI32(p, kOffIsTotal, isTotal);
  PutI32(p, kOffIsCarry, isCarry);
  PutI32(p, kOffTylHeight, tylHeight);
  PutI32(p, kOffFormat, format);
  header.Encode(p + kOffHeader);
  footer.Encode(p + kOffFooter);
  headerFirst.Encode(p + kOffHeaderFirst);
  footerLast.Encode(p + kOffFooterLast);
  PutI32(p, kOffPaperSize, paperSize);
  PutI32(p, kOffIsLandscape, isLandscape);
  PutI32(p, kOffIsDiffHdr, isDiffHdr);
  PutI32(p, kOffIsDiffFtr, isDiffFtr);
  PutI32(p, kOffNSurface, int32_t(surface.size()));
  // Element i starts at 2264 + 20 * i, so surface 3 is at 2324. Stopping at kMaxSurface keeps the
  // writes from running into the column count at 2464.
  for (size_t i = 0; i < surface.size() && i < size_t(kMaxSurface); ++i)
    surface[i].Encode(p + kOffSurface + i * VPrnSection::kSize);
  PutI32(p, kOffNColumn, int32_t(column.size()));
  PutI32(p, kOffXOffset, xOffset);
  for (size_t i = 0; i < column.size() && i < size_t(kMaxColumn); ++i)
    column[i].Encode(p + kOffColumn + i * VPrnColumn::kSize);
  PutStr(p, kOffPrinter, kPrinterWidth, printer);
  PutI32(p, kOffTxtPrnType, txtPrnType);
  PutI32(p, kOffIsAscBorder, isAscBorder);
  titleFont.Encode(p + kOffTitleFont);
  totalFont.Encode(p + kOffTotalFont);
  PutI32(p, kOffHtmLoopType, htmLoopType);
  PutI32(p, kOffNHtmlDet, nHtmlDet);
  PutI32(p, kOffNCopies, nCopies);
  for (size_t i = 0; i < copyName.size(); ++i) PutStr(p, kOffCopyName + i * kCopyWidth, kCopyWidth, copyName[i]);
  PutI32(p, kOffDeoNHeader, deo.nHeader);
  // All 20 lines are written whatever nHeader says, so lines past the count survive a save and a
  // load.
  for (size_t i = 0; i < deo.header.size(); ++i) EncodeDeoLine(p + kOffDeoHeader + i * DeoLine::kSize, deo.header[i]);
  PutI32(p, kOffDeoNFooter, deo.nFooter);
  for (size_t i = 0; i < deo.footer.size(); ++i) EncodeDeoLine(p + kOffDeoFooter + i * DeoLine::kSize, deo.footer[i]);
  for (size_t i = 0; i < deo.columns.size(); ++i) {
    uint8_t* c = p + kOffDeoColumns + i * DeoColumn::kSize;
    PutStr(c, 0, 100, deo.columns[i].title);
    PutI32(c, 100, deo.columns[i].enabled);
    PutI32(c, 104, deo.columns[i].width);
  }
  PutStr(p, kOffDeoTotalTitle, 100, deo.totalTitle);
  PutI32(p, kOffDeoTableMode, deo.tableMode);
  PutI32(p, kOffDeoTableDensity, deo.tableDensity);
  PutI32(p, kOffDeoPageWidth, deo.pageWidth);
  PutI32(p, kOffDeoQtyTotal, deo.qtyTotal);
}

// Starts from a default object so that nothing from an earlier format remains, including the html
// strings, which the fixed bytes cannot supply.
void VPrnFmt::Decode(const uint8_t* p, Counts& counts) {
  *this = VPrnFmt{};
  name = GetStr(p, kOffName, kNameWidth);
  inUse = GetI32(p, kOffInUse) ? 1 : 0;
  expr = GetStr(p, kOffExpr, kExprWidth);
  appliesType = Bounded(GetI32(p, kOffAppliesType), 0, 2, 0);
  applId = GetI32(p, kOffApplId);
  isJit = GetI32(p, kOffIsJit);
  isAsk = GetI32(p, kOffIsAsk);
  isBottomLoop = GetI32(p, kOffIsBottomLoop);
  prompt = GetStr(p, kOffPrompt, kNameWidth);
  width = GetI32(p, kOffWidth);
  height = GetI32(p, kOffHeight);
  isBorder = GetI32(p, kOffIsBorder);
  isVertical = GetI32(p, kOffIsVertical);
  isTotal = GetI32(p, kOffIsTotal);
  isCarry = GetI32(p, kOffIsCarry);
  tylHeight = GetI32(p, kOffTylHeight);
  format = Bounded(GetI32(p, kOffFormat), kFmtText, kFmtDeo, kFmtText);
  header.Decode(p + kOffHeader, counts.nStr[0]);
  footer.Decode(p + kOffFooter, counts.nStr[1]);
  headerFirst.Decode(p + kOffHeaderFirst, counts.nStr[2]);
  footerLast.Decode(p + kOffFooterLast, counts.nStr[3]);
  // Header and footers never loop.
  for (VPrnSection* s : {&header, &footer, &headerFirst, &footerLast}) s->loopType = kLoopNone;
  paperSize = GetI32(p, kOffPaperSize);
  isLandscape = GetI32(p, kOffIsLandscape);
  isDiffHdr = GetI32(p, kOffIsDiffHdr);
  isDiffFtr = GetI32(p, kOffIsDiffFtr);
  counts.nSurface = GetI32(p, kOffNSurface);
  // A count outside 0 to 10 gives no surfaces at all, while counts.nSurface keeps the stored
  // number for the caller to check. A stored 11 leaves surface empty and is returned as 11.
  const int32_t ns = counts.nSurface < 0 || counts.nSurface > kMaxSurface ? 0 : counts.nSurface;
  surface.resize(size_t(ns));
  for (int32_t i = 0; i < ns; ++i)
    surface[size_t(i)].Decode(p + kOffSurface + size_t(i) * VPrnSection::kSize, counts.nStr[size_t(4 + i)]);
  counts.nColumn = GetI32(p, kOffNColumn);
  xOffset = GetI32(p, kOffXOffset);
  const int32_t nc = counts.nColumn < 0 || counts.nColumn > kMaxColumn ? 0 : counts.nColumn;
  column.resize(size_t(nc));
  for (int32_t i = 0; i < nc; ++i) column[size_t(i)].Decode(p + kOffColumn + size_t(i) * VPrnColumn::kSize);
  printer = GetStr(p, kOffPrinter, kPrinterWidth);
  txtPrnType = Bounded(GetI32(p, kOffTxtPrnType), 0, 2, 0);
  isAscBorder = GetI32(p, kOffIsAscBorder);
  titleFont.Decode(p + kOffTitleFont);
  totalFont.Decode(p + kOffTotalFont);
  htmLoopType = Bounded(GetI32(p, kOffHtmLoopType), 0, 2, 0);
  // Only negatives are corrected here; the upper limit is applied by Bound, so a stored 5000 stays
  // until Bound makes it 999.
  nHtmlDet = GetI32(p, kOffNHtmlDet) < 0 ? 0 : GetI32(p, kOffNHtmlDet);
  nCopies = GetI32(p, kOffNCopies);
  for (size_t i = 0; i < copyName.size(); ++i) copyName[i] = GetStr(p, kOffCopyName + i * kCopyWidth, kCopyWidth);
  // Must follow the loop that reads the names, or the stored first name would overwrite the
  // default.
  if (nCopies < 1 || nCopies > kMaxCopies) {
    nCopies = 1;
    copyName[0] = "Original";
  }
  deo.nHeader = Bounded(GetI32(p, kOffDeoNHeader), 0, DeoPart::kMaxLines, 0);
  for (size_t i = 0; i < deo.header.size(); ++i) DecodeDeoLine(p + kOffDeoHeader + i * DeoLine::kSize, deo.header[i]);
  deo.nFooter = Bounded(GetI32(p, kOffDeoNFooter), 0, DeoPart::kMaxLines, 0);
  for (size_t i = 0; i < deo.footer.size(); ++i) DecodeDeoLine(p + kOffDeoFooter + i * DeoLine::kSize, deo.footer[i]);
  for (size_t i = 0; i < deo.columns.size(); ++i) {
    const uint8_t* c = p + kOffDeoColumns + i * DeoColumn::kSize;
    deo.columns[i].title = GetStr(c, 0, 100);
    deo.columns[i].enabled = GetI32(c, 100) ? 1 : 0;
    deo.columns[i].width = GetI32(c, 104);
  }
  deo.totalTitle = GetStr(p, kOffDeoTotalTitle, 100);
  deo.tableMode = Bounded(GetI32(p, kOffDeoTableMode), 0, 3, 0);
  deo.tableDensity = Bounded(GetI32(p, kOffDeoTableDensity), 0, 7, 0);
  deo.pageWidth = GetI32(p, kOffDeoPageWidth);
  deo.qtyTotal = GetI32(p, kOffDeoQtyTotal) ? 1 : 0;
}

namespace {

// Moves a value to the nearest limit, which suits measures and sizes: an oversized one stays as
// large as is allowed.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void BoundFont(PrnFont& f) { f.size = Clamp(f.size, 0, VPrnFmt::kMaxFontSize); }

void BoundSection(VPrnSection& s) {
  constexpr int32_t W = VPrnFmt::kMaxPageWidth, L = VPrnFmt::kMaxPageLines;
  s.height = Clamp(s.height, 0, L);
  s.top = Clamp(s.top, 0, L);
  // Drops the texts after the first 100 before the loop, so no work is spent on entries that will
  // not be kept.
  if (s.texts.size() > size_t(VPrnSection::kMaxTexts)) s.texts.resize(size_t(VPrnSection::kMaxTexts));
  for (VPrnText& t : s.texts) {
    t.xPos = Clamp(t.xPos, 0, W);
    t.yPos = Clamp(t.yPos, 0, L);
    t.width = Clamp(t.width, 0, W);
    // The lower limit is -1 because that value means as many lines as needed; -7 also becomes -1.
    t.height = Clamp(t.height, -1, L);
    if (t.logoId < 0 || (t.logoId > 2 && t.logoId != kLogoText)) t.logoId = kLogoText;
    BoundFont(t.font);
  }
}

}  // namespace

// Running it again changes nothing, so each entry point can call it without knowing whether
// another already has.
void VPrnFmt::Bound() {
  width = Clamp(width, 0, kMaxPageWidth);
  height = Clamp(height, -1, kMaxPageLines);
  tylHeight = Clamp(tylHeight, 0, kMaxPageLines);
  xOffset = Clamp(xOffset, 0, kMaxPageWidth);
  // The vector is cut before Sections takes pointers into it, so the loop below visits only
  // surfaces that are kept.
  if (surface.size() > size_t(kMaxSurface)) surface.resize(size_t(kMaxSurface));
  if (column.size() > size_t(kMaxColumn)) column.resize(size_t(kMaxColumn));
  for (VPrnSection* s : Sections()) BoundSection(*s);
  // Only body surfaces may repeat, so the four fixed sections lose any loop type, just as they do
  // in Decode.
  for (VPrnSection* s : {&header, &footer, &headerFirst, &footerLast}) s->loopType = kLoopNone;
  for (VPrnSection& s : surface) s.loopType = Bounded(s.loopType, kLoopNone, kLoopItemsCr, kLoopNone);
  // Kinds and choices out of range read as the file's reading gives them.
  appliesType = Bounded(appliesType, 0, 2, 0);
  format = Bounded(format, kFmtText, kFmtDeo, kFmtText);
  txtPrnType = Bounded(txtPrnType, 0, 2, 0);
  htmLoopType = Bounded(htmLoopType, 0, 2, 0);
  for (VPrnColumn& c : column) c.width = Clamp(c.width, 0, kMaxPageWidth);
  BoundFont(titleFont);
  BoundFont(totalFont);
  nHtmlDet = Clamp(nHtmlDet, 0, kMaxHtmlDet);
  if (nCopies < 1 || nCopies > kMaxCopies) {
    nCopies = 1;
    copyName[0] = "Original";
  }
  // A count of 25 becomes 20 here, whereas Decode reads it as 0. Either result stays within the
  // fixed array of lines.
  deo.nHeader = Clamp(deo.nHeader, 0, DeoPart::kMaxLines);
  deo.nFooter = Clamp(deo.nFooter, 0, DeoPart::kMaxLines);
}

}  // namespace vouprint
