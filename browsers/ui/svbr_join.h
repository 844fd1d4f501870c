// Joins the saved browsers to the program: the runner's Save (end code 1669)
// through the Save Browser dialog, and the Saved Browsers list of menu
// command 32868.
#pragma once

namespace browsers {

void JoinSavedBrowsers();
// The Saved Browsers dialog of the open company (nothing without one).
void ShowSavedBrowsers();

}  // namespace browsers
