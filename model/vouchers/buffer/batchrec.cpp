// Codec of the "batch" row.
#include "model/vouchers/buffer/batchrec.h"

#include <cstring>

#include "platform/sys/codec.h"

namespace model {

// Writes a batch row to its fixed 80-byte image and reads it back at the same offsets; the zero
// fill covers bytes 8 to 11, which no field uses.
void BatchRec::Store(uint8_t* p) const {
  std::memset(p, 0, kBatchRecSize);
  plat::PutF64(p, kBalanceOff, balance);
  plat::PutI32(p, kItemOff, item);
  plat::PutStr(p, kNameOff, kNameWidth, name);
  plat::PutI32(p, kMfgDateOff, mfgDate);
  plat::PutI32(p, kNDaysOff, nDays);
  plat::PutI32(p, kOpenSlotOff, openSlot);
}

void BatchRec::Load(const uint8_t* p) {
  balance = plat::GetF64(p, kBalanceOff);
  item = plat::GetI32(p, kItemOff);
  name = plat::GetStr(p, kNameOff, kNameWidth);
  mfgDate = plat::GetI32(p, kMfgDateOff);
  nDays = plat::GetI32(p, kNDaysOff);
  openSlot = plat::GetI32(p, kOpenSlotOff);
}

// `openSlot` must stay the last field, ending exactly at the record size.
static_assert(BatchRec::kOpenSlotOff + 4 == kBatchRecSize);

}  // namespace model
