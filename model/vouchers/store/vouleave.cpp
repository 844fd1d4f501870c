// The view check of vouchers leaving the program, and the word of how many
// it left out.
#include "model/vouchers/store/vouleave.h"

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "model/vouchers/store/voulist.h"

namespace model {

bool VouLeaving::MayLeave(const VouHdr& h) {
  if (core::Company().CanViewVou(h.type, h.date, 0)) return true;
  ++leftOut_;
  return false;
}

std::optional<LeavingVou> VouLeaving::Check(const CVoucher& v) {
  if (!MayLeave(v.hdr)) return std::nullopt;
  return LeavingVou(v);
}

std::optional<LeavingVou> VouLeaving::Read(int32_t id, CVoucher& v, int32_t parts) {
  // The header first: a voucher that may not leave is not read whole.
  VouHdr h;
  CVouList& list = VouList();
  if (id < 0 || !list.GetHdr(id, h) || (h.flags & kVfDeleted)) return std::nullopt;
  if (!MayLeave(h)) return std::nullopt;
  if (!list.Read(id, v, parts)) return std::nullopt;
  // Read again as stored: the type or date may have moved since the header
  // was looked at (another computer's edit).
  if (v.hdr.type != h.type || v.hdr.date != h.date) return Check(v);
  return LeavingVou(v);
}

std::optional<LeavingVou> VouLeaving::IterNext(VouIter& it, CVoucher& v) {
  while (VouList().IterNext(it, v))
    if (MayLeave(v.hdr)) return LeavingVou(v);
  return std::nullopt;
}

void TellVouchersLeftOut(int count) {
  if (count == 1)
    core::MsgBoxIdWarn(kMsgVoucherLeftOut);
  else if (count > 1)
    core::MsgBoxIdWarn(kMsgVouchersLeftOut, count);
}

}  // namespace model
