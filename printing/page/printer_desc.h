// PrinterDesc: a one-line description of a report format's printer.
#pragma once

#include <string>

#include "printing/rptformat.h"

namespace printing {

// "<printer>, Portrait, A4 size" for a page printer (empty when its settings
// cannot be read), "Local Printer, Epson Compatible, 72 lines, 80 Columns
// (Normal)" for a text printer.
std::string PrinterDesc(const RptFormat& f);

}  // namespace printing
