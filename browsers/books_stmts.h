// The statement kinds over the books: loops over the accounts, items and
// cost centres (15, 26, 28), over the vouchers of the period (16), the row
// writer (17), the group-tree loop (19), the statement tables (20-22), the
// script menus (23, 24, 25, 27), cost-centre shares (29), the vouchers added
// in this run (36) and the adjustments against a bill (37).
#pragma once

#include <cstdint>

#include "browsers/rows.h"
#include "script/seams.h"

namespace browsers {

// Hands the run's row buffer to the row builder as a script row (statement
// kind 17 and brFlushRecord): candidate accounts from the key columns, the
// custom-field source from the script's row context.
int AddScriptRow(script::CScript& script, BrRun& run, int newGroup);

// Runs kind `kind` with fields A to G; false when the kind is not one of these
// (32 and 35, report lines and ODBC, belong to their own subsystems).
bool ExecBrowserStmt(script::CScript& script, int kind, const int32_t* f, const script::RunArgs& args);

}  // namespace browsers
