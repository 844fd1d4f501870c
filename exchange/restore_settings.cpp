// A restore's check of the header of an unpacked company against the rules
// of its fields (core/company/hdrrules.h): the company's texts and options,
// and each user's own settings.
#include <cstring>
#include <string>

#include "core/company/comphdr.h"
#include "core/company/hdrrules.h"
#include "exchange/restore_fields_parts.h"
#include "exchange/restore_words.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace exchange::restore {

namespace {

bool Ended(const uint8_t* p, size_t width) { return std::memchr(p, 0, width) != nullptr; }

// The header's texts: each ends within its field, as every writer leaves it.
void CheckTexts(const uint8_t* hdr, FieldLines& lines) {
  static const struct {
    const char* words;
    size_t offset, width;
  } kTexts[] = {
      {"the company's name", 17, 50},         {"the company's first address line", 67, 50},
      {"the company's second address line", 117, 50}, {"the company's third address line", 167, 50},
      {"the company's fourth address line", 217, 50}, {"the currency's name", 267, 16},
      {"the name of the currency's hundredth", 283, 16}, {"the company's note", 81324, 2001},
  };
  for (const auto& t : kTexts)
    if (!Ended(hdr + t.offset, t.width)) lines.Refuse(std::string(t.words) + " has no end");
}

void CheckOptions(const core::CompHdr& h, FieldLines& lines) {
  if (!core::IsDigitsWord(h.digits))
    lines.Ask("the company's decimal digits are " + std::to_string(h.digits) +
              ", none of 0 to 4 (amounts are kept to the nearest of them)");
  if (!core::IsDigitsWord(h.qtyDigits))
    lines.Ask("the quantity digits are " + std::to_string(h.qtyDigits) + ", none of 0 to 4");
  if (!core::IsDateFormat(h.dateFormat))
    lines.Ask("the date format is " + std::to_string(h.dateFormat) +
              ", neither 0 (day first) nor 1 (month first) (dates are shown day first)");
  if (!core::IsNumberingMonth(h.vnumYearMonth))
    lines.Ask("the month numbering years start in is " + std::to_string(h.vnumYearMonth) +
              ", none of 0 (January) to 11 (December)");
  if (h.osbSlabCount < 0 || h.osbSlabCount > core::kMaxSlabs) {
    lines.Ask("the ageing of bills has " + std::to_string(h.osbSlabCount) + " slabs, none of 0 to 12 (none is used)");
  } else if (const int bad = core::SlabOutOfOrder(h.osbSlab.data(), h.osbSlabCount); bad >= 0) {
    lines.Ask("the ageing of bills' slab " + std::to_string(bad + 1) + " is " + std::to_string(h.osbSlab[size_t(bad)]) +
              " days, not above 0 and above the slab before");
  }
}

// A user's shortcut sets and skin. Set names hold their end; a button that
// names no hot key does nothing until emptied; the main window shows the
// nearest set; a skin word no skin has shows the built-in skin. A skin file
// this program's folder lacks is no fault of the backup (skins are files of
// an installation): its open falls back to the built-in skin.
void CheckUser(const core::UserRec& u, const uint8_t* raw, FieldLines& lines) {
  const std::string who = "user '" + u.name + "'";
  if (!core::IsShortcutSet(u.shortcutSet))
    lines.Ask(who + ": its current shortcut set is " + std::to_string(u.shortcutSet) +
              ", none of the ten (the main window shows the nearest)");
  for (int s = 0; s < core::kShortcutSets; ++s) {
    const uint8_t* set = raw + core::UserRec::kShortcutSetsOffset + core::UserRec::kShortcutSetSize * size_t(s);
    const std::string which = who + ": shortcut set " + std::to_string(s + 1);
    if (!Ended(set, core::kShortcutNameWidth)) lines.Refuse(which + " has a name without its end");
    for (int b = 0; b < core::kShortcutButtons; ++b) {
      const int32_t slot = plat::GetI32(set, core::kShortcutSlotsAt + 4 * size_t(b));
      if (core::IsShortcutSlot(slot)) continue;
      lines.Ask(which + ", button " + std::to_string(b + 1) + " names hot key " + std::to_string(slot) +
                ", none of 1 to " + std::to_string(core::kShortcutSlotMax) + " (it does nothing until emptied)");
      break;
    }
  }
  if (!core::IsSkinWord(u.skin))
    lines.Ask(who + ": its skin is " + std::to_string(u.skin) + ", none KORVO has (the built-in skin is shown)");
}

}  // namespace

void CheckSettings(const std::string& folder, FieldLines& lines) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "company"));
  if (bytes.size() < core::CompHdr::kSize) return;
  const auto* hdr = reinterpret_cast<const uint8_t*>(bytes.data());
  core::CompHdr h;
  h.Decode(hdr);
  CheckTexts(hdr, lines);
  CheckOptions(h, lines);
  for (int u = 0; u < core::kMaxUsers; ++u) {
    const uint8_t* raw = hdr + core::CompHdr::kUsersOffset + core::UserRec::kSize * size_t(u);
    // A slot neither in use nor free is the user check's to tell.
    if (h.users[size_t(u)].inUse == 1) CheckUser(h.users[size_t(u)], raw, lines);
  }
}

}  // namespace exchange::restore
