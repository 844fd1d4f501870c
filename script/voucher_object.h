// A voucher buffer held by a script variable (type 5).
#pragma once

#include "model/vouchers/voucher.h"
#include "script/seams.h"

namespace script {

class VoucherObject : public ScriptObject {
 public:
  explicit VoucherObject(int32_t date) : v(date) {}
  model::CVoucher v;
};

// The voucher an argument holds, null when it holds none.
inline model::CVoucher* VoucherOf(const CallArg& a) {
  auto* o = dynamic_cast<VoucherObject*>(a.object);
  return o ? &o->v : nullptr;
}

}  // namespace script
