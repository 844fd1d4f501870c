// ListboxServer: the in-memory list of (id, name) pairs behind every list
// box, combo box and list view of master data. The owner fills it, sorts it
// by name, then narrows it to a visible subset and marks entries checked.
// Positions are entry numbers (entry order) or visible indexes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

class ListboxServer {
 public:
  static constexpr int kMaxName = 50;
  enum Flag : uint8_t { kHidden = 0x1, kUnchecked = 0x2, kMarked = 0x4 };

  struct Entry {
    int32_t id;
    char name[52];
  };

  // Building. Alloc frees any arrays and makes room for `capacity` entries;
  // running out of memory is the fatal stop "Out of memory".
  void Alloc(int capacity);
  void Add(const std::string& name, int32_t id, bool marked = false);
  // Ascending by name without case (ASCII letters folded); equal names keep
  // their order. Flags stay in place, so owners sort before hiding, checking
  // or marking.
  void Sort();
  void Free();

  int Count() const { return count_; }
  int VisibleCount() const { return visCount_; }

  // Visible list.
  void ShowAll();
  void ApplyFilter();
  void Hide(int32_t id);
  void Unhide(int32_t id);
  // Sets or clears the hidden bit of one entry (owners that filter large
  // lists walk the entries instead of looking each id up).
  void SetHiddenEntry(int entry, bool hidden);
  void HideAll();
  void ClearFlags();
  void ShowChecked();

  // Checks (visible indexes unless named "Entry").
  bool IsChecked(int vis) const;
  void SetCheck(int vis, bool on);
  void ToggleCheck(int vis);
  void SetCheckEntry(int entry, bool on);
  void UncheckAll();
  // Ids of the checked visible entries in visible order.
  void GetCheckedIds(std::vector<int32_t>& ids) const;

  // Lookups.
  int32_t IdAt(int vis) const;
  // The entry number of a visible index, -1 outside.
  int VisibleEntry(int vis) const;
  std::string NameAt(int vis) const;
  int32_t FirstId() const;
  int32_t IdOfEntry(int entry) const;
  std::string EntryName(int entry) const;
  uint8_t FlagsOf(int entry) const;
  Entry* EntryPtr(int entry);
  const Entry* EntryPtr(int entry) const;
  // Visible index of the id; 0 when it is not visible.
  int VisibleIndexOf(int32_t id) const;
  bool IsVisible(int32_t id) const;
  void GetName(int32_t id, std::string& out) const;
  std::string NameOf(int32_t id) const;
  void SetName(int32_t id, const std::string& name);
  // The id of the next entry after *pos (-1 = from the start) whose name
  // equals `name` without case; *pos becomes its entry number. -1 when none.
  int32_t FindName(const std::string& name, int* pos = nullptr) const;
  // The id of the first entry named `name` (without case) that `accept`
  // takes; -1 when none. The account and group lists build their lookups
  // by kind on it.
  int32_t FindNameWhere(const std::string& name, const std::function<bool(int32_t id)>& accept) const;
  // Type-ahead: visible index of the first visible entry matching `typed`; -1 when none.
  int FindPrefix(const std::string& typed) const;
  bool MatchPrefix(int entry, const std::string& typed) const;
  // Removes the entry with the id (later ones move down), then ShowAll.
  void Remove(int32_t id);

 private:
  std::vector<uint8_t> flags_;
  std::vector<int32_t> visible_;
  std::vector<Entry> entries_;
  int count_ = 0;
  int visCount_ = 0;
};

}  // namespace core
