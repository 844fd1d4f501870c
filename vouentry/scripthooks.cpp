// The program's one CScriptHooks object of the entry dialogs, filled with
// the account list's item-event seam that the loaded scripts join.
#include "vouentry/scripthooks.h"

#include "model/accounts/acc.h"

namespace vouentry {

namespace {
void RaiseItemEvent(int event) {
  const std::function<void(int)>& raise = model::AccList().onItemEvent;
  if (raise) raise(event);
}
}  // namespace

CScriptHooks& ScriptHooks() {
  static CScriptHooks hooks{[] { RaiseItemEvent(1); }, [] { RaiseItemEvent(2); }};
  return hooks;
}

}  // namespace vouentry
