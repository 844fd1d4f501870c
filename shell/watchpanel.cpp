// CMainView's watch panel: the current page of the user's watches with its
// paging and scrolling buttons and the show-values box, and its clicks.
#include <algorithm>

#include "core/company/company.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/metrics.h"
#include "dialogs/skin.h"
#include "model/watch/watch.h"
#include "shell/mainview.h"

namespace shell {

namespace {

using ui::kNavy;
constexpr ui::ColorRef kFaint = ui::Rgb(160, 160, 160);
// Vertical centring works only together with the single-line flag, and the no-prefix flag keeps an
// "&" in a caption as a plain character instead of an underline mark.
constexpr unsigned kOneLine = ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtVCenter;

enum class Arrow { kLeft, kRight, kUp, kDown };

// A flat button with a small triangle, grey when the button does nothing.
void ArrowButton(ui::DC& dc, const ui::Rect& r, Arrow dir, bool active) {
  dialogs::DrawBevel(r, dc, {.fill = true});
  ui::ColorRef c = active ? ui::Rgb(0, 0, 0) : kFaint;
  dc.SelectPen(c);
  dc.SelectBrush(c);
  // The half-size h comes from the width alone: a box 16 wide gives h = 4, so a triangle 8 across
  // its base and 5 deep. The floor of 2 keeps it visible in tiny boxes.
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = std::max(2, r.Width() / 4);
  switch (dir) {
    case Arrow::kLeft: dc.Polygon({{cx - h / 2 - 1, cy}, {cx + h / 2, cy - h}, {cx + h / 2, cy + h}}); break;
    case Arrow::kRight: dc.Polygon({{cx + h / 2 + 1, cy}, {cx - h / 2, cy - h}, {cx - h / 2, cy + h}}); break;
    case Arrow::kUp: dc.Polygon({{cx, cy - h / 2 - 1}, {cx - h, cy + h / 2}, {cx + h, cy + h / 2}}); break;
    case Arrow::kDown: dc.Polygon({{cx, cy + h / 2 + 1}, {cx - h, cy - h / 2}, {cx + h, cy - h / 2}}); break;
  }
}

// Expects a square box: the tick's upper points are measured down from the top in fractions of the
// width.
void CheckBox(ui::DC& dc, const ui::Rect& r, bool ticked) {
  dialogs::DrawBevel(r, dc, {.fill = true});
  if (!ticked) return;
  dc.SelectPen(ui::Rgb(0, 0, 0), 2);
  int w = r.Width();
  dc.MoveTo(r.left + w / 4, r.top + w / 2);
  dc.LineTo(r.left + w / 2 - 1, r.bottom - w / 4 - 1);
  dc.LineTo(r.right - w / 4, r.top + w / 4);
  // Puts back a pen of default width, so that later lines on this dc are not drawn 2 thick.
  dc.SelectPen(ui::Rgb(0, 0, 0));
}

}  // namespace

// Takes from the height everything that is not a row: the border B at both ends, a heading row, a
// small row, and one and a half text heights for the header line. With H = 400, B = 20, TH = 16,
// SRH = 20 and HRH = 24, rows are 24 high and 292 / 24 gives 12. A window too short yields a
// negative count, clamped to 0; the cap of 20 also bounds the index into layout_.watchRows.
int WatchRowsThatFit(int H, int B, int TH, int SRH, int HRH) {
  int rowHeight = 3 * TH / 2;
  // A text height of 0 would otherwise divide by zero below.
  if (rowHeight < 1) return 0;
  int rows = (H - 2 * B - SRH - HRH - TH - TH / 2) / rowHeight;
  return std::clamp(rows, 0, 20);
}

// Draws the panel and records in layout_ each rectangle it used; ClickWatches tests clicks against
// those, so a change of geometry here moves the click targets too.
void CMainView::PaintWatches(ui::DC& dc, const ui::Rect& client, int B) {
  model::CWatch& watch = model::Watch();
  int W = client.Width(), H = client.Height();
  dc.SelectFont(ui::Font::DialogFont());
  int TH = dc.GetTextMetrics().height, W0 = dc.GetTextExtent("0").cx;
  int HRH = dialogs::Metrics().headingRowHeight, SRH = dialogs::Metrics().smallRowHeight;
  int R = 3 * B < H ? WatchRowsThatFit(H, B, TH, SRH, HRH) : 0;
  // Set ahead of the early return, so the model is told of 0 rows as well.
  watch.SetRowsShown(R);
  if (R < 1 || watch.GetPageCount() == 0) return;

  // Columns are measured in digit widths from the right edge: with W = 1000 and W0 = 8, captions
  // start at 480, values at 800, and the panel ends at 984.
  int X = W - 65 * W0, captionEnd = X + 40 * W0, right = W - 2 * W0;
  int rowsTop = B + HRH + TH + TH / 2, rowHeight = 3 * TH / 2;
  layout_.watchPanel = ui::Rect{X, rowsTop - TH / 2 - TH - 2, right, rowsTop + R * rowHeight + 1};

  // The header line with the page's name and the five buttons.
  ui::Rect header{X, rowsTop - TH / 2 - TH - 2, right, rowsTop - TH / 2};
  layout_.watchHeader = header;
  dialogs::DrawBevel(header, dc, {.fill = true, .blackOutline = true, .width = 2});
  std::string name;
  watch.GetPageName(name);
  dc.SetTextColor(kNavy);
  // The name stops half a text height short of the previous-page button, whose left edge is three
  // text heights before captionEnd.
  dc.DrawText(name, ui::Rect{X + 4, header.top, captionEnd - 7 * TH / 2, header.bottom}, ui::kDtRight | kOneLine | ui::kDtEndEllipsis);
  int top = header.top + (header.Height() - TH) / 2;
  auto box = [&](int rightEdge) { return ui::Rect{rightEdge - TH, top, rightEdge, top + TH}; };
  int pagesRight = W - 25 * W0 - TH / 2;
  layout_.nextPage = box(pagesRight);
  layout_.prevPage = box(pagesRight - TH - TH / 2);
  layout_.valuesBox = box(right - TH / 2);
  layout_.scrollDown = box(layout_.valuesBox.left - TH / 2);
  layout_.scrollUp = box(layout_.scrollDown.left - TH / 2);
  int page = watch.GetCurPage(), items = watch.GetItemCount(), first = watch.GetTop();
  ArrowButton(dc, layout_.prevPage, Arrow::kLeft, page > 0);
  ArrowButton(dc, layout_.nextPage, Arrow::kRight, page + 1 < watch.GetPageCount());
  ArrowButton(dc, layout_.scrollUp, Arrow::kUp, first > 0);
  // With 15 items and 12 rows the arrow is active at first = 0 and grey at first = 3, when the
  // last item shows.
  ArrowButton(dc, layout_.scrollDown, Arrow::kDown, first + R < items);
  CheckBox(dc, layout_.valuesBox, !hideValues_);

  // The rows: caption right-aligned in its column, the value at the right.
  int shown = std::clamp(items - first, 0, R);
  // Stored before the return below, so an empty page leaves ClickWatches no rows to test.
  layout_.watchRowCount = shown;
  if (shown == 0) return;
  ui::Rect rows{X, rowsTop, right, rowsTop + shown * rowHeight};
  dialogs::Skin().FillStyle(5, dc, rows);
  dialogs::DrawBevel(ui::Rect{rows.left - 1, rows.top - 1, rows.right + 1, rows.bottom + 1}, dc, {.sunken = true});
  dc.SelectPen(dialogs::Skin().GetTextColor(6));
  dc.SelectFont(ui::Font::DialogFont());
  dc.SetTextColor(ui::Rgb(0, 0, 0));
  for (int r = 0; r < shown; ++r) {
    int y = rowsTop + r * rowHeight;
    layout_.watchRows[r] = ui::Rect{X, y, right, y + rowHeight};
    if (r > 0) dc.MoveTo(X, y), dc.LineTo(right, y);
    std::string caption, value;
    watch.GetItemText(first + r, caption, value);
    dc.DrawText(caption, ui::Rect{X + W0, y, captionEnd - W0, y + rowHeight}, ui::kDtRight | kOneLine | ui::kDtEndEllipsis);
    if (!hideValues_) dc.DrawText(value, ui::Rect{captionEnd, y, right - W0, y + rowHeight}, ui::kDtRight | kOneLine);
  }
}

// True means the click fell in the panel and is used up, even where it hit no row.
bool CMainView::ClickWatches(int x, int y) {
  model::CWatch& watch = model::Watch();
  if (layout_.shortcuts || watch.GetPageCount() == 0 || !layout_.watchPanel.Contains(x, y)) return false;
  auto changed = [this] {
    if (hooks.invalidateWatches) hooks.invalidateWatches();
    else if (hooks.invalidate) hooks.invalidate();
  };
  // The buttons lie inside watchHeader, so they must be tested before it, or each click on them
  // would open the set editor.
  if (layout_.valuesBox.Contains(x, y)) hideValues_ = !hideValues_;
  else if (layout_.prevPage.Contains(x, y)) watch.PrevPage();
  else if (layout_.nextPage.Contains(x, y)) watch.NextPage();
  else if (layout_.scrollUp.Contains(x, y)) watch.ScrollUp();
  else if (layout_.scrollDown.Contains(x, y)) watch.ScrollDown();
  else if (layout_.watchHeader.Contains(x, y)) watch.EditSets(1);
  else {
    for (int r = 0; r < layout_.watchRowCount; ++r) {
      if (layout_.watchRows[r].Contains(x, y)) {
        watch.OpenItem(r);
        break;
      }
    }
    // Opening an item, or hitting blank panel space, skips the repaint that the other branches
    // request through changed().
    return true;
  }
  changed();
  return true;
}

}  // namespace shell
