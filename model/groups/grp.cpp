// CGrpList: table, definitions, lookups and the links of the tree.
#include "model/groups/grp.h"

#include <cstring>

#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "model/mastername.h"
#include "model/books_env.h"
#include "model/text.h"

namespace model {
namespace {

// "As the data is locked, you cannot edit the parent group.", as the Edit
// Group dialog says it, naming the group.
constexpr int kLockedParentMsg = 61968;

bool SlotIndexOk(int i) { return i >= 0 && i < kGrpSlots; }

// A group's name is found and must be unique by a master's rule: kept in
// its field, case aside, so "Overheads " finds the "Overheads" stored and
// "Overheads" a "Overheads " an earlier build stored.
bool SameName(const std::string& stored, const std::string& typed) {
  return EqualNoCase(KeptInField(stored, kGrpNameWidth), KeptInField(typed, kGrpNameWidth));
}

const GrpRec& FreeSlot() {
  static const GrpRec fresh;
  return fresh;
}

}  // namespace

CGrpList& GrpList() {
  static CGrpList list;
  return list;
}

CGrpList::CGrpList() {
  file_.Init("groups", int32_t(kGrpRecSize), &CGrpList::ValidateRec);
  names_.Alloc(kGrpSlots);
  Clear();
}

void CGrpList::Clear() {
  for (GrpRec& g : slots_) g = GrpRec();
  NameListClear();
}

const GrpRec& CGrpList::Slot(int index) const {
  return SlotIndexOk(index) ? slots_[index] : FreeSlot();
}

int CGrpList::CreateDefault() {
  Clear();
  // One save at the end instead of one per predefined group.
  deferSave_ = true;
  int ok = 1;
  for (int i = 0; i < kPredefGrpCount && ok; ++i) ok = AddGrp(PredefGrp(i), 1) == i;
  deferSave_ = false;
  return ok ? Save() : 0;
}

int CGrpList::Load() {
  Clear();
  return Read();
}

void CGrpList::RefreshMasks(bool journalCashBank) {
  for (int i = 0; i < kPredefGrpCount; ++i) slots_[i].masks = PredefGrp(i).masks;
  if (journalCashBank) {
    for (int g : {int(kGrpBank), int(kGrpCash), int(kGrpBankOd)})
      for (uint32_t& m : slots_[g].masks) m |= 1u << 1;
  }
}

void CGrpList::RefreshMasks() { RefreshMasks(env::JournalCashBank()); }

void CGrpList::InitGrpDef(GrpDef& def) {
  def = GrpDef();
  def.parent = -1;
  def.reserved = -1;
}

int CGrpList::GetGrpDef(int index, GrpDef& out) const {
  if (!IsInUse(index)) return 0;
  const GrpRec& g = slots_[index];
  out.name = g.name;
  out.parent = g.parent;
  out.flags = g.flags;
  out.masks = g.masks;
  out.kind = g.kind;
  out.split = g.split;
  out.reserved = -1;
  return 1;
}

int CGrpList::FirstFree(int from) const {
  for (int i = from; i < kGrpSlots; ++i)
    if (!(slots_[i].status & kGrpInUse)) return i;
  return -1;
}

// Appends `index` as the last child of `parent` (no parent: no links).
void CGrpList::AppendChild(int index, int parent) {
  GrpRec& g = slots_[index];
  g.nextGroup = -1;
  g.prevGroup = -1;
  if (!SlotIndexOk(parent) || parent == index) return;
  GrpRec& p = slots_[parent];
  if (p.firstChild < 0) {
    p.firstChild = index;
    return;
  }
  // Walk to the last sibling; the step bound keeps a damaged chain from
  // looping for ever (the tree check repairs it at the next open).
  int last = p.firstChild;
  for (int steps = 0; steps < kGrpSlots; ++steps) {
    int n = slots_[last].nextGroup;
    if (!SlotIndexOk(n) || n == index) break;
    last = n;
  }
  slots_[last].nextGroup = index;
  g.prevGroup = last;
}

// Takes `index` out of its parent's child chain.
void CGrpList::Unlink(int index) {
  GrpRec& g = slots_[index];
  if (SlotIndexOk(g.prevGroup)) {
    slots_[g.prevGroup].nextGroup = g.nextGroup;
  } else if (SlotIndexOk(g.parent) && slots_[g.parent].firstChild == index) {
    slots_[g.parent].firstChild = g.nextGroup;
  }
  if (SlotIndexOk(g.nextGroup)) slots_[g.nextGroup].prevGroup = g.prevGroup;
  g.nextGroup = -1;
  g.prevGroup = -1;
}

int CGrpList::AddGrp(const GrpDef& defIn, int predefined) {
  GrpDef def = defIn;
  // Kept first (cut to its field, no blanks at its end, as a master's
  // name): the stored name is the one that must be unique.
  def.name = std::string(KeptInField(def.name, kGrpNameWidth));
  if (!predefined) {
    if (!env::BeginExclusive()) return -1;
    if (def.parent == kGrpRevenue) def.parent = kGrpOtherRevenues;
    if (!IsInUse(def.parent) || !CheckUnique(GetKind(def.parent), -1, def)) {
      env::EndExclusive();
      return -1;
    }
  }
  int slot = FirstFree(predefined ? 0 : kFirstUserGrp);
  if (slot < 0) {
    if (!predefined) env::EndExclusive();
    return -1;
  }
  core::SectionSlot section;
  if (!predefined && !section.emplace(core::SectionId::kGroupAdd)) {
    env::EndExclusive();
    return -1;
  }
  GrpRec& g = slots_[slot];
  g = GrpRec();
  g.name = def.name;
  g.parent = def.parent;
  g.status = kGrpInUse;
  if (predefined) {
    g.flags = def.flags;
    g.masks = def.masks;
    g.kind = def.kind;
    g.split = CcSplit();
    g.split.dcssType = 1;
  } else {
    const GrpRec& p = slots_[def.parent];
    g.flags = p.flags;
    g.masks = p.masks;
    g.kind = p.kind;
    g.split = def.split;
  }
  AppendChild(slot, def.parent);
  int saved = deferSave_ ? 1 : Save();
  if (!predefined) {
    env::BumpAccVer();
    section.reset();
  }
  NameListAdd(slot);
  if (!predefined) env::EndExclusive();
  return saved ? slot : -1;
}

int CGrpList::ModifyGrp(int index, const GrpDef& defIn, MasterRefusal* keep) {
  if (!IsInUse(index)) return -1;
  GrpDef def = defIn;
  if (def.parent == kGrpRevenue) def.parent = kGrpOtherRevenues;
  def.name = std::string(KeptInField(def.name, kGrpNameWidth));
  if (!CheckUnique(GetKind(def.parent), index, def)) return -1;
  core::WriteSection section(core::SectionId::kGroupEdit);
  if (!section) return -1;
  GrpRec& g = slots_[index];
  // Only user groups move, and never under themselves or their subtree.
  const bool moves =
      index >= kFirstUserGrp && def.parent != g.parent && IsInUse(def.parent) && !IsUnder(def.parent, index);
  // While the data is locked a group keeps its parent, which sums its
  // figures in the locked period (the lock as this section took it up).
  if (moves && env::DataLocked()) {
    const MasterRefusal why{kLockedParentMsg, {g.name}};
    section.End();
    why.Tell(keep);
    return -1;
  }
  g.name = def.name;
  g.split = def.split;
  NameListRename(index);
  if (moves) {
    Unlink(index);
    g.parent = def.parent;
    AppendChild(index, def.parent);
  }
  Save();
  return 1;
}

int CGrpList::CheckUnique(int kind, int selfIndex, const GrpDef& def) const {
  // The record check refuses an empty name and would stop the program; a
  // name of blanks alone shows as empty and cannot be told apart.
  if (IsBlankName(def.name)) {
    env::Msg(57684, core::kMsgWarning, "Group name");
    return 0;
  }
  for (int i = 0; i < kGrpSlots; ++i) {
    if (i == selfIndex || !(slots_[i].status & kGrpInUse) || slots_[i].kind != kind) continue;
    if (SameName(slots_[i].name, def.name)) {
      env::Msg(61207, core::kMsgWarning, "Group", def.name.c_str());
      return 0;
    }
  }
  return 1;
}

int CGrpList::CanDelete(int index) const {
  if (!IsInUse(index)) return 0;
  const GrpRec& g = slots_[index];
  if (index < kFirstUserGrp) {
    env::Msg(57733, core::kMsgWarning, g.name.c_str(), "delete");
    return 0;
  }
  bool children = g.firstChild >= 0;
  bool members = g.firstMember >= 0;
  if (!children && !members) return 1;
  const char* what = nullptr;
  const char* group = nullptr;
  switch (g.kind) {
    case kKindAccount:
      what = children ? "sub groups" : "accounts";
      group = "group";
      break;
    case kKindItem:
      what = children ? "item groups" : "items";
      group = "item group";
      break;
    case kKindCostCenter:
      what = children ? "cost center groups" : "cost centers";
      group = "cost center group";
      break;
    default:
      return 0;  // service heads: refused without a message
  }
  env::Msg(61209, core::kMsgWarning, what, group, g.name.c_str(), what);
  return 0;
}

int CGrpList::DeleteGrp(int index) {
  if (!CanDelete(index)) return 0;
  {
    core::WriteSection section(core::SectionId::kGroupDelete);
    if (!section) return 0;
    Unlink(index);
    slots_[index].status &= ~kGrpInUse;
    Save();
  }
  Read();
  return 1;
}

int CGrpList::FindByName(const std::string& name, int kind) const {
  for (int i = 0; i < kGrpSlots; ++i) {
    const GrpRec& g = slots_[i];
    if ((g.status & kGrpInUse) && (kind == -1 || g.kind == kind) && SameName(g.name, name)) return i;
  }
  return -1;
}

void CGrpList::GetName(int index, std::string& out) const { out = Slot(index).name; }
std::string CGrpList::GetName(int index) const { return Slot(index).name; }
int CGrpList::GetKind(int index) const { return SlotIndexOk(index) ? slots_[index].kind : -1; }
int CGrpList::GetParent(int index) const { return SlotIndexOk(index) ? slots_[index].parent : -1; }
uint32_t CGrpList::GetFlags(int index) const { return Slot(index).flags; }
int CGrpList::IsInUse(int index) const {
  return SlotIndexOk(index) && (slots_[index].status & kGrpInUse) ? 1 : 0;
}

// Parent links come from the file: the walk is bounded so that a loop in
// them cannot hang a caller.
int CGrpList::IsUnder(int group, int ancestor) const {
  int g = group;
  for (int steps = 0; steps <= kGrpSlots && SlotIndexOk(g); ++steps) {
    if (g == ancestor) return 1;
    g = slots_[g].parent;
  }
  return 0;
}

int CGrpList::GetTopGroup(int index) const {
  int g = index;
  for (int steps = 0; steps <= kGrpSlots && SlotIndexOk(g); ++steps) {
    if (g < kFirstUserGrp) return g;
    g = slots_[g].parent;
  }
  return -1;
}

int CGrpList::HasVouBit(int group, int vouType, int side) const {
  if (!SlotIndexOk(group) || vouType < 0 || vouType > 31) return 0;
  return (slots_[group].masks[side == 1 ? 0 : 1] >> vouType) & 1u;
}

int CGrpList::HasVouBit2(int group, int vouType, int side) const {
  if (!SlotIndexOk(group) || vouType < 0 || vouType > 31) return 0;
  return (slots_[group].masks[side == 1 ? 2 : 3] >> vouType) & 1u;
}

void CGrpList::GetCcSplit(int index, CcSplit& out) const {
  int g = index;
  for (int steps = 0; steps <= kGrpSlots && SlotIndexOk(g); ++steps) {
    const GrpRec& r = slots_[g];
    if (r.split.dcssType != 0) {
      out = r.split;
      return;
    }
    if (g < kFirstUserGrp) break;
    g = r.parent;
  }
  out = CcSplit();
  out.dcssType = 1;
}

void CGrpList::GetHint(int index, std::string& out) const {
  out.clear();
  if (!SlotIndexOk(index)) return;
  const GrpRec& g = slots_[index];
  out = "'" + g.name;
  if (SlotIndexOk(g.parent)) {
    out += "' Under : '" + slots_[g.parent].name + "'";
  } else {
    out += "'";
  }
}

void CGrpList::GetHint(int index, std::string& out, size_t maximum) const {
  GetHint(index, out);
  if (maximum > 0 && out.size() >= maximum) out.resize(maximum - 1);
}

int CGrpList::CountAccs(int index) const {
  int n = 0;
  ForMemberChains(index, 0, [&](GroupMembers& m, int first) { n += m.CountChain(first); });
  return n;
}

int CGrpList::GetFirstMember(int index) const { return Slot(index).firstMember; }
int CGrpList::GetLastMember(int index) const { return Slot(index).lastMember; }

void CGrpList::PutFirstMember(int index, int account) {
  if (SlotIndexOk(index)) slots_[index].firstMember = account;
}
void CGrpList::PutLastMember(int index, int account) {
  if (SlotIndexOk(index)) slots_[index].lastMember = account;
}
void CGrpList::SetFirstMember(int index, int account) {
  if (!SlotIndexOk(index)) return;
  slots_[index].firstMember = account;
  WriteSlot(index);
}
void CGrpList::SetLastMember(int index, int account) {
  if (!SlotIndexOk(index)) return;
  slots_[index].lastMember = account;
  WriteSlot(index);
}

// ---- Integrity ----

bool CGrpList::Visit(int index, int depth) {
  if (!SlotIndexOk(index) || depth > kGrpSlots) return false;
  GrpRec& g = slots_[index];
  if (g.status & kGrpVisited) return false;  // a loop
  g.status |= kGrpVisited;
  for (int c = g.firstChild; c != -1; c = slots_[c].nextGroup) {
    if (!SlotIndexOk(c) || slots_[c].parent != index) return false;
    if (!Visit(c, depth + 1)) return false;
  }
  return !members_ || members_->VisitChain(g.firstMember, index) != 0;
}

int CGrpList::CheckTree() {
  if (members_) members_->ClearMarks();
  for (GrpRec& g : slots_) g.status &= ~kGrpVisited;
  bool ok = Visit(kGrpRoot, 0);
  if (ok) {
    for (const GrpRec& g : slots_) {
      if ((g.status & kGrpInUse) && !(g.flags & kGrpNoCheck) && !(g.status & kGrpVisited)) {
        ok = false;
        break;
      }
    }
  }
  if (ok && members_ && members_->HasUnvisited()) ok = false;
  for (GrpRec& g : slots_) g.status &= ~kGrpVisited;
  // The visit counted in the accounts' work marks: leave none behind, as a
  // report reads a mark as a person's choice.
  if (members_) members_->ClearMarks();
  return ok ? 1 : 0;
}

void CGrpList::ClearMembers() {
  for (GrpRec& g : slots_) {
    if (!(g.status & kGrpInUse)) continue;
    g.firstChild = -1;
    g.firstMember = -1;
    g.lastMember = -1;
  }
}

int CGrpList::RebuildLinks() {
  for (int i = 0; i < kGrpSlots; ++i) {
    if (!(slots_[i].status & kGrpInUse)) continue;
    slots_[i].nextGroup = -1;
    slots_[i].prevGroup = -1;
    // A parent that is not in use, or that lies below the group itself,
    // would hide the group from the walk from Root.
    int p = slots_[i].parent;
    if (i != kGrpRoot && (!IsInUse(p) || p == i)) continue;
    AppendChild(i, p);
  }
  return Save();
}

// Links to other slots are checked against the table in memory, which is
// the table being written on a save; a plain read (mode 0) happens while
// the table is still being loaded and checks only the slot itself.
int CGrpList::ValidateRec(const uint8_t* rec, int32_t index, int32_t, int mode) {
  GrpRec g = DecodeGrpRec(rec);
  if (index == 0) {
    if (g.parent != -1) return env::ValidateFail("Group Root cannot have parent. Parent=%d", g.parent);
    return 1;
  }
  if (!(g.status & kGrpInUse) || (g.flags & kGrpNoCheck)) return 1;
  if (g.parent < 0 || g.parent >= kGrpSlots) return env::ValidateFail("Parent OOR (%d).", g.parent);
  if (std::memchr(rec, 0, kGrpNameWidth) == nullptr || rec[0] == 0)
    return env::ValidateFail("Bad name (%s).", g.name.c_str());
  const struct {
    const char* field;
    int32_t value;
  } links[] = {{"nextGroup", g.nextGroup}, {"prevGroup", g.prevGroup}};
  for (const auto& l : links) {
    if (l.value == -1) continue;
    if (l.value < 0 || l.value >= kGrpSlots) return env::ValidateFail("%s OOR (%d).", l.field, l.value);
    if (mode == 1 && !GrpList().IsInUse(l.value)) return env::ValidateFail("%s Deleted (%d).", l.field, l.value);
  }
  return 1;
}

}  // namespace model
