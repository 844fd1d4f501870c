// The name and code indexes of CAccList, their filters and the search.
//
// Adds, changes and deletes only mark the indexes stale; the next access
// rebuilds them from the in-memory names in one sort, so an import of
// thousands of accounts does not re-sort the list once per account.
#include <algorithm>
#include <cstring>

#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/text.h"
#include "platform/sys/text.h"

namespace model {

namespace {

// The list's own order: names cut to 50 characters, compared without case
// as the list sorts them.
bool NameLess(const std::string& a, const std::string& b) {
  // Names that differ only past the cut compare as equal here; the stable sort in Fill then keeps
  // them in row order.
  const size_t n = core::ListboxServer::kMaxName;
  return plat::CompareNoCase(std::string_view(a).substr(0, std::min(a.size(), n)),
                             std::string_view(b).substr(0, std::min(b.size(), n))) < 0;
}

void Fill(core::ListboxServer& list, std::vector<std::pair<std::string, int>>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
  list.Alloc(CAccList::kMaxAccs);
  for (const auto& [name, row] : rows) list.Add(name, row);
  list.Sort();  // already in order: one pass
  list.ShowAll();
}

}  // namespace

// One flag covers both lists, so they are rebuilt together. A rebuild ends in ShowAll and so drops
// any filter set before; that is why each filter below calls this first and only then sets its
// bits.
void CAccList::EnsureIndex() const {
  if (!indexStale_) return;
  std::vector<std::pair<std::string, int>> names, codes;
  names.reserve(size_t(count_));
  for (int r = 0; r < count_; ++r) {
    if (!IsLive(r)) continue;
    names.emplace_back(meta_[size_t(r)].name, r);
    // An account without a code has no entry in the code list, so the two lists can differ in
    // length and an entry number of one does not fit the other.
    if (!meta_[size_t(r)].code.empty()) codes.emplace_back(meta_[size_t(r)].code, r);
  }
  auto* self = const_cast<CAccList*>(this);
  Fill(self->names_, names);
  Fill(self->codes_, codes);
  indexStale_ = false;
}

core::ListboxServer& CAccList::NameIndex() {
  EnsureIndex();
  return names_;
}

core::ListboxServer& CAccList::CodeIndex() {
  EnsureIndex();
  return codes_;
}

// Sets the hidden bit of every entry of `list` by `show(row)`:
// 1 show, 0 hide, -1 leave.
template <typename F>
static void SetVisible(core::ListboxServer& list, F&& show) {
  // A -1 keeps the bit an earlier filter left, which lets filters be combined; the list is
  // refreshed once, after the last bit is set.
  for (int e = 0; e < list.Count(); ++e) {
    int s = show(list.IdOfEntry(e));
    if (s >= 0) list.SetHiddenEntry(e, s == 0);
  }
  list.ApplyFilter();
}

// Every row gets a definite 1 or 0, so this replaces whatever filter stood before in both lists.
void CAccList::FilterByKind(int kind) {
  EnsureIndex();
  auto show = [&](int r) { return GetKind(r) == kind ? 1 : 0; };
  SetVisible(names_, show);
  SetVisible(codes_, show);
}

// With kOnly, rows under the group are shown and the rest hidden; with kHide, rows under it are
// hidden and the rest left as they are. Only the name list changes.
void CAccList::FilterUnderGroup(UnderGroup how, int group) {
  const bool include = how != UnderGroup::kHide, changeOthers = how == UnderGroup::kOnly;
  EnsureIndex();
  SetVisible(names_, [&](int r) {
    bool under = IsUnder(r, group) != 0;
    if (under) return include ? 1 : 0;
    if (!changeOthers) return -1;
    return include ? 0 : 1;
  });
}

// With hideOthers set the result replaces the earlier filter; with 0 it only adds the matching
// rows to those already visible.
void CAccList::FilterByVouType(int side, int vouType, int hideOthers) {
  EnsureIndex();
  auto show = [&](int r) {
    if (GrpList().HasVouBit(GetGroup(r), vouType, side)) return 1;
    return hideOthers ? 0 : -1;
  };
  SetVisible(names_, show);
  SetVisible(codes_, show);
  if (onListFilter) onListFilter(vouType, side, 1);
}

void CAccList::FilterByVouType2(int side, int vouType, int hideOthers) {
  EnsureIndex();
  SetVisible(names_, [&](int r) {
    if (GrpList().HasVouBit2(GetGroup(r), vouType, side)) return 1;
    return hideOthers ? 0 : -1;
  });
  if (onListFilter) onListFilter(vouType, side, 0);
}

// Narrows the name list: a match returns -1, so a row hidden earlier stays hidden. `bits` must
// hold 32 words; group 37, for instance, is bit 5 of word 1.
void CAccList::FilterByGrpSet(const uint32_t* bits) {
  EnsureIndex();
  auto inSet = [&](int g) { return g >= 0 && g < 1024 && ((bits[g / 32] >> (g % 32)) & 1u); };
  SetVisible(names_, [&](int r) {
    int g = GetGroup(r);
    // The row's own group is tested first, then its parents upwards; the step limit ends the walk
    // if the parent links form a loop.
    for (int steps = 0; steps <= kGrpSlots && g >= 0; ++steps, g = GrpList().GetParent(g))
      if (inSet(g)) return -1;
    return 0;
  });
}

// Only ever shows rows: one outside the group or failing the voucher test keeps its state. A
// vouType of -1 passes every row under the group.
void CAccList::FilterUnderGroupVou(int group, int vouType, int side, int firstPair) {
  EnsureIndex();
  SetVisible(names_, [&](int r) {
    if (!IsUnder(r, group)) return -1;
    int g = GetGroup(r);
    bool pass = vouType == -1 ||
                (firstPair ? GrpList().HasVouBit(g, vouType, side) : GrpList().HasVouBit2(g, vouType, side));
    return pass ? 1 : -1;
  });
}

void CAccList::HideUnderGroup(int group) {
  EnsureIndex();
  auto hide = [&](int r) { return IsUnder(r, group) ? 0 : -1; };
  SetVisible(names_, hide);
  SetVisible(codes_, hide);
}

// When packItemsOf is not set the set stays empty and every name is hidden.
void CAccList::FilterPkgItems(int item) {
  EnsureIndex();
  std::vector<int> packed;
  if (packItemsOf) packed = packItemsOf(item);
  SetVisible(names_, [&](int r) { return std::find(packed.begin(), packed.end(), r) != packed.end() ? 1 : 0; });
}

// Stops at the first field that matches, so `out` names that field alone as "label : value"; it is
// empty when 0 is returned.
int CAccList::SearchAcc(int index, int flags, const std::string& text, std::string& out) const {
  out.clear();
  AccRec rec;
  if (!IsLive(index) || !GetAcc(index, rec)) return 0;
  auto test = [&](int bit, const char* label, const std::string& value) {
    if (!(flags & bit) || !ContainsNoCase(value, text)) return false;
    out = std::string(label) + " : " + value;
    return true;
  };
  if (test(1, "Name", rec.name)) return 1;
  if (test(64, "Group", GrpList().GetName(rec.parent))) return 1;
  if (test(2, "Description", rec.descr)) return 1;
  if (test(4, "Code", rec.code)) return 1;
  if (IsUnder(index, kGrpDebtors) || IsUnder(index, kGrpCreditors)) {
    PartyInfo p = rec.Party();
    const std::pair<const char*, const std::string*> party[] = {
        {"Address", &p.Addr1}, {"Address", &p.Addr2}, {"Address", &p.Addr3}, {"Address", &p.Addr4},
        {"Central Sales Tax Number", &p.cst}, {"State Sales Tax Number", &p.sst}, {"e-mail", &p.email},
        {"PAN Number", &p.pan}, {"Fax", &p.phoneF}, {"Mobile", &p.phoneM},
        {"Telephone (Office)", &p.phoneO}, {"Telephone (Residence)", &p.phoneR}};
    for (const auto& [label, value] : party)
      if (test(8, label, *value)) return 1;
  }
  if ((flags & 16) && customFieldsOf) {
    for (const auto& [name, value] : customFieldsOf(index))
      if (test(16, name.c_str(), value)) return 1;
  }
  if (GetKind(index) == kKindItem) {
    ItemInfo item = rec.Item();
    // The loop runs from 0 up to and including the count, so a count of 1 tests two units; the
    // clamp keeps a bad stored count from indexing past unit[3].
    int units = std::clamp(item.secUnitCount, 0, 3);
    for (int u = 0; u <= units; ++u)
      if (test(32, "Unit", item.unit[size_t(u)].name)) return 1;
  }
  return 0;
}

// Hits are shown but misses are not hidden, so a caller wanting hits alone must hide the rows
// beforehand. The text put in `found` is not used.
void CAccList::SearchAll(int kind, int flags, const std::string& text) {
  EnsureIndex();
  std::string found;
  SetVisible(names_, [&](int r) {
    if (GetKind(r) != kind) return -1;
    return SearchAcc(r, flags, text, found) ? 1 : -1;
  });
}

}  // namespace model
