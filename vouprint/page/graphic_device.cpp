// The page-printer device of voucher formats (see graphic_device.h).
#include "vouprint/page/graphic_device.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "printing/page/job_failure.h"
#include "printing/page/page_join.h"
#include "printing/wordwrap.h"

namespace vouprint {
namespace {

// Draws voucher pages on a print job by turning cell positions into device dots. Start must come
// first: it begins the job and sets the cell size, font scale and measuring DC that the other
// methods share. StartPage opens a page and lays down backgrounds and frame, so cell texts and
// logos drawn after it land on top. TextLines measures on a bitmap of its own and so needs no open
// page. End shows the job to finished_ before closing it.
class GraphicDevice : public VouDevice {
 public:
  GraphicDevice(std::unique_ptr<print::PrintJob> job, std::string printer, std::function<void(print::PrintJob&)> finished)
      : job_(std::move(job)), printer_(std::move(printer)), finished_(std::move(finished)) {}

  int Start(const VPrnFmt&, int, const std::string& title) override {
    // A printer that is listed but whose job cannot start is reported like a missing one.
    if (!job_->Begin("KORVO - Report", title)) {
      if (!printing::ReportJobFailure(*job_)) core::MsgBoxIdWarn(kMsgNoPrinter, printer_.c_str());
      return 0;
    }
    const int dpi = job_->Dpi();
    // At 600 dpi a cell is 60 by 100 dots; the floor of 1 keeps a cell from shrinking to nothing.
    cellW_ = std::max(1, dpi / 10);
    lineH_ = std::max(1, dpi / 6);
    scratch_ = ui::Bitmap::Create(1, 1);
    measure_ = std::make_unique<ui::DC>(scratch_);
    measure_->SelectFont(ui::Font("Arial", -72));
    // Scales so that a size of 72 fills one inch of text height, not just of em height. With 600
    // dpi and a measured height of 80 the scale is 7.5, and size 10 asks for 75 dots.
    scale_ = double(dpi) / std::max(1, measure_->GetTextMetrics().height);
    return 1;
  }

  void StartPage(const VPrnFmt& f, const PageMetrics& m, bool, bool) override {
    job_->StartPage();
    if (!f.isBorder) return;
    ui::DC& dc = job_->Page();
    int w = 1;
    // Every column takes its width plus one cell for the rule after it, and the left edge takes
    // one more. Widths 10 and 20 give 33, so the right edge lies at xOffset + 32.
    for (const VPrnColumn& c : f.column) w += c.width + 1;
    const int all = m.bodyLines + m.tableTop + m.tableBottom;
    auto mid = [&](int x, int y) { return ui::Point{x * cellW_ + cellW_ / 2, y * lineH_ + lineH_ / 2}; };
    auto fill = [&](int y0, int y1, int32_t colour) {
      const ui::Point a = mid(f.xOffset, y0), b = mid(f.xOffset + w - 1, y1);
      dc.FillSolid(ui::Rect{a.x, a.y, b.x, b.y}, ui::ColorRef(colour));
    };
    // Fills go down before any line is drawn, or they would cover half of the rules they touch.
    if (f.titleFont.bgColor != -1) fill(m.hdrLines, m.hdrLines + f.tylHeight + 1, f.titleFont.bgColor);
    if (f.totalFont.bgColor != -1) fill(m.hdrLines + all - 3, m.hdrLines + all - 1, f.totalFont.bgColor);
    dc.SelectPen(0, std::max(1, job_->Dpi() / 90));
    auto hline = [&](int y) {
      const ui::Point a = mid(f.xOffset, y), b = mid(f.xOffset + w - 1, y);
      dc.MoveTo(a.x, a.y);
      dc.LineTo(b.x, b.y);
    };
    if (f.isVertical) {
      int x = f.xOffset;
      std::vector<int> bounds{x};
      for (const VPrnColumn& c : f.column) bounds.push_back(x += c.width + 1);
      for (int bx : bounds) {
        const ui::Point a = mid(bx, m.hdrLines), b = mid(bx, m.hdrLines + all - 1);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
      }
    }
    hline(m.hdrLines);
    hline(m.hdrLines + all - 1);
    if (f.tylHeight > 0) hline(m.hdrLines + f.tylHeight + 1);
    // The bottom edge is row all - 1, and the totals rule sits two rows above it, leaving one row
    // between them for the totals.
    if (f.isTotal) hline(m.hdrLines + all - 3);
  }

  void EndPage(int) override { job_->EndPage(); }

  int End() override {
    if (finished_) finished_(*job_);
    if (job_->End()) return 1;
    printing::ReportJobFailure(*job_);
    return 0;
  }

  void DrawCellText(const std::string& text, int x, int y, int width, int lines, const VPrnFont& font) override {
    ui::DC& dc = job_->Page();
    const ui::Rect r{x * cellW_, y * lineH_, (x + width) * cellW_, (y + lines) * lineH_};
    dc.SelectFont(FontOf(font));
    if (font.bgColor != -1) dc.FillSolid(r, ui::ColorRef(font.bgColor));
    dc.SetTextColor(ui::ColorRef(font.foreColor));
    dc.SetBkTransparent(true);
    unsigned flags = ui::kDtWordBreak | ui::kDtNoPrefix;
    // Right wins when both right and centre are set; with neither flag the text stays left.
    if (font.flags & PrnFont::kAlignRight)
      flags |= ui::kDtRight;
    else if (font.flags & PrnFont::kAlignCenter)
      flags |= ui::kDtCenter;
    // The clip cuts words and lines that overrun the cell, and has to be cleared again so that the
    // next drawing is not cut to this cell.
    dc.SetClip(r);
    dc.DrawText(text, r, flags);
    dc.ClearClip();
  }

  int TextLines(const std::string& text, int width, int max, const VPrnFont& font) override {
    if (text.empty() || width <= 0) return 0;
    // The lines the words take at the cell's width in this font.
    measure_->SelectFont(ui::Font(font.face, -int(font.size * scale_)));
    const int room = width * cellW_;
    int lines = 0;
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line, word;
      int n = 1;
      // Running i up to end itself closes the last word, which has no space after it.
      for (size_t i = at; i <= end; ++i) {
        if (i == end || text[i] == ' ') {
          const std::string trial = line.empty() ? word : line + " " + word;
          // A word that would overflow starts a new line. A single word wider than the room still
          // counts as one line, because an empty line takes whatever comes.
          if (!line.empty() && measure_->GetTextExtent(trial).cx > room) {
            ++n;
            line = word;
          } else {
            line = trial;
          }
          word.clear();
        } else {
          word += text[i];
        }
      }
      lines += n;
      at = end + 1;
      // A text ending in a line break goes round once more and counts its empty last line: "a\n"
      // gives 2.
      if (end == text.size()) break;
    }
    // A max of zero or less means no limit here.
    return max > 0 ? std::min(lines, max) : lines;
  }

  void DrawLogo(int logo, int x, int y, int width, int lines) override {
    const ui::Bitmap& b = printing::CompanyLogos().logo[logo];
    if (b.IsNull()) return;
    job_->Page().StretchBlt(ui::Rect{x * cellW_, y * lineH_, (x + width) * cellW_, (y + lines) * lineH_}, b,
                            ui::Rect{0, 0, b.Width(), b.Height()});
  }

 private:
  ui::Font FontOf(const VPrnFont& f) const {
    // The negative height asks for a character height without the internal leading, matching the
    // way Start measured the scale.
    return ui::Font(f.face, -int(f.size * scale_), (f.flags & PrnFont::kBold) ? 700 : 400, (f.flags & PrnFont::kItalic) != 0,
                    (f.flags & PrnFont::kULine) != 0);
  }

  std::unique_ptr<print::PrintJob> job_;
  std::string printer_;
  std::function<void(print::PrintJob&)> finished_;
  int cellW_ = 1, lineH_ = 1;
  double scale_ = 1;
  // Declared before measure_ so that it is destroyed after the DC that was made on it.
  ui::Bitmap scratch_;
  std::unique_ptr<ui::DC> measure_;
};

}  // namespace

std::unique_ptr<VouDevice> MakeGraphicDevice(const VPrnFmt& f, VouJobMaker maker,
                                             std::function<void(print::PrintJob&)> finished) {
  print::PageSetup setup;
  // The paper call runs even with a maker, since it is handed the setup to fill; its failure only
  // stops the default printer job. A height of zero or less becomes 72 lines.
  if (!print::SetPrinterPaper(f.printer, &setup, f.isLandscape != 0, f.paperSize, f.width, f.height > 0 ? f.height : 72) &&
      !maker) {
    core::MsgBoxIdWarn(kMsgNoPrinter, f.printer.c_str());
    return nullptr;
  }
  setup.printer = f.printer;
  std::unique_ptr<print::PrintJob> job = maker ? maker(setup) : std::make_unique<print::PrintJob>(setup);
  if (!job) {
    core::MsgBoxIdWarn(kMsgNoPrinter, f.printer.c_str());
    return nullptr;
  }
  return std::make_unique<GraphicDevice>(std::move(job), f.printer, std::move(finished));
}

}  // namespace vouprint
