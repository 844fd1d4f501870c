// The report formats and the stationery join the company's table registry.
#include "printing/report_join.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "printing/report.h"
#include "printing/statn.h"

namespace printing {

void JoinReportPrinter(core::Joins& joins) {
  core::CCompany& co = core::Company();
  co.Join(core::CCompany::kReportFormats, {
      .create = [] { return Report().CreateDefaults(core::Global().CompanyPath()); },
      .open = [] {
        Report().programFolder = core::Global().ProgramPath();
        return Report().Load(core::Global().CompanyPath());
      },
      .close = [] { Report().End(); },
      .rebuild = nullptr,
  }, joins);
  co.Join(core::CCompany::kStationery, {
      .create = [] { return Statn().CreateDefaults(); },
      .open = [] { return Statn().Load(); },
      .close = nullptr,
      .rebuild = nullptr,
  }, joins);
}

}  // namespace printing
