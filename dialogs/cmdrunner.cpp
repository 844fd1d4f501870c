// The menu-command runner seam.
#include "dialogs/cmdrunner.h"

#include <utility>

namespace shell {

namespace {
MenuCommandRunner& Runner() {
  static MenuCommandRunner runner;
  return runner;
}
}  // namespace

bool HasMenuCommandRunner() { return bool(Runner()); }
bool RunMenuCommand(int id) { return Runner() ? Runner()(id) : false; }
MenuCommandRunner SetMenuCommandRunner(MenuCommandRunner runner) { return std::exchange(Runner(), std::move(runner)); }

}  // namespace shell
