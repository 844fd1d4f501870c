// CScriptHooks as the entry dialogs call it: the scripts' item-list events.
// The shell fills the seams when scripts are loaded; an empty seam allows
// and does nothing. (The account-list event is CAccList::onListFilter.)
#pragma once

#include <functional>

namespace vouentry {

struct CScriptHooks {
  // The item-line dialog after it set up its item list: event 1 for
  // outward types, event 2 for inward ones.
  std::function<void()> onItemEvent1, onItemEvent2;
};

// The program's one set of hooks.
CScriptHooks& ScriptHooks();

}  // namespace vouentry
