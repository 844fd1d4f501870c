// The report printer and the stationery in the company's lifecycle:
// "rptopt" and "statnopt" are created with the company and read at every open.
#pragma once

namespace printing {

void JoinReportPrinter();

}  // namespace printing
