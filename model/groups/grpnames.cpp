// The group name list and its filters.
#include "model/groups/grp.h"

namespace model {

// Keeps the group name list in step with slots_ and narrows what it shows. Adding or renaming
// updates one entry, then sorts and calls ShowAll. The filters walk the entries, look up the group
// by the id stored with the entry, mark it hidden or shown and call ApplyFilter once at the end.
// Those built on ShowOnly decide anew for the whole list; the others can leave marks as they were,
// so their outcome depends on earlier calls.
void CGrpList::NameListClear() { names_.Alloc(kGrpSlots); }

void CGrpList::NameListAdd(int index) {
  names_.Add(slots_[size_t(index)].name, index);
  names_.Sort();
  names_.ShowAll();
}

void CGrpList::NameListRename(int index) {
  names_.SetName(index, slots_[size_t(index)].name);
  names_.Sort();
  names_.ShowAll();
}

template <typename F>
void CGrpList::ShowOnly(F&& keep) {
  for (int e = 0; e < names_.Count(); ++e) {
    int id = names_.IdOfEntry(e);
    if (keep(id)) names_.Unhide(id);
    else names_.Hide(id);
  }
  names_.ApplyFilter();
}

void CGrpList::ShowAllNames() { names_.ShowAll(); }

void CGrpList::FilterByKind(int kind) {
  ShowOnly([&](int g) { return GetKind(g) == kind; });
}

void CGrpList::FilterSameMasks(int group) {
  const GrpRec& ref = Slot(group);
  // Groups that differ only in masks[2] or masks[3] still match.
  ShowOnly([&](int g) { return Slot(g).masks[0] == ref.masks[0] && Slot(g).masks[1] == ref.masks[1]; });
}

void CGrpList::FilterTopByKind(int kind) {
  ShowOnly([&](int g) { return g < kFirstUserGrp && GetKind(g) == kind && !(GetFlags(g) & kGrpStructural); });
}

void CGrpList::FilterMainByKind(int kind) {
  ShowOnly([&](int g) {
    // With the predefined flags and kind 0, Capital Account (13) passes because its parent 1 is
    // structural, while Bank Accounts (23) fails because its parent 14 has flags 10.
    return g < kFirstUserGrp && GetKind(g) == kind && !(GetFlags(g) & kGrpStructural) &&
           (GetFlags(GetParent(g)) & kGrpStructural) && IsInUse(GetParent(g));
  });
}

void CGrpList::FilterAccHolders() {
  for (int e = 0; e < names_.Count(); ++e) {
    int id = names_.IdOfEntry(e);
    if (GetFlags(id) & (kGrpStructural | kGrpNoCheck)) names_.Hide(id);
  }
  names_.ApplyFilter();
}

void CGrpList::FilterUnderGroup(UnderGroup how, int group) {
  const bool include = how != UnderGroup::kHide, changeOthers = how == UnderGroup::kOnly;
  for (int e = 0; e < names_.Count(); ++e) {
    int id = names_.IdOfEntry(e);
    bool under = IsUnder(id, group) != 0;
    if (under) {
      if (include) names_.Unhide(id);
      else names_.Hide(id);
    } else if (changeOthers) {
      if (include) names_.Hide(id);
      else names_.Unhide(id);
    }
  }
  names_.ApplyFilter();
}

void CGrpList::FilterByVouMask(int vouType, int side) {
  ShowOnly([&](int g) { return HasVouBit(g, vouType, side) != 0; });
}

void CGrpList::FilterByVouMask2(int vouType, int side) {
  ShowOnly([&](int g) { return HasVouBit2(g, vouType, side) != 0; });
}

void CGrpList::FilterUnderGroupVou(int group, int vouType, int side, int firstPair) {
  for (int e = 0; e < names_.Count(); ++e) {
    int id = names_.IdOfEntry(e);
    // Entries outside the group, and those under it that fail the test, keep their marks, so
    // several calls add up.
    if (!IsUnder(id, group)) continue;
    bool pass = vouType == -1 || (firstPair ? HasVouBit(id, vouType, side) : HasVouBit2(id, vouType, side));
    if (pass) names_.Unhide(id);
  }
  names_.ApplyFilter();
}

void CGrpList::HideUnderGroup(int group) {
  for (int e = 0; e < names_.Count(); ++e) {
    int id = names_.IdOfEntry(e);
    if (IsUnder(id, group)) names_.Hide(id);
  }
  names_.ApplyFilter();
}

int CGrpList::GetSelSet(uint32_t* bits, int clear) {
  if (clear)
    for (int w = 0; w < 32; ++w) bits[w] = 0;
  // Walks visible positions, so a checked entry that a filter hides is not collected.
  for (int v = 0; v < names_.VisibleCount(); ++v) {
    if (!names_.IsChecked(v)) continue;
    int g = names_.IdAt(v);
    // Id 70 sets bit 6 of bits[2]; the array must hold 32 words.
    if (g >= 0 && g < 32 * 32) bits[g / 32] |= 1u << (g % 32);
  }
  return names_.VisibleCount();
}

}  // namespace model
