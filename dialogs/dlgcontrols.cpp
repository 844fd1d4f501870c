// Dialog data exchange over real controls.
#include "dialogs/dlgcontrols.h"

#include <cmath>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/listbox.h"

namespace dialogs {

// A positive limit both restricts later typing and cuts the text set here; zero or less leaves the
// text whole and the control's limit alone.
void DialogControls::SetText(int id, const std::string& text, int limit) {
  if (limit > 0) dialog_.SetLimit(id, limit);
  dialog_.SetText(id, limit > 0 ? text.substr(0, size_t(limit)) : text);
}

std::string DialogControls::GetText(int id) { return dialog_.GetText(id); }

void DialogControls::SetComboIndex(int id, int index) { dialog_.SetCurSel(id, index); }
int DialogControls::GetComboIndex(int id) { return dialog_.GetCurSel(id); }

// Selects the first item carrying `data`. If none does, the first item is selected, so a later
// GetItemData returns that item's data and not the value asked for; an empty combo gets no
// selection.
void DialogControls::SelectItemData(int id, int32_t data) {
  int count = dialog_.GetCount(id);
  for (int i = 0; i < count; ++i) {
    if (dialog_.GetItemData(id, i) == data) {
      dialog_.SetCurSel(id, i);
      return;
    }
  }
  dialog_.SetCurSel(id, count > 0 ? 0 : -1);
}

// Returns -1 when nothing is selected.
int32_t DialogControls::GetItemData(int id) {
  int sel = dialog_.GetCurSel(id);
  return sel < 0 ? -1 : int32_t(dialog_.GetItemData(id, sel));
}

void DialogControls::SetCheck(int id, int state) { dialog_.SetCheck(id, state); }
int DialogControls::GetCheck(int id) { return dialog_.GetCheck(id); }

// Remembers the companion and the decimals under the edit's id, because GetAmount is given the id
// alone. Zero shows as "Dr".
void DialogControls::SetAmount(int id, double value, int drCrId, int decimals) {
  amounts_[id] = AmountEdit{drCrId, decimals};
  dialog_.SetText(id, core::AmtPlain(std::fabs(value), decimals));
  if (drCrId != -1) dialog_.SetText(drCrId, value < 0 ? "Cr" : "Dr");
}

double DialogControls::GetAmount(int id) {
  // An edit that never went through SetAmount is read with the defaults: no companion, two
  // decimals.
  AmountEdit edit;
  auto it = amounts_.find(id);
  if (it != amounts_.end()) edit = it->second;
  double value = 0;
  core::TextToAmt(dialog_.GetText(id).c_str(), value, edit.decimals);
  // The sign comes from the companion alone, so a minus in the edit is dropped. Only the
  // companion's first letter counts, in either case.
  value = std::fabs(value);
  if (edit.drCrId != -1) {
    std::string side = dialog_.GetText(edit.drCrId);
    if (!side.empty() && (side[0] == 'C' || side[0] == 'c')) value = -value;
  }
  return value;
}

// Refills the combo from the list's visible rows, storing each row's id as item data for
// GetListId. When no id equals `value` the first row is selected; a null list leaves the combo
// empty.
void DialogControls::SetListId(int id, core::ListboxServer* list, int32_t value) {
  dialog_.ResetContent(id);
  if (!list) return;
  int select = list->VisibleCount() > 0 ? 0 : -1;
  for (int vis = 0; vis < list->VisibleCount(); ++vis) {
    int at = dialog_.InsertString(id, -1, list->NameAt(vis));
    dialog_.SetItemData(id, at, list->IdAt(vis));
    if (list->IdAt(vis) == value) select = at;
  }
  dialog_.SetCurSel(id, select);
}

int32_t DialogControls::GetListId(int id) { return GetItemData(id); }

void DialogControls::SetNumber(int id, int32_t value) { dialog_.SetText(id, std::to_string(value)); }
// Reads leading digits only: "12abc" gives 12, and text with no number at its start gives 0.
int32_t DialogControls::GetNumber(int id) { return int32_t(std::atol(dialog_.GetText(id).c_str())); }

}  // namespace dialogs
