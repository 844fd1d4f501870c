// PrnFont's field codec.
#include "vouprint/prnfont.h"

#include "platform/sys/codec.h"

namespace vouprint {

// Reads and writes the font record at fixed offsets, so Decode and Encode must change together; 80
// face bytes and four 4-byte numbers make the 96 checked here.
static_assert(PrnFont::kFaceWidth + 4 * 4 == PrnFont::kSize);

void PrnFont::Decode(const uint8_t* p) {
  face = plat::GetStr(p, 0, kFaceWidth);
  size = plat::GetI32(p, 80);
  flags = plat::GetU32(p, 84);
  bgColor = plat::GetI32(p, 88);
  foreColor = plat::GetI32(p, 92);
}

void PrnFont::Encode(uint8_t* p) const {
  plat::PutStr(p, 0, kFaceWidth, face);
  plat::PutI32(p, 80, size);
  plat::PutU32(p, 84, flags);
  plat::PutI32(p, 88, bgColor);
  plat::PutI32(p, 92, foreColor);
}

}  // namespace vouprint
