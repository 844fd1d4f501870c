// The printer's page setup dialog, shown for the printer's own settings;
// tests answer it through the picker hook ("pagesetup", the printer's name).
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print/printer.h"
#include "platform/ui/app.h"
#include "platform/ui/sys_qt.h"

namespace print {

void ShowPageSetup(const std::string& printer) {
  ui::EnsureApplication();
  std::string value;
  bool answered = false;
  ui::AskPickerHook("pagesetup", printer, value, answered);
  if (answered) return;
  QPrinter device(QPrinterInfo::printerInfo(QString::fromStdString(ui::ToUtf8(printer))));
  if (IsPdfPrinter(printer)) device.setOutputFormat(QPrinter::PdfFormat);
  QPageSetupDialog dialog(&device);
  dialog.exec();
}

}  // namespace print
