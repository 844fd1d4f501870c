// The report formats join the company's table registry.
#include "printing/report_join.h"

#include "core/company.h"
#include "core/global.h"
#include "printing/report.h"

namespace printing {

void JoinReportPrinter() {
  core::CCompany& co = core::Company();
  co.Join(core::CCompany::kReportFormats, {
      .create = [] { return Report().CreateDefaults(core::Global().CompanyPath()); },
      .open = [] {
        Report().programFolder = core::Global().ProgramPath();
        return Report().Load(core::Global().CompanyPath());
      },
      .close = [] { Report().End(); },
      .rebuild = nullptr,
  });
}

}  // namespace printing
