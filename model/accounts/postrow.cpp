// Codec of PostRow.
#include "model/accounts/postrow.h"

#include <algorithm>

#include "platform/sys/codec.h"

namespace model {

// Each field goes to a fixed offset, whatever PostRow's layout in memory: day slot 1 has its debit
// at 24, credit at 272, forced balance at 520 and flag at 761.
void EncodePostRow(const PostRow& r, uint8_t* out) {
  // No field covers bytes 12 to 15 or byte 791; without this they would keep what the buffer held
  // before.
  std::fill(out, out + kPostRowSize, uint8_t(0));
  plat::PutF64(out, kPostOpeningOffset, r.opening);
  plat::PutI32(out, kPostCountOffset, r.count);
  for (size_t d = 0; d < kDaySlots; ++d) {
    plat::PutF64(out, kPostDrOffset + 8 * d, r.dr[d]);
    plat::PutF64(out, kPostCrOffset + 8 * d, r.cr[d]);
    plat::PutF64(out, kPostForcedOffset + 8 * d, r.forced[d]);
    out[kPostFlagOffset + d] = r.flag[d];
  }
}

PostRow DecodePostRow(const uint8_t* in) {
  PostRow r;
  r.opening = plat::GetF64(in, kPostOpeningOffset);
  r.count = plat::GetI32(in, kPostCountOffset);
  for (size_t d = 0; d < kDaySlots; ++d) {
    r.dr[d] = plat::GetF64(in, kPostDrOffset + 8 * d);
    r.cr[d] = plat::GetF64(in, kPostCrOffset + 8 * d);
    r.forced[d] = plat::GetF64(in, kPostForcedOffset + 8 * d);
    r.flag[d] = in[kPostFlagOffset + d];
  }
  return r;
}

}  // namespace model
