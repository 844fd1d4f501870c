// Sticker printing on a print job: the page grid, cutting lines, page numbers
// and the stickers, each measured whole before anything of it is drawn.
#include "vouprint/barcode/page/sticker_printer.h"

#include <algorithm>
#include <cstdio>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "printing/page/job_failure.h"
#include "vouprint/barcode/code128.h"
#include "vouprint/barcode/stickerstore.h"

namespace vouprint {
namespace {

// The cell's text: a field of the item or the text itself.
std::string CellText(const StickerCell& c, const StickerItem& it) {
  if (core::EqualNoCase(c.text, "itemcode")) return it.code;
  if (core::EqualNoCase(c.text, "itemname")) return it.name;
  if (core::EqualNoCase(c.text, "itemdescription")) return it.description;
  if (core::EqualNoCase(c.text, "saleprice")) return it.salePrice;
  return c.text;
}

std::unique_ptr<print::PrintJob> PrinterJob(const print::PageSetup& s) {
  if (s.printer.empty() || !print::PrinterExists(s.printer)) {
    core::MsgBoxIdWarn(kMsgNoGraphicPrinter, s.printer);
    return nullptr;
  }
  return std::make_unique<print::PrintJob>(s);
}

}  // namespace

CStickerPrinter::CStickerPrinter(StickerItemFn items, StickerJobMaker maker)
    : items_(std::move(items)), maker_(maker ? std::move(maker) : StickerJobMaker(PrinterJob)) {}

CStickerPrinter::~CStickerPrinter() { EndPrint(); }

int CStickerPrinter::StartPrint(int firstPage) {
  StickerFmt f;
  if (!LoadStickerFmt(f)) SetStickerDefaults(f);
  return StartPrint(f, firstPage);
}

int CStickerPrinter::StartPrint(const StickerFmt& f, int firstPage) {
  EndPrint();
  fmt_ = f;
  overflowWarned_.clear();
  noCodeWarned_.clear();
  // A format without room for a sticker would make pages for ever.
  if (!StickerSizeValid(fmt_)) {
    core::MsgBoxIdWarn(kMsgStickerNoFit);
    return 0;
  }
  print::PageSetup setup;
  setup.printer = fmt_.printer;
  setup.driverDefaults = true;
  std::unique_ptr<print::PrintJob> job = maker_(setup);
  if (!job) return 0;
  dpi_ = job->Dpi();
  page_ = job->PageSize();
  off_ = job->PrintableOffset();
  if (!ComputeStickerGrid(fmt_, dpi_, dpi_, page_.cx, page_.cy, grid_)) {
    core::MsgBoxIdWarn(kMsgStickerNoFit);
    return 0;
  }
  if (!job->Begin("KORVO - Report", "Barcode Stickers")) {
    printing::ReportJobFailure(*job);
    return 0;
  }
  job_ = std::move(job);
  run_ = std::make_unique<StickerRun>(grid_.columns * grid_.rows, firstPage, static_cast<StickerSink&>(*this));
  // Font scale: a stored height h prints h x dpi / tmHeight units high,
  // tmHeight being the text height of Arial with a character height of 72.
  ui::Bitmap probe = ui::Bitmap::Create(1, 1);
  ui::DC pdc(probe);
  pdc.SelectFont(ui::Font("Arial", -72));
  const int tm = pdc.GetTextMetrics().height;
  scale_ = tm > 0 ? double(dpi_) / tm : double(dpi_) / 72.0;
  // The page number is printed in that Arial of 72 units; below about 420 dpi
  // its text is taller than the band (a fifth of an inch) and would run off
  // the printable area, so there it is a sixth of an inch high instead.
  pageFont_ = tm > 0 && tm <= dpi_ / 5 ? -72 : -dpi_ / 6;
  return 1;
}

int CStickerPrinter::PrintItemStickers(int item, int count) {
  if (!run_ || count < 0) return 0;
  return run_->PrintItemStickers(item, count);
}

void CStickerPrinter::EndPrint() {
  if (!run_) return;
  run_->EndPrint();
  if (!job_->End()) printing::ReportJobFailure(*job_);
  run_.reset();
}

void CStickerPrinter::BeginPage(int page) {
  job_->StartPage();
  ui::DC& dc = job_->Page();
  dc.SetBkTransparent(true);
  if (fmt_.cutLines) DrawCuttingLines(dc);
  dc.SelectFont(ui::Font("Arial", pageFont_));
  dc.SetTextColor(0);
  char text[32];
  std::snprintf(text, sizeof text, "Page : %d", page);
  dc.DrawText(text, {0, grid_.bandTop, page_.cx, page_.cy}, ui::kDtRight | ui::kDtSingleLine | ui::kDtNoPrefix);
}

void CStickerPrinter::EndPage() { job_->EndPage(); }

void CStickerPrinter::DrawCuttingLines(ui::DC& dc) {
  const int d = dpi_;
  dc.SelectPen(0, 1, ui::PenStyle::kDot);
  // Across the whole printable area, from its offset on.
  auto vline = [&](int x) { dc.MoveTo(x, off_.y), dc.LineTo(x, off_.y + page_.cy); };
  auto hline = [&](int y) { dc.MoveTo(off_.x, y), dc.LineTo(off_.x + page_.cx, y); };
  vline(off_.x + int(d * (fmt_.pageLeft - fmt_.hSpacing / 2.0) / 100));
  for (int c = 0; c < grid_.columns; ++c)
    vline(((fmt_.width + fmt_.hSpacing) * c + fmt_.pageLeft) * d / 100 + off_.x +
          int(d * (fmt_.width + fmt_.hSpacing / 2.0) / 100));
  hline(off_.y + int(d * (fmt_.pageTop - fmt_.vSpacing / 2.0) / 100));
  for (int r = 0; r < grid_.rows; ++r)
    hline(((fmt_.height + fmt_.vSpacing) * r + fmt_.pageTop) * d / 100 + off_.y +
          int(d * (fmt_.height + fmt_.vSpacing / 2.0) / 100));
}

int CStickerPrinter::DrawSticker(int slot, int item) {
  ui::DC& dc = job_->Page();
  const int d = dpi_;
  const int column = slot % grid_.columns, row = slot / grid_.columns;
  ui::Rect box;
  box.left = ((fmt_.width + fmt_.hSpacing) * column + fmt_.pageLeft) * d / 100 + off_.x;
  box.right = box.left + d * fmt_.width / 100;
  box.top = ((fmt_.height + fmt_.vSpacing) * row + fmt_.pageTop) * d / 100 + off_.y;
  box.bottom = box.top + d * fmt_.height / 100;
  const ui::Rect inner{box.left + d * fmt_.stickLeft / 100, box.top + d * fmt_.stickTop / 100,
                       box.right - d * fmt_.stickRight / 100, box.bottom - d * fmt_.stickBottom / 100};
  const StickerItem it = items_ ? items_(item) : StickerItem{};
  if (!LayOut(dc, inner, it, item, false)) {
    if (overflowWarned_.insert(item).second) core::MsgBoxIdWarn(kMsgStickerOverflow, "Label Text Overflow");
    return 0;
  }
  if (fmt_.border) {
    dc.SelectPen(0, 1);
    dc.SelectNullBrush();
    dc.Rectangle(box);
  }
  LayOut(dc, inner, it, item, true);
  return 1;
}

bool CStickerPrinter::LayOut(ui::DC& dc, const ui::Rect& inner, const StickerItem& it, int item, bool draw) {
  const double scale = scale_;
  int y = inner.top;
  const int n = std::clamp(fmt_.lineCount, 0, kStickerMaxLines);
  for (int l = 0; l < n; ++l) {
    const auto& cells = fmt_.lines[size_t(l)];
    int m = 0;
    for (const StickerCell& c : cells) m = std::min(m, c.height);
    const ui::Rect band{inner.left, y, inner.right, y + int(-m * scale)};
    static const unsigned kAlign[3] = {ui::kDtLeft, ui::kDtCenter, ui::kDtRight};
    for (int k = 0; k < 3; ++k) {
      const StickerCell& c = cells[size_t(k)];
      const int h = int(c.height * scale);
      if (c.barcode) {
        if (!CBarCode::Code128Carries(it.code)) {
          if (draw && noCodeWarned_.insert(item).second) core::MsgBoxIdWarn(kMsgStickerNoCode, it.code);
          continue;
        }
        const std::string glyphs = CBarCode::EncodeCode128(it.code);
        if (glyphs.empty()) continue;
        // One module per 1/12 of the character height, in whole pixels.
        const int module = std::max(1, -h / 12);
        int width = 0;
        Code128Bars(glyphs, 0, module, &width);
        int left = band.left;
        if (k == 1) left = band.left + (band.Width() - width) / 2;
        if (k == 2) left = band.right - width;
        if (left < inner.left || left + width > inner.right || band.bottom > inner.bottom) return false;
        if (draw)
          for (const BarRect& b : Code128Bars(glyphs, left, module, nullptr))
            dc.FillSolid({b.x, band.top, b.x + b.width, band.bottom}, c.color);
        continue;
      }
      const std::string text = CellText(c, it);
      if (text.empty() || !draw) continue;
      dc.SelectFont(ui::Font(c.face.empty() ? "Arial" : c.face, h, c.style & 8 ? 700 : 400,
                             (c.style & 16) != 0, (c.style & 32) != 0));
      dc.SetTextColor(uint32_t(c.color));
      dc.DrawText(text, band, kAlign[k] | ui::kDtSingleLine | ui::kDtNoPrefix);
    }
    y = band.bottom + 1;
  }
  return true;
}

}  // namespace vouprint
