// The designer's mouse drags (moving and sizing texts, sizing columns) and
// arrow keys: the pointer's limits keep a text inside its section and the
// page width, and a column where the columns after it still fit.
#include <algorithm>

#include "vouprint/design/vfmtview.h"

namespace vouprint {
namespace {

// A drag runs from ButtonDown through DragTo to ButtonUp and shares its limits, half sizes and
// resizing_ between them. ButtonDown tests the handles of the selected hit and stores how far the
// pointer may go. DragTo moves only the outline, and ButtonUp turns the clamped pixel back into
// cells and writes it into the format. The hit list still holds the old place after ButtonUp or
// ArrowKey, until BuildHits runs again.
bool Inside(const ui::Rect& r, int x, int y) {
  // An item without a handle has an all-zero rectangle, which would otherwise match a click at
  // 0,0.
  return r.right > r.left && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
// Pixels to the nearest cell or line.
int Near(int p, int unit) { return (p + unit / 2) / unit; }

enum Vk { kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };

}  // namespace

// The resize handle is tested first, as in ButtonDown, so both agree where the two overlap on a
// small text.
int VFmtView::HandleAt(int x, int y) const {
  if (Inside(resize_, x, y)) return 1;
  return Inside(move_, x, y) ? 2 : 0;
}

bool VFmtView::ButtonDown(int x, int y) {
  const VFmtHit* h = Selected();
  const int lineH = LineHeight();
  if (h && Inside(resize_, x, y)) {
    resizing_ = true;
    if (h->kind == VFmtHit::kColumn) {
      // Cells needed right of this column: its separator, then each later column with its own.
      // Later widths 10 and 12 give 1 + 11 + 13 = 25, so on an 80-cell page the edge stops at cell
      // 55.
      int after = 1;
      for (size_t c = size_t(h->item) + 1; c < fmt_.column.size(); ++c) after += fmt_.column[c].width + 1;
      minX_ = PixelX(h->left + 1);
      maxX_ = PixelX(fmt_.width - after);
      minY_ = maxY_ = PixelY(TableEnd() - 1);
    } else {
      const VPrnText& t = h->section->texts[size_t(h->item)];
      minX_ = PixelX(t.xPos + 1);
      maxX_ = PixelX(fmt_.width);
      minY_ = PixelY(h->section->top + t.yPos + 1);
      maxY_ = PixelY(h->section->top + h->section->height);
    }
    // std::clamp needs low <= high. Where there is no room, the minimum wins.
    maxX_ = std::max(minX_, maxX_);
    maxY_ = std::max(minY_, maxY_);
  } else if (h && Inside(move_, x, y)) {
    resizing_ = false;
    // The move handle is at the text's centre, so the limits are for the centre and ButtonUp takes
    // the halves off again.
    halfW_ = (h->right - h->left) * cellW_ / 2;
    halfH_ = (h->bottom - h->top) * lineH / 2;
    minX_ = PixelX(0) + halfW_;
    maxX_ = PixelX(fmt_.width) - halfW_;
    minY_ = PixelY(h->section->top) + halfH_;
    maxY_ = PixelY(h->section->top + h->section->height) - halfH_;
    maxX_ = std::max(minX_, maxX_);
    maxY_ = std::max(minY_, maxY_);
  } else {
    // HitTest has changed the selection, so the handles must be rebuilt for it.
    if (HitTest(x, y) >= 0) BuildHits();
    return false;
  }
  dragging_ = true;
  DragTo(x, y);
  return true;
}

void VFmtView::Clamp(int& x, int& y) const {
  x = std::clamp(x, minX_, maxX_);
  y = std::clamp(y, minY_, maxY_);
}

void VFmtView::DragTo(int x, int y) {
  if (!dragging_) return;
  Clamp(x, y);
  if (resizing_) {
    const ui::Rect fr = SelectionFrame();
    drag_ = {fr.left, fr.top, x, y};
  } else {
    drag_ = {x - halfW_, y - halfH_, x + halfW_, y + halfH_};
  }
}

bool VFmtView::ButtonUp(int x, int y) {
  if (!dragging_) return false;
  Clamp(x, y);
  dragging_ = false;
  const VFmtHit h = hits_[size_t(sel_)];
  const int lineH = LineHeight();
  if (h.kind == VFmtHit::kColumn) {
    // Scroll offsets are zero or negative, so subtracting one adds the cells scrolled away. With
    // 8-pixel cells, scroll -10 and x 163, Near gives 20 and the edge is cell 30.
    fmt_.column[size_t(h.item)].width = Near(x, cellW_) - hScroll_ - h.left;
  } else {
    VPrnText& t = h.section->texts[size_t(h.item)];
    const int top = h.section->top;
    if (resizing_) {
      t.width = std::max(1, Near(x, cellW_) - hScroll_ - t.xPos);
      t.height = std::max(1, Near(y, lineH) - vScroll_ - t.yPos - top);
    } else {
      t.xPos = Near(x - halfW_, cellW_) - hScroll_;
      t.yPos = Near(y - halfH_, lineH) - top - vScroll_;
    }
  }
  return true;
}

int VFmtView::ArrowKey(int vk) {
  if (vk < kVkLeft || vk > kVkDown) return 0;
  const VFmtHit* h = Selected();
  // An arrow key counts as handled even when the selection is no text or the text is already at
  // its limit.
  if (!h || (h->kind != VFmtHit::kHdrFtrText && h->kind != VFmtHit::kBodyText)) return 1;
  VPrnText& t = h->section->texts[size_t(h->item)];
  switch (vk) {
    case kVkLeft:
      if (t.xPos > 0) --t.xPos;
      break;
    case kVkUp:
      if (t.yPos > 0) --t.yPos;
      break;
    case kVkRight:
      if (t.xPos + t.width < fmt_.width) ++t.xPos;
      break;
    default:
      if (t.yPos + t.height < h->section->height) ++t.yPos;
      break;
  }
  return 1;
}

}  // namespace vouprint
