// Codec of CcSplit.
#include "model/groups/ccsplit.h"

#include "platform/sys/codec.h"

namespace model {

// Writes all 20 entries whatever the count, so the record part keeps its fixed size: entry 19
// starts at off + 160 and ends at off + 167.
void PutCcSplit(uint8_t* p, size_t off, const CcSplit& s) {
  plat::PutI32(p, off, s.dcssType);
  plat::PutI32(p, off + 4, s.count);
  for (int i = 0; i < CcSplit::kMaxEntries; ++i) {
    plat::PutI32(p, off + 8 + 8 * i, s.entries[i].costCenter);
    plat::PutI32(p, off + 12 + 8 * i, s.entries[i].percent);
  }
}

// Entries past the count are read too, since the defaulted equality of CcSplit compares the whole
// array.
CcSplit GetCcSplit(const uint8_t* p, size_t off) {
  CcSplit s;
  s.dcssType = plat::GetI32(p, off);
  s.count = plat::GetI32(p, off + 4);
  if (s.count < 0) s.count = 0;
  if (s.count > CcSplit::kMaxEntries) s.count = CcSplit::kMaxEntries;
  for (int i = 0; i < CcSplit::kMaxEntries; ++i) {
    s.entries[i].costCenter = plat::GetI32(p, off + 8 + 8 * i);
    s.entries[i].percent = plat::GetI32(p, off + 12 + 8 * i);
  }
  return s;
}

}  // namespace model
