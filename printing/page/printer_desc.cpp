// The printer description of a report format.
#include "printing/page/printer_desc.h"

#include <cstdio>

#include "platform/print/printer.h"
#include "printing/page/report_page_printer.h"
#include "printing/textprn.h"

namespace printing {

// Describes a text printer from the format's fields alone, and a page printer from its name,
// orientation and paper, asking a print job for the sheet size only when the paper is not one of
// the four named.
std::string PrinterDesc(const RptFormat& f) {
  char buf[64];
  if (!f.windows) {
    static const char* const kinds[] = {"Epson Compatible", "HP Compatible", "Text (No Formatting)"};
    std::string s = "Local Printer, ";
    // A make outside 0 to 2 leaves the kind blank instead of reading past the table.
    s += f.make >= 0 && f.make < 3 ? kinds[f.make] : "";
    std::snprintf(buf, sizeof buf, ", %d lines, ", f.pageLen);
    s += buf;
    const char* mode = ColumnModeName(f.colMode);
    return s + (mode ? mode : "");
  }
  if (!print::PrinterExists(f.printer)) return "";
  print::PageSetup setup = ReportPagePrinter::SetupOf(f);
  std::string s = f.printer + (f.orientation == 2 ? ", Landscape" : ", Portrait");
  switch (f.paper) {
    case print::kPaperLetter: return s + ", Letter size";
    case print::kPaperLegal: return s + ", Legal size";
    case print::kPaperA4: return s + ", A4 size";
    case print::kPaperA5: return s + ", A5 size";
    default: break;
  }
  // Another paper, or the printer's own: its size as the printer has it.
  print::PrintJob job(setup);
  ui::Size sheet = job.PaperSize();
  int dpi = job.Dpi() > 0 ? job.Dpi() : 1;
  // Fractions of a millimetre are cut off: 4960 units at 600 dpi are 209.97 mm and show as 209.
  std::snprintf(buf, sizeof buf, ", %dmm x %dmm", int(sheet.cx * 25.4 / dpi), int(sheet.cy * 25.4 / dpi));
  return s + buf;
}

}  // namespace printing
