// Replacing one account by another in every voucher, where the new
// account's group allows the voucher type on the line's side; the books are
// rebuilt after, and what could not be replaced is counted. Vouchers the
// store keeps as they are (dated on or before the lock date, or audited for
// a user who may not unlock them) are left as they are, and counted.
#include "exchange/voutools.h"

#include "core/values/amount.h"
#include "core/values/date.h"
#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"

namespace exchange {
namespace {

// The vouchers kept as stored that still name the account: in the locked
// period, audited, both.
constexpr int kLockedLeftMsg = 61781;
constexpr int kAuditedLeftMsg = 61965, kOneAuditedLeftMsg = 61974;
constexpr int kBothLeftMsg = 61966, kBothOneAuditedLeftMsg = 61975;

// Whether a line of `v` (an account line or an item line's account) names `acc`.
bool NamesAccount(const model::CVoucher& v, int acc) {
  for (int n = 0; n < v.hdr.cASplit; ++n)
    if (v.lines[size_t(n)].acc == acc) return true;
  for (int n = 0; n < v.hdr.cISplit; ++n)
    if (v.items[size_t(n)].acc == acc) return true;
  return false;
}

}  // namespace

void ReplaceAccount(int from, int to) {
  model::CAccList& acc = model::AccList();
  model::CGrpList& grp = model::GrpList();
  model::CVouList& list = model::VouList();
  if (!acc.IsLive(from) || !acc.IsLive(to) || core::RefuseIfBooksClosed()) return;
  core::Host& host = core::GetHost();
  host.ProgressPush("Replacing Account");
  const int digits = core::Company().hdr.digits;
  const int newGroup = acc.GetGroup(to);
  list.RefreshCounts();
  const int32_t count = list.VouCount();
  const int32_t lock = core::Company().hdr.lockDate;
  int32_t changedCount = 0, lockedCount = 0, auditedCount = 0;
  model::CVoucher v(0);
  for (int32_t id = 0; id < count; ++id) {
    host.ProgressStep(id, count);
    if (!list.Read(id, v, model::kVpAll)) continue;
    if (const model::VouKeep keep = list.KeepsAsStored(v.hdr); keep != model::VouKeep::kNone) {
      if (NamesAccount(v, from)) ++(keep == model::VouKeep::kLocked ? lockedCount : auditedCount);
      continue;
    }
    const int type = v.hdr.type;
    bool changed = false;
    for (int n = 0; n < v.hdr.cASplit; ++n) {
      model::ASplit& l = v.lines[size_t(n)];
      if (l.acc != from) continue;
      const int side = core::AmtLt(l.amt, 0, digits) ? 1 : 0;  // 1 credit
      const bool further = n >= 2 && l.isCoocked;
      if (further ? grp.HasVouBit2(newGroup, type, side) : grp.HasVouBit(newGroup, type, side)) {
        l.acc = to;
        changed = true;
      }
    }
    for (int n = 0; n < v.hdr.cISplit; ++n) {
      model::ISplit& l = v.items[size_t(n)];
      if (l.acc != from) continue;
      const int side = core::AmtLt(l.qty, 0, 4) ? 1 : 0;
      if (grp.HasVouBit(newGroup, type, side)) {
        l.acc = to;
        changed = true;
      }
    }
    if (!changed || !list.RewriteLines(id, v)) continue;
    ++changedCount;
    // The header's party follows its lines: a party left on the old
    // account would no longer match line 0, and bills adjusted against the
    // voucher would be dropped by the next import of an export.
    if (v.hdr.party == from) {
      bool left = false;
      for (int n = 0; n < v.hdr.cASplit && !left; ++n) left = v.lines[size_t(n)].acc == from;
      if (!left) {
        v.hdr.party = to;
        list.PutHdr(id, v.hdr);
      }
    }
  }
  core::Company().RebuildBooks();
  host.ProgressPop();
  const std::string name = acc.GetAccName(from);
  const int left = acc.GetPostingCount(from);
  const bool oneAudited = auditedCount == 1;
  if (lockedCount > 0 && oneAudited)
    core::MsgBoxIdWarn(kBothOneAuditedLeftMsg, changedCount, lockedCount, core::DateText(lock - 1), name);
  else if (lockedCount > 0 && auditedCount > 0)
    core::MsgBoxIdWarn(kBothLeftMsg, changedCount, lockedCount, core::DateText(lock - 1), auditedCount, name);
  else if (lockedCount > 0)
    core::MsgBoxIdWarn(kLockedLeftMsg, changedCount, lockedCount, core::DateText(lock - 1), name);
  else if (oneAudited)
    core::MsgBoxIdWarn(kOneAuditedLeftMsg, changedCount, name);
  else if (auditedCount > 0)
    core::MsgBoxIdWarn(kAuditedLeftMsg, changedCount, auditedCount, name);
  else if (left > 0) core::MsgBoxIdWarn(1449, left, name);
  else core::MsgBoxId(1450, name);
}

void JoinVouTools(core::Joins& joins) {
  joins.Fill(model::AccList().dialogs.replaceInVouchers, [](int from, int to) { ReplaceAccount(from, to); });
}

}  // namespace exchange
