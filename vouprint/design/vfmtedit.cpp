// The designer's changes to fields and loops of its working copy.
#include "vouprint/design/vfmtedit.h"

#include <utility>

namespace vouprint {

// These functions change the format's vectors in place and test the limit or index first, so a
// refused call leaves everything as it was. Adding, erasing or swapping can leave the section
// pointers and item numbers of the view's hit list stale, so Layout and BuildHits must run before
// the list is used again.
int AddField(VPrnSection& section) {
  if (int(section.texts.size()) >= VPrnSection::kMaxTexts) return 0;
  VPrnText t;
  t.xPos = 0;
  t.yPos = 0;
  t.width = 20;
  t.height = 1;
  t.text = "New Field";
  t.font.face = "Arial";
  t.font.size = 10;
  t.font.flags = 0;
  t.font.bgColor = -1;
  t.font.foreColor = 0;
  t.logoId = kLogoText;
  section.texts.push_back(std::move(t));
  return 1;
}

int DeleteField(VPrnSection& section, int item) {
  if (item < 0 || item >= int(section.texts.size())) return 0;
  section.texts.erase(section.texts.begin() + item);
  return 1;
}

int AddLoop(VPrnFmt& format) {
  if (int(format.surface.size()) >= VPrnFmt::kMaxSurface) return 0;
  VPrnSection s;
  s.height = 1;
  s.loopType = kLoopAccEnt;
  // Only a start value: VFmtView::Layout sets the top of each body section from its place in the
  // list.
  s.top = 0;
  format.surface.push_back(std::move(s));
  return 1;
}

int DeleteLoop(VPrnFmt& format, int body) {
  if (format.surface.size() < 2 || body < 0 || body >= int(format.surface.size())) return 0;
  format.surface.erase(format.surface.begin() + body);
  return 1;
}

int MoveLoop(VPrnFmt& format, int body, int dir) {
  const int other = body + dir;
  const int n = int(format.surface.size());
  if (body < 0 || body >= n || other < 0 || other >= n) return 0;
  // Whole sections change places. Layout can push the last one to the page bottom, so a swap can
  // change which one that is.
  std::swap(format.surface[size_t(body)], format.surface[size_t(other)]);
  return 1;
}

void MatchFooterHeights(VPrnFmt& format, const VPrnSection& edited) {
  // Compared by address, so a copy of a footer matches neither and nothing changes.
  if (&edited == &format.footer) format.footerLast.height = format.footer.height;
  if (&edited == &format.footerLast) format.footer.height = format.footerLast.height;
}

int VariableFlagsFor(const VPrnSection& section, bool isBody) {
  // Bits 1 and 2 are set for every text. An account loop makes it 7 and an item loop 11, while
  // other loops, headers and footers stay at 3.
  int flags = 3;
  if (!isBody) return flags;
  const int t = section.loopType;
  if (t == kLoopAccEnt || t == kLoopSundEnt || t == kLoopAccButFirst) flags += 4;
  if (t == kLoopItemEmt || t == kLoopItemsDr || t == kLoopItemsCr) flags += 8;
  return flags;
}

}  // namespace vouprint
