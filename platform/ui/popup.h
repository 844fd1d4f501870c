// Popup (context) menus: a popup of a menu tree opened at a screen point;
// the chosen command comes back as the result, as TrackPopupMenu with
// "return the command" does.
#pragma once

#include <string>

#include "platform/ui/menu.h"
#include "platform/ui/types.h"

namespace ui {

// Opens `popup` at `screen` and waits for the user; the chosen command id,
// 0 when the menu was dismissed. Disabled and separator entries cannot be
// chosen. Under the test harness the popup is answered as picker "popup"
// with the command id as its value.
int TrackPopupMenu(const MenuItem& popup, Point screen);

// The entries of a popup as text, one a line: "<id> <e|g><c| > <text>"
// (e enabled, g greyed, c checked), submenus indented by two blanks; the
// harness shows this as the popup's caption.
std::string DescribePopup(const MenuItem& popup);

}  // namespace ui
