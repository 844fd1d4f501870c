// ListboxServer: filling, sorting, filtering, checks and lookups.
#include "core/values/listbox.h"

#include "platform/sys/text.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/host/host.h"

namespace core {
namespace {

using plat::CompareNoCase;

// Plain ASCII ranges, independent of the locale; bytes from 0x80 up count as neither letter nor
// digit.
bool IsAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Names are cut to kMaxName bytes. Clearing the whole array first keeps the name terminated and
// removes the tail of a longer name it replaces.
void SetEntryName(ListboxServer::Entry& e, const std::string& name) {
  size_t n = name.size() < size_t(ListboxServer::kMaxName) ? name.size() : size_t(ListboxServer::kMaxName);
  std::memset(e.name, 0, sizeof e.name);
  std::memcpy(e.name, name.data(), n);
}

}  // namespace

// The three arrays get the same length, so an entry number below count_ is valid in each and the
// visible list can never outgrow its room. The list starts empty, whatever the capacity.
void ListboxServer::Alloc(int capacity) {
  Free();
  if (capacity < 0) capacity = 0;
  try {
    flags_.assign(size_t(capacity), 0);
    visible_.assign(size_t(capacity), 0);
    entries_.assign(size_t(capacity), Entry{});
  } catch (const std::bad_alloc&) {
    // Some arrays may already have their new length when a later one fails; Free brings them all
    // back to empty.
    Free();
    FatalExit("Out of memory", "ListboxServer");
  }
}

// A new entry starts checked and not hidden, but joins the visible list only at the next ShowAll,
// ApplyFilter or ShowChecked. Ids are not tested for duplicates.
void ListboxServer::Add(const std::string& name, int32_t id, bool marked) {
  if (count_ >= int(entries_.size())) return;  // owners never exceed the capacity
  Entry& e = entries_[size_t(count_)];
  e.id = id;
  SetEntryName(e, name);
  flags_[size_t(count_)] = marked ? kMarked : 0;
  ++count_;
}

// The visible list holds entry numbers and is not rebuilt here, so after sorting its rows stand
// for whichever entries moved into those places.
void ListboxServer::Sort() {
  // Stable: equal names keep their order, as the owners expect. Only the
  // entries move; the flag bytes stay in place.
  std::stable_sort(entries_.begin(), entries_.begin() + count_,
                   [](const Entry& a, const Entry& b) { return CompareNoCase(a.name, b.name) < 0; });
}

// clear() alone keeps the memory, hence the shrink requests. With both counts at 0 the range tests
// refuse every index.
void ListboxServer::Free() {
  flags_.clear();
  visible_.clear();
  entries_.clear();
  flags_.shrink_to_fit();
  visible_.shrink_to_fit();
  entries_.shrink_to_fit();
  count_ = visCount_ = 0;
}

int ListboxServer::VisibleEntry(int vis) const {
  return vis >= 0 && vis < visCount_ ? visible_[size_t(vis)] : -1;
}

// Only the hidden bits are cleared; checks and marks stay.
void ListboxServer::ShowAll() {
  for (int i = 0; i < count_; ++i) {
    visible_[size_t(i)] = i;
    flags_[size_t(i)] &= uint8_t(~kHidden);
  }
  visCount_ = count_;
}

// Hide, Unhide, SetHiddenEntry and HideAll change flag bits only; the visible list follows here.
// With entry 1 of four hidden it becomes 0, 2, 3, so visible index 1 is then entry 2.
void ListboxServer::ApplyFilter() {
  visCount_ = 0;
  for (int i = 0; i < count_; ++i)
    if (!(flags_[size_t(i)] & kHidden)) visible_[size_t(visCount_++)] = i;
}

// Goes through the whole list, so every entry with the id is hidden, not just the first.
void ListboxServer::Hide(int32_t id) {
  for (int i = 0; i < count_; ++i)
    if (entries_[size_t(i)].id == id) flags_[size_t(i)] |= kHidden;
}

void ListboxServer::SetHiddenEntry(int entry, bool hidden) {
  if (entry < 0 || entry >= count_) return;
  if (hidden) flags_[size_t(entry)] |= kHidden;
  else flags_[size_t(entry)] &= uint8_t(~kHidden);
}

void ListboxServer::Unhide(int32_t id) {
  for (int i = 0; i < count_; ++i)
    if (entries_[size_t(i)].id == id) flags_[size_t(i)] &= uint8_t(~kHidden);
}

// Assigns the byte instead of adding a bit, so checks and marks are reset as well: an entry
// unhidden afterwards is checked.
void ListboxServer::HideAll() {
  for (int i = 0; i < count_; ++i) flags_[size_t(i)] = kHidden;
}

void ListboxServer::ClearFlags() {
  for (int i = 0; i < count_; ++i) flags_[size_t(i)] = 0;
}

// Rebuilds the visible list from the checks alone: an entry that was hidden but is checked shows
// again. Marks are lost, as each byte is written anew.
void ListboxServer::ShowChecked() {
  visCount_ = 0;
  for (int i = 0; i < count_; ++i) {
    if (flags_[size_t(i)] & kUnchecked) {
      flags_[size_t(i)] = kHidden | kUnchecked;
    } else {
      flags_[size_t(i)] = 0;
      visible_[size_t(visCount_++)] = i;
    }
  }
}

// Checked means that kUnchecked is absent, so entries with cleared flags count as checked. An
// index outside the visible list reads as unchecked.
bool ListboxServer::IsChecked(int vis) const {
  if (vis < 0 || vis >= visCount_) return false;
  return !(flags_[size_t(visible_[size_t(vis)])] & kUnchecked);
}

void ListboxServer::SetCheck(int vis, bool on) {
  if (vis < 0 || vis >= visCount_) return;
  SetCheckEntry(visible_[size_t(vis)], on);
}

void ListboxServer::ToggleCheck(int vis) { SetCheck(vis, !IsChecked(vis)); }

void ListboxServer::SetCheckEntry(int entry, bool on) {
  if (entry < 0 || entry >= count_) return;
  if (on)
    flags_[size_t(entry)] &= uint8_t(~kUnchecked);
  else
    flags_[size_t(entry)] |= kUnchecked;
}

// Reaches hidden entries too, unlike SetCheck, which works through the visible list.
void ListboxServer::UncheckAll() {
  for (int i = 0; i < count_; ++i) flags_[size_t(i)] |= kUnchecked;
}

void ListboxServer::GetCheckedIds(std::vector<int32_t>& ids) const {
  ids.clear();
  for (int v = 0; v < visCount_; ++v)
    if (IsChecked(v)) ids.push_back(entries_[size_t(visible_[size_t(v)])].id);
}

int32_t ListboxServer::IdAt(int vis) const {
  if (vis < 0 || vis >= visCount_) return -1;
  return entries_[size_t(visible_[size_t(vis)])].id;
}

std::string ListboxServer::NameAt(int vis) const {
  if (vis < 0 || vis >= visCount_) return std::string();
  return entries_[size_t(visible_[size_t(vis)])].name;
}

int32_t ListboxServer::FirstId() const { return IdAt(0); }

int32_t ListboxServer::IdOfEntry(int entry) const {
  return (entry >= 0 && entry < count_) ? entries_[size_t(entry)].id : -1;
}

std::string ListboxServer::EntryName(int entry) const {
  return (entry >= 0 && entry < count_) ? std::string(entries_[size_t(entry)].name) : std::string();
}

uint8_t ListboxServer::FlagsOf(int entry) const {
  return (entry >= 0 && entry < count_) ? flags_[size_t(entry)] : 0;
}

// The pointer leads into the array itself: Alloc and Free end its life, and Sort or Remove may put
// another entry under it.
ListboxServer::Entry* ListboxServer::EntryPtr(int entry) {
  return (entry >= 0 && entry < count_) ? &entries_[size_t(entry)] : nullptr;
}

const ListboxServer::Entry* ListboxServer::EntryPtr(int entry) const {
  return (entry >= 0 && entry < count_) ? &entries_[size_t(entry)] : nullptr;
}

// 0 is also the answer for an id in the first row; IsVisible tells the two cases apart.
int ListboxServer::VisibleIndexOf(int32_t id) const {
  for (int v = 0; v < visCount_; ++v)
    if (entries_[size_t(visible_[size_t(v)])].id == id) return v;
  return 0;
}

bool ListboxServer::IsVisible(int32_t id) const {
  for (int v = 0; v < visCount_; ++v)
    if (entries_[size_t(visible_[size_t(v)])].id == id) return true;
  return false;
}

void ListboxServer::GetName(int32_t id, std::string& out) const { out = NameOf(id); }

std::string ListboxServer::NameOf(int32_t id) const {
  for (int i = 0; i < count_; ++i)
    if (entries_[size_t(i)].id == id) return entries_[size_t(i)].name;
  return std::string();
}

// Renames the first entry with the id and leaves it in place, so the list may no longer be in name
// order.
void ListboxServer::SetName(int32_t id, const std::string& name) {
  for (int i = 0; i < count_; ++i)
    if (entries_[size_t(i)].id == id) {
      SetEntryName(entries_[size_t(i)], name);
      return;
    }
}

// Walks equal names, hidden entries included. With the name at entries 2 and 5, a position
// starting at -1 becomes 2, then 5; the next call returns -1 and leaves it at 5.
int32_t ListboxServer::FindName(const std::string& name, int* pos) const {
  int from = pos ? *pos + 1 : 0;
  if (from < 0) from = 0;
  for (int i = from; i < count_; ++i) {
    if (CompareNoCase(entries_[size_t(i)].name, name.c_str()) == 0) {
      if (pos) *pos = i;
      return entries_[size_t(i)].id;
    }
  }
  return -1;
}

// An empty `accept` takes the first entry with the name.
int32_t ListboxServer::FindNameWhere(const std::string& name, const std::function<bool(int32_t)>& accept) const {
  for (int i = 0; i < count_; ++i)
    if (CompareNoCase(entries_[size_t(i)].name, name.c_str()) == 0 && (!accept || accept(entries_[size_t(i)].id)))
      return entries_[size_t(i)].id;
  return -1;
}

// Characters of the name other than letters and digits are skipped: "ab" matches "A. B. Stores".
// Those in `typed` are not skipped, so a typed space matches nothing. An empty `typed` matches any
// valid entry.
bool ListboxServer::MatchPrefix(int entry, const std::string& typed) const {
  if (entry < 0 || entry >= count_) return false;
  const char* n = entries_[size_t(entry)].name;
  for (char t : typed) {
    while (*n && !IsAlnum(static_cast<unsigned char>(*n))) ++n;
    if (!*n) return false;
    if (plat::UpperChar(t) != plat::UpperChar(*n)) return false;
    ++n;
  }
  return true;
}

int ListboxServer::FindPrefix(const std::string& typed) const {
  for (int v = 0; v < visCount_; ++v)
    if (MatchPrefix(visible_[size_t(v)], typed)) return v;
  return -1;
}

void ListboxServer::Remove(int32_t id) {
  for (int i = 0; i < count_; ++i) {
    if (entries_[size_t(i)].id != id) continue;
    // The flag bytes move down with their entries, so checks and marks stay with their names,
    // which Sort does not do.
    for (int j = i; j + 1 < count_; ++j) {
      entries_[size_t(j)] = entries_[size_t(j) + 1];
      flags_[size_t(j)] = flags_[size_t(j) + 1];
    }
    --count_;
    break;
  }
  // Entry numbers after the removed one have shifted, so the old visible list no longer fits. This
  // runs even when the id was not found, and it ends any hiding.
  ShowAll();
}

}  // namespace core
