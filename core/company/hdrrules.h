// The rules of company header fields that the dialogs keep when they write
// them, which a restore reads a backup's header against: the company's
// digits, date format, numbering year and ageing slabs, and each user's own settings
// (the shortcut sets of the main window, the skin).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// Decimals of amounts and of quantities in browsers: 0 to 4.
constexpr int32_t kMaxDigits = 4;
bool IsDigitsWord(int32_t digits);

// The month numbering years start in: 0 (January) to 11.
bool IsNumberingMonth(int32_t month);

// The date format: 0 day first, 1 month first.
bool IsDateFormat(int32_t format);

// Outstanding ageing slabs in days: at most kMaxSlabs (CompHdr::kMaxSlabs),
// each above 0 and above the one before. The index of the first slab of
// `slabs[0..count)` that breaks that, -1 when none does.
constexpr int kMaxSlabs = 12;
int SlabOutOfOrder(const int32_t* slabs, int count);

// The shortcut sets of a user's record (UserRec::shortcutSets): ten sets,
// each a name of 52 bytes ending within them, then 16 buttons, each holding
// a hot-key slot of 1 to 152 or 0 for an empty button.
constexpr int kShortcutSets = 10;
constexpr int kShortcutButtons = 16;
constexpr size_t kShortcutNameWidth = 52;
constexpr size_t kShortcutSlotsAt = 52;
constexpr int32_t kShortcutSlotMax = 152;
bool IsShortcutSet(int32_t set);
bool IsShortcutSlot(int32_t slot);

// A user's skin word: -1 the gray skin, 0 the built-in one, 1 to 9999 the
// skin file SkinFileName names in the program folder.
constexpr int32_t kSkinGray = -1;
constexpr int32_t kSkinFileMax = 9999;
bool IsSkinWord(int32_t skin);
// "kvs0007.skn" for skin 7; empty for a word that names no skin file.
std::string SkinFileName(int32_t skin);

}  // namespace core
