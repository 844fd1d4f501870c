// The menu-command runner seam.
#include "dialogs/cmdrunner.h"

#include <utility>

#include "core/host/seam.h"

namespace dialogs {

namespace {
// The static is built on the first call, so a runner can be installed at any point of start-up.
core::Seam<bool(int id)>& Runner() {
  static core::Seam<bool(int id)> runner{"SetMenuCommandRunner"};
  return runner;
}
}  // namespace

bool HasMenuCommandRunner() { return bool(Runner()); }
// With none installed the answer is false, as for a disabled command.
bool RunMenuCommand(int id) { return Runner() ? Runner()(id) : false; }
// Returns the runner it replaces, so the caller can restore it.
MenuCommandRunner SetMenuCommandRunner(MenuCommandRunner runner) { return std::exchange(Runner(), std::move(runner)); }

}  // namespace dialogs
