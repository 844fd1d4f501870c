// The report printer and the stationery in the company's lifecycle:
// "rptopt" and "statnopt" are created with the company and read at every open.
#pragma once

#include "core/host/event.h"

namespace printing {

void JoinReportPrinter(core::Joins& joins);

}  // namespace printing
