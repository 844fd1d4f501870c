// The report printer in the company's lifecycle: "rptopt" is created with
// the company and read at every open.
#pragma once

namespace printing {

void JoinReportPrinter();

}  // namespace printing
