// Joins the saved browsers to the program: the runner's Save (end code 1669)
// through the Save Browser dialog, the Saved Browsers list of menu command
// 32868 and what the hot keys of type 3 need of the open company's saved
// browsers.
#pragma once

#include <string>

#include "browsers/svbr.h"
#include "core/host/event.h"

namespace browsers {

void JoinSavedBrowsers(core::Joins& joins);
// The Saved Browsers dialog of the open company (nothing without one); its
// "Hotkey" column from `keyText`.
void ShowSavedBrowsers(const SvBrKeyText& keyText);
// The company's saved browsers: the picker of the hot-key editor (-1 none),
// the name (false when unreadable) and Open.
int SelectSavedBrowser(const SvBrKeyText& keyText);
bool SavedBrowserName(int n, std::string& name);
void OpenSavedBrowser(int n);

}  // namespace browsers
