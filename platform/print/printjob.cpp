// Print jobs: a printer through QPrinter, a PDF file, or bitmaps of whole
// sheets at a chosen resolution. Pages are bracketed by StartPage/EndPage and
// the document by Begin/End; a document that never started a page prints
// nothing.
//
// A PDF document is drawn into memory and written at End with
// plat::ReplaceNamedFile (a synced temporary beside the file, renamed over
// it in the folder judged then), so a folder without rights or a full disk leaves no partial file and
// an existing file of that name unchanged. Begin checks that the folder takes
// a new file, so the common refusals come before anything is drawn.
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/print/print_qt.h"
#include "platform/print/printer.h"
#include "platform/sys/error.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"
#include "platform/sys/text.h"
#include "platform/ui/app.h"
#include "platform/ui/dc_qt.h"
#include "platform/ui/sys.h"

namespace print {

struct PrintJob::Impl {
  Target target = Target::kPrinter;
  PageSetup setup;
  std::string pdfPath;  // the file system's name (UTF-8)
  bool askFile = false;   // kPdfPrinter: the file is asked for at Begin
  bool missing = false;   // the printer does not exist
  bool cancelled = false;
  std::string failedFile, failureReason;
  int failureCode = 0;  // errno, or the refusal of a file a person names
  std::unique_ptr<QPrinter> printer;
  // PDF target: the document in memory until End writes it.
  QBuffer pdfBytes;
  std::unique_ptr<QPdfWriter> pdf;
  QPagedPaintDevice* device = nullptr;  // the printer or the PDF writer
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

constexpr int kPdfDpi = 1200;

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

// 0 when the file's folder takes a new file (one is made and removed), else
// the errno that refused it.
int FolderRefusal(const std::string& path) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string probe = path + "." + std::to_string(random()) + ".tmp";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      unlink(probe.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// The file system's name (UTF-8) proposed for a PDF of `title`: in the
// user's documents folder (the home folder when there is none), characters
// that a file name cannot hold or that other systems refuse replaced.
std::string ProposedPdfPath(const std::string& title) {
  std::string name;
  for (char c : title) name += std::strchr("/\\:*?\"<>|", c) || (unsigned char)c < 32 ? '_' : c;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && (name.front() == ' ' || name.front() == '.')) name.erase(0, 1);
  if (name.empty()) name = "Report";
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !plat::IsFolder(folder.toStdString()))
    folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  return plat::JoinPath(folder.toStdString(), ui::ToUtf8(name) + ".pdf");
}

bool EndsWithPdf(const std::string& path) {
  return path.size() > 4 && plat::EqualNoCase(path.substr(path.size() - 4), ".pdf");
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrintJob::PrintJob(const PageSetup& setup, const std::string& pdfPath) : impl_(std::make_unique<Impl>()) {
  ui::EnsureApplication();  // before any printer object
  Impl& j = *impl_;
  j.setup = setup;
  j.pdfPath = ui::ToUtf8(pdfPath);
  const std::string name = setup.printer.empty() ? DefaultPrinter() : setup.printer;
  j.askFile = pdfPath.empty() && IsPdfPrinter(name);
  if (!pdfPath.empty() || j.askFile) {
    j.target = Target::kPdf;
    j.pdfBytes.open(QIODevice::WriteOnly);
    j.pdf = std::make_unique<QPdfWriter>(&j.pdfBytes);
    j.pdf->setResolution(kPdfDpi);
    j.pdf->setCreator("KORVO");
    j.device = j.pdf.get();
  } else {
    j.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    j.missing = !PrinterExists(name);
    if (!j.missing) j.printer->setPrinterName(QString::fromStdString(ui::ToUtf8(name)));
    j.device = j.printer.get();
  }
  // A PDF has no printer of its own to leave the paper to: it takes the
  // setup's paper (A4 for the printer's "default"), and its page has no
  // unprintable edge.
  if (!setup.driverDefaults || j.target == Target::kPdf) {
    j.device->setPageSize(PageSizeOf(setup));
    j.device->setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (j.target == Target::kPrinter && !j.missing) ApplyQuality(*j.printer, setup.quality);
  }
  if (j.target == Target::kPdf) j.device->setPageMargins(QMarginsF(0, 0, 0, 0));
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

bool PrintJob::Begin(const std::string& documentName, const std::string& title) {
  Impl& j = *impl_;
  j.cancelled = false;
  j.failedFile.clear();
  j.failureReason.clear();
  j.failureCode = 0;
  if (j.begun || j.missing) return false;
  if (j.askFile) {
    std::string path = ProposedPdfPath(title.empty() ? documentName : title);
    if (!ui::PickSaveFileName(kPdfPrinter, "PDF files (*.pdf)", "pdf", path) || path.empty()) {
      j.cancelled = true;
      return false;
    }
    j.pdfPath = EndsWithPdf(path) ? path : path + ".pdf";
  }
  if (j.target == Target::kPdf) {
    // The file is one the person names: never a company's own file, nor one
    // in a folder closed to writing; judged before the folder is tried.
    if (const int named = plat::NamedWriteRefusal(j.pdfPath)) {
      plat::SysError why;
      plat::Fail(&why, named, "create", j.pdfPath);
      j.failedFile = ui::FromUtf8(j.pdfPath);
      j.failureCode = named;
      j.failureReason = named > 0 ? std::strerror(named) : why.message;
      return false;
    }
    if (const int refused = FolderRefusal(j.pdfPath)) {
      j.failedFile = ui::FromUtf8(j.pdfPath);
      j.failureCode = refused;
      j.failureReason = std::strerror(refused);
      return false;
    }
    j.pdf->setTitle(QString::fromStdString(ui::ToUtf8(title.empty() ? documentName : title)));
  } else if (j.target == Target::kPrinter) {
    j.printer->setDocName(QString::fromStdString(ui::ToUtf8(documentName)));
  }
  if (j.target != Target::kImages) {
    // The painter opens the device (and its first page) here, so that a
    // printer that cannot be opened fails before anything is drawn.
    if (!j.painter.begin(j.device)) {
      if (j.target == Target::kPdf) {
        j.failedFile = ui::FromUtf8(j.pdfPath);
        j.failureReason = "the PDF document could not be started";
      }
      return false;
    }
  }
  j.begun = true;
  return true;
}

bool PrintJob::Cancelled() const { return impl_->cancelled; }
const std::string& PrintJob::FailedFile() const { return impl_->failedFile; }
const std::string& PrintJob::FailureReason() const { return impl_->failureReason; }
int PrintJob::FailureCode() const { return impl_->failureCode; }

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
    if (j.pages > 0 && !j.device->newPage()) return false;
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
  const bool ended = j.painter.end();
  if (j.target != Target::kPdf) return ended;
  plat::SysError err;
  const QByteArray& bytes = j.pdfBytes.data();
  if (ended && plat::ReplaceNamedFile(j.pdfPath, bytes.constData(), size_t(bytes.size()), &err)) {
    j.pdfBytes.buffer().clear();
    return true;
  }
  j.failedFile = ui::FromUtf8(j.pdfPath);
  j.failureCode = ended ? err.code : 0;
  j.failureReason = !ended ? "the PDF document could not be finished"
                   : err.code > 0 ? std::strerror(err.code) : err.message;
  j.pdfBytes.buffer().clear();
  return false;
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
    if (j.printer) j.printer->abort();
    j.painter.end();
  }
  // A PDF is only ever written whole at End: dropping the bytes is enough.
  if (j.target == Target::kPdf) j.pdfBytes.buffer().clear();
}

int PrintJob::PageCount() const { return impl_->pages; }

int PrintJob::Dpi() const {
  if (impl_->target == Target::kImages) return impl_->dpi;
  return impl_->printer ? impl_->printer->resolution() : impl_->pdf->resolution();
}

ui::Size PrintJob::PaperSize() const {
  if (impl_->target == Target::kImages) return ui::Size{impl_->sheet.width(), impl_->sheet.height()};
  QRect r = impl_->device->pageLayout().fullRectPixels(Dpi());
  return ui::Size{r.width(), r.height()};
}

ui::Size PrintJob::PageSize() const {
  if (impl_->target == Target::kImages)
    return ui::Size{impl_->sheet.width() - 2 * impl_->unprintable.x(), impl_->sheet.height() - 2 * impl_->unprintable.y()};
  QRect r = impl_->device->pageLayout().paintRectPixels(Dpi());
  return ui::Size{r.width(), r.height()};
}

ui::Point PrintJob::PrintableOffset() const {
  if (impl_->target == Target::kImages) return ui::Point{impl_->unprintable.x(), impl_->unprintable.y()};
  QRect r = impl_->device->pageLayout().paintRectPixels(Dpi());
  return ui::Point{r.x(), r.y()};
}

int PrintJob::FontHeight(int points) const {
  int pt = points < 0 ? -points : points;
  return -((pt * Dpi() + 36) / 72);
}

const std::vector<ui::Bitmap>& PrintJob::Images() const { return impl_->images; }

}  // namespace print
