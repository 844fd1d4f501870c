// The header field rules (hdrrules.h).
#include "core/company/hdrrules.h"

#include <cstdio>

#include "core/company/comphdr.h"

namespace core {

// hdrrules.h keeps its own slab count without including comphdr.h, so changing one alone stops the
// build.
static_assert(kMaxSlabs == CompHdr::kMaxSlabs);
static_assert(kShortcutSlotsAt + 4 * kShortcutButtons <= UserRec::kShortcutSetSize);

bool IsDigitsWord(int32_t digits) { return digits >= 0 && digits <= kMaxDigits; }

bool IsNumberingMonth(int32_t month) { return month >= 0 && month <= 11; }

bool IsDateFormat(int32_t format) { return format == 0 || format == 1; }

int SlabOutOfOrder(const int32_t* slabs, int count) {
  // With 30, 60, 60, 90 the result is 2, since equal neighbours break the order too; a count of 0
  // gives -1.
  for (int i = 0; i < count; ++i)
    if (slabs[i] <= 0 || (i > 0 && slabs[i] <= slabs[i - 1])) return i;
  return -1;
}

bool IsShortcutSet(int32_t set) { return set >= 0 && set < kShortcutSets; }

bool IsShortcutSlot(int32_t slot) { return slot >= 0 && slot <= kShortcutSlotMax; }

bool IsSkinWord(int32_t skin) { return skin >= kSkinGray && skin <= kSkinFileMax; }

std::string SkinFileName(int32_t skin) {
  // Words -1 and 0 pass IsSkinWord yet name no file; the upper bound keeps the number at four
  // digits.
  if (skin < 1 || skin > kSkinFileMax) return {};
  char name[16];
  std::snprintf(name, sizeof name, "kvs%04d.skn", int(skin));
  return name;
}

}  // namespace core
