// Which stored vouchers a rewrite leaves as they are: those dated inside the
// lock and, for a user without the right to unlock vouchers, the audited
// ones; and who may set the audited mark (the right to lock vouchers).
// Judged here for every door that rewrites or marks stored vouchers, from
// the lock date and the rights the company header holds (a write section
// takes them up from the disk as it starts).
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "model/vouchers/store/voulist.h"

namespace model {
namespace {

constexpr int kAuditedEditMsg = 61962;
constexpr int kMarkRefusedMsg = 61969;

}  // namespace

bool CVouList::AuditKept(const VouHdr& h) {
  if (!(h.flags & kVfAudited)) return false;
  // The right alone: the read-only open and Read Only Access refuse every
  // write on their own.
  return core::Company().HasRight(core::kRightUnlockVouchers, 0, {.change = false}) == 0;
}

bool CVouList::MarkRefused(uint32_t had, uint32_t wants) {
  if (!(wants & kVfAudited) || (had & kVfAudited)) return false;
  return core::Company().HasRight(core::kRightLockVouchers, 0, {.change = false}) == 0;
}

VouRefusal CVouList::MarkRefusal(uint32_t had, const VouHdr& h) {
  return MarkRefused(had, h.flags) ? VouRefusal{kMarkRefusedMsg, -1, {h.vNum}} : VouRefusal{};
}

VouKeep CVouList::KeepsAsStored(const VouHdr& h) {
  if (h.date < core::Company().hdr.lockDate) return VouKeep::kLocked;
  return AuditKept(h) ? VouKeep::kAudited : VouKeep::kNone;
}

VouRefusal CVouList::AuditRefusal(const VouHdr& h) {
  return AuditKept(h) ? VouRefusal{kAuditedEditMsg, -1, {h.vNum}} : VouRefusal{};
}

int CVouList::RewriteLines(int32_t id, const CVoucher& v) {
  if (id < 0 || id >= vouCount_) return 0;
  VouHdr stored;
  if (!GetHdr(id, stored) || KeepsAsStored(stored) != VouKeep::kNone) return 0;
  return records_.PutLines(v);
}

}  // namespace model
