// The voucher store's operations, where a voucher's route starts and ends:
// Add (the checks of vouchecks.h, the rights and the before-add hook, then
// VouRecords::Append), placeholders, opening a voucher in its entry dialog,
// Modify and Delete with their refusals (unposting and posting through
// vouposting.h), the audit mark and reconciliation date, and what a write the
// disk refuses leaves behind.
//
// Invariants:
//  1. Validation, the rights and the before-add hook run before any change
//     section; numbering, writing, linking and posting run inside section 23,
//     so no computer sees a written but unposted voucher, and a refused
//     voucher consumes no number and leaves the caller's buffer as it was.
//  2. The store refuses what the dialogs refuse (read-only open, lock date,
//     rights, lines without a live master of the kind their place asks,
//     dates outside the books) so that scripts, imports and stale lists of
//     other computers cannot go around them.
//  3. Modify unposts the stored version and posts the new one inside one
//     section; Delete checks and unposts inside one section.
//  4. A write the disk refuses (a full disk, the file size limit) stops
//     Add, Modify and Delete at the step it happened in, and the operation
//     reports failure. Its section is undone (core::CSync::RollBackSection):
//     the files are as they were before it began, and the user is told so
//     for each refused voucher. Only where it cannot be undone (a section
//     inside another, batch work) are the books left half-changed: then a
//     rebuild is requested, in the company folder too (it runs at the next
//     open), and the user is told once. The posting rows the write-back cache holds are
//     written before the last check of an outermost section, so that
//     their refusal is told the same way.
#include <algorithm>
#include <string>
#include <vector>

#include "core/values/amount.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/posting/listing.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/checks/vourules.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {
namespace {

// The rebuild request's detail after a refused write; also tells whether
// the user has been told already.
constexpr const char* kRefusedDetail = "the disk refused a write to the vouchers";
constexpr int kDroppedBaseMsg = 61258;
constexpr int kRolledBackMsg = 61601;

}  // namespace

int CVouList::Permit(int action, int type, int32_t date, int show) {
  core::CCompany& co = core::Company();
  if (co.readOnly) {
    if (show) core::MsgBoxId(57726);
    return 0;
  }
  if (date != -1 && date < co.hdr.lockDate) {
    static const char* const kWhat[] = {"add voucher", "edit voucher", "delete voucher"};
    if (show) core::MsgBoxId(1355, core::DateText(co.hdr.lockDate - 1), kWhat[action]);
    return 0;
  }
  if (skipRights || core::Global().rebuildRunning) return 1;
  switch (action) {
    case kAdd: return co.CanAddVou(type, date, show);
    case kEdit: return co.CanEditVou(type, date, show);
    default: return co.CanDeleteVou(type, date, show);
  }
}

bool CVouList::WritesRefused(uint64_t before) {
  if (core::RefusedWriteCount() == before) return false;
  // Where the section can be undone, every file it wrote is put back as it
  // was before the operation began: nothing of it stays, nothing needs a
  // rebuild, and the person is told of this voucher.
  if (core::Sync().RollBackSection()) {
    RefreshCounts();
    CountYear();
    core::Company().hdr.lastVouDate = lastVouDateAtStart_;
    core::MsgBoxId(kRolledBackMsg);
    return true;
  }
  core::CGlobal& g = core::Global();
  const bool told = g.RebuildPending() && g.RebuildDetail() == kRefusedDetail;
  if (!told) {
    g.SetRebuild(core::CGlobal::kRebuildErrorReport, kRefusedDetail);
    core::MsgBoxId(61253);
  }
  core::Company().NoteRebuildRequest();
  // The operation stops here. What the write-back caches still hold (the
  // rows an unposting changed) is written now: a write of it the disk
  // refuses is part of this refusal, told and rebuilt already, so the
  // commit point need not say it again.
  if (core::Sync().WriteDepth() == 1) {
    core::WriteBackAll();
    core::TakeLostHeldWrites();
  }
  return true;
}

bool CVouList::HeldWritesRefused(uint64_t before) {
  // The last step of the outermost section: what the write-back caches
  // hold (posting rows above all) goes to the files now rather than at the
  // commit point, so that a write the disk refuses is this voucher's
  // refusal, told as such.
  if (core::Sync().WriteDepth() == 1) core::WriteBackAll();
  return WritesRefused(before);
}

int CVouList::Add(CVoucher& v, const VouAddAsk& ask, DeferredNotices* defer) {
  RefreshCounts();  // bills and bases added by other computers are valid targets
  // Checked first here, before the hooks see the voucher, and again where
  // it is written. A new adjustment names a voucher that may be listed as a
  // bill: not a pending document (its record is a row of the document
  // list), not one that does not post. (Stored vouchers that name one keep
  // it: posting ignores a document, and a bill canceled later keeps its
  // adjustments without a row, and an import copies them.)
  // The masters as picked, for the checks here and where it writes: what
  // the door recorded at the pick (or before a section took up another
  // computer's changes), else as this program lists them now. A master
  // changed since is told as such before the checks of the list, which
  // would call a replaced master one of the wrong kind.
  Refusal early = CheckPicks(v);
  if (!early.msg) early = checks_.Unfit(v, 1, 1382);
  if (!early.msg && NewUnlistableAdjustment(v, nullptr, ask.importing)) early = {1382, -1, {}};
  if (defer) defer->refused = {early.msg, early.Text()};
  if (early.msg) {
    if (!defer) early.Show();
    return 0;
  }
  if (!Permit(kAdd, v.hdr.type, v.hdr.date, 1)) return 0;
  if (hooks.beforeAdd && !hooks.beforeAdd(v)) return 0;
  if (!records_.Append(v, {.assignNumber = !ask.importing, .checkPicks = true}, defer)) return 0;
  // The id Append wrote: once its section has ended, the count may already
  // hold vouchers that other computers added since.
  const int32_t id = records_.Appended();
  if (!ask.importing && hooks.printOnSave) {
    if (defer) defer->calls.push_back({true, id});
    else hooks.printOnSave(v, id);
  }
  if (!ask.skipAfterHook && hooks.afterAdd) {
    if (defer) defer->calls.push_back({false, id});
    else hooks.afterAdd(v, id);
  }
  return 1;
}

void CVouList::RunDeferred(DeferredNotices& notices) {
  CVoucher v(0);
  for (const auto& [print, id] : notices.calls) {
    InitVoucher(v);
    const int reading = core::StartRead();
    const int read = Read(id, v, kVpAll);
    if (reading) core::EndRead();
    if (read) {
      if (print && hooks.printOnSave) hooks.printOnSave(v, id);
      if (!print && hooks.afterAdd) hooks.afterAdd(v, id);
    }
    FreeParts(v);
  }
  notices.calls.clear();
}


int CVouList::AddPlaceholder() {
  if (!core::StartCritical(24)) return 0;
  CVoucher v(0);
  v.hdr.next = -1;
  v.hdr.flags = kVfDeleted;
  v.hdr.ref = kDeletedRef;
  const int ok = PutHdr(voulist_.GetCount(), v.hdr);
  core::EndCritical();
  return ok;
}

int CVouList::Edit(int32_t id, int hasNext, int hasPrev, int& more, int& gone) {
  gone = 0;
  more = 1;
  if (id == -1) return 0;
  // The whole voucher in a read section of its own; gone when it is not
  // there (deleted from another computer).
  auto readWhole = [&](CVoucher& into) {
    core::StartRead();
    const int read = Read(id, into, kVpAll);
    core::EndRead();
    if (!read) gone = 1;
    return read;
  };
  CVoucher work(0);
  if (!readWhole(work)) return 0;
  const int readOnly = hooks.beforeEdit && !hooks.beforeEdit(work, id) ? 1 : 0;
  if (!core::Company().CanViewVou(work.hdr.type, work.hdr.date, 1)) return 0;
  CVoucher stored(0);
  if (!readWhole(stored)) return 0;
  if (!hooks.entryDialog) return 0;
  VouEntryCall call;
  call.id = id;
  call.uiMode = kVouType[stored.hdr.type].uiMode;
  call.work = &work;
  call.stored = &stored;
  call.hasNext = hasNext;
  call.hasPrev = hasPrev;
  call.readOnly = readOnly;
  // Only a real change is written: an OK on a voucher opened locked, or on
  // one left as it was, would otherwise repost it or meet a lock message.
  // An edit the store refuses (a check, a lock, a locked period) reopens the
  // dialog on the same working copy, so nothing typed is lost, until it is
  // stored or cancelled, as a refused new voucher does.
  int changed = 0;
  // What the edit names is kept as picked, from the dialog to the store.
  PickWatch watch([&work] { NotePicks(work); });
  for (;;) {
    call.changed = 0;
    call.more = 1;
    const int ok = hooks.entryDialog(call);
    more = call.more;
    if (!ok || readOnly || !call.changed) break;
    if (Modify(id, work)) {
      changed = 1;
      break;
    }
    // Deleted from another computer while the dialog was open: the caller
    // tells the user and refreshes its list instead of taking it as saved.
    VouHdr now;
    if (!GetHdr(id, now) || (now.flags & kVfDeleted)) {
      gone = 1;
      break;
    }
  }
  if (changed) ++core::Global().vouEdited;
  return changed;
}

int CVouList::Modify(int32_t id, CVoucher& nv) {
  RefreshCounts();
  Refusal early = CheckPicks(nv);
  if (!early.msg) early = checks_.Unfit(nv, 1, 61252);
  if (early.msg) {
    early.Show();
    return 0;
  }
  if (!Permit(kEdit, nv.hdr.type, nv.hdr.date, 1)) return 0;
  if (!core::StartCritical(26)) return 0;
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  auto stop = [] {
    core::EndCritical();
    return 0;
  };
  CVoucher old(0);
  if (!Read(id, old, kVpAll)) return stop();
  // The stored version's date is checked too: a voucher may not be moved
  // out of (or changed inside) a locked period or one the user may not edit.
  if (!Permit(kEdit, old.hdr.type, old.hdr.date, 1)) return stop();
  // The new date against the lock date and rights the section took up.
  if (!Permit(kEdit, nv.hdr.type, nv.hdr.date, 0)) {
    stop();
    Permit(kEdit, nv.hdr.type, nv.hdr.date, 1);
    return 0;
  }
  // The lines name live masters, bills and bases as stored now (an
  // adjustment the edit adds must name a voucher that may be a bill), and
  // no line other vouchers are based on may go: their links would dangle.
  Refusal r = checks_.RefuseInSection(nv, &old, 0, 1382, &nv.picks);
  if (!r.msg)
    if (const int n = DroppedBaseLine(id, old, nv); n >= 0) r = {kDroppedBaseMsg, n + 1, {}};
  if (r.msg) {
    stop();
    r.Show();
    return 0;
  }
  // A bill others adjust keeps posting, its party, an amount not below
  // what they adjust and a date not after theirs, as its delete is refused.
  int msg = StopPostingRefusal(id, old, nv);
  if (!msg && AdjustedBillChange(id, old, nv) != VouBillChange::kNone) msg = 57638;
  if (msg) {
    stop();
    core::MsgBoxId(msg, old.hdr.vNum);
    return 0;
  }
  const uint64_t before = core::RefusedWriteCount();
  Unpost(old, id);
  if (WritesRefused(before)) return stop();
  // What other vouchers adjusted against this one belongs to them: it is
  // taken from the stored header as the unposting left it, never from a
  // possibly older copy (a voucher adjusting its own bill has just taken
  // that adjustment back).
  VouHdr now;
  if (!GetHdr(id, now)) return stop();
  nv.hdr.billRec = -1;
  nv.hdr.osbAmt = now.osbAmt;
  nv.hdr.adjHead = now.adjHead;
  // A line's adjusted quantity is what vouchers based on it took up, plus,
  // on a job-work line based on a voucher, its own quantity (as the rebuild
  // sets it): the first part is kept by line index, the second follows the
  // edit.
  auto own = [](const CVoucher& v, int n) {
    const VouType* t = GetVouType(v.hdr.type);
    const ISplit& l = v.items[n];
    return t && (t->classBits & kVcJobWork) && l.basedOnVou != -1 ? l.qty : 0.0;
  };
  for (int n = 0; n < std::clamp(nv.hdr.cISplit, 0, kMaxISplit); ++n) {
    const double others = n < old.hdr.cISplit ? old.items[n].adjQty - own(old, n) : 0.0;
    nv.items[n].adjQty = others + own(nv, n);
  }
  const bool moved = nv.hdr.date != old.hdr.date;
  nv.hdr.next = moved ? -1 : old.hdr.next;
  Rewrite(id, nv, kVpAll, old);
  if (WritesRefused(before)) return stop();
  if (moved) {
    UnlinkDay(id, old.hdr);
    if (WritesRefused(before)) return stop();
    LinkDay(id, nv.hdr.date);
    if (WritesRefused(before)) return stop();
  }
  Post(nv, id);
  if (HeldWritesRefused(before)) return stop();
  core::EndCritical();
  // A moved date may move the date of the latest voucher.
  if (moved && hooks.refreshPanes) hooks.refreshPanes();
  return 1;
}

int CVouList::Delete(int32_t id, const VouDeleteAsk& ask) {
  if (!core::StartCritical(25)) return 0;
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  CVoucher v(0);
  if (id < 0 || id >= HdrCount() || !Read(id, v, kVpItems | kVpLines | kVpSplits)) {
    core::EndCritical();
    return 1;
  }
  auto refuse = [&](int msg, auto... args) {
    if (ask.tell && msg) core::MsgBoxId(msg, args...);
    core::EndCritical();
    return 0;
  };
  if (hooks.beforeDelete && !hooks.beforeDelete(v, id)) return refuse(0);
  if (!Permit(kDelete, v.hdr.type, v.hdr.date, ask.tell)) return refuse(0);
  if (v.hdr.flags & kVfAudited) return refuse(32777, v.hdr.vNum);
  int32_t locked;
  if (FindLockedAcc(v, locked)) return refuse(1377, AccList().GetAccName(locked), "delete", v.hdr.vNum);
  if (HasAdjustedItems(v)) return refuse(57645, v.hdr.vNum);
  if (!core::AmtEq(v.hdr.osbAmt, 0, core::CompanyCtx().decimals)) return refuse(57638, v.hdr.vNum);
  // A voucher that does not post takes nothing up, so the sums above miss
  // it; its link would dangle and the rebuild would cut it.
  switch (NamedByIdleVoucher(id)) {
    case 1: return refuse(57645, v.hdr.vNum);
    case 2: return refuse(57638, v.hdr.vNum);
    default: break;
  }
  const uint64_t before = core::RefusedWriteCount();
  Unpost(v, id);
  if (WritesRefused(before)) return refuse(0);
  v.hdr.flags |= kVfDeleted;
  v.hdr.ref = kDeletedRef;
  PutHdr(id, v.hdr);
  if (WritesRefused(before)) return refuse(0);
  ++core::Global().vouDeleted;
  UnlinkDay(id, v.hdr);
  if (HeldWritesRefused(before)) return refuse(0);
  core::EndCritical();
  if (hooks.refreshPanes) hooks.refreshPanes();
  return 1;
}

void CVouList::SetAudited(int32_t id, int on) {
  if (!core::StartCritical(21)) return;
  VouHdr h;
  if (GetHdr(id, h) && !(h.flags & kVfDeleted)) {
    if (on)
      h.flags |= kVfAudited;
    else
      h.flags &= ~uint32_t(kVfAudited);
    PutHdr(id, h);
  }
  core::EndCritical();
}

int CVouList::SetReconDate(int32_t id, int32_t date) {
  // Read and rewritten inside a change section, as the audited flag is: a
  // header another computer changes in between is not written back stale.
  if (!core::StartCritical(21)) return 0;
  VouHdr h;
  int ok = 0;
  if (GetHdr(id, h) && !(h.flags & kVfDeleted)) {
    h.reConDate = date;
    ok = PutHdr(id, h);
  }
  core::EndCritical();
  return ok;
}

int CVouList::IsReconciled(int32_t id) {
  VouHdr h;
  return GetHdr(id, h) && !(h.flags & kVfDeleted) && h.reConDate != -1 ? 1 : 0;
}


void CVouList::GetSummary(int32_t id, std::string& out) {
  out.clear();
  CVoucher v(0);
  if (!Read(id, v, kVpRemark)) return;
  char buf[700];
  snprintf(buf, sizeof buf, "VounNum:%s   Ref:%s   Remark:%s", v.hdr.vNum.c_str(), v.hdr.ref.c_str(),
           v.remark.c_str());
  out = buf;
}

const std::string& CVouList::LastRemark(int type) const {
  static const std::string kNone;
  return type >= 0 && type < kVouTypeCount ? lastRemark_[type] : kNone;
}

}  // namespace model