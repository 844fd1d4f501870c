// CcSplit: the default cost-centre split of an account or a group (168 bytes
// inside "accounts" and "groups" rows).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace model {

struct CcEntry {
  int32_t costCenter = 0;  // account row of a cost centre
  int32_t percent = 0;     // hundredths of a percent
  bool operator==(const CcEntry&) const = default;
};

struct CcSplit {
  static constexpr int kMaxEntries = 20;
  int32_t dcssType = 0;  // 0 as the parent group, 1 ask while entering, 2 this split
  int32_t count = 0;     // 0..20
  std::array<CcEntry, kMaxEntries> entries{};
  bool operator==(const CcSplit&) const = default;
};

constexpr size_t kCcSplitSize = 168;
static_assert(8 + CcSplit::kMaxEntries * 8 == kCcSplitSize);

// Field-by-field codec at `off` inside a record buffer. Decoding clamps a
// stored count outside 0..20 to that range so no reader walks past the
// entries.
void PutCcSplit(uint8_t* p, size_t off, const CcSplit& s);
CcSplit GetCcSplit(const uint8_t* p, size_t off);

}  // namespace model
