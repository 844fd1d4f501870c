// The item combo of the packaging and production dialogs: a type-ahead
// combo over the item names with its two buttons, 1439 (a new item, then
// selected) and 1440 (find an item in the pick list and select it).
#pragma once

#include <functional>
#include <string>

#include "dialogs/listctl.h"
#include "platform/ui/dialog.h"

namespace masters {

class ItemCombo {
 public:
  // `hide(item)`: items to leave out of the list (none when unset).
  void Attach(ui::Dialog& dialog, int comboId, int32_t item, std::function<bool(int item)> hide = {});
  int32_t Item() const { return m_combo.GetSelId(); }
  void Select(int32_t item);
  // Runs after the user picks another item.
  std::function<void()> changed;

 private:
  void Fill(int32_t item);

  ui::Dialog* m_dialog = nullptr;
  int m_id = -1;
  std::function<bool(int)> m_hide;
  dialogs::CListCombo m_combo;
};

// The name of an account or item ("" for -1) and its primary unit name.
std::string ItemName(int32_t item);
std::string PrimaryUnit(int32_t item);

}  // namespace masters
