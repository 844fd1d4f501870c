// The checks of a voucher before and inside its write section (vouchecks.h):
// the fit of the voucher itself, the masters as picked, and the lines that
// name bills and bases which must still be there.
#include "model/vouchers/checks/vouchecks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/checks/linerules.h"
#include "model/vouchers/posting/listing.h"
#include "model/vouchers/records/voufiles.h"

namespace model {
namespace {

// Every door (model, scripts, imports) gets the same refusal of an
// unbalanced voucher; the entry dialogs refuse earlier with their own.
constexpr int kUnbalancedMsg = 61256;
constexpr int kDeletedBaseMsg = 61257;
constexpr int kNoMasterMsg = 61251;
constexpr int kOtherItemMsg = 61260;
constexpr int kDeletedBillMsg = 61261;
constexpr int kWrongKindMsg = 61263;
constexpr int kGoneElsewhereMsg = 61264;
constexpr int kVouChangedMsg = 61265;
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
// kind its place asks (linerules.h): accounts and their cost centres, items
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

// A service voucher held party-first (linerules.h).
bool HeldPartyFirst(const CVoucher& v) {
  CAccList& acc = AccList();
  auto kind = [&](int n) { return acc.IsLive(v.lines[n].acc) ? acc.GetKind(v.lines[n].acc) : -1; };
  return v.hdr.cASplit >= 2 && PartyFirstService(v.hdr.type, kind(0), kind(1));
}

// How the row a place of `v` names compares with what was picked for it
// (`was`): the row as stored (the section reloaded a list that moved on).
// Another master in the row (another identity, or another kind) is the
// picked one deleted and its row given to a new master, whatever its name;
// the same master under another name was renamed on another computer. A
// row no longer live is left to the check of live masters. 0 same,
// 1 deleted, 2 renamed.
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
VouRefusal PlaceOnChangedMaster(const CVoucher& v, std::vector<MasterPick>& picks) {
  VouRefusal found;
  int32_t renamed = -1;
  auto check = [&](int32_t row, int line) {
    if (found.msg) return;
    const MasterPick* picked = FindPick(picks, row);
    if (!picked) return;
    // The row as picked is the same master; only a record that differs is
    // read with this program's own renames made since the pick.
    MasterPick was = *picked;
    int change = ChangeOf(was, row);
    if (change) {
      was = WithOwnRenames(*picked);
      change = ChangeOf(was, row);
    }
    switch (change) {
      case 1: {
        // The master now in the row, which the place's box shows: Enter on
        // it there takes it.
        const std::vector<std::string> texts = {CAccList::KindWordOf(was.kind), was.name,
                                                CAccList::KindWordOf(AccList().GetKind(row)), AccList().GetAccName(row)};
        found = line < 0 ? VouRefusal{kPartyGoneMsg, -1, texts} : VouRefusal{kGoneElsewhereMsg, line + 1, texts};
        break;
      }
      case 2:
        if (line < 0) found = {kPartyChangedMsg, -1, {CAccList::KindWordOf(was.kind), was.name, AccList().GetAccName(row)}};
        else found = {kVouChangedMsg, line + 1, {CAccList::KindWordOf(was.kind), was.name, AccList().GetAccName(row)}};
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

VouRefusal VouChecks::FitRefusal(const CVoucher& v, VouFit fit, int line, int invalidMsg) {
  switch (fit) {
    case VouFit::kFits: return {};
    case VouFit::kInvalid: return {invalidMsg, -1, {}};
    case VouFit::kNoMaster: return {kNoMasterMsg, line + 1, {}};
    case VouFit::kUnbalanced: return {kUnbalancedMsg, -1, {}};
    case VouFit::kWrongKind: {
      int32_t row = -1;
      int wanted = 0;
      if (LineOfWrongKind(v, row, wanted) < 0) return {invalidMsg, -1, {}};
      return {kWrongKindMsg, line + 1,
              {AccList().GetAccName(row), KindPhrase(AccList().GetKind(row)), KindPhrase(wanted)}};
    }
    case VouFit::kBadParty: {
      const int32_t party = v.hdr.party;
      if (!AccList().IsLive(party)) return {kNoPartyMsg, -1, {}};
      return {kPartyKindMsg, -1,
              {AccList().GetAccName(party), KindPhrase(AccList().GetKind(party)),
               v.hdr.type == kVtService ? "an account or a service head" : "an account"}};
    }
  }
  return {invalidMsg, -1, {}};
}

std::vector<int32_t> VouChecks::NamedRows(const CVoucher& v) {
  std::vector<int32_t> rows;
  ForEachNamedRow(v, [&](int32_t row, int, int) { rows.push_back(row); });
  if (v.hdr.party != -1) rows.push_back(v.hdr.party);
  return rows;
}

void VouChecks::NotePicks(CVoucher& v) { model::NotePicks(v.picks, NamedRows(v)); }

VouRefusal VouChecks::CheckPicks(CVoucher& v) {
  NotePicks(v);
  return PlaceOnChangedMaster(v, v.picks);
}

std::string VouRefusal::Text() const {
  if (!msg) return {};
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  if (line < 0)
    return texts.empty() ? core::FormatMsgId(msg) : core::FormatMsgId(msg, text(0), text(1), text(2), text(3));
  if (texts.empty()) return core::FormatMsgId(msg, line);
  return core::FormatMsgId(msg, line, text(0), text(1), text(2), text(3));
}

void VouRefusal::Show() const {
  if (!msg) return;
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  if (line < 0 && texts.empty()) core::MsgBoxId(msg);
  else if (line < 0) core::MsgBoxId(msg, text(0), text(1), text(2), text(3));
  else if (texts.empty()) core::MsgBoxId(msg, line);
  else core::MsgBoxId(msg, line, text(0), text(1), text(2), text(3));
}

int VouChecks::AdjustableBill(int32_t bill, int importing) {
  VouHdr h;
  // A deleted voucher is refused by LineOnDeletedBill with its own message.
  if (!files_.GetHdr(bill, h)) return 0;
  if (h.flags & kVfDeleted) return 1;
  // An import copies a company whose bills may have been canceled after
  // they were adjusted; the store keeps such adjustments, so does the copy.
  if (importing) return IsVouType(h.type) && !IsDocType(h.type) ? 1 : 0;
  return MayBeAdjusted(h) ? 1 : 0;
}

int VouChecks::NewUnlistableAdjustment(const CVoucher& nv, const CVoucher* old, int importing) {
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

VouFit VouChecks::CheckFit(const CVoucher& v, int isNew, int& line) {
  line = -1;
  const VouHdr& h = v.hdr;
  const VouType* vt = GetVouType(h.type);
  if (!vt || h.date == -1 || !files_.IsValidDate(h.date)) return VouFit::kInvalid;
  if (isNew && core::DayOf(h.date) > core::DaysInMonth(core::MonthOf(h.date))) return VouFit::kInvalid;
  if (h.cASplit < 0 || h.cASplit >= kMaxASplit || h.cISplit < 0 || h.cISplit >= kMaxISplit) return VouFit::kInvalid;
  if ((vt->classBits & kVcPostAcc) && (h.cASplit < 2 || (!isNew && h.firstASplit == -1))) return VouFit::kInvalid;
  if ((vt->classBits & kVcStock) && (h.cISplit < 1 || (!isNew && h.firstISplit == -1))) return VouFit::kInvalid;
  const LineRule rule = LineRuleOf(h.type);
  if (h.cASplit < rule.minAcc || (!rule.accAllowed && h.cASplit > 0)) return VouFit::kInvalid;
  if (h.cISplit < rule.minItem || (!rule.itemsAllowed && h.cISplit > 0)) return VouFit::kInvalid;
  if (!core::IsAmtOk(h.amtParty) || !core::IsAmtOk(h.osbAmt)) return VouFit::kInvalid;
  if (h.reConDate != -1 && !files_.IsValidDate(h.reConDate)) return VouFit::kInvalid;

  CAccList& acc = AccList();
  for (int n = 0; n < h.cASplit; ++n) {
    const ASplit& l = v.lines[n];
    if (!acc.IsLive(l.acc)) {
      line = n;
      return VouFit::kNoMaster;
    }
    if (!core::IsAmtOk(l.amt)) return VouFit::kInvalid;
    for (const CSplit& c : v.costSplits[n]) {
      if (!acc.IsLive(c.cost)) {
        line = n;
        return VouFit::kNoMaster;
      }
      if (!core::IsAmtOk(c.amt)) return VouFit::kInvalid;
    }
    for (const OsbSplit& a : v.osbSplits[n]) {
      if (a.bill < 0 || a.bill >= files_.VouCount() || !core::IsAmtOk(a.amt)) return VouFit::kInvalid;
    }
  }
  for (int n = 0; n < h.cISplit; ++n) {
    const ISplit& l = v.items[n];
    if (l.item != -1) {
      if (!acc.IsLive(l.item)) {
        line = n;
        return VouFit::kNoMaster;
      }
      if (l.secUnit != 0) {
        AccRec rec;
        if (!acc.GetAcc(l.item, rec) || l.secUnit > rec.Item().secUnitCount) return VouFit::kInvalid;
      }
    }
    if (!core::IsAmtOk(l.qty) || !core::IsAmtOk(l.rate) || !core::IsAmtOk(l.amt) ||
        !core::IsAmtOk(l.adjQty) || !core::IsAmtOk(l.secQty))
      return VouFit::kInvalid;
    // Job-work lines carry no account; every other line names a live one.
    if (IsJobType(h.type) ? l.acc != -1 : !acc.IsLive(l.acc)) {
      line = n;
      return IsJobType(h.type) ? VouFit::kInvalid : VouFit::kNoMaster;
    }
    if (l.basedOnVou < -1 || l.basedOnVou >= files_.VouCount()) return VouFit::kInvalid;
  }
  // The header's party is live and of a kind a party may be (or none).
  if (isNew && h.party != -1 && (!acc.IsLive(h.party) || !PartyKindFits(h.type, acc.GetKind(h.party)))) return VouFit::kBadParty;
  // Each line names a master of the kind its place asks: names are unique
  // only within a kind, so a row of another kind is another master.
  {
    int32_t row;
    int wanted;
    // A stored voucher may be held in the order the store once accepted.
    if (const int n = LineOfWrongKind(v, row, wanted, !isNew && HeldPartyFirst(v)); n >= 0) {
      line = n;
      return VouFit::kWrongKind;
    }
  }
  // Account lines that post must balance, or the books no longer do.
  if ((vt->classBits & kVcPostAcc) && !LinesBalance(v, core::CompanyCtx().decimals)) return VouFit::kUnbalanced;
  // The first line's base decides whether the items post (as the rebuild checks it).
  if (h.cISplit > 0 && v.items[0].basedOnVou != -1) {
    VouHdr base;
    if (files_.GetHdr(v.items[0].basedOnVou, base) && !(base.flags & kVfDeleted)) {
      const bool wantOn = !BaseMovedStock(base.type);
      if (wantOn != ((h.flags & kVfPostItems) != 0)) return VouFit::kInvalid;
    }
  }
  return VouFit::kFits;
}

VouRefusal VouChecks::RefuseInSection(const CVoucher& v, const CVoucher* old, int importing, int invalidMsg,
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
    if (VouRefusal r = PlaceOnChangedMaster(v, *picks); r.msg) return r;
  if (VouRefusal r = Unfit(v, 1, invalidMsg); r.msg) return r;
  if (const int n = LineOnDeletedBill(v); n >= 0) return {kDeletedBillMsg, n + 1, {}};
  if (NewUnlistableAdjustment(v, old, importing)) return {invalidMsg, -1, {}};
  if (const int n = LineOnDeletedBase(v); n >= 0) return {kDeletedBaseMsg, n + 1, {}};
  if (const int n = LineOffBaseItem(v); n >= 0) return {kOtherItemMsg, n + 1, {}};
  return {};
}

VouRefusal VouChecks::Unfit(const CVoucher& v, int isNew, int invalidMsg) {
  int line;
  const VouFit fit = CheckFit(v, isNew, line);
  return FitRefusal(v, fit, line, invalidMsg);
}

UnheldWay VouChecks::UnheldEntryWay(const CVoucher& v) const {
  const VouHdr& h = v.hdr;
  const bool custom = h.flags & kVfCusVou, counter = h.flags & kVfCcVou;
  using Kind = UnheldWay::Kind;
  if (custom && counter) return {Kind::kBoth, h.cusVouId};
  if (custom && files_.hooks.cusVouType && files_.hooks.cusVouType(h.cusVouId) != h.type)
    return {Kind::kCustomType, h.cusVouId};
  if (counter && files_.hooks.ccHeld && !files_.hooks.ccHeld(h.cusVouId)) return {Kind::kCounter, h.cusVouId};
  return {};
}

int VouChecks::Validate(const CVoucher& v, int isNew) {
  int line;
  return CheckFit(v, isNew, line) == VouFit::kFits ? 1 : 0;
}

int VouChecks::FindLockedAcc(const CVoucher& v, int32_t& acc) {
  for (int n = 0; n < v.hdr.cASplit; ++n) {
    if (AccList().IsLive(v.lines[n].acc) && AccList().IsLocked(v.lines[n].acc)) {
      acc = v.lines[n].acc;
      return 1;
    }
  }
  acc = -1;
  return 0;
}

CVoucher& VouChecks::Scratch() {
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  return *scratch_;
}

int VouChecks::NamedByIdleVoucher(int32_t id) {
  CVoucher& other = Scratch();
  for (int32_t o = 0; o < files_.VouCount(); ++o) {
    VouHdr h;
    if (o == id || !files_.GetHdr(o, h) || (h.flags & kVfDeleted) || VouPosts(h)) continue;
    if (!files_.Read(o, other, kVpItems | kVpLines | kVpSplits)) continue;
    for (int n = 0; n < other.hdr.cISplit; ++n)
      if (other.items[n].basedOnVou == id) return 1;
    for (int n = 0; n < other.hdr.cASplit; ++n)
      for (const OsbSplit& a : other.osbSplits[n])
        if (a.bill == id) return 2;
  }
  return 0;
}

int VouChecks::LineOnDeletedBase(const CVoucher& v) {
  for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
    const int32_t base = v.items[n].basedOnVou;
    if (base == -1) continue;
    VouHdr h;
    if (!files_.GetHdr(base, h) || (h.flags & kVfDeleted)) return n;
  }
  return -1;
}

int VouChecks::LineOffBaseItem(const CVoucher& v) {
  if (!baseBuf_) baseBuf_ = std::make_unique<CVoucher>(0);
  CVoucher& base = *baseBuf_;
  int32_t held = -1;
  for (int n = 0; n < std::clamp(v.hdr.cISplit, 0, kMaxISplit); ++n) {
    const ISplit& l = v.items[n];
    if (l.basedOnVou == -1) continue;
    if (l.basedOnVou != held) {
      held = -1;
      if (!files_.Read(l.basedOnVou, base, kVpItems)) continue;
      held = l.basedOnVou;
    }
    // A line naming no line of its base is not applied to it (posting).
    if (l.basedOnSplit < 0 || l.basedOnSplit >= base.hdr.cISplit) continue;
    if (base.items[l.basedOnSplit].item != l.item) return n;
  }
  return -1;
}

int VouChecks::LineOnDeletedBill(const CVoucher& v) {
  for (int n = 0; n < std::clamp(v.hdr.cASplit, 0, kMaxASplit); ++n)
    for (const OsbSplit& a : v.osbSplits[n]) {
      VouHdr h;
      if (files_.GetHdr(a.bill, h) && (h.flags & kVfDeleted)) return n;
    }
  return -1;
}

int VouChecks::DroppedBaseLine(int32_t id, const CVoucher& old, const CVoucher& nv) {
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
  CVoucher& other = Scratch();
  for (int32_t o = 0; o < files_.VouCount(); ++o) {
    VouHdr h;
    if (o == id || !files_.GetHdr(o, h) || (h.flags & kVfDeleted) || h.cISplit <= 0) continue;
    if (!files_.Read(o, other, kVpItems)) continue;
    for (int n = 0; n < other.hdr.cISplit; ++n) {
      const ISplit& l = other.items[n];
      if (l.basedOnVou == id && l.basedOnSplit >= 0 && l.basedOnSplit < old.hdr.cISplit && gone(l.basedOnSplit))
        return l.basedOnSplit;
    }
  }
  return -1;
}

namespace {

// What other vouchers adjust against stored voucher `id` (`old`): its
// adjusted sum without what it adjusts against its own bill, which goes
// with its own posting.
double AdjustedByOthers(int32_t id, const CVoucher& old) {
  double others = old.hdr.osbAmt;
  for (int n = 0; n < std::clamp(old.hdr.cASplit, 0, kMaxASplit); ++n)
    for (const OsbSplit& a : old.osbSplits[n])
      if (a.bill == id) others -= a.amt;
  return others;
}

}  // namespace

int VouChecks::StopPostingRefusal(int32_t id, const CVoucher& old, const CVoucher& nv) {
  if (!VouPosts(old.hdr) || VouPosts(nv.hdr)) return 0;
  // The words name what was asked: a cancel, or taking the voucher out of
  // the books as not posted (the delete's own words would say "delete").
  const bool cancel = (nv.hdr.flags & kVfCanceled) != 0;
  if (HasAdjustedItems(old)) return cancel ? kMsgCancelBasedOn : kMsgNoPostBasedOn;
  if (!core::AmtEq(AdjustedByOthers(id, old), 0, core::CompanyCtx().decimals))
    return cancel ? kMsgCancelAdjusted : kMsgNoPostAdjusted;
  return 0;
}

int32_t VouChecks::FirstAdjustingDate(int32_t id, const VouHdr& bill) {
  // The bill's chain of adjustments, bounded by the records there are: a
  // damaged chain cannot loop here.
  int32_t first = -1;
  const int32_t records = files_.OsbFile().GetCount();
  int32_t n = bill.adjHead;
  for (int32_t steps = 0; n >= 0 && steps < records; ++steps) {
    OsbSplit a;
    if (!files_.GetOsbSplit(n, a)) break;
    VouHdr h;
    if (a.vou != id && files_.GetHdr(a.vou, h) && !(h.flags & kVfDeleted) && (first == -1 || h.date < first))
      first = h.date;
    n = a.next;
  }
  return first;
}

VouBillChange VouChecks::AdjustedBillChange(int32_t id, const CVoucher& old, const CVoucher& nv) {
  if (!VouPosts(old.hdr) || !VouPosts(nv.hdr)) return VouBillChange::kNone;
  const int d = core::CompanyCtx().decimals;
  const double others = AdjustedByOthers(id, old);
  const int32_t firstDate = FirstAdjustingDate(id, old.hdr);
  if (core::AmtEq(others, 0, d) && firstDate == -1) return VouBillChange::kNone;
  // The party whose bill it is: the adjustments name it through their lines.
  if (nv.hdr.party != old.hdr.party) return VouBillChange::kParty;
  // What is left of the bill keeps the side of the bill: an amount below
  // what others adjust would turn their money into a bill of the other side.
  // Only a bill others adjust against (of the other side) can fall below
  // them; an edit that leaves it less over-adjusted than it was is kept.
  if (!core::AmtEq(nv.hdr.amtParty, old.hdr.amtParty, d) && !core::AmtEq(others, 0, d) &&
      (old.hdr.amtParty < 0) != (others < 0)) {
    auto over = [&](double amt) {
      const double left = amt + others;
      return !core::AmtEq(left, 0, d) && (left < 0) == (others < 0) ? std::abs(left) : 0.0;
    };
    if (core::AmtGt(over(nv.hdr.amtParty), over(old.hdr.amtParty), d)) return VouBillChange::kAmount;
  }
  // A bill is adjusted on or after its date: it is not moved later than an
  // adjusting voucher. A bill already dated after one may still move
  // earlier, which only brings it nearer.
  if (nv.hdr.date > old.hdr.date && firstDate != -1 && nv.hdr.date > firstDate) return VouBillChange::kDate;
  return VouBillChange::kNone;
}

int VouChecks::HasAdjustedItems(const CVoucher& v) {
  const VouType* vt = GetVouType(v.hdr.type);
  const bool job = vt && (vt->classBits & kVcJobWork);
  for (int n = 0; n < v.hdr.cISplit; ++n) {
    const ISplit& l = v.items[n];
    if (job && l.basedOnVou != -1) continue;
    if (!core::AmtEq(l.adjQty, 0, core::CompanyCtx().decimals)) return 1;
  }
  return 0;
}

}  // namespace model
