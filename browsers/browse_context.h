// The browse context of one running browser: its pass (definition, columns,
// row buffer, table, expansion map), the dynamic column list, the parameter
// pair and the flags the handlers and built-ins share. Every handler of the
// browser receives it through the run arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "browsers/brdef.h"
#include "browsers/rows.h"

namespace script {

class CScript;

struct BrowseContext {
  browsers::BrRun run;
  std::vector<browsers::ColSource> dynCols;
  bool defCreated = false;  // brSetAttrib ran
  int32_t param[2] = {0, 0};
  int stop = 0;             // BrAbort
  int saved = 0;            // run from a saved browser
  int32_t skipped = 0;      // vouchers the loops passed over
  int32_t index = -1;       // the browser in its script
  CScript* script = nullptr;
};

}  // namespace script
