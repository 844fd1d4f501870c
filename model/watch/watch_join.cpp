// The watches in the company's lifecycle: loaded for the user after login,
// their dates moved when the current date or year changes, their values
// refreshed at the end of every change section, and the watches of a
// deleted account dropped when a new account takes its row.
#include "model/watch/watch_join.h"

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/watch/watch.h"

namespace model {

void JoinWatches(core::Joins& joins) {
  core::CCompany& co = core::Company();
  joins.Fill(co.hooks.loadWatches, [](int user) { Watch().Load(user); });
  joins.Listen(co.hooks.refreshWatches, [] { Watch().ShiftDates(); });
  // Joined before the main window's listener (panel and frame), which
  // draws these values.
  joins.Listen(co.hooks.sectionEnded, [] { Watch().RefreshValues(); });
  joins.Hold(AccList().AddSlotReuseHook([](int row) { Watch().DropAccount(row); }));
}

}  // namespace model
