// The "barcode" record codec, the format's defaults and the page grid.
#include "vouprint/barcode/stickerfmt.h"

#include "platform/sys/codec.h"

namespace vouprint {
namespace {

// Converts a StickerFmt to and from its fixed 1,980-byte record and works out how many stickers
// fit on a page. Encoding and decoding share EachInt for the integers outside the cells and
// CellOff for where each cell starts, so those offsets exist once. The offsets inside a cell are
// written out in both functions and must change together. The asserts tie the cell block and the
// printer name to the record's total size.
constexpr size_t kLinesOff = 52, kBorderOff = 1672, kCutOff = 1676, kPrinterOff = 1680;
constexpr size_t kPrinterLen = 300, kFaceLen = 40, kTextLen = 52;
static_assert(kLinesOff + kStickerMaxLines * 3 * kStickerCellSize == kBorderOff);
static_assert(kPrinterOff + kPrinterLen == size_t(kStickerFmtSize));

size_t CellOff(int line, int cell) { return kLinesOff + 324 * size_t(line) + kStickerCellSize * size_t(cell); }

// The twelve measurements and the line count, in record order.
template <class F, class Fn>
void EachInt(F& f, Fn fn) {
  fn(0, f.width); fn(4, f.height);
  fn(8, f.pageLeft); fn(12, f.pageRight); fn(16, f.pageTop); fn(20, f.pageBottom);
  fn(24, f.stickLeft); fn(28, f.stickRight); fn(32, f.stickTop); fn(36, f.stickBottom);
  fn(40, f.hSpacing); fn(44, f.vSpacing); fn(48, f.lineCount);
  fn(kBorderOff, f.border); fn(kCutOff, f.cutLines);
}

}  // namespace

void EncodeStickerFmt(const StickerFmt& f, uint8_t* rec) {
  EachInt(f, [rec](size_t off, int32_t v) { plat::PutI32(rec, off, v); });
  for (int l = 0; l < kStickerMaxLines; ++l)
    for (int c = 0; c < 3; ++c) {
      const StickerCell& cell = f.lines[size_t(l)][size_t(c)];
      const size_t o = CellOff(l, c);
      plat::PutI32(rec, o, cell.height);
      plat::PutStr(rec, o + 4, kFaceLen, cell.face);
      plat::PutI32(rec, o + 44, cell.color);
      plat::PutI32(rec, o + 48, cell.style);
      plat::PutStr(rec, o + 52, kTextLen, cell.text);
      plat::PutI32(rec, o + 104, cell.barcode);
    }
  plat::PutStr(rec, kPrinterOff, kPrinterLen, f.printer);
}

// Numbers come back exactly as stored; a size or spacing that cannot be printed is turned down
// later by ComputeStickerGrid.
void DecodeStickerFmt(const uint8_t* rec, StickerFmt& f) {
  EachInt(f, [rec](size_t off, int32_t& v) { v = plat::GetI32(rec, off); });
  for (int l = 0; l < kStickerMaxLines; ++l)
    for (int c = 0; c < 3; ++c) {
      StickerCell& cell = f.lines[size_t(l)][size_t(c)];
      const size_t o = CellOff(l, c);
      cell.height = plat::GetI32(rec, o);
      cell.face = plat::GetStr(rec, o + 4, kFaceLen);
      cell.color = plat::GetI32(rec, o + 44);
      cell.style = plat::GetI32(rec, o + 48);
      cell.text = plat::GetStr(rec, o + 52, kTextLen);
      cell.barcode = plat::GetI32(rec, o + 104);
    }
  f.printer = plat::GetStr(rec, kPrinterOff, kPrinterLen);
}

// The reset comes first, so the last two lines, the border, the cutting lines and the printer name
// end up zero or empty. The item code appears twice: as bars, then as text below.
int SetStickerDefaults(StickerFmt& f) {
  f = StickerFmt{};
  f.width = 300; f.height = 70;
  f.pageLeft = 10; f.pageRight = 10; f.pageTop = 20; f.pageBottom = 20;
  f.stickLeft = 20; f.stickRight = 4; f.stickTop = 4; f.stickBottom = 0;
  f.hSpacing = 4; f.vSpacing = 4;
  f.lineCount = 3;
  f.lines[0][0] = {-8, "Courier New", 0, 0, "wendmarsh", 0};
  f.lines[1][0] = {-12, "brixo", 0, 0, "itemcode", 1};
  f.lines[2][0] = {-8, "Arial", 0, 0, "itemcode", 0};
  return 1;
}

int StickerSizeValid(const StickerFmt& f) { return f.width > 0 && f.height > 0 ? 1 : 0; }

namespace {

// Stickers of `size` with `spacing` between them in `avail` units; one more
// when the rest after the last spacing still holds a sticker.
int Fit(int64_t avail, int64_t size, int64_t spacing, int dpi) {
  // At 100 dpi a size of 300 with spacing 4 gives a pitch of 304, so 780 units hold 2. Rounding
  // down can make a tiny pitch 0, which must return before the division.
  const int64_t pitch = (size + spacing) * dpi / 100;
  if (pitch <= 0) return 0;
  int64_t n = avail / pitch;
  if (n < 0) n = 0;
  const int64_t sizeU = size * dpi / 100;
  const int64_t rest = avail - n * size * dpi / 100 - (n > 0 ? (n - 1) * spacing * dpi / 100 : 0);
  if (rest > sizeU) ++n;
  return int(n);
}

}  // namespace

// With the defaults at 100 dpi on 800 x 1100 units, the band starts at 1080, leaving 780 x 1040
// units: 2 columns and 14 rows.
int ComputeStickerGrid(const StickerFmt& f, int dpx, int dpy, int pageW, int pageH, StickerGrid& out) {
  out = StickerGrid{};
  if (!StickerSizeValid(f) || f.hSpacing < 0 || f.vSpacing < 0) return 0;
  out.bandTop = pageH - dpy / 5;
  const int64_t availW = pageW - int64_t(f.pageLeft + f.pageRight) * dpx / 100;
  const int64_t availH = out.bandTop - int64_t(f.pageTop + f.pageBottom) * dpy / 100;
  out.columns = Fit(availW, f.width, f.hSpacing, dpx);
  out.rows = Fit(availH, f.height, f.vSpacing, dpy);
  return out.columns > 0 && out.rows > 0 ? 1 : 0;
}

}  // namespace vouprint
