// Page printing joins the program: the report printer's page output and
// default printer, and the company logos that bands draw (the three logo
// bitmaps of the open company, loaded at company open through its hooks).
#pragma once

#include "core/host/event.h"
#include "platform/ui/dc.h"

namespace printing {

struct CompanyLogoSet {
  ui::Bitmap logo[3];  // "LOGO1.BMP" to "LOGO3.BMP"; null when the company has none
};
// The open company's logos (the one set of the program).
CompanyLogoSet& CompanyLogos();

void JoinPagePrinting(core::Joins& joins);

}  // namespace printing
