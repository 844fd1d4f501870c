// A restore's check of the custom voucher types of an unpacked company
// against the rules of their fields (model/custom/cusvou_rules.h), the
// numbering series read from the folder's own "vnumsch".
#include <algorithm>
#include <vector>

#include "exchange/restore_fields_parts.h"
#include "exchange/restore_words.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvou_rules.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "platform/sys/fs.h"

namespace exchange::restore {

namespace {

// The base type of each series slot in use in the folder, -1 for a free one.
model::SeriesTypeOf FolderSeries(const std::string& folder) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "vnumsch"));
  std::vector<int32_t> types(std::min<size_t>(bytes.size() / model::kVNumSerSize, size_t(model::kVNumSeries)), -1);
  for (size_t s = 0; s < types.size(); ++s) {
    model::VNumSer ser;
    ser.Load(reinterpret_cast<const uint8_t*>(bytes.data()) + s * model::kVNumSerSize);
    if (ser.inUse) types[s] = ser.type;
  }
  return [types](int32_t slot) { return slot >= 0 && size_t(slot) < types.size() ? types[size_t(slot)] : -1; };
}

}  // namespace

void CheckCustomTypes(const std::string& folder, FieldLines& lines) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "cusvou"));
  const model::SeriesTypeOf series = FolderSeries(folder);
  for (size_t s = 0; s < size_t(model::kCusVouSlots) && (s + 1) * model::CusVouRec::kSize <= bytes.size(); ++s) {
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data()) + s * model::CusVouRec::kSize;
    model::CusVouRec r;
    r.Load(raw);
    if (!r.inUse) continue;
    const std::string words = "custom voucher type '" + r.name + "'";
    for (const std::string& line : model::CusVouUnendedTexts(raw)) lines.Refuse(words + ": " + line);
    for (const std::string& line : model::CusVouFaults(r, series)) lines.Ask(words + ", " + line);
  }
}

}  // namespace exchange::restore
