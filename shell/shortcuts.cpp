// Shortcut sets in the user's record.
#include "shell/shortcuts.h"

#include <cstring>

#include "platform/sys/codec.h"
#include "shell/hotkeys.h"

namespace shell {

namespace {
// Reads and writes the shortcut sets directly in the raw bytes of the user's record. Valid guards
// each access: a set or button out of range reads as an empty name or 0, and a write to it does
// nothing.
constexpr size_t kNameWidth = core::kShortcutNameWidth, kSlotsAt = core::kShortcutSlotsAt;
static_assert(core::kShortcutSlotMax == kHotKeySlots - 1, "a button names a hot-key slot");
bool Valid(int set, int button = 0) { return set >= 0 && set < kShortcutSets && button >= 0 && button < kShortcutButtons; }
}  // namespace

std::string ShortcutSetName(const core::UserRec& user, int set) {
  if (!Valid(set)) return std::string();
  const uint8_t* p = user.shortcutSets[size_t(set)].data();
  // The search stops at kNameWidth - 1, so a field without a zero byte cannot run on into the
  // slots.
  std::string name(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), kNameWidth - 1));
  return name.empty() ? "Shortcut Set " + std::to_string(set + 1) : name;
}

void SetShortcutSetName(core::UserRec& user, int set, const std::string& name) {
  if (Valid(set)) plat::PutStr(user.shortcutSets[size_t(set)].data(), 0, kNameWidth, name.substr(0, kNameWidth - 1));
}

int32_t ShortcutSlot(const core::UserRec& user, int set, int button) {
  if (!Valid(set, button)) return 0;
  // Slots lie four bytes apart, so button 3 is read at kSlotsAt + 12.
  return plat::GetI32(user.shortcutSets[size_t(set)].data(), kSlotsAt + 4 * size_t(button));
}

void SetShortcutSlot(core::UserRec& user, int set, int button, int32_t slot) {
  if (Valid(set, button)) plat::PutI32(user.shortcutSets[size_t(set)].data(), kSlotsAt + 4 * size_t(button), slot);
}

}  // namespace shell
