// CListCombo and CSearchListBox.
#include "dialogs/listctl.h"

#include <algorithm>

#include "core/company/accver.h"

namespace dialogs {

void ShowTypeAheadStatus(ui::Dialog& dialog, const std::string& prefix) {
  if (dialog.HasControl(kTypeAheadText)) dialog.SetText(kTypeAheadText, prefix);
  if (dialog.HasControl(kTypeAheadPicture)) dialog.Show(kTypeAheadPicture, !prefix.empty());
}

namespace {

// Entry indexes of the visible entries, in visible order.
std::vector<int> VisibleEntries(const core::ListboxServer& list, std::vector<std::string>& names) {
  std::vector<int> items;
  int n = list.VisibleCount();
  items.reserve(size_t(n));
  names.reserve(size_t(n));
  for (int vis = 0; vis < n; ++vis) {
    int e = list.VisibleEntry(vis);
    items.push_back(e);
    names.push_back(list.EntryPtr(e)->name);
  }
  return items;
}

// The row whose entry has `id`; the first row when none has it, -1 without rows.
int RowOfId(const core::ListboxServer& list, const std::vector<int>& items, int id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (list.IdOfEntry(items[i]) == id) return int(i);
  return items.empty() ? -1 : 0;
}

}  // namespace

// ---- CListCombo

void CListCombo::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) { return OnChar(ch); });
  dialog.On(controlId, ui::kCbnSetFocus, [this] { CheckReload(); });
  dialog.On(controlId, ui::kCbnKillFocus, [this] {
    if (!dialog_->HasWindow()) return;
    dialog_->ShowDropDown(id_, false);
    if (leave_) leave_();
  });
}

void CListCombo::Init(core::ListboxServer* list, int32_t curId, int ctrlNCommand, int ctrlFCommand, bool autoReload,
                      std::function<void()> reload) {
  list_ = list;
  curId_ = curId;
  ctrlN_ = ctrlNCommand;
  ctrlF_ = ctrlFCommand;
  autoReload_ = autoReload;
  reload_ = std::move(reload);
  version_ = 0;
}

void CListCombo::Fill() {
  typeAhead_.Reset();
  unmatched_ = false;
  typed_.clear();
  items_.clear();
  std::vector<std::string> names;
  if (list_) items_ = VisibleEntries(*list_, names);
  if (dialog_ && dialog_->HasWindow()) {
    dialog_->SetStrings(id_, names);
    // With no list yet (a combo filled before its company is open) no row.
    int row = list_ ? RowOfId(*list_, items_, curId_) : -1;
    // A disabled combo keeps its value: rather none than another entry.
    if (row >= 0 && list_->IdOfEntry(items_[size_t(row)]) != curId_ && !dialog_->IsEnabled(id_)) row = -1;
    dialog_->SetCurSel(id_, row);
  }
  version_ = core::CAccVer::Get();
}

bool CListCombo::Offers(int entry) const { return std::find(items_.begin(), items_.end(), entry) != items_.end(); }

int CListCombo::GetSelId() const {
  if (!dialog_ || !dialog_->HasWindow() || !list_) return -1;
  int sel = dialog_->GetCurSel(id_);
  if (sel < 0 || sel >= int(items_.size())) return -1;
  return list_->IdOfEntry(items_[size_t(sel)]);
}

int CListCombo::TakenId() {
  if (version_ >= core::CAccVer::Get()) return GetSelId();
  CheckReload();
  return -1;
}

bool CListCombo::CheckReload() {
  if (!autoReload_ || version_ >= core::CAccVer::Get()) return false;
  if (reload_) reload_();
  curId_ = GetSelId() == -1 ? curId_ : GetSelId();
  Fill();
  return true;
}

int CListCombo::TypeKey(int ch) {
  if (unmatched_) return -1;
  const size_t typed = typeAhead_.Prefix().size();
  int item = typeAhead_.Key(ch, dialog_->GetCurSel(id_), int(items_.size()), [this](int i, const std::string& p) {
    return list_->MatchPrefix(items_[size_t(i)], p);
  });
  // A restart with the key alone is no match of the name typed so far.
  if (typeAhead_.Prefix().size() != typed + 1) item = -1;
  unmatched_ = item < 0;
  return item;
}

bool CListCombo::OnChar(int ch) {
  // Ctrl with a letter belongs to the box only for its own two commands (and
  // Backspace); any other is no key of a name: taken and ignored, so that
  // neither the list opens nor the edit field pastes, cuts or undoes text
  // naming no entry. (The main window runs its hot keys before this.)
  const bool ownCtrl = ch == 8 || (ch == 14 && ctrlN_ != -1) || (ch == 6 && ctrlF_ != -1);
  if (ch >= 1 && ch <= 26 && !ownCtrl) return true;
  CheckReload();
  // Each opening of the list starts a new name; a name that has matched
  // nothing chooses nothing until the list closes, so that no later key of
  // it lands on some other entry.
  if (!dialog_->IsDroppedDown(id_)) {
    typeAhead_.Reset();
    unmatched_ = false;
    typed_.clear();
    ++typings_;
  }
  dialog_->ShowDropDown(id_, true);
  if (ch == 14) {
    if (ctrlN_ != -1) dialog_->SendCommand(ctrlN_);
    return true;
  }
  if (ch == 6) {
    if (ctrlF_ != -1) dialog_->SendCommand(ctrlF_);
    return true;
  }
  const int shown = dialog_->GetCurSel(id_);
  if (ch == 8 && list_) {
    // Backspace takes back the last key: the shorter name chooses again,
    // from the top of the list.
    if (!typed_.empty()) typed_.pop_back();
    typeAhead_.Reset();
    unmatched_ = false;
    dialog_->SetCurSel(id_, -1);
    int item = -1;
    for (const char k : typed_) {
      item = TypeKey(k);
      if (item < 0) break;
      dialog_->SetCurSel(id_, item);
    }
    dialog_->SetCurSel(id_, item);
    TellTypedChange(shown);
    return true;
  }
  if (IsTypeAheadKey(ch) && list_) {
    typed_.push_back(char(ch));
    // Also after each further key of an unmatched name: the open list shows
    // no row for Enter to take.
    dialog_->SetCurSel(id_, TypeKey(ch));
    TellTypedChange(shown);
  }
  return true;
}

void CListCombo::TellTypedChange(int shownBefore) {
  if (typedChange_ && dialog_->GetCurSel(id_) != shownBefore) typedChange_();
}

// ---- CSearchListBox

void CSearchListBox::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) { return OnChar(ch); });
}

void CSearchListBox::Init(core::ListboxServer* list, int32_t curId, bool multiSelect) {
  list_ = list;
  curId_ = curId;
  multi_ = multiSelect;
  typeAhead_.Touch();
  if (dialog_ && dialog_->HasWindow()) dialog_->SetTimer(ControlTimerId(id_), 1000, [this] { Tick(); });
}

void CSearchListBox::Fill() {
  typeAhead_.Reset();
  items_.clear();
  std::vector<std::string> names;
  if (list_) items_ = VisibleEntries(*list_, names);
  if (!dialog_ || !dialog_->HasWindow()) return;
  dialog_->SetStrings(id_, names);
  if (multi_) return;
  dialog_->SetCurSel(id_, list_ ? RowOfId(*list_, items_, curId_) : -1);
}

int CSearchListBox::GetSelId() const {
  if (!dialog_ || !dialog_->HasWindow() || !list_) return -1;
  int sel = dialog_->GetCurSel(id_);
  if (sel < 0 || sel >= int(items_.size())) return -1;
  return list_->IdOfEntry(items_[size_t(sel)]);
}

void CSearchListBox::Tick() {
  if (typeAhead_.Prefix().empty()) return;
  if (typeAhead_.Expire()) ShowTypeAheadStatus(*dialog_, "");
}

bool CSearchListBox::OnChar(int ch) {
  typeAhead_.Touch();
  if (!IsTypeAheadKey(ch) || !list_) return true;
  int start = multi_ ? dialog_->GetCaretIndex(id_) : dialog_->GetCurSel(id_);
  int item = typeAhead_.Key(ch, start, int(items_.size()),
                            [this](int i, const std::string& p) { return list_->MatchPrefix(items_[size_t(i)], p); });
  if (item < 0) return true;
  if (multi_) dialog_->SetCaretIndex(id_, item);
  else dialog_->SetCurSel(id_, item);
  ShowTypeAheadStatus(*dialog_, typeAhead_.Prefix());
  return true;
}

}  // namespace dialogs
