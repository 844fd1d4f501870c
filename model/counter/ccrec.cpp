// CcConfigRec read and written field by field at its offsets.
#include "model/counter/ccrec.h"

#include "platform/sys/codec.h"

namespace model {

using namespace plat;

void CcConfigRec::Load(const uint8_t* p) {
  // The field's 52 bytes are 51 characters and a closing zero; the cut below holds the name to 51
  // whatever the file contains.
  name = GetStr(p, 0, kCcNameMax + 1);
  if (name.size() > kCcNameMax) name.resize(kCcNameMax);
  inUse = GetI32(p, 52);
  flags = GetU32(p, 56);
  accSale = GetI32(p, 60);
  drAcc = GetI32(p, 64);
  accDiscount = GetI32(p, 68);
  isUseBarCode = GetI32(p, 72);
  vouFmt = GetI32(p, 76);
  vNum = GetI32(p, 80);
  hotKey = GetI32(p, 84);
  prList = GetI32(p, 88);
  addInfo = GetI32(p, 92);
}

// Offsets must stay the same as in Load, or saved configurations come back with their fields mixed
// up.
void CcConfigRec::Store(uint8_t* p) const {
  PutStr(p, 0, kCcNameMax + 1, std::string_view(name).substr(0, kCcNameMax));
  PutI32(p, 52, inUse);
  PutU32(p, 56, flags);
  PutI32(p, 60, accSale);
  PutI32(p, 64, drAcc);
  PutI32(p, 68, accDiscount);
  PutI32(p, 72, isUseBarCode);
  PutI32(p, 76, vouFmt);
  PutI32(p, 80, vNum);
  PutI32(p, 84, hotKey);
  PutI32(p, 88, prList);
  PutI32(p, 92, addInfo);
}

// The last field starts at 92 and takes 4 bytes, which gives 96.
static_assert(CcConfigRec::kSize == 96);

}  // namespace model
