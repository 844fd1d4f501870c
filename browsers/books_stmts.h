// The statement kinds over the books that build browsers: loops over the
// accounts, items and cost centres (15, 26, 28), over the vouchers of the
// period (16), the row writer (17), the group-tree loop (19) and the script
// menus (23, 24, 25, 27).
#pragma once

#include <cstdint>

#include "script/seams.h"

namespace browsers {

// Runs kind `kind` with fields A to G; false when the kind is not one of these.
bool ExecBrowserStmt(script::CScript& script, int kind, const int32_t* f, const script::RunArgs& args);

}  // namespace browsers
