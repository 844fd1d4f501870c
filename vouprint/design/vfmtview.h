// VFmtView: the designer's page of character cells over a working copy of a
// voucher printing format — layout, the hit list, zoom, scrolling, the
// selection handles and the drags and arrow keys that change the format.
// Painting is in vfmtpaint.cpp; nothing here needs a display.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/types.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

struct VFmtHit {
  enum Kind { kHdrFtr = 0, kColumn = 1, kHdrFtrText = 2, kPage = 3, kBody = 4, kBodyText = 5 };
  int left = 0, top = 0, right = 0, bottom = 0;  // cells; right and bottom exclusive
  int kind = kPage;
  VPrnSection* section = nullptr;                // none for columns and the page
  int item = -1;                                 // text or column number
  int body = -1;                                 // body section number for kinds 4 and 5
  bool Holds(int c, int l) const { return c >= left && c < right && l >= top && l < bottom; }
};

// The next line of a text at `cursor` for a width of `w` characters; false
// when the text is used up. `last` cuts the line without a hyphen.
bool WrapText(const char*& cursor, int w, bool last, std::string& line);

class VFmtView {
 public:
  static constexpr int kMinCell = 2, kMaxCell = 50, kStartCell = 10, kLinesPerInch = 6, kHandle = 8;

  explicit VFmtView(VPrnFmt& format) : fmt_(format) {}

  // ---- Layout (at every redraw) ----
  // Lays the page out for a client area of the given pixels and stores each
  // section's top in the format.
  void Layout(int clientWidth, int clientHeight);
  // Rebuilds the hit list; the entry of (section, item) becomes the
  // selection, with no section the selection keeps its position.
  void BuildHits(const VPrnSection* selSection = nullptr, int selItem = -1);
  // Layout and hit list together: what every redraw does first.
  void Redraw(int clientWidth, int clientHeight, const VPrnSection* selSection = nullptr, int selItem = -1) {
    Layout(clientWidth, clientHeight);
    BuildHits(selSection, selItem);
  }

  VPrnSection& HeaderShown() { return showFirstHeader ? fmt_.headerFirst : fmt_.header; }
  VPrnSection& FooterShown() { return showLastFooter ? fmt_.footerLast : fmt_.footer; }
  int Cpi() const { return fmt_.format == kFmtTextCompress ? 17 : 10; }
  int CellWidth() const { return cellW_; }
  int LineHeight() const { return cellW_ * Cpi() / kLinesPerInch; }
  int PageLines() const { return pageLines_; }
  int BodyTop() const { return bodyTop_; }
  int BodyLines() const { return bodyLines_; }
  // The line below the table (L): the footer's top.
  int TableEnd() const { return bodyTop_ + resTop_ + resBottom_ + bodyLines_; }
  int TableWidth() const;
  int ColumnStart(int column) const;
  // The blue lines between header, body sections and footer.
  const std::vector<int>& Boundaries() const { return bounds_; }

  // ---- Hit list and selection ----
  const std::vector<VFmtHit>& Hits() const { return hits_; }
  int Selection() const { return sel_; }
  const VFmtHit* Selected() const { return sel_ >= 0 && sel_ < int(hits_.size()) ? &hits_[size_t(sel_)] : nullptr; }
  // The entry under a pixel of the page control (it becomes the selection),
  // -1 when none holds the cell (the selection stays).
  int HitTest(int x, int y);
  // Pixels of a cell corner, with scrolling.
  int PixelX(int cell) const { return (cell + hScroll_) * cellW_; }
  int PixelY(int line) const { return (line + vScroll_) * LineHeight(); }
  ui::Rect SelectionFrame() const;
  ui::Rect ResizeHandle() const { return resize_; }
  ui::Rect MoveHandle() const { return move_; }

  // ---- Zoom and scrolling ----
  void ZoomIn() { if (cellW_ < kMaxCell) cellW_ += 2; }
  void ZoomOut() { if (cellW_ > 3) cellW_ -= 2; }
  enum ScrollCode { kLineBack, kLineFwd, kPageBack, kPageFwd };
  void ScrollH(ScrollCode code);
  void ScrollV(ScrollCode code);
  int HScroll() const { return hScroll_; }
  int VScroll() const { return vScroll_; }
  int HScrollMin() const { return hMin_; }
  int VScrollMin() const { return vMin_; }

  // ---- Editing by mouse and keys ----
  // Button down: true when a drag starts on a handle of the selection;
  // otherwise a hit test is made (HitTest).
  bool ButtonDown(int x, int y);
  bool Dragging() const { return dragging_; }
  bool Resizing() const { return resizing_; }
  // The pointer clamped to the drag's limits, and the outline drawn for it.
  void DragTo(int x, int y);
  ui::Rect DragRect() const { return drag_; }
  // Stores the result of the drag; false when none was running.
  bool ButtonUp(int x, int y);
  // Which handle of the selection a pixel is on: 1 resize, 2 move, 0 none.
  int HandleAt(int x, int y) const;
  // The arrow keys on a selected text (VK codes 37 to 40); 1 for every arrow.
  int ArrowKey(int vk);

  bool showFirstHeader = false, showLastFooter = false;

 private:
  void Clamp(int& x, int& y) const;

  VPrnFmt& fmt_;
  int cellW_ = kStartCell;
  int hScroll_ = 0, vScroll_ = 0, hMin_ = 0, vMin_ = 0;
  int pageLines_ = 0, bodyTop_ = 0, bodyLines_ = 0, resTop_ = 0, resBottom_ = 0;
  std::vector<int> bounds_;
  std::vector<VFmtHit> hits_;
  int sel_ = -1;
  ui::Rect resize_, move_;
  // Drag state.
  bool dragging_ = false, resizing_ = false;
  int halfW_ = 0, halfH_ = 0, minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  ui::Rect drag_;
};

}  // namespace vouprint
