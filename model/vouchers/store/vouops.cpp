// The voucher store's operations, where a voucher's route starts and ends:
// Add (the checks of vouchecks.h, the rights and the before-add hook, then
// Append, its write section), placeholders, opening a voucher in its entry dialog,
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
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/posting/listing.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/checks/linerules.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {
namespace {

// The rebuild request's detail after a refused write; also tells whether
// the user has been told already.
constexpr const char* kRefusedDetail = "the disk refused a write to the vouchers";
constexpr int kDroppedBaseMsg = 61258;
constexpr int kRolledBackMsg = 61601;

// Raises the session's import flag for a scope when `on`, and puts back
// what the caller had.
class ImportFlag {
 public:
  explicit ImportFlag(bool on) : was_(core::Global().importing) {
    if (on) core::Global().importing = 1;
  }
  ~ImportFlag() { core::Global().importing = was_; }
  ImportFlag(const ImportFlag&) = delete;
  ImportFlag& operator=(const ImportFlag&) = delete;

 private:
  int was_;
};

}  // namespace

VouRefusal CVouList::PermitRefusal(int action, int type, int32_t date) {
  core::CCompany& co = core::Company();
  // A read-only open, a user with Read Only Access (as every write section
  // of the books refuses them).
  if (const int closed = co.BooksWriteRefusal()) return {closed, -1, {}};
  if (date != -1 && date < co.hdr.lockDate) {
    static const char* const kWhat[] = {"add voucher", "edit voucher", "delete voucher"};
    return {1355, -1, {core::DateText(co.hdr.lockDate - 1), kWhat[action]}};
  }
  if (skipRights || core::Global().rebuildRunning) return {};
  int ok = 0;
  switch (action) {
    case kAdd: ok = co.CanAddVou(type, date, 0); break;
    case kEdit: ok = co.CanEditVou(type, date, 0); break;
    default: ok = co.CanDeleteVou(type, date, 0); break;
  }
  return ok ? VouRefusal{} : VouRefusal{57727, -1, {}};
}

int CVouList::Permit(int action, int type, int32_t date, int show) {
  const VouRefusal r = PermitRefusal(action, type, date);
  if (show) r.Show();
  return r.msg ? 0 : 1;
}

bool CVouList::WritesRefused(uint64_t before) {
  switch (core::UndoRefusedWrites(before)) {
    case core::RefusedWrites::kNone: return false;
    // Where the section can be undone, every file it wrote is put back as
    // it was before the operation began: nothing of it stays, nothing needs
    // a rebuild, and the person is told of this voucher.
    case core::RefusedWrites::kRolledBack:
      RefreshCounts();
      CountYear();
      core::Company().hdr.lastVouDate = lastVouDateAtStart_;
      writeRefusal_ = {kRolledBackMsg, -1, {}};
      return true;
    // Inside a script's own batch, which is rolled back whole rather than
    // committed after a refused write: nothing of it stays, and the batch's
    // stop tells it once, with all it undid. The voucher tells nothing of
    // its own (a batch of thousands would say it for each one tried after).
    case core::RefusedWrites::kWholeSection: writeRefusal_ = {}; return true;
    case core::RefusedWrites::kNotUndone: break;
  }
  core::CGlobal& g = core::Global();
  const bool told = g.RebuildPending() && g.RebuildDetail() == kRefusedDetail;
  if (!told) {
    g.SetRebuild(core::CGlobal::kRebuildErrorReport, kRefusedDetail);
    writeRefusal_ = {61253, -1, {}};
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
  Refusal early = VouChecks::CheckPicks(v);
  if (!early.msg) early = checks_.Unfit(v, 1, 1382);
  if (!early.msg && checks_.NewUnlistableAdjustment(v, nullptr, ask.importing)) early = {1382, -1, {}};
  if (!early.msg && checks_.NamesUnheldEntryWay(v)) early = {1382, -1, {}};
  if (!early.msg) early = PermitRefusal(kAdd, v.hdr.type, v.hdr.date);
  if (!early.msg) early = MarkRefusal(0, v.hdr);
  if (defer) defer->refused = {early.msg, early.Text()};
  if (early.msg) {
    if (!defer) early.Show();
    return 0;
  }
  if (!ask.beforeAddRan && !BeforeAdd(v)) return 0;
  if (!Append(v, {.importing = ask.importing, .checkPicks = true, .leavePosting = ask.importing && ask.leavePosting},
              defer))
    return 0;
  // The id Append wrote: once its section has ended, the count may already
  // hold vouchers that other computers added since.
  const int32_t id = appended_;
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

int CVouList::BeforeAdd(CVoucher& v) { return hooks.beforeAdd ? hooks.beforeAdd(v) : 1; }

void CVouList::AfterAdd(CVoucher& v, int32_t id) {
  if (hooks.afterAdd) hooks.afterAdd(v, id);
}

bool CVouList::RunsHandler(AddHook hook) const {
  const bool listened = hook == AddHook::kBefore ? bool(hooks.beforeAdd) : bool(hooks.afterAdd);
  return listened && (!hooks.runsHandler || hooks.runsHandler(hook));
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
  core::WriteSection section(core::SectionId::kPlaceholder);
  if (!section) return 0;
  CVoucher v(0);
  v.hdr.next = -1;
  v.hdr.flags = kVfDeleted;
  v.hdr.ref = kDeletedRef;
  return PutHdr(voulist_.GetCount(), v.hdr);
}

int CVouList::Edit(int32_t id, const VouEditAsk& ask, int& more, int& gone) {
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
  call.hasNext = ask.hasNext ? 1 : 0;
  call.hasPrev = ask.hasPrev ? 1 : 0;
  call.readOnly = readOnly;
  // Only a real change is written: an OK on a voucher opened locked, or on
  // one left as it was, would otherwise repost it or meet a lock message.
  // An edit the store refuses (a check, a lock, a locked period) reopens the
  // dialog on the same working copy, so nothing typed is lost, until it is
  // stored or cancelled, as a refused new voucher does.
  int changed = 0;
  // What the edit names is kept as picked, from the dialog to the store.
  PickWatch watch([&work] { VouChecks::NotePicks(work); });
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

VouRefusal CVouList::StoredPermitRefusal(int action, int32_t id) {
  VouHdr h;
  const int reading = core::StartRead();
  const int got = GetHdr(id, h);
  if (reading) core::EndRead();
  if (!got) return {};
  const VouRefusal why = PermitRefusal(action, h.type, h.date);
  return why.msg || action != kEdit ? why : AuditRefusal(h);
}

int CVouList::Modify(int32_t id, CVoucher& nv) {
  RefreshCounts();
  // Checked outside the section and told at once: the masters as picked,
  // the voucher's rules, the lock date and rights for the new date and for
  // the stored version's (a voucher may not be moved out of, or changed
  // inside, a locked period or one the user may not edit), and its audited
  // mark.
  Refusal why = VouChecks::CheckPicks(nv);
  if (!why.msg) why = checks_.Unfit(nv, 1, 61252);
  if (!why.msg) why = PermitRefusal(kEdit, nv.hdr.type, nv.hdr.date);
  if (!why.msg) why = StoredPermitRefusal(kEdit, id);
  if (why.msg) {
    why.Show();
    return 0;
  }
  bool moved = false;
  int done = 0;
  {
    core::WriteSection section(core::SectionId::kModifyVoucher);
    if (!section) return 0;
    done = ModifyInSection(id, nv, why, moved);
  }
  // Told once the section has ended: no other computer waits on the box.
  why.Show();
  // A moved date may move the date of the latest voucher.
  if (done && moved && hooks.refreshPanes) hooks.refreshPanes();
  return done;
}

int CVouList::ModifyInSection(int32_t id, CVoucher& nv, Refusal& why, bool& moved) {
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  CVoucher old(0);
  if (!Read(id, old, kVpAll)) return 0;
  // Again as the section took up another computer's changes: the stored
  // version's lock, rights and audited mark, then the new date's, and the
  // right to mark it audited when the edit does.
  why = PermitRefusal(kEdit, old.hdr.type, old.hdr.date);
  if (!why.msg) why = AuditRefusal(old.hdr);
  if (!why.msg) why = PermitRefusal(kEdit, nv.hdr.type, nv.hdr.date);
  if (!why.msg) why = MarkRefusal(old.hdr.flags, nv.hdr);
  // The lines name live masters, bills and bases as stored now (an
  // adjustment the edit adds must name a voucher that may be a bill), and
  // no line other vouchers are based on may go: their links would dangle.
  if (!why.msg) why = checks_.RefuseInSection(nv, &old, 0, 1382, &nv.picks);
  if (!why.msg)
    if (const int n = checks_.DroppedBaseLine(id, old, nv); n >= 0) why = {kDroppedBaseMsg, n + 1, {}};
  if (!why.msg) {
    // A bill others adjust keeps posting, its party, an amount not below
    // what they adjust and a date not after theirs.
    int msg = VouChecks::StopPostingRefusal(id, old, nv);
    if (!msg && checks_.AdjustedBillChange(id, old, nv) != VouBillChange::kNone)
      msg = VouChecks::kMsgEditAdjusted;
    if (msg) why = {msg, -1, {old.hdr.vNum}};
  }
  if (why.msg) return 0;
  const uint64_t before = core::RefusedWriteCount();
  auto refused = [&] {
    why = TakeWriteRefusal();
    return 0;
  };
  posting_.Unpost(old, id);
  if (WritesRefused(before)) return refused();
  // What other vouchers adjusted against this one belongs to them: it is
  // taken from the stored header as the unposting left it, never from a
  // possibly older copy (a voucher adjusting its own bill has just taken
  // that adjustment back).
  VouHdr now;
  if (!GetHdr(id, now)) return 0;
  nv.hdr.billRec = -1;
  nv.hdr.osbAmt = now.osbAmt;
  nv.hdr.adjHead = now.adjHead;
  KeepAdjustedQuantities(old, nv);
  moved = nv.hdr.date != old.hdr.date;
  nv.hdr.next = moved ? -1 : old.hdr.next;
  records_.Rewrite(id, nv, kVpAll, old);
  if (WritesRefused(before)) return refused();
  if (moved) {
    UnlinkDay(id, old.hdr);
    if (WritesRefused(before)) return refused();
    LinkDay(id, nv.hdr.date);
    if (WritesRefused(before)) return refused();
  }
  posting_.Post(nv, id);
  if (HeldWritesRefused(before)) return refused();
  return 1;
}

void CVouList::KeepAdjustedQuantities(const CVoucher& old, CVoucher& nv) {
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
}

VouRefusal CVouList::DeleteRefusal(int32_t id, const CVoucher& v) {
  if (Refusal r = PermitRefusal(kDelete, v.hdr.type, v.hdr.date); r.msg) return r;
  if (v.hdr.flags & kVfAudited) return {32777, -1, {v.hdr.vNum}};
  int32_t locked;
  if (VouChecks::FindLockedAcc(v, locked)) return {1377, -1, {AccList().GetAccName(locked), "delete", v.hdr.vNum}};
  if (VouChecks::HasAdjustedItems(v)) return {57645, -1, {v.hdr.vNum}};
  if (!core::AmtEq(v.hdr.osbAmt, 0, core::CompanyCtx().decimals)) return {57638, -1, {v.hdr.vNum}};
  // A voucher that does not post takes nothing up, so the sums above miss
  // it; its link would dangle and the rebuild would cut it.
  switch (checks_.NamedByIdleVoucher(id)) {
    case 1: return {57645, -1, {v.hdr.vNum}};
    case 2: return {57638, -1, {v.hdr.vNum}};
    default: return {};
  }
}

bool CVouList::ReadLive(int32_t id, CVoucher& v, int32_t parts) {
  return id >= 0 && id < HdrCount() && Read(id, v, parts);
}

int CVouList::Delete(int32_t id, const VouDeleteAsk& ask) {
  constexpr int32_t kParts = kVpItems | kVpLines | kVpSplits;
  // Read, handed to the before-delete hook (a company script may ask the
  // person) and checked before the section; checked again inside it, as it
  // took up another computer's changes; told after it has ended.
  CVoucher v(0);
  const int reading = core::StartRead();
  RefreshCounts();
  const bool there = ReadLive(id, v, kParts);
  if (reading) core::EndRead();
  if (!there) return 1;
  if (hooks.beforeDelete && !hooks.beforeDelete(v, id)) return 0;
  Refusal why = DeleteRefusal(id, v);
  int done = 0;
  if (!why.msg) {
    core::WriteSection section(core::SectionId::kDeleteVoucher,
                               ask.tell ? core::Refused::kTell : core::Refused::kKeep);
    if (!section) return 0;
    done = DeleteInSection(id, why);
  }
  if (ask.tell) why.Show();
  if (done == 1 && hooks.refreshPanes) hooks.refreshPanes();
  return done ? 1 : 0;
}

int CVouList::DeleteInSection(int32_t id, Refusal& why) {
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  CVoucher v(0);
  // Deleted from another computer meanwhile: nothing left to do.
  if (!ReadLive(id, v, kVpItems | kVpLines | kVpSplits)) return -1;
  why = DeleteRefusal(id, v);
  if (why.msg) return 0;
  const uint64_t before = core::RefusedWriteCount();
  auto refused = [&] {
    why = TakeWriteRefusal();
    return 0;
  };
  posting_.Unpost(v, id);
  if (WritesRefused(before)) return refused();
  v.hdr.flags |= kVfDeleted;
  v.hdr.ref = kDeletedRef;
  PutHdr(id, v.hdr);
  if (WritesRefused(before)) return refused();
  ++core::Global().vouDeleted;
  UnlinkDay(id, v.hdr);
  if (HeldWritesRefused(before)) return refused();
  return 1;
}

int CVouList::SetAudited(int32_t id, int on) {
  core::WriteSection section(core::SectionId::kVoucherMarks);
  if (!section) return 0;
  VouHdr h;
  if (!GetHdr(id, h) || (h.flags & kVfDeleted)) return 0;
  // The mark stays on a voucher this user may not unlock, and goes on only
  // by a user who may mark.
  if (!on && AuditKept(h)) return 0;
  if (on && MarkRefused(h.flags, kVfAudited)) return 0;
  if (on)
    h.flags |= kVfAudited;
  else
    h.flags &= ~uint32_t(kVfAudited);
  return PutHdr(id, h);
}

int CVouList::SetReconDate(int32_t id, int32_t date) {
  // Read and rewritten inside a change section, as the audited flag is: a
  // header another computer changes in between is not written back stale.
  core::WriteSection section(core::SectionId::kVoucherMarks);
  if (!section) return 0;
  VouHdr h;
  if (GetHdr(id, h) && !(h.flags & kVfDeleted)) {
    h.reConDate = date;
    return PutHdr(id, h);
  }
  return 0;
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

int CVouList::Append(CVoucher& v, const VouAppendAsk& ask, DeferredNotices* keep) {
  v.hdr.next = -1;
  VouRefusal why;
  int32_t id = -1;
  {
    // An imported voucher's section is the import's for the core too: it
    // keeps no undo and is committed without a sync, as the rest of it is.
    const ImportFlag flag(ask.importing);
    core::WriteSection section(core::SectionId::kAddVoucher,
                               keep ? core::Refused::kKeep : core::Refused::kTell);
    if (!section) {
      if (keep && section.refusal()) keep->refused = {section.refusal(), core::FormatMsgId(section.refusal())};
      return 0;
    }
    id = AppendInSection(v, ask, why);
  }
  // Refusals found inside are told once the section has ended, so that no
  // other computer waits on the message (or kept for a caller that tells).
  if (id < 0) {
    if (keep) keep->refused = {why.msg, why.Text()};
    else why.Show();
    return 0;
  }
  appended_ = id;
  // The current date follows the voucher within the current year, before
  // the status panes show it.
  core::CCompany& co = core::Company();
  core::CompHdr& ch = co.hdr;
  const int32_t m = core::MonthOf(v.hdr.date);
  const int32_t f = core::CompanyCtx().firstMonth;
  if (m >= f && m <= f + 11 && co.HasRight(core::kRightChangeDate, 0, {.change = false}) && !co.CurUser().dateToday) {
    ch.curDate = v.hdr.date;
    core::CompanyCtx().curDate = v.hdr.date;
  }
  if (hooks.refreshPanes) hooks.refreshPanes();
  VouAddedList().Push(id);
  ++core::Global().vouAdded;
  return 1;
}

int32_t CVouList::AppendInSection(CVoucher& v, const VouAppendAsk& ask, VouRefusal& why) {
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  // What posting derives from other vouchers cannot belong to a voucher not
  // yet written; a buffer read from a stored voucher (a pasted copy) still
  // holds the original's. The list row and the adjustment chain are always
  // the original's; the adjusted sum and quantities come again from the
  // vouchers that adjust this one, except while importing (posting then
  // leaves them as the source company had them). Job-work lines based on a
  // voucher keep their quantity as adjusted, as the rebuild sets them.
  v.hdr.billRec = -1;
  v.hdr.adjHead = -1;
  if (!ask.importing) {
    v.hdr.osbAmt = 0;
    const bool job = IsVouType(v.hdr.type) && (kVouType[v.hdr.type].classBits & kVcJobWork);
    for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
      ISplit& l = v.items[n];
      l.adjQty = job && l.basedOnVou != -1 ? l.qty : 0;
    }
  }
  RefreshCounts();
  // The lock date and the rights as the section took them up (another
  // computer may have changed them since the check before it), and the
  // checks that must see the same store as the write.
  why = PermitRefusal(kAdd, v.hdr.type, v.hdr.date);
  if (!why.msg) why = MarkRefusal(0, v.hdr);
  if (!why.msg)
    why = checks_.RefuseInSection(v, nullptr, ask.importing, 1382,
                                         ask.checkPicks ? &v.picks : nullptr);
  if (why.msg) return -1;
  const uint64_t before = core::RefusedWriteCount();
  auto refused = [&] {
    why = TakeWriteRefusal();
    return -1;
  };
  CVNum& vnum = VNum();
  if (!ask.importing && !vnum.IsManualSeries(vnum.SeriesOf(v))) vnum.Assign(v, 0);
  const int32_t id = records_.WriteNew(v);
  if (WritesRefused(before) || id < 0) return refused();
  LinkDay(id, v.hdr.date);
  if (WritesRefused(before)) return refused();
  if (!(ask.importing && ask.leavePosting)) posting_.Post(v, id, {.importing = ask.importing});
  if (HeldWritesRefused(before)) return refused();
  RememberDefaults(v);
  return id;
}

void CVouList::RememberDefaults(const CVoucher& v) {
  core::CompHdr& ch = core::Company().hdr;
  const int type = v.hdr.type;
  if (!v.remark.empty()) lastRemark_[type] = v.remark.substr(0, kMaxRemark);
  for (int n = 0; n < std::min<int>(v.hdr.cASplit, 10); ++n) ch.firstAccs[size_t(type)][size_t(n)] = v.lines[n].acc;
  uint32_t bit = 0;
  switch (type) {
    case kVtPurchase: bit = 0x2; break;
    case kVtSales: bit = 0x1; break;
    case kVtSalesReturn: bit = 0x4; break;
    case kVtPurchaseReturn: bit = 0x8; break;
    default: break;
  }
  if (bit) {
    if (v.hdr.flags & kVfPostItems)
      ch.postItemsBits |= bit;
    else
      ch.postItemsBits &= ~bit;
  }
}

}  // namespace model