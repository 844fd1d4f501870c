// The master dialogs' shared pieces.
#include "masters/masterutil.h"

#include "core/company.h"
#include "platform/ui/keys.h"

namespace masters {

namespace {
SplitEditor& Editor() {
  static SplitEditor editor;
  return editor;
}
}  // namespace

SubDialogs& MasterSubDialogs() {
  static SubDialogs dialogs;
  return dialogs;
}

bool DataLocked() { return core::Company().hdr.lockDate > 0; }

void ShowLockNotice(ui::Dialog& dlg, const std::string& text) {
  dlg.SetText(kLockNotice, text);
  dlg.Show(kLockNotice, !text.empty());
  dlg.Show(kLockPicture, !text.empty());
}

void SetSplitEditor(SplitEditor editor) { Editor() = std::move(editor); }

bool EditCcSplit(model::CcSplit& split, ui::WindowHandle parent) {
  return Editor() ? Editor()(split, parent) : false;
}

bool NextFieldMeansOk(ui::Dialog& dlg) {
  if (ui::CurrentKeyMods().ctrl || dlg.FocusId() == ui::kIdOk) return true;
  dlg.NextDlgCtrl();
  return false;
}

}  // namespace masters
