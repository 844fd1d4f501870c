// The type-ahead combo box (CListCombo) and list box (CSearchListBox) over a
// ListboxServer: items are the list's visible entries in order, a selection
// maps back to its entry's id, letters and digits search by prefix.
//
// Both attach to a control of a running dialog (call Attach from the
// dialog's OnInitDialog): they take the control's characters and keep a
// one-second timer of their own. The dialog's controls 1063 (status text) and
// 1062 (status picture) show a list box's prefix when the layout has them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/typeahead.h"
#include "platform/ui/dialog.h"

namespace dialogs {

// Status controls of a dialog with a type-ahead list.
constexpr int kTypeAheadText = 1063;
constexpr int kTypeAheadPicture = 1062;

class CListCombo : public SelIdSource {
 public:
  void Attach(ui::Dialog& dialog, int controlId);
  // `reload` runs (then the combo refills) when the account-list version has
  // moved on since the last fill and `autoReload` is set.
  void Init(core::ListboxServer* list, int32_t curId, int ctrlNCommand = -1, int ctrlFCommand = -1,
            bool autoReload = false, std::function<void()> reload = {});
  void SetList(core::ListboxServer* list) { list_ = list; }
  void SetCurId(int32_t id) { curId_ = id; }
  // Refills from the visible entries and selects the current id (the first
  // item when no item has it).
  void Fill();
  int GetSelId() const override;
  // The entry the box shows as the person took it (kCbnSelEndOk: a row of
  // the list, Enter or Tab on the box): -1 when the account list has
  // changed here since the box was filled, for the name shown may be one
  // its row no longer holds (an auto-reload box then shows the list as it
  // is, for the person to take again).
  int TakenId();
  // The auto-reload check: refills when the account list changed since the
  // last fill. Runs when the combo gains the focus or opens.
  bool CheckReload();
  int Count() const { return int(items_.size()); }
  const std::string& Prefix() const { return typeAhead_.Prefix(); }
  int ControlId() const { return id_; }
  // The keys typed since the list last opened (the name the person typed).
  const std::string& Typed() const { return typed_; }
  // Counts the names typed: moves on each time a key starts a new one.
  unsigned Typings() const { return typings_; }
  // Whether the combo offers list entry `entry` (as it was filled).
  bool Offers(int entry) const;
  // Runs when the combo loses the focus, after its list closed.
  void OnLeave(std::function<void()> leave) { leave_ = std::move(leave); }
  // Runs when a key typed into the box changes the row it shows (a name
  // typed into its open list, Backspace taking a key back), at once, as a
  // selection change of a list that is open: for a dialog whose other
  // fields follow the row shown. A box left blank so (a name that matches
  // nothing) is reported only here; the list's close reports a row.
  void OnTypedChange(std::function<void()> changed) { typedChange_ = std::move(changed); }

 private:
  bool OnChar(int ch);
  // One key of the typed name: the item it chooses, -1 once the name
  // matches nothing.
  int TypeKey(int ch);
  // Runs OnTypedChange's function when the row shown is no longer `shownBefore`.
  void TellTypedChange(int shownBefore);

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  core::ListboxServer* list_ = nullptr;
  int32_t curId_ = -1;
  int ctrlN_ = -1, ctrlF_ = -1;
  bool autoReload_ = false;
  std::function<void()> reload_;
  int32_t version_ = 0;
  std::vector<int> items_;  // entry index of each item
  TypeAhead typeAhead_;
  bool unmatched_ = false;  // the name typed since the list opened matches nothing
  std::string typed_;       // the keys of that name, for Backspace to take back
  unsigned typings_ = 0;
  std::function<void()> leave_;
  std::function<void()> typedChange_;
};

class CSearchListBox : public SelIdSource {
 public:
  void Attach(ui::Dialog& dialog, int controlId);
  void Init(core::ListboxServer* list, int32_t curId, bool multiSelect);
  void SetList(core::ListboxServer* list) { list_ = list; }
  void Fill();
  int GetSelId() const override;
  // The entry index of an item, -1 outside.
  int EntryOf(int item) const { return item >= 0 && item < int(items_.size()) ? items_[size_t(item)] : -1; }
  int Count() const { return int(items_.size()); }
  const std::string& Prefix() const { return typeAhead_.Prefix(); }
  // The one-second tick: forgets an idle prefix and clears the status.
  void Tick();
  TypeAhead& TypeAheadState() { return typeAhead_; }

 private:
  bool OnChar(int ch);
  // One key of the typed name: the item it chooses, -1 once the name
  // matches nothing.
  int TypeKey(int ch);

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  core::ListboxServer* list_ = nullptr;
  int32_t curId_ = -1;
  bool multi_ = false;
  std::vector<int> items_;
  TypeAhead typeAhead_;
};

// Shows (or clears, for an empty prefix) the type-ahead status of a dialog.
void ShowTypeAheadStatus(ui::Dialog& dialog, const std::string& prefix);

// Timer ids of control timers: one per control id, clear of the dialogs' own.
constexpr int ControlTimerId(int controlId) { return 0x10000 + controlId; }

}  // namespace dialogs
