// The report printer's page-printer half: measurements, bands, the kinds of
// line drawn with the body font, and the parts of a divided sheet.
#include "printing/page/report_page_printer.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "printing/page/job_failure.h"
#include "printing/report.h"
#include "printing/wordwrap.h"

namespace printing {

// Prints a report on the pages of a print job. Begin creates the job, measures the page and
// refuses one without room for a character or a body line; PrintHeader, WriteLine and Eject then
// draw, and End closes the job. Lines are placed by the report's curLine_ times the body font's
// height, and columns by whole character widths from leftEdge_. On a divided sheet xOff_ and yOff_
// select the current part, and the job's page ends only after the last part.
ReportPagePrinter::ReportPagePrinter(JobMaker maker) : maker_(std::move(maker)) {}
ReportPagePrinter::~ReportPagePrinter() = default;

// Printing and the printer description both take their settings from here, so the two agree on
// paper and orientation.
print::PageSetup ReportPagePrinter::SetupOf(const RptFormat& f) {
  print::PageSetup s;
  s.printer = f.printer;
  s.landscape = f.orientation == 2;
  s.paper = f.paper;
  s.quality = f.quality;
  s.driverDefaults = f.paper == 0;  // "(Default)": the printer's own settings
  return s;
}

namespace {
std::unique_ptr<print::PrintJob> MakeJob(const ReportPagePrinter::JobMaker& maker, const RptFormat& f) {
  print::PageSetup setup = ReportPagePrinter::SetupOf(f);
  if (maker) return maker(setup);
  if (!print::PrinterExists(f.printer)) return nullptr;
  return std::make_unique<print::PrintJob>(setup);
}
}  // namespace

bool ReportPagePrinter::Begin(CReport& report) {
  reported_ = false;
  job_ = MakeJob(maker_, *report.cur_);
  const PrnCtx& ctx = report.Context();
  if (!job_ || !job_->Begin("KORVO - Report", ctx.reportTitle ? ctx.reportTitle : "")) {
    // Stays false when no job could be made or the failure was not dealt with, leaving the message
    // to the caller.
    reported_ = job_ && ReportJobFailure(*job_);
    job_.reset();
    return false;
  }
  // Measure adds the offsets to the edges, so they have to be back at the first part before it
  // runs.
  xOff_ = yOff_ = partCol_ = partRow_ = 0;
  Measure(report, false);
  if (report.cpl_ < 1 || report.bodyLines_ < 1) {
    core::MsgBoxIdWarn(kMsgPageTooSmall);
    reported_ = true;
    // The document has already begun at this point, so it is aborted and not merely dropped.
    job_->Abort();
    job_.reset();
    return false;
  }
  return true;
}

// Works out cpl_ and bodyLines_, the room for characters and lines in one part of the sheet. Both
// are zeroed first, so each early return after that reads as no room. afterFirst selects the
// height of the running header instead of the first page's.
void ReportPagePrinter::Measure(CReport& report, bool afterFirst) {
  RptFormat& f = *report.cur_;
  // Before a report starts (the fit check of the Print Report dialog) the
  // job only answers for its device.
  if (!job_) job_ = MakeJob(maker_, f);
  report.cpl_ = 0;
  report.bodyLines_ = 0;
  if (!job_) return;
  if (!RptMarginsUsable(f)) return;  // a damaged format: no room, reported by the caller
  if (!scratchDc_) {
    scratch_ = ui::Bitmap::Create(1, 1);
    scratchDc_ = std::make_unique<ui::DC>(scratch_);
  }
  ui::DC& m = *scratchDc_;
  dpi_ = job_->Dpi();
  m.SelectFont(ui::Font("Arial", -72));
  int h72 = std::max(1, m.GetTextMetrics().height);
  env_.scale = double(dpi_) / h72;
  env_.dpi = dpi_;
  env_.penWidth = std::max(1, dpi_ / 90);
  env_.body = f.body;
  for (int i = 0; i < 3; ++i) env_.logos[i] = logos[i];
  body_ = ui::Font(f.body.face, int(f.body.size * env_.scale), 400);
  ui::Size page = job_->PageSize();
  // The divisions count cuts, not parts: divVert 1 makes two parts, so a page 4800 wide gives 2400
  // each.
  partW_ = page.cx / (1 + f.divVert);
  partH_ = page.cy / (1 + f.divHorz);
  // Margins are in quarter inches: 2 at 600 dpi is 300 units.
  leftEdge_ = dpi_ * f.left / 4 + xOff_;
  topOfPage_ = dpi_ * f.top / 4 + yOff_;
  m.SelectFont(body_);
  cw_ = m.GetTextExtent("0").cx;
  lh_ = m.GetTextMetrics().height;
  for (int b = 0; b < 4; ++b) bandH_[b] = MeasureBand(m, f.bands[size_t(b)], env_);
  // A count of -1 means the band has no lines of its own and takes the height of its partner,
  // header from header and footer from footer.
  if (f.bands[0].count == -1) bandH_[0] = bandH_[1];
  if (f.bands[3].count == -1) bandH_[3] = bandH_[2];
  // Both footers reserve the taller height, so the body has the same number of lines whichever one
  // is printed.
  bandH_[2] = bandH_[3] = std::max(bandH_[2], bandH_[3]);
  int head = afterFirst ? bandH_[1] : bandH_[0];
  topOfBody_ = topOfPage_ + head;
  if (cw_ < 1 || lh_ < 1) return;  // no room: the caller reports it
  // xOff_ is already in leftEdge_ and cancels out. With a part 4800 wide, 300 for each margin and
  // characters 50 wide, 4200 / 50 gives 84 per line.
  report.cpl_ = (partW_ + xOff_ - leftEdge_ - dpi_ * f.right / 4) / cw_;
  report.bodyLines_ = (partH_ + yOff_ - dpi_ * f.bottom / 4 - topOfPage_ - head - bandH_[2]) / lh_;
}

ui::DC& ReportPagePrinter::Dc() { return job_->Page(); }

void ReportPagePrinter::StartPageIfNeeded() {
  // Pages open at the first drawing and not in Eject, so a report that ends with an Eject leaves
  // no empty page behind.
  if (!job_->PageOpen()) job_->StartPage();
}

void ReportPagePrinter::DrawBandAt(CReport& report, int band, int top) {
  int left = leftEdge_ + cw_ / 2;
  DrawBand(Dc(), report.cur_->bands[size_t(band)], report.ctx_, left, left + cw_ * report.cpl_, top, env_);
}

void ReportPagePrinter::PrintHeader(CReport& report) {
  if (!job_) return;
  StartPageIfNeeded();
  // Band 0 is drawn only while the page number is still 0 and the format has a first header of its
  // own.
  int band = report.ctx_.page != 0 || report.cur_->bands[0].count == -1 ? 1 : 0;
  DrawBandAt(report, band, topOfPage_ + report.curLine_ * lh_);
}

void ReportPagePrinter::VerticalRules(CReport& report, int y0, int y1) {
  if (!report.cur_->vertLines) return;
  ui::DC& dc = Dc();
  int x = leftEdge_ + cw_ / 2;
  dc.SelectPen(0, env_.penWidth);
  dc.MoveTo(x, y0);
  dc.LineTo(x, y1);
  int p = 1;
  for (int i = 0; i < report.colCount_; ++i) {
    const RptColumn& c = report.cols_[i];
    // One character cell separates columns, and the rule stands in its middle. With 20-unit
    // characters and a first width of 10, the column spans 20 to 220 and its rule is at 230,
    // counted from leftEdge_.
    p += c.width + 1;
    int sep = leftEdge_ + cw_ * (p - 1) + cw_ / 2;
    bool last = i == report.colCount_ - 1;
    int next = last ? 0 : report.cols_[i + 1].group;
    // Columns that share a title are parted by a thin dotted line, so that they read as one group.
    bool inGroup = !last && ((c.group == 1 && next == 4) || (c.group == 2 && next == 3));
    dc.SelectPen(0, inGroup ? 1 : env_.penWidth, inGroup ? ui::PenStyle::kDot : ui::PenStyle::kSolid);
    dc.MoveTo(sep, y0);
    dc.LineTo(sep, y1);
  }
}

// Where one line is drawn: across the columns from x0 to x1, its top at y0.
struct ReportPagePrinter::LineBox {
  ui::DC& dc;
  const RptFormat& f;
  int x0, x1, y0;
};

ui::Rect ReportPagePrinter::ColumnRect(const CReport& report, int i, int top, int bottom) const {
  // Has to step through the columns exactly as VerticalRules does, or text and rules drift apart.
  int p = 1;
  for (int k = 0; k < i; ++k) p += report.cols_[k].width + 1;
  int left = leftEdge_ + cw_ * p;
  return ui::Rect{left, top, left + report.cols_[i].width * cw_, bottom};
}

void ReportPagePrinter::HorizontalRule(const LineBox& box, int y) {
  if (!(box.f.flags & kRfHorzLines)) return;
  box.dc.SelectPen(0, env_.penWidth);
  box.dc.MoveTo(box.x0, y);
  box.dc.LineTo(box.x1, y);
}

void ReportPagePrinter::DrawLines(ui::DC& dc, const std::vector<std::string>& pieces, ui::Rect r, unsigned align) {
  for (const std::string& s : pieces) {
    dc.DrawText(s, ui::Rect{r.left, r.top, r.right, r.top + lh_}, align | ui::kDtSingleLine | ui::kDtNoPrefix);
    r.top += lh_;
  }
}

int ReportPagePrinter::DrawCells(CReport& report, const LineBox& box, const std::string& text, int kind) {
  ui::DC& dc = box.dc;
  const RptFormat& f = box.f;
  const int x0 = box.x0, x1 = box.x1, y0 = box.y0;
  int lines = 1;
  // The row becomes as tall as its tallest wrapped cell; `lines` sizes the fill, the rules and the
  // returned count.
  const std::vector<std::vector<std::string>> own = report.OwnCellLines(kind, lines);
  if (kind == kLineTotals) dc.FillSolid(ui::Rect{x0, y0, x1, y0 + lh_}, f.attrs.totalBack);
  // DrawTitles resets the count, so the second, fourth and later even data rows under each set of
  // titles are shaded.
  if (kind == kLineData && (f.flags & kRfAltFill) && report.altCount_ % 2 == 1)
    dc.FillSolid(ui::Rect{x0, y0, x1, y0 + lines * lh_}, f.attrs.altFill);
  dc.SetTextColor(kind == kLineTotals ? f.attrs.totalColor : f.body.color);
  size_t at = 0;
  for (int i = 0; i < report.colCount_; ++i) {
    const RptColumn& c = report.cols_[i];
    unsigned align = c.right ? ui::kDtRight : ui::kDtLeft;
    ui::Rect r = ColumnRect(report, i, y0, y0 + lines * lh_);
    if (kind == kLineData && c.hasOwn) {
      DrawLines(dc, own[size_t(i)], r, align);
    } else {
      // The text packs the columns without separators: data widths 10 and 8 take bytes 0 to 9 and
      // 10 to 17. A text that ends early gives empty cells, where substr would throw for a start
      // past the end.
      std::string slice = at < text.size() ? text.substr(at, size_t(std::max(0, c.dataWidth))) : "";
      std::replace(slice.begin(), slice.end(), char(0xFA), ' ');
      unsigned v = lines == 1 ? ui::kDtVCenter : 0u;
      dc.DrawText(slice, lines == 1 ? r : ui::Rect{r.left, r.top, r.right, r.top + lh_},
                  align | v | ui::kDtSingleLine | ui::kDtNoPrefix);
    }
    // Advances for columns with their own lines too, since their bytes still stand in the text.
    at += size_t(std::max(0, c.dataWidth));
  }
  VerticalRules(report, y0, y0 + lines * lh_);
  if (kind == kLineData) ++report.altCount_;
  return lines;
}

void ReportPagePrinter::DrawTitles(CReport& report, const LineBox& box) {
  ui::DC& dc = box.dc;
  const RptFormat& f = box.f;
  report.altCount_ = 0;
  int top = box.y0 + lh_ / 2, bottom = top + 3 * lh_;
  dc.FillSolid(ui::Rect{box.x0, top, box.x1, bottom}, f.attrs.titleBack);
  HorizontalRule(box, top);
  HorizontalRule(box, bottom);
  VerticalRules(report, top, bottom + lh_ / 2);
  dc.SetTextColor(f.attrs.titleColor);
  for (int i = 0; i < report.colCount_; ++i) {
    const RptColumn& c = report.cols_[i];
    ui::Rect r = ColumnRect(report, i, top + lh_ / 2, bottom - lh_ / 2);
    if (c.group == 0) {
      DrawLines(dc, WrapText(c.title, c.width, false), r, c.right ? ui::kDtRight : ui::kDtLeft);
    } else if (c.group == 1 && i + 1 < report.colCount_ && report.cols_[i + 1].group == 4) {
      // The title spans this column and the next; a column of group 4 draws none itself.
      ui::Rect both{r.left, r.top, ColumnRect(report, i + 1, 0, 0).right, r.bottom};
      DrawLines(dc, WrapText(c.title, c.width * 2 + 1, false), both, ui::kDtCenter);
    } else if (c.group == 2 || c.group == 3) {
      ui::Rect low{r.left, r.top + lh_, r.right, r.bottom + lh_};
      dc.DrawText(c.group == 2 ? "Debit" : "Credit", ui::Rect{low.left, low.bottom - lh_, low.right, low.bottom},
                  ui::kDtRight | ui::kDtSingleLine | ui::kDtNoPrefix);
      if (c.group == 2 && i + 1 < report.colCount_) {
        // A group 1 column before the debit and credit pair draws nothing in its own turn; its
        // title is centred here over all three columns.
        bool three = i > 0 && report.cols_[i - 1].group == 1;
        int first = three ? i - 1 : i;
        const std::string& title = report.cols_[first].title;
        ui::Rect span{ColumnRect(report, first, 0, 0).left, top + lh_ / 2, ColumnRect(report, i + 1, 0, 0).right,
                      top + lh_ / 2 + lh_};
        // Widths of 10 and 12 give 23 characters, the separator between them included.
        int chars = (span.right - span.left) / std::max(1, cw_);
        DrawLines(dc, WrapText(title, chars, false), span, ui::kDtCenter);
      }
    }
  }
}

// Draws one line of the given kind at the report's current line and returns how many lines it
// took, 0 without a job or for an unknown kind. It does not move curLine_ itself.
int ReportPagePrinter::WriteLine(CReport& report, const std::string& text, int kind, int flags) {
  if (!job_) return 0;
  StartPageIfNeeded();
  ui::DC& dc = Dc();
  const RptFormat& f = *report.cur_;
  dc.SelectFont(body_);
  dc.SetBkTransparent(true);
  // Without a total column width the line runs over the whole printable width.
  const int total = report.totalWidth_ > 0 ? report.totalWidth_ : report.cpl_;
  // Half a character left of the first column, where VerticalRules puts its first rule, so
  // horizontal and vertical rules meet.
  const int x0 = leftEdge_ + cw_ / 2, x1 = x0 + cw_ * total;
  const int y0 = topOfBody_ + report.curLine_ * lh_;
  const LineBox box{dc, f, x0, x1, y0};

  switch (kind) {
    case kLineData:
    case kLineTotals:
      return DrawCells(report, box, text, kind);
    case kLineRuleAboveTotals:
      // Only the half below the rule is filled, and kLineRuleBelowTotals fills only the half above
      // its own, so the totals' background ends at the rules.
      dc.FillSolid(ui::Rect{x0, y0 + lh_ / 2, x1, y0 + lh_}, f.attrs.totalBack);
      HorizontalRule(box, y0 + lh_ / 2);
      VerticalRules(report, y0, y0 + lh_);
      return 1;
    case kLineRuleBelowTotals:
    case kLineRule:
      if (kind == kLineRuleBelowTotals) dc.FillSolid(ui::Rect{x0, y0, x1, y0 + lh_ / 2}, f.attrs.totalBack);
      HorizontalRule(box, y0 + lh_ / 2);
      VerticalRules(report, y0, y0 + lh_ / 2);
      return 1;
    case kLineTitles:
      DrawTitles(report, box);
      return 4;
    case kLineWrapped: {
      const std::vector<std::string> pieces = WrapParagraphs(text, total);
      dc.SetTextColor(f.body.color);
      DrawLines(dc, pieces, ui::Rect{x0, y0, x1, y0 + int(pieces.size()) * lh_}, ui::kDtLeft);
      return int(pieces.size());
    }
    case kLineText: {
      unsigned align = (flags & kLineRight) ? ui::kDtRight : (flags & kLineCentre) ? ui::kDtCenter : ui::kDtLeft;
      dc.SetTextColor(f.body.color);
      dc.DrawText(text, ui::Rect{x0, y0, x1, y0 + lh_}, align | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtVCenter);
      return 1;
    }
    default:
      return 0;
  }
}

// Draws the footer below the full body height, however few lines were written, and moves to the
// next part. With one cut each way the order is top left, top right, bottom left, bottom right,
// and only then does the page end. The new offsets reach leftEdge_ and topOfPage_ through Measure,
// which has to run again before the next part is drawn.
void ReportPagePrinter::Eject(CReport& report) {
  if (!job_) return;
  const RptFormat& f = *report.cur_;
  StartPageIfNeeded();
  DrawBandAt(report, RptFormat::kFooter, topOfBody_ + report.bodyLines_ * lh_);
  if (partCol_ < f.divVert) {
    ++partCol_;
    xOff_ += partW_;
  } else {
    partCol_ = 0;
    xOff_ = 0;
    if (partRow_ < f.divHorz) {
      ++partRow_;
      yOff_ += partH_;
    } else {
      partRow_ = 0;
      yOff_ = 0;
      job_->EndPage();
      // Counts sheets, not the parts of a divided one.
      ++report.pagesCounted_;
    }
  }
}

void ReportPagePrinter::End(CReport&) {
  if (!job_) return;
  job_->EndPage();
  if (!job_->End()) ReportJobFailure(*job_);
  // Called even when End failed, and job_ is kept, so the receiver can still examine the job.
  if (finished) finished(*job_);
}

}  // namespace printing
