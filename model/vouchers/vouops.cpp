// The voucher store's operations: the check before a voucher is written, add
// (hooks, numbering, writing, day chain, posting, remembered defaults),
// placeholders, opening a voucher in its entry dialog, modify, delete with
// its refusals, and the audit mark and reconciliation date.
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
#include "model/vouchers/cpvou.h"
#include "model/vouchers/vnum.h"
#include "model/vouchers/voubuf.h"
#include "model/vouchers/listing.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/vourules.h"
#include "model/vouchers/voutype.h"

namespace model {
namespace {

enum Action { kAdd, kEdit, kDelete };

// The rebuild request's detail after a refused write; also tells whether
// the user has been told already.
constexpr const char* kRefusedDetail = "the disk refused a write to the vouchers";
// Every door (model, scripts, imports) gets the same refusal of an
// unbalanced voucher; the entry dialogs refuse earlier with their own.
constexpr int kUnbalancedMsg = 61256;
constexpr int kDeletedBaseMsg = 61257;
constexpr int kDroppedBaseMsg = 61258;
constexpr int kNoMasterMsg = 61251;
constexpr int kOtherItemMsg = 61260;
constexpr int kDeletedBillMsg = 61261;

constexpr int kWrongKindMsg = 61263;
constexpr int kRolledBackMsg = 61601;
constexpr int kGoneElsewhereMsg = 61264;
constexpr int kChangedElsewhereMsg = 61265;
// The header's party: of a kind a party may not be, none live, deleted or
// renamed on another computer since it was picked.
constexpr int kPartyKindMsg = 61540;
constexpr int kPartyGoneMsg = 61541;
constexpr int kPartyChangedMsg = 61542;
constexpr int kNoPartyMsg = 61543;

// "an account", "an item", "a cost center" or "a service head".
std::string KindPhrase(int kind) {
  const char* word = CAccList::KindWordOf(kind);
  return std::string(word[0] == 'a' || word[0] == 'i' ? "an " : "a ") + word;
}

// Calls f(row, line, kind) for each master the lines of `v` name, with the
// kind its place asks (vourules.h): accounts and their cost centres, items
// and the accounts of item lines, in one fixed order.
// A stored service voucher held `partyFirst` asks a service head on line 1.
template <typename F>
void ForEachNamedRow(const CVoucher& v, F f, bool partyFirst = false) {
  for (int n = 0; n < std::clamp(v.hdr.cASplit, 0, kMaxASplit - 1); ++n) {
    f(v.lines[n].acc, n, StoredAccountLineKind(v.hdr.type, n, partyFirst));
    for (const CSplit& c : v.costSplits[n]) f(c.cost, n, kCostLineKind);
  }
  for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit - 1); ++n) {
    if (v.items[n].item != -1) f(v.items[n].item, n, kItemLineKind);
    if (v.items[n].acc != -1) f(v.items[n].acc, n, kItemAccountKind);
  }
}

// The first line of `v` naming a live master of another kind than its
// place asks; -1 none. `row` and `wanted` tell which.
int LineOfWrongKind(const CVoucher& v, int32_t& row, int& wanted, bool partyFirst = false) {
  CAccList& acc = AccList();
  int found = -1;
  ForEachNamedRow(v, [&](int32_t r, int line, int kind) {
    if (found < 0 && acc.IsLive(r) && acc.GetKind(r) != kind) {
      found = line;
      row = r;
      wanted = kind;
    }
  }, partyFirst);
  return found;
}

// A service voucher held party-first (vourules.h).
bool HeldPartyFirst(const CVoucher& v) {
  CAccList& acc = AccList();
  auto kind = [&](int n) { return acc.IsLive(v.lines[n].acc) ? acc.GetKind(v.lines[n].acc) : -1; };
  return v.hdr.cASplit >= 2 && PartyFirstService(v.hdr.type, kind(0), kind(1));
}

// The refusal of a CheckFit result for `v`; msg 0 when it fits.
CVouList::Refusal FitRefusal(const CVoucher& v, int fit, int line, int invalidMsg) {
  switch (fit) {
    case 0: return {};
    case 2: return {kNoMasterMsg, line + 1, {}};
    case 3: return {kUnbalancedMsg, -1, {}};
    case 4: {
      int32_t row = -1;
      int wanted = 0;
      if (LineOfWrongKind(v, row, wanted) < 0) return {invalidMsg, -1, {}};
      return {kWrongKindMsg, line + 1,
              {AccList().GetAccName(row), KindPhrase(AccList().GetKind(row)), KindPhrase(wanted)}};
    }
    case 5: {
      const int32_t party = v.hdr.party;
      if (!AccList().IsLive(party)) return {kNoPartyMsg, -1, {}};
      return {kPartyKindMsg, -1,
              {AccList().GetAccName(party), KindPhrase(AccList().GetKind(party)),
               v.hdr.type == kVtService ? "an account or a service head" : "an account"}};
    }
    default: return {invalidMsg, -1, {}};
  }
}

// How the row a place of `v` names compares with what was picked for it:
// `now` the row as stored (the section reloaded a list that moved on).
// Another master in the row (another identity, or another kind) is the
// picked one deleted and its row given to a new master, whatever its name;
// the same master under another name was renamed. A row no longer live is
// left to the check of live masters. 0 same, 1 deleted, 2 renamed.
int ChangeOf(const MasterPick& was, int32_t row) {
  CAccList& acc = AccList();
  if (was.kind < 0 || !acc.IsLive(row)) return 0;
  if (acc.GetKind(row) != was.kind || acc.GetBorn(row) != was.born) return 1;
  return acc.GetAccName(row) != was.name ? 2 : 0;
}

// The first place of `v` naming a row that holds another master than was
// picked for it (`picks`), lines first, then the header's party. A rename
// is told once: its record becomes the master as it is now, so the voucher,
// which shows it under that name, may be saved again.
CVouList::Refusal PlaceOnChangedMaster(const CVoucher& v, std::vector<MasterPick>& picks) {
  CVouList::Refusal found;
  int32_t renamed = -1;
  auto check = [&](int32_t row, int line) {
    if (found.msg) return;
    const MasterPick* was = FindPick(picks, row);
    if (!was) return;
    switch (ChangeOf(*was, row)) {
      case 1:
        if (line < 0) found = {kPartyGoneMsg, -1, {CAccList::KindWordOf(was->kind), was->name}};
        else found = {kGoneElsewhereMsg, line + 1, {CAccList::KindWordOf(was->kind), was->name}};
        break;
      case 2:
        if (line < 0) found = {kPartyChangedMsg, -1, {CAccList::KindWordOf(was->kind), was->name, AccList().GetAccName(row)}};
        else found = {kChangedElsewhereMsg, line + 1, {CAccList::KindWordOf(was->kind), was->name, AccList().GetAccName(row)}};
        renamed = row;
        break;
      default: break;
    }
  };
  ForEachNamedRow(v, [&](int32_t row, int line, int) { check(row, line); });
  if (v.hdr.party != -1) check(v.hdr.party, -1);
  if (renamed >= 0) Repick(picks, renamed);
  return found;
}

}  // namespace

std::vector<int32_t> CVouList::NamedRows(const CVoucher& v) {
  std::vector<int32_t> rows;
  ForEachNamedRow(v, [&](int32_t row, int, int) { rows.push_back(row); });
  if (v.hdr.party != -1) rows.push_back(v.hdr.party);
  return rows;
}

void CVouList::NotePicks(CVoucher& v) { model::NotePicks(v.picks, NamedRows(v)); }

CVouList::Refusal CVouList::CheckPicks(CVoucher& v) {
  NotePicks(v);
  return PlaceOnChangedMaster(v, v.picks);
}

std::string CVouList::Refusal::Text() const {
  if (!msg) return {};
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  if (line < 0) return texts.empty() ? core::FormatMsgId(msg) : core::FormatMsgId(msg, text(0), text(1), text(2));
  if (texts.empty()) return core::FormatMsgId(msg, line);
  return core::FormatMsgId(msg, line, text(0), text(1), text(2));
}

void CVouList::Refusal::Show() const {
  if (!msg) return;
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  if (line < 0 && texts.empty()) core::MsgBoxId(msg);
  else if (line < 0) core::MsgBoxId(msg, text(0), text(1), text(2));
  else if (texts.empty()) core::MsgBoxId(msg, line);
  else core::MsgBoxId(msg, line, text(0), text(1), text(2));
}

int CVouList::AdjustableBill(int32_t bill, int importing) {
  VouHdr h;
  // A deleted voucher is refused by LineOnDeletedBill with its own message.
  if (!GetHdr(bill, h)) return 0;
  if (h.flags & kVfDeleted) return 1;
  // An import copies a company whose bills may have been canceled after
  // they were adjusted; the store keeps such adjustments, so does the copy.
  if (importing) return IsVouType(h.type) && !IsDocType(h.type) ? 1 : 0;
  return MayBeAdjusted(h) ? 1 : 0;
}

int CVouList::NewUnlistableAdjustment(const CVoucher& nv, const CVoucher* old, int importing) {
  for (int n = 0; n < nv.hdr.cASplit; ++n)
    for (const OsbSplit& a : nv.osbSplits[n]) {
      if (AdjustableBill(a.bill, importing)) continue;
      bool stored = false;
      for (int m = 0; old && m < old->hdr.cASplit && !stored; ++m)
        for (const OsbSplit& o : old->osbSplits[m])
          if (o.bill == a.bill) stored = true;
      if (!stored) return 1;
    }
  return 0;
}

int CVouList::CheckFit(const CVoucher& v, int isNew, int& line) {
  line = -1;
  const VouHdr& h = v.hdr;
  const VouType* vt = GetVouType(h.type);
  if (!vt || h.date == -1 || !IsValidDate(h.date)) return 1;
  if (isNew && core::DayOf(h.date) > core::DaysInMonth(core::MonthOf(h.date))) return 1;
  if (h.cASplit < 0 || h.cASplit >= kMaxASplit || h.cISplit < 0 || h.cISplit >= kMaxISplit) return 1;
  if ((vt->classBits & kVcPostAcc) && (h.cASplit < 2 || (!isNew && h.firstASplit == -1))) return 1;
  if ((vt->classBits & kVcStock) && (h.cISplit < 1 || (!isNew && h.firstISplit == -1))) return 1;
  const LineRule rule = LineRuleOf(h.type);
  if (h.cASplit < rule.minAcc || (!rule.accAllowed && h.cASplit > 0)) return 1;
  if (h.cISplit < rule.minItem || (!rule.itemsAllowed && h.cISplit > 0)) return 1;
  if (!core::IsAmtOk(h.amtParty) || !core::IsAmtOk(h.osbAmt)) return 1;
  if (h.reConDate != -1 && !IsValidDate(h.reConDate)) return 1;

  CAccList& acc = AccList();
  for (int n = 0; n < h.cASplit; ++n) {
    const ASplit& l = v.lines[n];
    if (!acc.IsLive(l.acc)) {
      line = n;
      return 2;
    }
    if (!core::IsAmtOk(l.amt)) return 1;
    for (const CSplit& c : v.costSplits[n]) {
      if (!acc.IsLive(c.cost)) {
        line = n;
        return 2;
      }
      if (!core::IsAmtOk(c.amt)) return 1;
    }
    for (const OsbSplit& a : v.osbSplits[n]) {
      if (a.bill < 0 || a.bill >= vouCount_ || !core::IsAmtOk(a.amt)) return 1;
    }
  }
  for (int n = 0; n < h.cISplit; ++n) {
    const ISplit& l = v.items[n];
    if (l.item != -1) {
      if (!acc.IsLive(l.item)) {
        line = n;
        return 2;
      }
      if (l.secUnit != 0) {
        AccRec rec;
        if (!acc.GetAcc(l.item, rec) || l.secUnit > rec.Item().secUnitCount) return 1;
      }
    }
    if (!core::IsAmtOk(l.qty) || !core::IsAmtOk(l.rate) || !core::IsAmtOk(l.amt) ||
        !core::IsAmtOk(l.adjQty) || !core::IsAmtOk(l.secQty))
      return 1;
    // Job-work lines carry no account; every other line names a live one.
    if (IsJobType(h.type) ? l.acc != -1 : !acc.IsLive(l.acc)) {
      line = n;
      return IsJobType(h.type) ? 1 : 2;
    }
    if (l.basedOnVou < -1 || l.basedOnVou >= vouCount_) return 1;
  }
  // The header's party is live and of a kind a party may be (or none).
  if (isNew && h.party != -1 && (!acc.IsLive(h.party) || !PartyKindFits(h.type, acc.GetKind(h.party)))) return 5;
  // Each line names a master of the kind its place asks: names are unique
  // only within a kind, so a row of another kind is another master.
  {
    int32_t row;
    int wanted;
    // A stored voucher may be held in the order the store once accepted.
    if (const int n = LineOfWrongKind(v, row, wanted, !isNew && HeldPartyFirst(v)); n >= 0) {
      line = n;
      return 4;
    }
  }
  // Account lines that post must balance, or the books no longer do.
  if ((vt->classBits & kVcPostAcc) && !LinesBalance(v, core::CompanyCtx().decimals)) return 3;
  // The first line's base decides whether the items post (as the rebuild checks it).
  if (h.cISplit > 0 && v.items[0].basedOnVou != -1) {
    VouHdr base;
    if (GetHdr(v.items[0].basedOnVou, base) && !(base.flags & kVfDeleted)) {
      const bool wantOn = !BaseMovedStock(base.type);
      if (wantOn != ((h.flags & kVfPostItems) != 0)) return 1;
    }
  }
  return 0;
}

CVouList::Refusal CVouList::RefuseInSection(const CVoucher& v, const CVoucher* old, int importing, int invalidMsg,
                                             std::vector<MasterPick>* picks) {
  // Another computer may have deleted an account, an item, a bill or a base
  // since the voucher was entered (this section reloaded the account list
  // when it did): a line naming one would stop every reader of the voucher
  // and the next rebuild would delete it. A deleted row may meanwhile hold
  // a new master: the line would silently name that one.
  // Masters changed there since they were picked are told as such before
  // the checks of this list, which would call a replaced master one of the
  // wrong kind, or take one of the right kind for the picked one.
  if (picks)
    if (Refusal r = PlaceOnChangedMaster(v, *picks); r.msg) return r;
  int line;
  const int fit = CheckFit(v, 1, line);
  if (Refusal r = FitRefusal(v, fit, line, invalidMsg); r.msg) return r;
  if (const int n = LineOnDeletedBill(v); n >= 0) return {kDeletedBillMsg, n + 1, {}};
  if (NewUnlistableAdjustment(v, old, importing)) return {invalidMsg, -1, {}};
  if (const int n = LineOnDeletedBase(v); n >= 0) return {kDeletedBaseMsg, n + 1, {}};
  if (const int n = LineOffBaseItem(v); n >= 0) return {kOtherItemMsg, n + 1, {}};
  return {};
}

CVouList::Refusal CVouList::Unfit(const CVoucher& v, int isNew, int invalidMsg) {
  int line;
  const int fit = CheckFit(v, isNew, line);
  return FitRefusal(v, fit, line, invalidMsg);
}

int CVouList::Validate(const CVoucher& v, int isNew) {
  int line;
  return CheckFit(v, isNew, line) == 0 ? 1 : 0;
}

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

int CVouList::Add(CVoucher& v, int noAfterHook, int importing, DeferredNotices* defer) {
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
  if (!early.msg) {
    int line;
    const int fit = CheckFit(v, 1, line);
    early = FitRefusal(v, fit, line, 1382);
  }
  if (!early.msg && NewUnlistableAdjustment(v, nullptr, importing)) early = {1382, -1, {}};
  if (defer) defer->refused = {early.msg, early.Text()};
  if (early.msg) {
    if (!defer) early.Show();
    return 0;
  }
  if (!Permit(kAdd, v.hdr.type, v.hdr.date, 1)) return 0;
  if (hooks.beforeAdd && !hooks.beforeAdd(v)) return 0;
  if (!Append(v, !importing, 1, defer)) return 0;
  // The id Append wrote: once its section has ended, the count may already
  // hold vouchers that other computers added since.
  const int32_t id = appended_;
  if (!importing && hooks.printOnSave) {
    if (defer) defer->calls.push_back({true, id});
    else hooks.printOnSave(v, id);
  }
  if (!noAfterHook && hooks.afterAdd) {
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

int CVouList::Append(CVoucher& v, int assignNumber, int checkPicks, DeferredNotices* keep) {
  v.hdr.next = -1;
  if (!core::StartCritical(23)) return 0;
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
  if (!core::Global().importing) {
    v.hdr.osbAmt = 0;
    const bool job = IsVouType(v.hdr.type) && (kVouType[v.hdr.type].classBits & kVcJobWork);
    for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
      ISplit& l = v.items[n];
      l.adjQty = job && l.basedOnVou != -1 ? l.qty : 0;
    }
  }
  RefreshCounts();
  const uint64_t before = core::RefusedWriteCount();
  auto stop = [&] {
    core::EndCritical();
    return 0;
  };
  // The lock date and the rights as the section took them up: another
  // computer may have changed them since the check above.
  if (!Permit(kAdd, v.hdr.type, v.hdr.date, 0)) {
    stop();
    Permit(kAdd, v.hdr.type, v.hdr.date, 1);
    return 0;
  }
  // Checked here, where the write sees the same store; told after the
  // section, so that no other computer waits on the message.
  if (const Refusal r = RefuseInSection(v, nullptr, core::Global().importing, 1382, checkPicks ? &v.picks : nullptr);
      r.msg) {
    stop();
    if (keep) keep->refused = {r.msg, r.Text()};
    else r.Show();
    return 0;
  }
  CVNum& vnum = VNum();
  if (assignNumber && !vnum.IsManualSeries(vnum.SeriesOf(v))) vnum.Assign(v, 0);
  const int32_t id = WriteNew(v);
  if (WritesRefused(before) || id < 0) return stop();
  appended_ = id;
  LinkDay(id, v.hdr.date);
  if (WritesRefused(before)) return stop();
  Post(v, id);
  if (HeldWritesRefused(before)) return stop();

  // Remembered entry defaults.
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
  core::EndCritical();
  // The current date follows the voucher within the current year, before
  // the status panes show it.
  core::CCompany& co = core::Company();
  const int32_t m = core::MonthOf(v.hdr.date);
  const int32_t f = core::CompanyCtx().firstMonth;
  if (m >= f && m <= f + 11 && co.HasRight(core::kRightChangeDate, 0, 0, 0) && !co.CurUser().dateToday) {
    ch.curDate = v.hdr.date;
    core::CompanyCtx().curDate = v.hdr.date;
  }
  if (hooks.refreshPanes) hooks.refreshPanes();
  VouAddedList().Push(id);
  ++core::Global().vouAdded;
  return 1;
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
  CVoucher work(0);
  core::StartRead();
  const int read = Read(id, work, kVpAll);
  core::EndRead();
  if (!read) {
    gone = 1;
    return 0;
  }
  const int readOnly = hooks.beforeEdit && !hooks.beforeEdit(work, id) ? 1 : 0;
  if (!core::Company().CanViewVou(work.hdr.type, work.hdr.date, 1)) return 0;
  CVoucher stored(0);
  core::StartRead();
  const int again = Read(id, stored, kVpAll);
  core::EndRead();
  if (!again) {
    gone = 1;
    return 0;
  }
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
  if (!early.msg) {
    int line;
    const int fit = CheckFit(nv, 1, line);
    early = FitRefusal(nv, fit, line, 61252);
  }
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
  Refusal r = RefuseInSection(nv, &old, 0, 1382, &nv.picks);
  if (!r.msg)
    if (const int n = DroppedBaseLine(id, old, nv); n >= 0) r = {kDroppedBaseMsg, n + 1, {}};
  if (r.msg) {
    stop();
    r.Show();
    return 0;
  }
  if (const int msg = StopPostingRefusal(id, old, nv)) {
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

int CVouList::Delete(int32_t id, int showMessages) {
  if (!core::StartCritical(25)) return 0;
  lastVouDateAtStart_ = core::Company().hdr.lastVouDate;
  CVoucher v(0);
  if (id < 0 || id >= HdrCount() || !Read(id, v, kVpItems | kVpLines | kVpSplits)) {
    core::EndCritical();
    return 1;
  }
  auto refuse = [&](int msg, auto... args) {
    if (showMessages && msg) core::MsgBoxId(msg, args...);
    core::EndCritical();
    return 0;
  };
  if (hooks.beforeDelete && !hooks.beforeDelete(v, id)) return refuse(0);
  if (!Permit(kDelete, v.hdr.type, v.hdr.date, showMessages)) return refuse(0);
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

int CVouList::FindLockedAcc(const CVoucher& v, int32_t& acc) {
  for (int n = 0; n < v.hdr.cASplit; ++n) {
    if (AccList().IsLive(v.lines[n].acc) && AccList().IsLocked(v.lines[n].acc)) {
      acc = v.lines[n].acc;
      return 1;
    }
  }
  acc = -1;
  return 0;
}

int CVouList::NamedByIdleVoucher(int32_t id) {
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  CVoucher& other = *scratch_;
  for (int32_t o = 0; o < vouCount_; ++o) {
    VouHdr h;
    if (o == id || !GetHdr(o, h) || (h.flags & kVfDeleted) || VouPosts(h)) continue;
    if (!Read(o, other, kVpItems | kVpLines | kVpSplits)) continue;
    for (int n = 0; n < other.hdr.cISplit; ++n)
      if (other.items[n].basedOnVou == id) return 1;
    for (int n = 0; n < other.hdr.cASplit; ++n)
      for (const OsbSplit& a : other.osbSplits[n])
        if (a.bill == id) return 2;
  }
  return 0;
}

int CVouList::LineOnDeletedBase(const CVoucher& v) {
  for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
    const int32_t base = v.items[n].basedOnVou;
    if (base == -1) continue;
    VouHdr h;
    if (!GetHdr(base, h) || (h.flags & kVfDeleted)) return n;
  }
  return -1;
}

int CVouList::LineOffBaseItem(const CVoucher& v) {
  if (!baseBuf_) baseBuf_ = std::make_unique<CVoucher>(0);
  CVoucher& base = *baseBuf_;
  int32_t held = -1;
  for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
    const ISplit& l = v.items[n];
    if (l.basedOnVou == -1) continue;
    if (l.basedOnVou != held) {
      held = -1;
      if (!Read(l.basedOnVou, base, kVpItems)) continue;
      held = l.basedOnVou;
    }
    // A line naming no line of its base is not applied to it (posting).
    if (l.basedOnSplit < 0 || l.basedOnSplit >= base.hdr.cISplit) continue;
    if (base.items[l.basedOnSplit].item != l.item) return n;
  }
  return -1;
}

int CVouList::LineOnDeletedBill(const CVoucher& v) {
  for (int n = 0; n < std::clamp(v.hdr.cASplit, 0, kMaxASplit); ++n)
    for (const OsbSplit& a : v.osbSplits[n]) {
      VouHdr h;
      if (GetHdr(a.bill, h) && (h.flags & kVfDeleted)) return n;
    }
  return -1;
}

int CVouList::DroppedBaseLine(int32_t id, const CVoucher& old, const CVoucher& nv) {
  // Links name a line by its index: a line goes when the edit leaves fewer
  // lines or puts another item at its index.
  const int newCount = std::clamp(nv.hdr.cISplit, 0, kMaxISplit);
  auto gone = [&](int n) { return n >= newCount || nv.items[n].item != old.items[n].item; };
  bool any = false;
  // What posted vouchers took up is in the line itself.
  const VouType* vt = GetVouType(old.hdr.type);
  const bool job = vt && (vt->classBits & kVcJobWork);
  for (int n = 0; n < std::clamp(old.hdr.cISplit, 0, kMaxISplit); ++n) {
    if (!gone(n)) continue;
    any = true;
    const ISplit& l = old.items[n];
    const double own = job && l.basedOnVou != -1 ? l.qty : 0.0;
    if (!core::AmtEq(l.adjQty - own, 0, core::CompanyCtx().decimals)) return n;
  }
  if (!any) return -1;
  // Vouchers that take nothing up (zero quantities, canceled, not posted)
  // still name the line. Only an edit that drops a line of a type others
  // may be based on pays for this walk.
  bool base = false;
  for (int t = 0; t < kVouTypeCount && !base; ++t) base = (kVouType[t].baseMask >> old.hdr.type) & 1;
  if (!base) return -1;
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  CVoucher& other = *scratch_;
  for (int32_t o = 0; o < vouCount_; ++o) {
    VouHdr h;
    if (o == id || !GetHdr(o, h) || (h.flags & kVfDeleted) || h.cISplit <= 0) continue;
    if (!Read(o, other, kVpItems)) continue;
    for (int n = 0; n < other.hdr.cISplit; ++n) {
      const ISplit& l = other.items[n];
      if (l.basedOnVou == id && l.basedOnSplit >= 0 && l.basedOnSplit < old.hdr.cISplit && gone(l.basedOnSplit))
        return l.basedOnSplit;
    }
  }
  return -1;
}

int CVouList::StopPostingRefusal(int32_t id, const CVoucher& old, const CVoucher& nv) {
  if (!VouPosts(old.hdr) || VouPosts(nv.hdr)) return 0;
  if (HasAdjustedItems(old)) return 57645;
  // What the voucher adjusts against its own bill goes with its posting.
  double others = old.hdr.osbAmt;
  for (int n = 0; n < std::clamp(old.hdr.cASplit, 0, kMaxASplit); ++n)
    for (const OsbSplit& a : old.osbSplits[n])
      if (a.bill == id) others -= a.amt;
  if (!core::AmtEq(others, 0, core::CompanyCtx().decimals)) return 57638;
  return 0;
}

int CVouList::HasAdjustedItems(const CVoucher& v) {
  const VouType* vt = GetVouType(v.hdr.type);
  const bool job = vt && (vt->classBits & kVcJobWork);
  for (int n = 0; n < v.hdr.cISplit; ++n) {
    const ISplit& l = v.items[n];
    if (job && l.basedOnVou != -1) continue;
    if (!core::AmtEq(l.adjQty, 0, core::CompanyCtx().decimals)) return 1;
  }
  return 0;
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
