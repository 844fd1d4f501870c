// The help viewer: one window over the program's HTML topic files, following
// their links, in place of the platform's help engine.
#pragma once

#include <string>

namespace ui {

// Shows the topic file `path` in the viewer (created at the first call and
// raised after); false, showing nothing, when the file does not exist.
bool ShowHelpPage(const std::string& path);
// The file the viewer shows, "" when it is not shown.
std::string HelpPageShown();
// True while the viewer is shown and no modal window keeps keys and clicks
// from it.
bool HelpTakesInput();
// Closes the viewer (at shut-down and in tests).
void CloseHelp();

}  // namespace ui
