// Reconsolidation: the consolidated company's groups and accounts rebuilt
// from its members' groups and account balances over twelve months.
#pragma once

#include <functional>
#include <string>

#include "core/values/date.h"

namespace model {

// The books could not be copied before the run wrote them (the company, its
// folder): nothing was changed.
constexpr int kMsgReconNotKept = 65133;

struct ReconReport {
  std::function<void(const std::string& line)> log;      // one line of the run's log
  std::function<void(const std::string& name)> status;   // the member being read
};

// Twelve months from the first day of `from`'s month (the open company's dates).
core::DateRange ReconRange(core::PackedDate from);

// Runs over the members of the open consolidated company for `range` (its
// dates). Every member is opened read-only, checked (it opens, its books
// hold the range) and exported, and the exported rows are checked (short
// names that differ, whole rows, sound figures, names and codes that do not
// clash), before anything is emptied: a member that cannot be taken in
// whole stops the run with the consolidated company untouched. The consolidated company is
// the open one again afterwards. 1 success, 0 failure (logged).
int Reconsolidate(core::DateRange range, const ReconReport& report);

}  // namespace model
