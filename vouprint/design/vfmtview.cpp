// The designer's page: layout of header, line table, body sections and
// footer in cells and lines, the hit list, wrapping, zoom and scrolling.
// Drags and arrow keys are in vfmtdrag.cpp.
#include "vouprint/design/vfmtview.h"

#include <algorithm>
#include <cstring>

namespace vouprint {

// The view keeps a format's layout, a list of hits and the selection as an index into that list.
// Layout must run before BuildHits, which places its entries by the section tops Layout writes.
// Texts are listed before their section, sections before columns and the page last, so HitTest,
// taking the first match, prefers a text to what lies behind it. WrapText serves the painting:
// each call cuts one line and moves the cursor, until it returns false at the end.
bool WrapText(const char*& cursor, int w, bool last, std::string& line) {
  line.clear();
  if (!cursor || !*cursor) return false;
  while (*cursor == ' ') ++cursor;
  const size_t rest = std::strlen(cursor);
  size_t take = rest;
  if (w < 1) w = 1;
  if (rest > size_t(w)) {
    take = size_t(w);
    line.assign(cursor, take);
    // A blank right after the width means the line already ends with a whole word.
    if (!last && cursor[w] != ' ') {
      bool found = false;
      // A blank anywhere in the last quarter wins over a full stop, a full
      // stop over a comma.
      for (char brk : {' ', '.', ','}) {
        // For width 20 this looks at positions 19 down to 15; a blank at 16 makes the line take 17
        // characters. Below width 4 the range is empty and the hyphen is used.
        for (int p = w - 1; p >= w - w / 4 && !found; --p) {
          if (cursor[p] != brk) continue;
          take = size_t(p) + 1;
          line.assign(cursor, take);
          found = true;
        }
        if (found) break;
      }
      if (!found) {
        // The hyphen takes the last cell. At width 1 no character is taken and the cursor stays,
        // so callers must limit the number of lines.
        take = size_t(w - 1);
        line.assign(cursor, take);
        line += '-';
      }
    }
  } else {
    line.assign(cursor, take);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  cursor += take;
  return true;
}

int VFmtView::TableWidth() const {
  // The 1 is the left border; each column adds its width and the separator after it.
  int w = 1;
  for (const VPrnColumn& c : fmt_.column) w += c.width + 1;
  return w;
}

int VFmtView::ColumnStart(int column) const {
  int x = fmt_.xOffset + 1;
  for (int i = 0; i < column && i < int(fmt_.column.size()); ++i) x += fmt_.column[size_t(i)].width + 1;
  return x;
}

void VFmtView::Layout(int clientWidth, int clientHeight) {
  VPrnFmt& f = fmt_;
  const int hh = HeaderShown().height, fh = FooterShown().height;
  const bool framed = f.isBorder || f.isTotal || f.tylHeight;
  int h = f.height;
  // Continuous paper is as long as its parts. The lines added here must match those taken off
  // bodyLines_ below, so that the body gets exactly the sum of its sections.
  if (h == -1) {
    h = fh + hh + (framed ? 2 : 0) + (f.isTotal ? 2 : 0) + (f.tylHeight ? f.tylHeight + 1 : 0) + (f.isCarry ? 1 : 0);
    for (const VPrnSection& s : f.surface) h += s.height;
  }
  pageLines_ = h;
  bodyTop_ = hh;
  bodyLines_ = h - fh - bodyTop_;
  // Lines kept above and below the body sections. A frame, titles of 2 lines and a total give 1 +
  // 3 above and 3 below, the 7 lines taken off bodyLines_.
  resTop_ = resBottom_ = 0;
  if (framed) {
    bodyLines_ -= 2;
    resTop_ += 1;
    resBottom_ += 1;
  }
  if (f.isTotal) {
    bodyLines_ -= 2;
    // Replaces the frame's 1: the rule over the total, the total and the bottom border.
    resBottom_ = 3;
  }
  if (f.tylHeight) {
    bodyLines_ -= f.tylHeight + 1;
    resTop_ += f.tylHeight + 1;
  }
  if (f.isCarry) {
    bodyLines_ -= 1;
    resTop_ += 1;
  }

  // Section tops, kept in the format.
  f.header.top = f.headerFirst.top = 0;
  bounds_.assign(1, bodyTop_);
  const int n = int(f.surface.size());
  const int firstTop = bodyTop_ + resTop_;
  for (int i = 0; i < n; ++i) {
    VPrnSection& s = f.surface[size_t(i)];
    // Only the last of two or more sections is pushed down. With first top 10, 30 body lines and
    // height 4 its top is 36.
    const bool pushed = i == n - 1 && n >= 2 && f.isBottomLoop;
    if (i == 0) {
      s.top = firstTop;
    } else {
      const VPrnSection& prev = f.surface[size_t(i - 1)];
      s.top = pushed ? firstTop + bodyLines_ - s.height : prev.top + prev.height;
      // Marks where the section before ends, since a gap may follow it.
      if (pushed) bounds_.push_back(prev.top + prev.height);
    }
    bounds_.push_back(s.top);
  }
  if (n > 0) bounds_.push_back(f.surface.back().top + f.surface.back().height);
  f.footer.top = f.footerLast.top = TableEnd();
  bounds_.push_back(TableEnd());

  // Scroll limits: the vertical bar first.
  const int lineH = std::max(1, LineHeight());
  // The limit is zero or negative: 25 visible lines of a 69-line page give -44. At 0 the whole
  // page fits and the scroll is reset.
  vMin_ = std::min(0, clientHeight / lineH - pageLines_);
  if (vMin_ == 0) vScroll_ = 0;
  vScroll_ = std::clamp(vScroll_, vMin_, 0);
  hMin_ = std::min(0, clientWidth / cellW_ - f.width);
  if (hMin_ == 0) hScroll_ = 0;
  hScroll_ = std::clamp(hScroll_, hMin_, 0);
}

void VFmtView::BuildHits(const VPrnSection* selSection, int selItem) {
  VPrnFmt& f = fmt_;
  const int oldSel = sel_;
  int wanted = -1;
  hits_.clear();
  auto add = [&](VFmtHit h) {
    if (selSection && h.section == selSection && h.item == selItem && wanted < 0) wanted = int(hits_.size());
    hits_.push_back(h);
  };
  auto section = [&](VPrnSection& s, int textKind, int secKind, int body) {
    for (int i = 0; i < int(s.texts.size()); ++i) {
      const VPrnText& t = s.texts[size_t(i)];
      // An empty size still gets one cell and one line, so that the text can be clicked.
      add({t.xPos, s.top + t.yPos, t.xPos + std::max(1, t.width), s.top + t.yPos + std::max(1, t.height), textKind,
           &s, i, body});
    }
    add({0, s.top, f.width, s.top + s.height, secKind, &s, -1, body});
  };
  section(HeaderShown(), VFmtHit::kHdrFtrText, VFmtHit::kHdrFtr, -1);
  section(FooterShown(), VFmtHit::kHdrFtrText, VFmtHit::kHdrFtr, -1);
  for (int b = 0; b < int(f.surface.size()); ++b) section(f.surface[size_t(b)], VFmtHit::kBodyText, VFmtHit::kBody, b);
  for (int c = 0; c < int(f.column.size()); ++c) {
    const int x = ColumnStart(c);
    add({x, bodyTop_ + 1, x + f.column[size_t(c)].width, TableEnd() - 1, VFmtHit::kColumn, nullptr, c, -1});
  }
  add({0, 0, f.width, pageLines_, VFmtHit::kPage, nullptr, -1, -1});
  const int page = int(hits_.size()) - 1;
  // Without a requested section the old index is kept, though after an insertion or deletion it
  // may name another item. An index out of range falls back to the page.
  if (selSection) sel_ = wanted >= 0 ? wanted : oldSel;
  if (sel_ < 0 || sel_ > page) sel_ = page;

  // The handles of the selection.
  resize_ = move_ = ui::Rect{};
  const VFmtHit& s = hits_[size_t(sel_)];
  const ui::Rect fr = SelectionFrame();
  const int half = kHandle / 2;
  // Sections and the page get no handles, and a column can only be sized.
  if (s.kind == VFmtHit::kColumn || s.kind == VFmtHit::kHdrFtrText || s.kind == VFmtHit::kBodyText)
    resize_ = {fr.right - half, fr.bottom - half, fr.right + half, fr.bottom + half};
  if (s.kind == VFmtHit::kHdrFtrText || s.kind == VFmtHit::kBodyText) {
    const int cx = (fr.left + fr.right) / 2, cy = (fr.top + fr.bottom) / 2;
    move_ = {cx - half, cy - half, cx + half, cy + half};
  }
}

ui::Rect VFmtView::SelectionFrame() const {
  const VFmtHit* h = Selected();
  if (!h) return {};
  return {PixelX(h->left), PixelY(h->top), PixelX(h->right), PixelY(h->bottom)};
}

int VFmtView::HitTest(int x, int y) {
  const int lineH = std::max(1, LineHeight());
  // Division rounds toward zero, so a point just outside the left or top edge would otherwise
  // count as cell 0.
  if (x < 0 || y < 0) return -1;
  const int c = x / cellW_ - hScroll_, l = y / lineH - vScroll_;
  for (int i = 0; i < int(hits_.size()); ++i) {
    if (!hits_[size_t(i)].Holds(c, l)) continue;
    // Only the index changes here; the handles stay those of the old selection until BuildHits.
    sel_ = i;
    return i;
  }
  return -1;
}

void VFmtView::ScrollH(ScrollCode code) {
  const int step = code == kLineBack || code == kLineFwd ? 1 : Cpi();
  // Going back raises the offset toward 0. The clamp uses the limit of the last Layout, so a new
  // size or zoom needs a Layout first.
  hScroll_ += code == kLineBack || code == kPageBack ? step : -step;
  hScroll_ = std::clamp(hScroll_, hMin_, 0);
}

void VFmtView::ScrollV(ScrollCode code) {
  const int step = code == kLineBack || code == kLineFwd ? 1 : kLinesPerInch;
  vScroll_ += code == kLineBack || code == kPageBack ? step : -step;
  vScroll_ = std::clamp(vScroll_, vMin_, 0);
}

}  // namespace vouprint
