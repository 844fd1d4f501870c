// Browser print layout: page metrics, column bands, compression, Fit in Page.
#include "printing/brlayout.h"

#include <algorithm>

#include "printing/brprint.h"

namespace printing {

int PrnSubColumns(int type, uint32_t flags) {
  int n = 1;
  if (IsSidedAmountType(type) && (flags & brflags::kColDrCr)) ++n;
  if (TakesSubAmount(type) && (flags & brflags::kColSubAmt)) ++n;
  return n;
}

void TextPageMetrics510(const StatnFormat& f, bool compressed, PageMetrics& m) {
  m = PageMetrics{};
  m.resX = m.resY = 510;
  m.lineH = 85;
  m.charW = compressed ? 30 : 51;
  // A page of 1 to 499 characters (the 500-character row) by 1 to 1,000
  // lines with margins inside it is what a format holds; anything else is
  // damaged and has no room, never an overflow or endless blank lines.
  const bool usable = f.width >= 1 && f.width <= 499 && f.height >= 1 && f.height <= kMaxStatnLines &&
                      f.left >= 0 && f.right >= 0 && f.left <= f.width * 10 && f.right <= f.width * 10 &&
                      f.top >= 0 && f.bottom >= 0 && f.top <= f.height * 100 / 6 &&
                      f.bottom <= f.height * 100 / 6;
  if (!usable) {
    FinishPageMetrics(m);  // no characters and no lines
    return;
  }
  m.pageW = f.width * 51;
  m.pageH = f.height * 85;
  m.areaW = m.pageW;
  m.areaH = m.pageH;
  m.topLines = (f.top * 510 / 100 + 84) / 85;
  m.bottomLines = (f.bottom * 510 / 100 + 84) / 85;
  m.leftChars = (f.left * 510 / 100 + m.charW - 1) / m.charW;
  m.rightChars = (f.right * 510 / 100 + m.charW - 1) / m.charW;
  m.originX = m.leftChars * m.charW;
  m.originY = m.topLines * 85;
  m.footerH = f.bands[2].Used() * 85;
  m.headerH = f.bands[1].Used() * 85;
  m.firstHeaderH = (f.firstHeader ? f.bands[0].Used() : f.bands[1].Used()) * 85;
  m.printW = m.pageW - (m.leftChars + m.rightChars) * m.charW;
  m.printH = m.pageH - (m.topLines + m.bottomLines) * 85;
  FinishPageMetrics(m);
}

void FinishPageMetrics(PageMetrics& m) {
  if (m.charW <= 0 || m.lineH <= 0) {
    m.cpl = m.linesFirst = m.linesOther = 0;
    return;
  }
  m.cpl = m.printW / m.charW;
  m.linesFirst = (m.printH - m.footerH - m.firstHeaderH) / m.lineH;
  m.linesOther = (m.printH - m.footerH - m.headerH) / m.lineH;
}

namespace {

void KeepWidthsInRange(std::vector<PrnCol>& cols) {
  for (PrnCol& c : cols) c.width = std::clamp<int32_t>(c.width, 0, kMaxPrintWidth);
}

}  // namespace

void LayoutBands(const PageMetrics& m, std::vector<PrnCol>& cols, bool canCompress, BandTable& bands) {
  bands = BandTable{};
  KeepWidthsInRange(cols);
  const int x0 = 1;
  int band = 0, x = x0;
  size_t i = 0;
  while (i < cols.size() && band < BandTable::kMaxBands) {
    PrnCol& c = cols[i];
    std::vector<int>& in = bands.columns[size_t(band)];
    if (x + c.Span() <= m.cpl && int(in.size()) < BandTable::kMaxColumns) {
      c.x = x;
      in.push_back(int(i));
      x += c.Span();
      ++i;
      continue;
    }
    if (in.empty() && !canCompress) {
      // One column wider than the line stands alone, cut to fit.
      c.x = x;
      c.width = std::max(0, (m.cpl - x - c.subCols) / std::max(1, c.subCols));
      in.push_back(int(i));
      ++i;
    }
    x = x0;
    if (i < cols.size()) ++band;
  }
  bands.count = std::min(band + 1, int(BandTable::kMaxBands));
}

bool PrintsText(int type) { return type == kColTypeText || NamesMaster(type) || type == kColTypeRemark; }

namespace {

// What Fit in Page keeps whole, from the most to the least: kAllButBlank
// keeps every word but the title of a text column with no value.
enum class Words { kAll, kAllButBlank, kTitles, kTexts, kNone };

// The width a text column with no value keeps when it gives up its title;
// narrower, down to kLeastBlank, only where the other words need it.
constexpr int32_t kBlankFloor = 5, kLeastBlank = 3;

// The least width Fit in Page gives a column keeping `words` whole: text
// columns their longest word (kAll, kTexts), their title's (kTitles), else
// only 5 characters; number columns their widest value and, with kAll or
// kTitles, their title's longest word.
int32_t WidthFloor(const PrnCol& c, Words words, int32_t blankFloor) {
  // A text column printing nothing but its title is the first to give it up.
  if (c.blank && words != Words::kAll) return words == Words::kAllButBlank ? blankFloor : kBlankFloor;
  if (words == Words::kAllButBlank) words = Words::kAll;
  const int32_t word = std::min(c.word, kMaxPrintWidth);
  if (c.keep > 0) return std::min(words == Words::kAll || words == Words::kTitles ? std::max(c.keep, word) : c.keep,
                                  kMaxPrintWidth);
  if (words == Words::kTitles) return std::max(5, std::min(c.title, kMaxPrintWidth));
  return std::max(5, words == Words::kAll || words == Words::kTexts ? word : 0);
}

// Raises the floors of the number columns (`numbers`) or the text columns
// narrower than their longest word to that word, out of the `n` characters
// left, the smallest shortfall first, so the most columns come out whole.
// Texts of one word a cell (voucher numbers, codes) come before texts that
// wrap: a number broken reads as two, a name broken inside a word still
// reads.
void GrowToWords(const std::vector<PrnCol>& cols, std::vector<int32_t>& floors, bool numbers, int& n) {
  std::vector<size_t> cut;
  for (size_t i = 0; i < cols.size(); ++i)
    if ((cols[i].keep > 0) == numbers && std::min(cols[i].word, kMaxPrintWidth) > floors[i]) cut.push_back(i);
  auto need = [&](size_t i) { return (std::min(cols[i].word, kMaxPrintWidth) - floors[i]) * cols[i].subCols; };
  auto wraps = [&](size_t i) { return cols[i].longest > cols[i].word; };
  std::stable_sort(cut.begin(), cut.end(), [&](size_t a, size_t b) {
    return wraps(a) != wraps(b) ? wraps(b) : need(a) < need(b);
  });
  for (size_t i : cut) {
    if (need(i) > n) continue;
    n -= need(i);
    floors[i] = std::min(cols[i].word, kMaxPrintWidth);
  }
}

// Fit in Page keeping `words` whole (WidthFloor); what the floors leave
// makes the other words whole first: the texts' where the numbers' titles
// are kept (kTitles), the numbers' titles where the texts' words are
// (kTexts): "Days" over values of 2 digits would print "D-" / "a-".
// Returns the characters left over (< 0: too wide).
int FitWidths(int cpl, std::vector<PrnCol>& cols, Words words, int32_t blankFloor = kBlankFloor) {
  std::vector<int32_t> floors(cols.size());
  int n = cpl - 1, texts = 0, spare = n;
  for (size_t i = 0; i < cols.size(); ++i) {
    floors[i] = WidthFloor(cols[i], words, blankFloor);
    spare -= (floors[i] + 1) * cols[i].subCols;
    if (cols[i].keep == 0) texts += cols[i].Span();
  }
  if (words == Words::kTitles || words == Words::kTexts) GrowToWords(cols, floors, words == Words::kTexts, spare);
  // Numbers take their floor; texts share the rest in proportion to their
  // widths.
  for (size_t i = 0; i < cols.size(); ++i) {
    if (cols[i].keep == 0) continue;
    cols[i].width = floors[i];
    n -= cols[i].Span();
  }
  const double ratio = texts > 0 ? double(std::max(n, 0)) / texts : 0;
  for (size_t i = 0; i < cols.size(); ++i) {
    PrnCol& c = cols[i];
    if (c.keep > 0) continue;
    // No more than its longest text (title included) where it was
    // measured: an empty column kept its defined width's share.
    const int share = int(c.width * ratio);
    c.width = std::max(floors[i], c.longest > 0 ? std::min(share, c.longest) : share);
    n -= c.Span();
  }
  // Too wide still: a character at a time from each text above its floor.
  for (bool changed = true; n < 0 && changed;) {
    changed = false;
    for (size_t i = 0; i < cols.size() && n < 0; ++i) {
      PrnCol& c = cols[i];
      if (c.keep == 0 && c.width > floors[i]) {
        --c.width;
        n += c.subCols;
        changed = true;
      }
    }
  }
  // Room left: first to the texts that would wrap, up to their longest
  // text, then to the first column.
  for (PrnCol& c : cols) {
    if (n <= 0) break;
    if (c.keep > 0 || c.longest <= c.width) continue;
    const int grow = std::min(n / c.subCols, c.longest - c.width);
    c.width += grow;
    n -= grow * c.subCols;
  }
  for (PrnCol& c : cols) {
    if (n <= 0) break;
    const int grow = n / c.subCols;
    c.width += grow;
    n -= grow * c.subCols;
  }
  return n;
}

}  // namespace

bool FitInPage(int cpl, std::vector<PrnCol>& cols) {
  if (cols.empty() || cpl <= 0) return true;
  KeepWidthsInRange(cols);
  const std::vector<PrnCol> asGiven = cols;
  if (FitWidths(cpl, cols, Words::kAll) >= 0) return true;
  // The words do not fit side by side: first the title of a text column
  // with no value gives way (it prints nothing else), narrowed no more than
  // the other words need; then the numbers' titles may break (those grow
  // back where the texts' words leave room), then the texts' words other
  // than their titles (a name broken inside its words no longer reads).
  for (int32_t blank = kBlankFloor; blank >= kLeastBlank; --blank) {
    cols = asGiven;
    if (FitWidths(cpl, cols, Words::kAllButBlank, blank) >= 0) return true;
  }
  for (Words words : {Words::kTexts, Words::kTitles}) {
    cols = asGiven;
    if (FitWidths(cpl, cols, words) >= 0) return true;
  }
  cols = asGiven;
  return FitWidths(cpl, cols, Words::kNone) >= 0;
}

bool BrLayout::ComputePageMetrics(PageMetrics& m) const {
  if (!f_.windows) {
    TextPageMetrics510(f_, compressed_, m);
    return true;
  }
  m = PageMetrics{};
  return measurePage && measurePage(f_, m);
}

void BrLayout::Layout() {
  ComputePageMetrics(metrics_);
  LayoutBands(metrics_, cols_, CanCompress(), bands_);
}

int BrLayout::CompressOff() {
  if (f_.windows || !compressed_ || f_.alwaysCompressed) return 0;
  compressed_ = false;
  return 1;
}

int BrLayout::CompressOn() {
  if (f_.windows || compressed_ || !f_.compressWider) return 0;
  compressed_ = true;
  return 1;
}

bool BrLayout::CanCompress() const { return !f_.windows && !compressed_ && f_.compressWider; }

void BrLayout::Relayout() {
  CompressOff();
  Layout();
  if (bands_.count > 1 && CompressOn()) Layout();
  border_ = f_.border;
}

int BrLayout::OnFitInPage() {
  const bool fits = FitInPage(metrics_.cpl, cols_);
  Relayout();
  return fits ? 1 : 0;
}

}  // namespace printing
