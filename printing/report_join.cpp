// The report formats and the stationery join the company's table registry.
#include "printing/report_join.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "platform/sys/fs.h"

namespace printing {

void JoinReportPrinter(core::Joins& joins) {
  core::CCompany& co = core::Company();
  // Load returns 1 even when it falls back to the defaults, so a missing or damaged "rptopt" does
  // not make the open step fail. The program folder is set here because Start creates spool files
  // with it. Closing ends a report still in progress; End does nothing when none is started.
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
  // "rptopt" of another size is set aside with a message and remade.
  co.JoinCheck(core::CCompany::kReportFormats, [](const std::string& folder) {
    // A fault found by the plain file check is returned first. Only then is the size compared with
    // kRptOptSize, the exact length Save writes and Load accepts, so one byte more or less counts
    // as damaged.
    if (core::FileFault f = core::CheckPlainFile(folder, "rptopt")) return f;
    return plat::FileSize(plat::JoinPath(folder, "rptopt")) == int64_t(kRptOptSize)
               ? core::FileFault{}
               : core::FileFault{core::FileFault::kDamaged, "rptopt"};
  });
  // This file is described by its record length, unlike "rptopt", which is checked as one block of
  // fixed size.
  co.NameRecordFiles(core::CCompany::kStationery, {{"statnopt", int32_t(kStatnRecord)}});
  co.JoinCheck(core::CCompany::kStationery, [](const std::string& folder) { return CStatn::CheckFolder(folder); });
}

}  // namespace printing
