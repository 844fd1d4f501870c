// A voucher buffer held by a script variable (type 5).
#pragma once

#include "model/vouchers/voucher.h"
#include "script/seams.h"

namespace browsers {

class VoucherObject : public script::ScriptObject {
 public:
  explicit VoucherObject(int32_t date) : v(date) {}
  model::CVoucher v;
};

}  // namespace browsers
