// The test grid of a voucher format's page: the character cells a format
// measures in (tenths of an inch across, sixths down), printed so that the
// user can see where columns and lines fall on the paper.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/print/printer.h"
#include "vouprint/vouprn.h"

namespace vouprint {

// The text printer's grid: each line `width` characters, the inch number of
// the line at each inch column's start (column 0), "o" at the other inch
// columns, "-" on every sixth line and the middle dot 0xFA elsewhere; lines
// end with CR LF. `cpi` 17 for condensed print, else 10.
std::string TextGrid(int width, int height, int cpi);

// Prints the grid of `f` on its printer: a text printer through a spool
// file delivered as `out` delivers voucher copies; a graphic printer through
// a print job (`makeJob`, null: the printer itself). 1 when printed.
int PrintGrid(const VPrnFmt& f, CVouPrn::Outputs& out, const std::vector<std::string>& printers,
              const std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>& makeJob);

}  // namespace vouprint
