// A voucher buffer held by a script variable (type 5): its own buffer, or a
// caller's buffer lent for the length of a hook or a panel binding.
#pragma once

#include <memory>
#include <typeinfo>

#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/voulist.h"
#include "script/seams.h"

namespace script {

class VoucherObject final : public ScriptObject {
 public:
  explicit VoucherObject(int32_t date) : own_(std::make_unique<model::CVoucher>(date)), v(*own_) {}
  // The caller keeps `lent` alive while the object exists.
  explicit VoucherObject(model::CVoucher& lent) : v(lent) {}

 private:
  std::unique_ptr<model::CVoucher> own_;

 public:
  model::CVoucher& v;

 private:
  // What the voucher names is kept as the script picked it, up to VouAdd:
  // a read that takes up another computer's changes records it first.
  model::PickWatch watch_{[this] { model::VouChecks::NotePicks(v); }};
};

// The voucher an argument holds, null when it holds none. The class is
// final: its type compared alone, without a cast's walk of the hierarchy
// (this runs for every voucher built-in a report calls).
inline model::CVoucher* VoucherOf(const CallArg& a) {
  if (!a.object || typeid(*a.object) != typeid(VoucherObject)) return nullptr;
  return &static_cast<VoucherObject*>(a.object)->v;
}

}  // namespace script
