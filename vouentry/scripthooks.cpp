// The program's one CScriptHooks object of the entry dialogs.
#include "vouentry/scripthooks.h"

namespace vouentry {

CScriptHooks& ScriptHooks() {
  static CScriptHooks hooks;
  return hooks;
}

}  // namespace vouentry
