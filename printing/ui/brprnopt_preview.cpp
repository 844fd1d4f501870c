// The Print dialog's preview: band pages in one strip at the zoom, drawn by a
// preview run of the print engine into the dialog's DC; scrolling; margins
// and column borders dragged with feedback lines and sizing cursors.
#include <algorithm>
#include <cmath>

#include "ids/dialogs/printing.h"
#include "printing/page/statn_draw.h"
#include "printing/ui/brprnopt.h"

namespace printing {

namespace br_prn_opt = dlgid::br_prn_opt;

namespace {

// Draws the preview of the Print dialog and turns mouse drags into new margins and column widths.
// Paint lays the band pages side by side and has the print engine draw each one through a
// BrDcPreview, which maps page units to the area by scroll offset and zoom. BuildHandles works out
// where the draggable lines lie from the same layout, so pointer tests and drawing agree. A drag
// only moves feedback lines until the button is released; EndDrag then changes the format or
// column and lays out again.
constexpr ui::ColorRef kWhite = 0xFFFFFF, kBlack = 0;
// In hundredths of an inch, as the format keeps its margins: a drag can set at most 2.5 inches.
constexpr int kMaxMargin = 250;

// The engine's page output mapped into the preview: a page point (x, y)
// lands at ((x + offX) * zoomX, (y + offY) * zoomY) of the area.
class BrDcPreview : public BrPageTarget {
 public:
  BrDcPreview(ui::DC& dc, const ui::Font& font, double zoomX, double zoomY, int offX, int offY, double scale, int dpi)
      : dc_(dc), font_(font), zx_(zoomX), zy_(zoomY), offX_(offX), offY_(offY), scale_(scale), dpi_(dpi) {}

  // The dialog measures through its BrJobTarget, so the preview target has nothing to measure.
  bool Measure(StatnFormat&, PageMetrics&) override { return false; }
  bool StartDoc(const std::string&) override { return true; }
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override {}
  // The code adds up the directions of the lines that meet: 1 left, 2 down, 4 right, 8 up. Each
  // arm runs from the centre of the cell to its edge. Code 6 in a box style gives a top left
  // corner; in a horizontal style only its right arm is drawn.
  void Junction(int code, int x, int y, int w, int h, int style) override {
    const ui::Rect r = Map(x, y, w, h);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const bool horz = style != kBorderNone, vert = style == kBorderAsciiBox || style == kBorderGraphicBox;
    dc_.SelectPen(kBlack, 1);
    auto arm = [&](int tx, int ty) {
      dc_.MoveTo(cx, cy);
      dc_.LineTo(tx, ty);
    };
    if (horz && (code & 1)) arm(r.left, cy);
    if (horz && (code & 4)) arm(r.right, cy);
    if (vert && (code & 2)) arm(cx, r.bottom);
    if (vert && (code & 8)) arm(cx, r.top);
  }
  void Text(const std::string& text, int x, int y, int w, int h, int align, uint32_t color) override {
    if (text.empty()) return;
    dc_.SelectFont(font_);
    dc_.SetTextColor(color);
    dc_.SetBkTransparent(true);
    const unsigned a = align == 2 ? ui::kDtRight : align == 1 ? ui::kDtCenter : ui::kDtLeft;
    dc_.DrawText(text, Map(x, y, w, h), a | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtVCenter);
  }
  void Fill(int x, int y, int w, int h, uint32_t color) override { dc_.FillSolid(Map(x, y, w, h), color); }
  void Band(StatnFormat& f, int band, int x, int y, int width, const PrnCtx& ctx) override {
    // Only left, top and width are needed, so the height is given as 0.
    const ui::Rect r = Map(x, y, width, 0);
    dc_.SelectPen(kBlack, 1);
    StatnDrawBand(f, band, dc_, scale_ * zx_, r.left, r.top, r.Width(), ctx, std::max(1, int(dpi_ * zx_)), 1);
  }

 private:
  ui::Rect Map(int x, int y, int w, int h) const {
    // Both edges are rounded from page positions instead of rounding the width, so neighbours
    // share an edge. At zoom 0.1 with no offset, two cells 14 wide map to 0..1 and 1..3, without a
    // gap or drift.
    const int left = int(std::lround((x + offX_) * zx_)), top = int(std::lround((y + offY_) * zy_));
    return {left, top, int(std::lround((x + w + offX_) * zx_)), int(std::lround((y + h + offY_) * zy_))};
  }
  ui::DC& dc_;
  ui::Font font_;
  double zx_, zy_;
  int offX_, offY_;
  double scale_;
  int dpi_;
};

// "Courier New" a line high, made lower when its characters would be wider
// than a character cell (compressed print).
ui::Font FixedPitchFont(ui::DC& dc, int height, int charWidth) {
  ui::Font font("Courier New", height, 400);
  dc.SelectFont(font);
  const int w = dc.GetTextExtent("0").cx;
  if (w <= charWidth || w <= 0) return font;
  // Scales the height by the ratio of the widths: height 20 with characters 12 wide in a cell of 6
  // gives 10. Multiplying first keeps the integer division from losing the ratio.
  return ui::Font("Courier New", std::max(1, height * charWidth / w), 400);
}

}  // namespace

// Half an inch of background precedes each page. With resX 600 and pageW 4800, band 0 starts at
// 300 and band 1 at 5400. SetScrollRanges computes the strip's width from the same spacing, so the
// two must change together.
int CBrPrnOpt::PageLeft(int band) const {
  const PageMetrics& m = layout_->Metrics();
  return m.resX / 2 + band * (m.resX / 2 + m.pageW);
}

// The scroll position is in page units, so it is subtracted before the zoom is applied.
int CBrPrnOpt::PreviewX(double x) const { return int(std::lround((x - scrollX_) * zoomX_)); }
int CBrPrnOpt::PreviewY(double y) const { return int(std::lround((y - scrollY_) * zoomY_)); }

bool CBrPrnOpt::CanPreview() const {
  const PageMetrics& m = layout_->Metrics();
  // The shorter kind of page must have more lines than this reserve, or Paint shows only the
  // background and OnMouse does nothing.
  const int reserve = src_.NoTotal() ? 2 : 4;
  return m.cpl > 0 && m.pageW > 0 && std::min(m.linesFirst, m.linesOther) > reserve;
}

// Runs the engine on the dialog's current layout and columns, so unsaved drags show at once. The
// target is borrowed for this call only.
void CBrPrnOpt::PreviewRun(BrPageTarget& target, int band) {
  BrPrintOptions opt;
  opt.preview = true;
  opt.previewBand = band;
  opt.target = &target;
  opt.letter = letter_;
  opt.sectionPerPage = sectionPerPage_;
  opt.headerNote = header_ ? *header_ : "";
  opt.footerNote = footer_ ? *footer_ : "";
  // A letter print previews the first party's letter only.
  BrPrintRun run(run_, *layout_, cols_, src_, opt);
  run.RunPrint();
}

// Rebuilt on each call, so the positions fit the current scroll and zoom even before a repaint.
// The next rebuild changes the list behind the returned reference.
const std::vector<std::pair<int, int>>& CBrPrnOpt::Handles() {
  BuildHandles();
  return handles_;
}

void CBrPrnOpt::BuildHandles() {
  handles_.clear();
  const PageMetrics& m = layout_->Metrics();
  const BandTable& bands = layout_->Bands();
  for (int b = 0; b < bands.count; ++b) {
    const int x = PageLeft(b) + m.originX + m.physX;
    handles_.push_back({PreviewX(x), kLeftMargin});
    // Counts characters from the left margin, starting with one ahead of the first column. A first
    // column with span 11 makes w 12; at charW 60 its handle lies at x + 690, the middle of the
    // twelfth character.
    int w = 1;
    for (int i : bands.columns[size_t(b)]) {
      w += cols_[size_t(i)].Span();
      handles_.push_back({PreviewX(w * m.charW + x - m.charW / 2), i});
    }
    handles_.push_back({PreviewX(x + m.printW), kRightMargin});
  }
  // The half inch above the page is the same gap PreviewBand uses as its top.
  topY_ = PreviewY(m.resX / 2 + m.originY + m.physY);
  bottomY_ = PreviewY(m.resX / 2 + m.originY + m.printH + m.physY);
}

void CBrPrnOpt::Paint(ui::DC& dc, const ui::Rect& area) {
  // OnPrint sets busy_ while a print run uses the layout and columns; the preview stays out until
  // it ends.
  if (busy_ || !layout_) return;
  dc.SetClip(area);
  dc.FillSolid(area, kBackColor);
  if (CanPreview()) {
    BuildHandles();
    for (int b = 0; b < layout_->Bands().count; ++b) PreviewBand(dc, b);
    dc.SelectPen(kWhite, 1);
    for (int y : {topY_, bottomY_}) {
      dc.MoveTo(area.left, y);
      dc.LineTo(area.right, y);
    }
    for (const auto& [x, target] : handles_) {
      // Targets from 0 up are column borders; they can be dragged but get no line here.
      if (target >= 0) continue;
      dc.MoveTo(x, area.top);
      dc.LineTo(x, area.bottom);
    }
  }
  // Drawn last so the feedback lies over the pages. Each move repaints the area, which also
  // removes the previous lines.
  if (dragMode_ != kNoDrag) {
    // Two thin lines beside the start and a dotted line at the pointer.
    dc.SelectPen(kBlack, 1);
    for (int d : {-1, 1}) {
      if (dragMode_ == kVerticalLine) {
        dc.MoveTo(dragStart_ + d, area.top);
        dc.LineTo(dragStart_ + d, area.bottom);
      } else {
        dc.MoveTo(area.left, dragStart_ + d);
        dc.LineTo(area.right, dragStart_ + d);
      }
    }
    dc.SelectPen(kWhite, 1, ui::PenStyle::kDot);
    if (dragMode_ == kVerticalLine) {
      dc.MoveTo(dragPos_, area.top);
      dc.LineTo(dragPos_, area.bottom);
    } else {
      dc.MoveTo(area.left, dragPos_);
      dc.LineTo(area.right, dragPos_);
    }
  }
  dc.ClearClip();
}

void CBrPrnOpt::PreviewBand(ui::DC& dc, int band) {
  const PageMetrics& m = layout_->Metrics();
  const int left = PageLeft(band), top = m.resX / 2;
  const ui::Rect page{PreviewX(left), PreviewY(top), PreviewX(left + m.pageW), PreviewY(top + m.pageH)};
  dc.FillSolid(page, kWhite);
  dc.FrameRect(page, kBlack);
  ui::Font font;
  if (run_.windows)
    font = ui::Font(run_.body.face, int(run_.body.size * target_->Scale() * zoomY_), 400);
  else
    font = FixedPitchFont(dc, std::max(1, int(m.lineH * zoomY_)), std::max(1, int(m.charW * zoomX_)));
  // The engine counts from the corner of the printable area, so the page's unprintable edge is
  // added and the scroll position taken off.
  BrDcPreview target(dc, font, zoomX_, zoomY_, left + m.physX - scrollX_, top + m.physY - scrollY_,
                     run_.windows ? target_->Scale() : 1.0, run_.windows ? target_->Dpi() : m.resX);
  PreviewRun(target, band);
  // Shading follows the run so that it covers whatever was drawn in the unreachable edges. With
  // pageW 4960 and areaW 4860, the right strip is 100 units wide.
  if (m.physX) {
    // What the printer cannot reach.
    auto shade = [&](int x, int y, int w, int h) {
      dc.FillSolid(ui::Rect{PreviewX(left + x), PreviewY(top + y), PreviewX(left + x + w), PreviewY(top + y + h)},
                   kShade);
    };
    shade(0, 0, m.physX, m.pageH);
    shade(0, 0, m.pageW, m.physY);
    shade(m.areaW, 0, m.pageW - m.areaW, m.pageH);
    shade(0, m.areaH, m.pageW, m.pageH - m.areaH);
  }
}

void CBrPrnOpt::OnScroll(bool horizontal, int code) {
  // A reference, so the changes below go straight into the dialog's scroll position, in page
  // units. A step is about 5 preview pixels: 50 units at zoom 0.1.
  int& pos = horizontal ? scrollX_ : scrollY_;
  const int max = horizontal ? maxX_ : maxY_, step = horizontal ? stepX_ : stepY_;
  const int id = horizontal ? br_prn_opt::HScroll : br_prn_opt::VScroll;
  switch (code) {
    case ui::kSbLineUp: pos -= step; break;
    case ui::kSbLineDown: pos += step; break;
    case ui::kSbPageUp: pos -= 10 * step; break;
    case ui::kSbPageDown: pos += 10 * step; break;
    case ui::kSbThumbTrack: pos = GetPos(id); break;
    default: return;
  }
  pos = std::clamp(pos, 0, max);
  SetPos(id, pos);
  Invalidate();
}

void CBrPrnOpt::OnMouse(const ui::MouseEvent& e) {
  if (busy_ || !layout_ || !CanPreview()) return;
  // A line is caught from 2 pixels before it to 1 after: a line at 100 answers to 98 through 101.
  auto nearLine = [](int y, int line) { return y >= line - 2 && y <= line + 1; };
  // The result points into handles_ and is valid only until the next BuildHandles, so a drag
  // stores the number itself. Where handles overlap, the first in the list wins.
  auto handleAt = [this](int x) {
    for (const auto& [hx, target] : handles_)
      if (x >= hx - 2 && x <= hx + 1) return &target;
    return static_cast<const int*>(nullptr);
  };
  switch (e.kind) {
    case ui::MouseEvent::kLeftDown: {
      BuildHandles();
      // Margin lines across the page are tested first and win where they cross a vertical handle.
      if (nearLine(e.y, topY_) || nearLine(e.y, bottomY_)) {
        dragMode_ = kHorizontalLine;
        dragTarget_ = nearLine(e.y, topY_) ? 0 : 1;
        dragStart_ = dragPos_ = e.y;
        SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kSizeNS);
      } else if (const int* target = handleAt(e.x)) {
        dragMode_ = kVerticalLine;
        dragTarget_ = *target;
        dragStart_ = dragPos_ = e.x;
        SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kSizeWE);
      } else {
        return;
      }
      Invalidate();
      return;
    }
    case ui::MouseEvent::kMove:
      // During a drag the cursor stays as set at the start, even when the pointer passes other
      // handles.
      if (dragMode_ != kNoDrag) {
        dragPos_ = dragMode_ == kVerticalLine ? e.x : e.y;
        Invalidate();
        return;
      }
      BuildHandles();
      if (nearLine(e.y, topY_) || nearLine(e.y, bottomY_))
        SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kSizeNS);
      else if (handleAt(e.x))
        SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kSizeWE);
      else
        SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kArrow);
      return;
    case ui::MouseEvent::kLeftUp:
      if (dragMode_ != kNoDrag) EndDrag(dragMode_ == kVerticalLine ? e.x : e.y);
      return;
    default:
      return;
  }
}

void CBrPrnOpt::EndDrag(int at) {
  const PageMetrics& m = layout_->Metrics();
  const int mode = dragMode_;
  dragMode_ = kNoDrag;
  SetOwnerCursor(br_prn_opt::Area, ui::CursorKind::kArrow);
  const double zoom = mode == kVerticalLine ? zoomX_ : zoomY_;
  // Preview pixels back to page units: 15 pixels at zoom 0.1 are 150 units.
  const int distance = int(std::lround((at - dragStart_) / zoom));
  auto margin = [](int32_t& value, int change) { value = std::clamp(value + change, 0, kMaxMargin); };
  if (mode == kHorizontalLine) {
    // Page units to hundredths of an inch: 150 units at resY 600 are 25.
    const int change = distance * 100 / std::max(1, m.resY);
    if (dragTarget_ == 0)
      ChangeFormat([&](StatnFormat& f) { margin(f.top, change); });
    else
      ChangeFormat([&](StatnFormat& f) { margin(f.bottom, -change); });
  } else if (dragTarget_ == kLeftMargin || dragTarget_ == kRightMargin) {
    const int change = distance * 100 / std::max(1, m.resX);
    if (dragTarget_ == kLeftMargin)
      ChangeFormat([&](StatnFormat& f) { margin(f.left, change); });
    else
      ChangeFormat([&](StatnFormat& f) { margin(f.right, -change); });
  } else if (dragTarget_ >= 0 && size_t(dragTarget_) < cols_.size()) {
    PrnCol& c = cols_[size_t(dragTarget_)];
    // The distance becomes whole characters and is shared among the sub-columns: 180 units at
    // charW 60 are 3 characters, which adds 1 to the width with 2 sub-columns. The width never
    // falls below 5.
    c.width = std::max(5, c.width + distance / std::max(1, m.charW) / std::max(1, c.subCols));
  }
  // Comes after all uses of m, which refers to the layout's own metrics. It also renews the bands
  // and scroll ranges for the changed sizes.
  Relayout();
  Invalidate();
}

}  // namespace printing
