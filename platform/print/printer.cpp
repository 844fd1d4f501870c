// Printer lookup and page settings over the toolkit's printer information,
// with the PDF printer listed after the system's printers.
#include "platform/print/printer.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "platform/print/print_qt.h"
#include "platform/ui/app.h"
#include "platform/ui/text_qt.h"

namespace print {
namespace {

using ui::S;

// Set by tests only (SetSystemPrintersForTest).
std::optional<SystemPrinters>& StandIn() {
  static std::optional<SystemPrinters> printers;
  return printers;
}

std::vector<std::string> SystemNames() {
  // A test's list is returned before the toolkit is touched, so this path needs no application
  // object.
  if (StandIn()) return StandIn()->names;
  ui::EnsureApplication();
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(S(n));
  return names;
}

}  // namespace

void SetSystemPrintersForTest(std::optional<SystemPrinters> printers) { StandIn() = std::move(printers); }

std::vector<std::string> PrinterNames() {
  std::vector<std::string> names = SystemNames();
  // A system queue of that name is listed once, and prints as this one.
  if (!std::count(names.begin(), names.end(), std::string(kPdfPrinter))) names.push_back(kPdfPrinter);
  return names;
}

std::string DefaultPrinter() {
  std::string name;
  if (StandIn()) {
    name = StandIn()->defaultName;
  } else {
    ui::EnsureApplication();
    name = S(QPrinterInfo::defaultPrinterName());
  }
  return name.empty() ? kPdfPrinter : name;
}

bool IsPdfPrinter(const std::string& name) { return name == kPdfPrinter; }

bool PrinterExists(const std::string& name) {
  // A PageSetup's empty printer name means the default one, but it is not resolved here: PrintJob
  // goes through DefaultPrinter before asking.
  if (name.empty()) return false;
  for (const std::string& n : PrinterNames())
    if (n == name) return true;
  return false;
}

// Gives the size before orientation: the landscape flag is ignored, and callers turn the page
// themselves.
QPageSize PageSizeOf(const PageSetup& s) {
  if (s.paper == kPaperCustom) {
    if (s.widthTenthsMm > 0 && s.heightTenthsMm > 0)
      return QPageSize(QSizeF(s.widthTenthsMm / 10.0, s.heightTenthsMm / 10.0), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
  }
  QPageSize::PageSizeId id = QPageSize::id(s.paper);
  if (id == QPageSize::Custom) {
    // A listed code the toolkit does not know: the table's own size.
    int row = PaperRowOf(s.paper);
    // Rows 0 and -1 (not listed) both fall through to A4. A row of 85 tenths by 66 sixths gives
    // 8.5 by 11 inches.
    if (row > 0)
      return QPageSize(QSizeF(kPaperSizes[row].widthTenthsInch / 10.0, kPaperSizes[row].heightSixthsInch / 6.0),
                       QPageSize::Inch);
    return QPageSize(QPageSize::A4);
  }
  return QPageSize(id);
}

int SetPrinterPaper(const std::string& printer, PageSetup* out, bool landscape, int paper, int columns, int lines) {
  if (!out || !PrinterExists(printer)) return 0;
  // A fresh setup resets quality and driverDefaults, whatever `out` held. The paper code is not
  // checked; PageSizeOf turns an unknown one into A4.
  PageSetup s;
  s.printer = printer;
  s.landscape = landscape;
  s.paper = paper;
  if (paper == kPaperCustom) {
    // 80 columns give 2032 (203.2 mm) and 66 lines give 2793.78, rounded to 2794 (279.4 mm).
    s.widthTenthsMm = int(std::lround(columns * 25.4));
    s.heightTenthsMm = int(std::lround(lines * 42.33));
  }
  *out = s;
  return 1;
}

void PaperMillimetres(const PageSetup& setup, int* width, int* height) {
  QSizeF mm = PageSizeOf(setup).size(QPageSize::Millimeter);
  if (setup.landscape) mm.transpose();
  // The cast drops the fraction instead of rounding: 215.9 mm comes out as 215.
  if (width) *width = int(mm.width());
  if (height) *height = int(mm.height());
}

}  // namespace print
