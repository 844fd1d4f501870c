// Page printing joins the report printer and the company's logo hooks.
#include "printing/page/page_join.h"

#include "core/company/company.h"
#include "printing/page/report_page_printer.h"
#include "printing/report.h"
#include "printing/statn.h"

namespace printing {

CompanyLogoSet& CompanyLogos() {
  static CompanyLogoSet logos;
  return logos;
}

void JoinPagePrinting() {
  CReport& r = Report();
  r.defaultPrinter = [] { return print::DefaultPrinter(); };
  r.makePageOutput = [] {
    auto out = std::make_unique<ReportPagePrinter>();
    for (int i = 0; i < 3; ++i) out->logos[i] = &CompanyLogos().logo[i];
    return out;
  };
  Statn().defaultPrinter = [] { return print::DefaultPrinter(); };
  Statn().printerNames = [] { return print::PrinterNames(); };
  core::CCompany& co = core::Company();
  co.hooks.loadLogo = [](int index, const std::string& path) {
    if (index < 1 || index > 3) return false;
    CompanyLogos().logo[index - 1] = ui::Bitmap::FromFile(path);
    return !CompanyLogos().logo[index - 1].IsNull();
  };
  co.hooks.freeLogos = [] { CompanyLogos() = CompanyLogoSet{}; };
}

}  // namespace printing
