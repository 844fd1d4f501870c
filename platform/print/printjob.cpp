// Print jobs: a printer or a PDF file through QPrinter, or bitmaps of whole
// sheets at a chosen resolution. Pages are bracketed by StartPage/EndPage and
// the document by Begin/End; a document that never started a page prints
// nothing.
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

#include "platform/print/print_qt.h"
#include "platform/print/printer.h"
#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"

namespace print {

struct PrintJob::Impl {
  Target target = Target::kPrinter;
  PageSetup setup;
  std::string pdfPath;
  bool missing = false;  // the printer does not exist
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  std::unique_ptr<ui::DC> dc;
  bool begun = false, pageOpen = false;
  int pages = 0;
  // Image target.
  int dpi = 0;
  QSize sheet;
  QPoint unprintable;  // the printable area's offset on the sheet
  std::vector<ui::Bitmap> images;
};

namespace {

// Picks the resolution for a quality among what the printer offers.
void ApplyQuality(QPrinter& p, int quality) {
  QList<int> offered = p.supportedResolutions();
  if (quality == kQualityDefault || offered.isEmpty()) return;
  std::sort(offered.begin(), offered.end());
  int pick = quality == kQualityHigh     ? offered.back()
             : quality == kQualityMedium ? offered[offered.size() / 2]
                                         : offered.front();
  p.setResolution(pick);
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrintJob::PrintJob(const PageSetup& setup, const std::string& pdfPath) : impl_(std::make_unique<Impl>()) {
  ui::EnsureApplication();  // before any printer object
  Impl& j = *impl_;
  j.setup = setup;
  j.pdfPath = pdfPath;
  j.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& p = *j.printer;
  if (!pdfPath.empty()) {
    j.target = Target::kPdf;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(ui::ToUtf8(pdfPath)));
    p.setFullPage(true);  // a PDF page has no unprintable edge
  } else {
    std::string name = setup.printer.empty() ? DefaultPrinter() : setup.printer;
    j.missing = !PrinterExists(name);
    if (!j.missing) p.setPrinterName(QString::fromStdString(ui::ToUtf8(name)));
  }
  if (!setup.driverDefaults || j.target == Target::kPdf) {
    p.setPageSize(PageSizeOf(setup));
    p.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (j.target == Target::kPrinter && !j.missing) ApplyQuality(p, setup.quality);
  }
}

std::unique_ptr<PrintJob> PrintJob::ToImages(const PageSetup& setup, int dpi, ui::Point unprintable) {
  ui::EnsureApplication();
  auto impl = std::make_unique<Impl>();
  impl->target = Target::kImages;
  impl->setup = setup;
  impl->dpi = std::max(1, dpi);
  QSizeF inches = PageSizeOf(setup).size(QPageSize::Inch);
  if (setup.landscape) inches.transpose();
  impl->sheet = QSize(std::max(1, int(inches.width() * impl->dpi + 0.5)),
                      std::max(1, int(inches.height() * impl->dpi + 0.5)));
  // At least one printable pixel is left across and down.
  impl->unprintable = QPoint(std::clamp(unprintable.x, 0, (impl->sheet.width() - 1) / 2),
                             std::clamp(unprintable.y, 0, (impl->sheet.height() - 1) / 2));
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

PrintJob::~PrintJob() {
  if (impl_->begun) End();
}

PrintJob::Target PrintJob::Kind() const { return impl_->target; }

bool PrintJob::Begin(const std::string& documentName) {
  Impl& j = *impl_;
  if (j.begun || j.missing) return false;
  if (j.target != Target::kImages) {
    j.printer->setDocName(QString::fromStdString(ui::ToUtf8(documentName)));
    // The painter opens the device (and its first page) here, so that a
    // printer or file that cannot be opened fails before anything is drawn.
    if (!j.painter.begin(j.printer.get())) return false;
  }
  j.begun = true;
  return true;
}

bool PrintJob::StartPage() {
  Impl& j = *impl_;
  if (!j.begun) return false;
  if (j.pageOpen) EndPage();
  if (j.target == Target::kImages) {
    QImage image(j.sheet, QImage::Format_RGB32);
    image.fill(Qt::white);
    int dpm = int(j.dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    j.images.push_back(ui::BitmapAccess::Make(std::move(image)));
    j.dc = std::make_unique<ui::DC>(j.images.back());
    ui::DCAccess::Painter(*j.dc).translate(j.unprintable);
  } else {
    if (j.pages > 0 && !j.printer->newPage()) return false;
    if (!j.dc) j.dc = ui::MakeDC(&j.painter);
    // Each page starts with a clean drawing state.
    j.painter.resetTransform();
    j.painter.setClipping(false);
  }
  j.pageOpen = true;
  ++j.pages;
  return true;
}

bool PrintJob::EndPage() {
  Impl& j = *impl_;
  if (!j.pageOpen) return true;
  j.pageOpen = false;
  if (j.target == Target::kImages) j.dc.reset();  // finishes the bitmap's painter
  return true;
}

ui::DC& PrintJob::Page() {
  if (!impl_->pageOpen && !StartPage()) throw std::logic_error("PrintJob::Page without a started document");
  return *impl_->dc;
}

bool PrintJob::PageOpen() const { return impl_->pageOpen; }

bool PrintJob::NewPage() {
  EndPage();
  return StartPage();
}

bool PrintJob::End() {
  Impl& j = *impl_;
  if (!j.begun) return false;
  EndPage();
  j.dc.reset();
  j.begun = false;
  if (j.target == Target::kImages) return true;
  if (j.pages == 0) {
    Abort();
    return true;
  }
  return j.painter.end();
}

void PrintJob::Abort() {
  Impl& j = *impl_;
  j.dc.reset();
  j.pageOpen = false;
  j.begun = false;
  if (j.target == Target::kImages) {
    j.images.clear();
    return;
  }
  if (j.painter.isActive()) {
    j.printer->abort();
    j.painter.end();
  }
  if (j.target == Target::kPdf) QFile::remove(QString::fromStdString(ui::ToUtf8(j.pdfPath)));
}

int PrintJob::PageCount() const { return impl_->pages; }

int PrintJob::Dpi() const { return impl_->target == Target::kImages ? impl_->dpi : impl_->printer->resolution(); }

ui::Size PrintJob::PaperSize() const {
  if (impl_->target == Target::kImages) return ui::Size{impl_->sheet.width(), impl_->sheet.height()};
  QRect r = impl_->printer->pageLayout().fullRectPixels(impl_->printer->resolution());
  return ui::Size{r.width(), r.height()};
}

ui::Size PrintJob::PageSize() const {
  if (impl_->target == Target::kImages)
    return ui::Size{impl_->sheet.width() - 2 * impl_->unprintable.x(), impl_->sheet.height() - 2 * impl_->unprintable.y()};
  if (impl_->printer->fullPage()) return PaperSize();
  QRect r = impl_->printer->pageLayout().paintRectPixels(impl_->printer->resolution());
  return ui::Size{r.width(), r.height()};
}

ui::Point PrintJob::PrintableOffset() const {
  if (impl_->target == Target::kImages) return ui::Point{impl_->unprintable.x(), impl_->unprintable.y()};
  if (impl_->printer->fullPage()) return ui::Point{0, 0};
  QRect r = impl_->printer->pageLayout().paintRectPixels(impl_->printer->resolution());
  return ui::Point{r.x(), r.y()};
}

int PrintJob::FontHeight(int points) const {
  int pt = points < 0 ? -points : points;
  return -((pt * Dpi() + 36) / 72);
}

const std::vector<ui::Bitmap>& PrintJob::Images() const { return impl_->images; }

}  // namespace print
