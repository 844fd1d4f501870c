// Printing over QPrinter.
#include "platform/print/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"

namespace print {
namespace {

std::string S(const QString& q) { return ui::FromUtf8(q.toStdString()); }

QPageSize PageSizeOf(const PageSetup& s) {
  switch (s.paper) {
    case kPaperLetter: return QPageSize(QPageSize::Letter);
    case kPaperLegal: return QPageSize(QPageSize::Legal);
    case kPaperA5: return QPageSize(QPageSize::A5);
    case kPaperCustom:
      if (s.widthTenthsMm > 0 && s.heightTenthsMm > 0)
        return QPageSize(QSizeF(s.widthTenthsMm / 10.0, s.heightTenthsMm / 10.0), QPageSize::Millimeter);
      return QPageSize(QPageSize::A4);
    default: return QPageSize(QPageSize::A4);
  }
}

}  // namespace

std::vector<std::string> PrinterNames() {
  ui::EnsureApplication();
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(S(n));
  return names;
}

std::string DefaultPrinter() {
  ui::EnsureApplication();
  return S(QPrinterInfo::defaultPrinterName());
}

struct PrintJob::Impl {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  std::unique_ptr<ui::DC> dc;
};

namespace {
// The application object must exist before the printer object.
std::unique_ptr<PrintJob::Impl> NewJob() {
  ui::EnsureApplication();
  return std::make_unique<PrintJob::Impl>();
}
}  // namespace

PrintJob::PrintJob(const PageSetup& setup, const std::string& pdfPath) : impl_(NewJob()) {
  QPrinter& p = impl_->printer;
  if (!pdfPath.empty()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(ui::ToUtf8(pdfPath)));
  } else if (!setup.printer.empty()) {
    p.setPrinterName(QString::fromStdString(ui::ToUtf8(setup.printer)));
  }
  p.setPageSize(PageSizeOf(setup));
  p.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrintJob::~PrintJob() {
  if (impl_->painter.isActive()) End();
}

bool PrintJob::Begin(const std::string& documentName) {
  impl_->printer.setDocName(QString::fromStdString(ui::ToUtf8(documentName)));
  if (!impl_->painter.begin(&impl_->printer)) return false;
  impl_->dc = ui::MakeDC(&impl_->painter);
  return true;
}

ui::DC& PrintJob::Page() {
  if (!impl_->dc) throw std::logic_error("PrintJob::Page before Begin");
  return *impl_->dc;
}

bool PrintJob::NewPage() { return impl_->painter.isActive() && impl_->printer.newPage(); }

bool PrintJob::End() {
  impl_->dc.reset();
  return impl_->painter.isActive() && impl_->painter.end();
}

ui::Size PrintJob::PageSize() const {
  QRect r = impl_->printer.pageLayout().paintRectPixels(impl_->printer.resolution());
  return ui::Size{r.width(), r.height()};
}

int PrintJob::Dpi() const { return impl_->printer.resolution(); }

}  // namespace print
