// The company's sticker format in its record file "barcode" (one record).
#pragma once

#include "vouprint/barcode/stickerfmt.h"

namespace vouprint {

// Messages of the sticker store and of sticker printing.
inline constexpr int kMsgStickerNoFit = 61385;     // no sticker fits the page
inline constexpr int kMsgStickerNoRecord = 61386;  // "barcode" holds no record
inline constexpr int kMsgStickerNoCode = 61387;    // an item code Code 128 cannot carry
inline constexpr int kMsgStickerOverflow = 61220;  // "%s." with "Label Text Overflow"
inline constexpr int kMsgNoGraphicPrinter = 1403;

// Reads record 0 of "barcode" into `f`. 0 when the file cannot be opened
// (`f` untouched). A file without a whole record gives the defaults and a
// message, and returns 0 too: the caller then works on the defaults.
int LoadStickerFmt(StickerFmt& f);
// Writes `f` as the only record, creating the file when needed. 1/0.
int SaveStickerFmt(const StickerFmt& f);

}  // namespace vouprint
