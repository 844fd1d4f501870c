// A restore's check of the custom voucher types of an unpacked company
// against the rules of their fields (model/custom/cusvou_rules.h).
#include "exchange/restore_fields_parts.h"
#include "exchange/restore_words.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvou_rules.h"
#include "platform/sys/fs.h"

namespace exchange::restore {

// A series of another type or a free slot is not asked about: voucher
// entry numbers such a type by its standard series, as the program's own
// older imports need (they stored a missing series as 0). A value that
// names no slot at all no build writes, and is asked about.
void CheckCustomTypes(const std::string& folder, FieldLines& lines) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "cusvou"));
  for (size_t s = 0; s < size_t(model::kCusVouSlots) && (s + 1) * model::CusVouRec::kSize <= bytes.size(); ++s) {
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data()) + s * model::CusVouRec::kSize;
    model::CusVouRec r;
    r.Load(raw);
    if (!r.inUse) continue;
    const std::string words = "custom voucher type '" + r.name + "'";
    for (const std::string& line : model::CusVouUnendedTexts(raw)) lines.Refuse(words + ": " + line);
    for (const std::string& line : model::CusVouFaults(r)) lines.Ask(words + ", " + line);
    if (const std::string line = model::SeriesSlotFault(r); !line.empty()) lines.Ask(words + ", " + line);
  }
}

}  // namespace exchange::restore
