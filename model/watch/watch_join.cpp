// The watches in the company's lifecycle: loaded for the user after login,
// their dates moved when the current date or year changes, their values
// refreshed at the end of every change section, and the watches of a
// deleted account dropped when a new account takes its row.
#include "model/watch/watch_join.h"

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/watch/watch.h"

namespace model {

void JoinWatches() {
  core::CCompany& co = core::Company();
  co.hooks.loadWatches = [](int user) { Watch().Load(user); };
  co.hooks.refreshWatches = [] { Watch().ShiftDates(); };
  // The main window's handler (panel and frame) runs after the values.
  co.hooks.sectionEnded = [then = co.hooks.sectionEnded] {
    Watch().RefreshValues();
    if (then) then();
  };
  AccList().AddSlotReuseHook([](int row) { Watch().DropAccount(row); });
}

}  // namespace model
