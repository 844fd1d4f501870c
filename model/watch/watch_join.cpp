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
  static core::Listening shifting, refreshing;
  shifting = co.hooks.refreshWatches.Listen([] { Watch().ShiftDates(); });
  // Joined before the main window's listener (panel and frame), which
  // draws these values.
  refreshing = co.hooks.sectionEnded.Listen([] { Watch().RefreshValues(); });
  AccList().AddSlotReuseHook([](int row) { Watch().DropAccount(row); });
}

}  // namespace model
