// StickerFmt: the barcode sticker format kept as the only record of the
// company file "barcode" (1,980 bytes), its defaults, and the page grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vouprint {

inline constexpr int kStickerFmtSize = 1980;
inline constexpr int kStickerCellSize = 108;
inline constexpr int kStickerMaxLines = 5;

struct StickerCell {
  int32_t height = 0;    // font height, stored negative
  std::string face;      // char[40]
  int32_t color = 0;     // RGB value
  int32_t style = 0;     // 8 bold, 16 italic, 32 underline
  std::string text;      // char[52]: a field name or a fixed text
  int32_t barcode = 0;   // 0/1
};

// All lengths in hundredths of an inch.
struct StickerFmt {
  int32_t width = 0, height = 0;
  int32_t pageLeft = 0, pageRight = 0, pageTop = 0, pageBottom = 0;
  int32_t stickLeft = 0, stickRight = 0, stickTop = 0, stickBottom = 0;
  int32_t hSpacing = 0, vSpacing = 0;
  int32_t lineCount = 0;  // 1 to 5
  std::array<std::array<StickerCell, 3>, kStickerMaxLines> lines{};
  int32_t border = 0, cutLines = 0;
  std::string printer;    // char[300]
};

// Field by field at the record's offsets.
void EncodeStickerFmt(const StickerFmt& f, uint8_t* rec);
void DecodeStickerFmt(const uint8_t* rec, StickerFmt& f);
// The defaults of a format never edited (CBarCode::SetDefaults). Returns 1.
int SetStickerDefaults(StickerFmt& f);

// The sticker grid of one page, in device units.
struct StickerGrid {
  int columns = 0, rows = 0;
  int bandTop = 0;  // the page-number band runs from here to the page bottom
};
// Lays out the page (dpx, dpy dots per inch; pageW x pageH printable units).
// 0 when the format has no positive width or height, or no sticker fits
// across or down the page: such a format prints nothing.
int ComputeStickerGrid(const StickerFmt& f, int dpx, int dpy, int pageW, int pageH, StickerGrid& out);
// 1 when the format's width and height are positive (the dialog's check).
int StickerSizeValid(const StickerFmt& f);

}  // namespace vouprint
