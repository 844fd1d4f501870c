// CScriptHooks as the entry dialogs call it: the scripts' item-list events.
// Both events go to CAccList::onItemEvent, which the loaded scripts join;
// with no scripts they do nothing. (The account-list event is
// CAccList::onListFilter.)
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
