// The dialog data exchange's view of a dialog (core::DlgControls) over the
// controls of a running ui::Dialog: edits, combo boxes, check boxes, amount
// edits with their Dr/Cr companion, number edits and combos filled from a
// list.
#pragma once

#include <map>

#include "core/values/dlgdata.h"
#include "platform/ui/dialog.h"

namespace dialogs {

class DialogControls : public core::DlgControls {
 public:
  explicit DialogControls(ui::Dialog& dialog) : dialog_(dialog) {}

  void SetText(int id, const std::string& text, int limit) override;
  std::string GetText(int id) override;
  void SetComboIndex(int id, int index) override;
  int GetComboIndex(int id) override;
  void SelectItemData(int id, int32_t data) override;
  int32_t GetItemData(int id) override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) override;
  // The edit shows the magnitude; the companion edit (-1 none) "Dr" or "Cr".
  void SetAmount(int id, double value, int drCrId, int decimals) override;
  // The value typed, negative when the companion reads "Cr".
  double GetAmount(int id) override;
  void SetListId(int id, core::ListboxServer* list, int32_t value) override;
  int32_t GetListId(int id) override;
  void SetNumber(int id, int32_t value) override;
  int32_t GetNumber(int id) override;

 private:
  struct AmountEdit {
    int drCrId = -1;
    int decimals = 2;
  };
  ui::Dialog& dialog_;
  std::map<int, AmountEdit> amounts_;
};

}  // namespace dialogs
