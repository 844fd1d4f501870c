// The layout check: what every dialog layout must satisfy to show whole at
// its font. Run by the tests over every layout in resources/dialogs and its
// sub-folders, and by tools/dlgrender --file while a layout is being tuned.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dlgtemplate.h"

namespace ui {

// Dialog base units (pixels per 4 horizontal, per 8 vertical dialog units)
// of a layout's font, as its dialog window takes them.
struct BaseUnits {
  int x = 6, y = 13;
};
BaseUnits DialogBaseUnits(const DlgTemplate& t);

// The faults of a layout, each "control <id> (<kind> \"<label>\"): <fault>":
//  - a control not wholly inside the dialog (a combo box by its closed part);
//  - two controls that overlap, unless one is a group box or both start
//    hidden (alternatives shown in turn);
//  - a label (static, button, check box, radio button, group title) whose
//    text does not fit its control at the dialog font (controls one unit
//    wide or high are never seen and not measured; a scrolling static's
//    text may be taller than the control).
// Empty when the layout is sound.
std::vector<std::string> CheckDlgLayout(const DlgTemplate& t);

}  // namespace ui
