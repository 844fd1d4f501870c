// Page printing joins the report printer and the company's logo hooks.
#include "printing/page/page_join.h"

#include "core/company/company.h"
#include "printing/page/report_page_printer.h"
#include "printing/report.h"
#include "printing/statn.h"

namespace printing {

// Keeps the open company's logos in one static set and fills the hooks through which reports,
// stationery and the company reach printers and bitmaps.
CompanyLogoSet& CompanyLogos() {
  static CompanyLogoSet logos;
  return logos;
}

void JoinPagePrinting(core::Joins& joins) {
  CReport& r = Report();
  joins.Fill(r.defaultPrinter, [] { return print::DefaultPrinter(); });
  joins.Fill(r.makePageOutput, [] {
    auto out = std::make_unique<ReportPagePrinter>();
    // Each output points into the static set, so loading or freeing logos changes the bitmaps in
    // place and the pointers stay valid.
    for (int i = 0; i < 3; ++i) out->logos[i] = &CompanyLogos().logo[i];
    return out;
  });
  joins.Fill(Statn().defaultPrinter, [] { return print::DefaultPrinter(); });
  joins.Fill(Statn().printerNames, [] { return print::PrinterNames(); });
  core::CCompany& co = core::Company();
  joins.Fill(co.hooks.loadLogo, [](int index, const std::string& path) {
    // Logos are numbered from 1: index 3 fills slot 2.
    if (index < 1 || index > 3) return false;
    CompanyLogos().logo[index - 1] = ui::Bitmap::FromFile(path);
    return !CompanyLogos().logo[index - 1].IsNull();
  });
  joins.Fill(co.hooks.freeLogos, [] { CompanyLogos() = CompanyLogoSet{}; });
}

}  // namespace printing
