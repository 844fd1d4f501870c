// Browser print pages drawn through a print job.
#include "printing/page/brpage_job.h"

#include <algorithm>

#include "printing/page/job_failure.h"
#include "printing/page/statn_draw.h"

namespace printing {

// Draws the pages of a browser print through a print job. Measure creates the job and takes from
// its device the resolution, pen, font scale and body font that the drawing calls share, so it has
// to succeed before StartDoc. The page size, margins and band heights go back to the caller in
// device units, and the drawing calls take their positions in the same units. Junction, Text, Fill
// and Band do nothing unless a page of the job is open.
BrJobTarget::BrJobTarget(bool landscape, JobMaker maker) : landscape_(landscape), maker_(std::move(maker)) {}
BrJobTarget::~BrJobTarget() = default;

bool BrJobTarget::Measure(StatnFormat& f, PageMetrics& m) {
  m = PageMetrics{};
  print::PageSetup setup;
  setup.printer = f.printer;
  setup.landscape = landscape_;
  setup.paper = f.paper;
  setup.driverDefaults = f.paper == 0;  // no custom size here: the printer's paper
  if (maker_)
    job_ = maker_(setup);
  else
    job_ = print::PrinterExists(f.printer) ? std::make_unique<print::PrintJob>(setup) : nullptr;
  // The job of an earlier Measure has been replaced by now, so a null result here leaves nothing
  // to print with.
  if (!job_) return false;
  // Fonts must be measured before any page is open, so a 1 x 1 bitmap's context serves for it and
  // is kept for later calls.
  if (!scratchDc_) {
    scratch_ = ui::Bitmap::Create(1, 1);
    scratchDc_ = std::make_unique<ui::DC>(scratch_);
  }
  ui::DC& dc = *scratchDc_;
  dpi_ = job_->Dpi();
  pen_ = std::max(1, dpi_ / 90);
  ui::Size paper = job_->PaperSize(), area = job_->PageSize();
  ui::Point phys = job_->PrintableOffset();
  m.pageW = paper.cx;
  m.pageH = paper.cy;
  m.resX = m.resY = dpi_;
  dc.SelectFont(ui::Font("Arial", -72));
  // The scale is taken against the measured height of this font, not against 72. If it measures 81
  // at 600 dpi, the scale is about 7.41 and a size of -10 becomes -74.
  scale_ = double(dpi_) / std::max(1, dc.GetTextMetrics().height);
  body_ = ui::Font(f.body.face, int(f.body.size * scale_), 400);
  dc.SelectFont(body_);
  ui::TextMetrics tm = dc.GetTextMetrics();
  m.lineH = tm.height + tm.externalLeading;
  m.charW = dc.GetTextExtent("0").cx;
  m.physX = phys.x;
  m.physY = phys.y;
  // Margins are hundredths of an inch from the paper's edge, while drawing starts at the printable
  // offset. At 600 dpi, a left margin of 50 and an offset of 100 give 300 - 100 = 200.
  m.originX = f.left * dpi_ / 100 - phys.x;
  m.originY = f.top * dpi_ / 100 - phys.y;
  m.footerH = StatnMeasureBand(f, 2, &dc, scale_);
  m.headerH = StatnMeasureBand(f, 1, &dc, scale_);
  m.firstHeaderH = f.firstHeader ? StatnMeasureBand(f, 0, &dc, scale_) : m.headerH;
  m.areaW = area.cx;
  m.areaH = area.cy;
  m.printW = m.pageW - f.left * dpi_ / 100 - f.right * dpi_ / 100;
  m.printH = m.pageH - f.top * dpi_ / 100 - f.bottom * dpi_ / 100;
  // Needs the fields above, and comes before the test of m.cpl, which is not set in this function.
  FinishPageMetrics(m);
  return m.cpl > 0;
}

bool BrJobTarget::StartDoc(const std::string& title) {
  reported_ = false;
  if (!job_) return false;
  if (job_->Begin("KORVO - Report", title)) return true;
  // Lets the caller tell through Reported() whether the user still has to be told.
  reported_ = ReportJobFailure(*job_);
  return false;
}

void BrJobTarget::StartPage() {
  if (!job_ || !job_->StartPage()) return;
  job_->Page().SelectFont(body_);
  job_->Page().SetBkTransparent(true);
}

void BrJobTarget::EndPage() {
  if (job_) job_->EndPage();
}

void BrJobTarget::EndDoc() {
  if (job_ && !job_->End()) ReportJobFailure(*job_);
}

// The code's bits are arms from the cell's centre: 1 left, 2 down, 4 right, 8 up. Code 15 draws a
// full cross in a box style, but only the horizontal line in a style without vertical rules.
void BrJobTarget::Junction(int code, int x, int y, int w, int h, int style) {
  if (!job_ || !job_->PageOpen()) return;
  ui::DC& dc = job_->Page();
  dc.SelectPen(0, pen_);
  int cx = x + w / 2, cy = y + h / 2;
  bool horz = style != kBorderNone, vert = style == kBorderAsciiBox || style == kBorderGraphicBox;
  auto arm = [&](int tx, int ty) {
    dc.MoveTo(cx, cy);
    dc.LineTo(tx, ty);
  };
  if (horz && (code & 1)) arm(x, cy);
  if (horz && (code & 4)) arm(x + w, cy);
  if (vert && (code & 2)) arm(cx, y + h);
  if (vert && (code & 8)) arm(cx, y);
}

void BrJobTarget::Text(const std::string& text, int x, int y, int w, int h, int align, uint32_t color) {
  if (!job_ || !job_->PageOpen() || text.empty()) return;
  ui::DC& dc = job_->Page();
  dc.SelectFont(body_);
  dc.SetTextColor(color);
  dc.SetBkTransparent(true);
  unsigned a = align == 2 ? ui::kDtRight : align == 1 ? ui::kDtCenter : ui::kDtLeft;
  dc.DrawText(text, ui::Rect{x, y, x + w, y + h}, a | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtVCenter);
}

void BrJobTarget::Fill(int x, int y, int w, int h, uint32_t color) {
  if (job_ && job_->PageOpen()) job_->Page().FillSolid(ui::Rect{x, y, x + w, y + h}, color);
}

void BrJobTarget::Band(StatnFormat& f, int band, int x, int y, int width, const PrnCtx& ctx) {
  if (!job_ || !job_->PageOpen()) return;
  StatnDrawBand(f, band, job_->Page(), scale_, x, y, width, ctx, dpi_, pen_);
  job_->Page().SelectFont(body_);
}

}  // namespace printing
