// The seam through which dialogs run a menu command (the shell's one runner,
// which tests the command's enable rule just before it runs the handler).
#pragma once

#include <functional>

namespace dialogs {

// Runs command `id` as the menu would: false when it is disabled or unknown.
using MenuCommandRunner = std::function<bool(int id)>;

// The installed runner; none until the shell installs one (dialogs then
// leave their command buttons hidden).
bool HasMenuCommandRunner();
bool RunMenuCommand(int id);
MenuCommandRunner SetMenuCommandRunner(MenuCommandRunner runner);

}  // namespace dialogs
