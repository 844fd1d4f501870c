// The browser print run: bands, sections, pages, row groups, rows, titles,
// totals, notes, and the header and footer bands on text printers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/values/amount.h"
#include "core/host/msgbox.h"
#include "printing/brprint.h"
#include "printing/report.h"
#include "printing/rvars.h"
#include "printing/textprn.h"

namespace printing {

// The band being printed is taken from band_, which RunPrint uses as its loop variable, so rows,
// titles and totals follow it without a parameter. Outside the table's range the list is empty,
// and callers simply loop over nothing.
const std::vector<int>& BrPrintRun::BandColumns() const {
  static const std::vector<int> none;
  const BandTable& t = layout_.Bands();
  return band_ >= 0 && band_ < t.count ? t.columns[size_t(band_)] : none;
}

// Depends on ctx_.page: the answer can change as soon as EndPage steps the page, so it is asked
// afresh after a page break rather than kept.
int BrPrintRun::LinesOnPage() const { return layout_.Metrics().LinesOnPage(ctx_); }

// Indexed by browser column, not by print column; a column without a slot yields 0.
double BrPrintRun::DebitTotal(int column) const {
  return column >= 0 && size_t(column) < debit_.size() ? debit_[size_t(column)] : 0;
}
double BrPrintRun::CreditTotal(int column) const {
  return column >= 0 && size_t(column) < credit_.size() ? credit_[size_t(column)] : 0;
}

int BrPrintRun::RunPrint() {
  if (f_.windows && (!opt_.target || layout_.Metrics().cpl <= 0)) {
    // A page printer that is missing (or no page output in this build).
    core::MsgBoxIdWarn(kMsgNoGraphicPrinter, f_.printer);
    return 0;
  }
  outputOn_ = false;
  pagesOut_ = 0;
  // The cached height belongs to the widths of an earlier run, and a new layout may have changed
  // them.
  heightRow_ = -1;
  // Lines held back at the foot of a page for closing the table. With totals that is four: a rule,
  // the totals, the balance and the bottom rule.
  reserve_ = src_.NoTotal() ? 2 : 4;
  const PageMetrics& m = layout_.Metrics();
  if (m.cpl < 1 || std::min(m.linesFirst, m.linesOther) <= reserve_) {
    // No room for a line or a character (a damaged format): nothing runs.
    core::MsgBoxIdWarn(kMsgPageTooSmall);
    return 0;
  }
  // The sums are indexed by browser column, so the highest index sets their size: printed columns
  // 0, 2 and 7 need 8 slots.
  int maxCol = 0;
  for (const PrnCol& c : cols_) maxCol = std::max(maxCol, c.column + 1);
  debit_.assign(size_t(maxCol), 0);
  credit_.assign(size_t(maxCol), 0);
  if (!StartOutput()) {
    if (!opt_.target || !opt_.target->Reported()) core::MsgBoxIdWarn(kMsgNoGraphicPrinter, f_.printer);
    return 0;
  }
  sectionOpen_ = false;
  // Each band walks the rows again from the first one, and the sums of its columns are gathered
  // during its own walk.
  band_ = 0;
  if (!opt_.letter && !cols_.empty()) {
    for (band_ = 0; band_ < layout_.Bands().count; ++band_) {
      if (opt_.preview && opt_.previewBand >= 0 && band_ != opt_.previewBand) {
        // Every band ends one sub-page further on.
        if (layout_.Bands().count > 1) ++ctx_.subPage;
        continue;
      }
      // With several sections the section rows open the pages themselves (see PrintRow); otherwise
      // the whole band is one section.
      if (src_.MultiSect())
        ctx_.page = 0;
      else
        StartSection(true);
      // The preview draws page 0 only: the rest of the band is not walked.
      for (int row = 0; row < src_.RowCount() && !(opt_.preview && ctx_.page > 0);) row += PrintRowGroup(row);
      // A section that closed itself in PrintRow did not step the sub-page, so the step is made
      // here; either way a band steps it once.
      if (sectionOpen_)
        EndSection(true);
      else if (layout_.Bands().count > 1)
        ++ctx_.subPage;
    }
  } else if (opt_.letter) {
    // The preview shows the first party's letter only.
    for (int row = 0; row < src_.RowCount() && !(opt_.preview && row > 0); ++row) {
      // Set before the section starts, because the header and notes of its first page are already
      // expanded from the context.
      ctx_.party = src_.RowParty(row);
      StartSection(true);
      EndSection(true);
    }
  }
  EndOutput();
  return 1;
}

// ---- sections and pages

void BrPrintRun::StartSection(bool resetPage) {
  if (resetPage) ctx_.page = 0;
  // Must precede StartPage, which prints the titles when this is set. In a browser of several
  // sections the titles wait for their own section row.
  titlesOpen_ = !src_.MultiSect();
  StartPage();
  ResetTotals();
  sectionOpen_ = true;
}

void BrPrintRun::EndSection(bool stepSubPage) {
  EndPage(true);
  if (stepSubPage && layout_.Bands().count > 1) ++ctx_.subPage;
  sectionOpen_ = false;
}

// A break within a section: the sums are not reset, so the closing page shows the totals so far,
// and titlesOpen_ survives to repeat the titles on the next page.
void BrPrintRun::Eject() {
  EndPage(false);
  StartPage();
}

void BrPrintRun::StartPage() {
  // Pages before the starting one are still laid out in full, with output off, so that page
  // numbers and running totals are right when it is reached. Once on, output stays on for the rest
  // of the run.
  if (band_ == opt_.startBand && ctx_.page == opt_.startPage) outputOn_ = true;
  curLine_ = 0;
  if (Drawing()) opt_.target->StartPage();
  MarginLines(layout_.Metrics().topLines);
  PrintHeader();
  // Left over from a heading row, so a section that runs on to another page repeats its heading
  // there; the section's end row clears it.
  if (!heading_.empty()) PrintNote(heading_);
  if (ctx_.page == 0 && !opt_.headerNote.empty()) PrintNote(opt_.headerNote);
  if (titlesOpen_ && !cols_.empty() && !opt_.letter) PrintTitles();
}

void BrPrintRun::EndPage(bool final) {
  const bool columns = !cols_.empty() && !opt_.letter;
  if (titlesOpen_ && !final) {
    if (columns) {
      while (curLine_ < LinesOnPage() - reserve_) {
        BeginLine(LineBars::kSubColumns);
        WriteLine();
      }
      PrintTotals();
    }
  } else {
    if (titlesOpen_) {
      if (columns) PrintTotals();
      // Cleared before the footer note: a note that does not fit ejects the page, and this keeps
      // the nested EndPage from printing the totals twice and the new page from getting titles.
      titlesOpen_ = false;
    }
    if (final && !opt_.footerNote.empty()) PrintNote(opt_.footerNote);
    while (curLine_ < LinesOnPage()) {
      BeginLine(LineBars::kNone);
      WriteLine();
    }
  }
  PrintFooter();
  MarginLines(layout_.Metrics().bottomLines);
  if (Drawing()) opt_.target->EndPage();
  // Stepped only after the footer and the target's EndPage, since the page's line count, its
  // header height and the preview's Drawing() all depend on the page number.
  ++ctx_.page;
  // Counting runs pass here too, which is how they get their result without writing anything.
  if (outputOn_ && !opt_.preview) ++pagesOut_;
  curLine_ = -1;
}

// Breaks the page unless n lines fit above the reserve, and returns 1 only when no break was
// needed. With 60 lines, 4 reserved and curLine_ at 50, six lines fit and seven start a new page.
// A block too tall for a following page causes no break, as it would not fit there either.
int BrPrintRun::EnsureLines(int n) {
  if (LinesOnPage() - reserve_ - curLine_ >= n) return 1;
  if (layout_.Metrics().linesOther - reserve_ >= n) Eject();
  return 0;
}

// ---- rows

int BrPrintRun::RowHeight(int row) const {
  // A row's height is asked for its group and again when it prints.
  if (row == heightRow_) return height_;
  int h = 1;
  std::string texts[3];
  // Measured over the columns of all bands, not just the current one, so a row is equally high in
  // each band and the bands' pages match when laid side by side.
  for (const PrnCol& c : cols_) {
    uint32_t flags = 0;
    src_.CellText(row, c.column, texts, flags);
    for (int s = 0; s < c.subCols && s < 3; ++s) h = std::max(h, int(WrapLines(texts[s], c.width).size()));
  }
  heightRow_ = row;
  height_ = h;
  return h;
}

// Rows chained by Continues are kept on one page: their heights are summed and the room is secured
// before the first one prints. Returns the rows consumed, at least 1, which is what moves
// RunPrint's loop forward.
int BrPrintRun::PrintRowGroup(int row) {
  int n = 0, height = 0;
  do {
    height += src_.SectionCode(row + n) >= 0 ? 1 : RowHeight(row + n);
    ++n;
  } while (src_.Continues(row + n - 1) && row + n < src_.RowCount());
  // A single line is left to PrintRow's own check, and so is a group that ends in a section row.
  if (height > 1 && src_.SectionCode(row + n - 1) < 0) EnsureLines(height);
  for (int i = 0; i < n; ++i) PrintRow(row + i);
  return n;
}

// Joins the first text of each column, over all bands, into one trimmed line cut to the page
// width. A row of blanks gives an empty string, which StartPage takes as no heading.
std::string BrPrintRun::RowText(int row) const {
  std::string text;
  std::string texts[3];
  for (const PrnCol& c : cols_) {
    uint32_t flags = 0;
    src_.CellText(row, c.column, texts, flags);
    text += texts[0] + ' ';
  }
  size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  text = text.substr(a, text.find_last_not_of(' ') - a + 1);
  if (int(text.size()) > cpl_) text.resize(size_t(std::max(0, cpl_)));
  return text;
}

void BrPrintRun::PrintRow(int row) {
  int code = src_.SectionCode(row);
  if (code >= 0) {
    switch (code) {
      case kSectionStart:
        if (opt_.sectionPerPage) {
          ctx_.party = src_.RowParty(row);
          // False keeps the page number counting through the sections of a band.
          if (!sectionOpen_) StartSection(false);
        } else {
          if (!sectionOpen_) StartSection(false);
          BeginLine(LineBars::kNone);
          WriteLine();
        }
        break;
      case kSectionHeading:
        ResetTotals();
        // Twelve lines leave room for more than the heading and the four title lines, so these do
        // not stand alone at the foot of a page.
        EnsureLines(12);
        // Assigned only after EnsureLines: a page started there would otherwise print the heading,
        // and the PrintNote below would print it again. titlesOpen_ is set late for the same
        // reason.
        heading_ = RowText(row);
        PrintNote(heading_);
        PrintTitles();
        titlesOpen_ = true;
        break;
      case kSectionTitles:
        ResetTotals();
        EnsureLines(12);
        PrintTitles();
        titlesOpen_ = true;
        break;
      case kSectionEnd:
        heading_.clear();
        PrintTotals();
        // The totals are out; left set, this would make the next EndPage print them again.
        titlesOpen_ = false;
        if (opt_.sectionPerPage) EndSection(false);
        break;
      default:
        break;
    }
    return;
  }
  int h = RowHeight(row);
  // Comes before the sums are updated, so that a page ended here shows totals without the row that
  // moves to the next page.
  EnsureLines(h);
  for (int i : BandColumns()) {
    const PrnCol& c = cols_[size_t(i)];
    if (!IsMoneyType(c.type)) continue;
    double value = 0;
    uint32_t flags = 0;
    src_.Cell(row, c.column, value, flags);
    if (!brflags::CountsInTotal(flags)) continue;
    // Credits are negative values and are summed with the sign turned: -250 adds 250 to the credit
    // side.
    if (core::AmtLt(value, 0, 4))
      credit_[size_t(c.column)] -= value;
    else
      debit_[size_t(c.column)] += value;
  }
  // Each cell's texts are read and wrapped once for all its lines.
  struct CellLines {
    uint32_t flags = 0;
    std::vector<std::string> pieces[3];
  };
  const std::vector<int>& band = BandColumns();
  std::vector<CellLines> cells(band.size());
  std::string texts[3];
  for (size_t b = 0; b < band.size(); ++b) {
    const PrnCol& c = cols_[size_t(band[b])];
    src_.CellText(row, c.column, texts, cells[b].flags);
    for (int s = 0; s < c.subCols && s < 3; ++s) cells[b].pieces[s] = WrapLines(texts[s], c.width);
  }
  color_ = f_.body.color;
  for (int k = 0; k < h; ++k) {
    // Shading follows the line's position on the page, not the row, so a row of two lines has one
    // of them shaded. It is filled first because the text is drawn over it.
    if (f_.altFill && curLine_ % 2 == 1) FillLines(0, 2, f_.attrs.altFill);
    BeginLine(LineBars::kSubColumns);
    for (size_t b = 0; b < band.size(); ++b) {
      const PrnCol& c = cols_[size_t(band[b])];
      if (cells[b].flags & brflags::kCellSeparator) {
        // Code 5 has the left and right arms, a horizontal line. The span less one leaves the
        // column's closing border in place: at width 10 with one sub-column, ten positions are
        // overwritten.
        for (int p = c.x; p < c.x + c.Span() - 1 && p < cpl_; ++p) line_[size_t(p)] = char(5);
        DrawRuleLine();
        continue;
      }
      bool right = src_.ColumnRight(c.column);
      uint8_t attr = (cells[b].flags & brflags::kCellBold) ? 2 : 0;
      for (int s = 0; s < c.subCols && s < 3; ++s) {
        const std::vector<std::string>& pieces = cells[b].pieces[s];
        // A cell with fewer pieces than the row has lines stays empty below its last piece.
        if (size_t(k) < pieces.size())
          PutCellText(c.x + (c.width + 1) * s, c.width, pieces[size_t(k)], {.attr = attr, .right = right});
      }
    }
    WriteLine();
  }
}

// ---- titles, totals, notes

void BrPrintRun::PrintTitles() {
  color_ = f_.attrs.titleColor;
  // In half lines: from the middle of the top rule, three lines down to the middle of the rule
  // under the titles.
  FillLines(1, 6, f_.attrs.titleBack);
  // Codes add up arms (1 left, 2 down, 4 right, 8 up): 6 is the top left corner, 7 a tee pointing
  // down, 3 the top right corner. Sub-columns get a plain 5, because the title spans them.
  BuildRuleLine(5, 6, 7, 5, 3);  // top
  DrawRuleLine();
  WriteLine();
  // Titles have two lines; further wrapped pieces are not printed.
  for (int t = 0; t < 2; ++t) {
    BeginLine(LineBars::kColumns);
    for (int i : BandColumns()) {
      const PrnCol& c = cols_[size_t(i)];
      std::string title = src_.ColumnTitle(c.column);
      bool right = src_.ColumnRight(c.column);
      uint32_t cf = src_.ColumnFlags(c.column);
      if (c.subCols == 1 && c.blank && c.title > c.width) {
        // An empty column narrowed below its title's word gives it up.
        if (t == 0) PutCellText(c.x, c.width, AbbreviatedTitle(title, c.width), {.right = right});
      } else if (c.subCols == 1) {
        std::vector<std::string> pieces = WrapLines(title, c.width);
        if (size_t(t) < pieces.size()) PutCellText(c.x, c.width, pieces[size_t(t)], {.right = right});
      } else if (t == 0) {
        // The title runs across the sub-columns and the borders between them: two of width 10 give
        // 21 characters.
        PutCellText(c.x, c.width * c.subCols + c.subCols - 1, title, {.right = right});
      } else if (cf & brflags::kColDrCr) {
        bool inOut = IsInOutType(c.type);
        // A sub-amount takes the first sub-column, so the two side captions move one to the right.
        int first = (cf & brflags::kColSubAmt) ? 1 : 0;
        PutCellText(c.x + (c.width + 1) * first, c.width, inOut ? "In" : "Debit", {.right = true});
        PutCellText(c.x + (c.width + 1) * (first + 1), c.width, inOut ? "Out" : "Credit", {.right = true});
      }
    }
    WriteLine();
  }
  // Here the sub-columns get 7, a tee pointing down, as their bars begin below this rule.
  BuildRuleLine(5, 14, 15, 7, 11);  // under the titles
  DrawRuleLine();
  WriteLine();
}

// Closes the table but leaves the sums untouched, so the same code serves the running totals at a
// page break and the final ones.
void BrPrintRun::PrintTotals() {
  if (src_.NoTotal()) {
    BuildRuleLine(5, 12, 13, 5, 9);
    DrawRuleLine();
    WriteLine();
    return;
  }
  color_ = f_.attrs.totalColor;
  FillLines(1, 6, f_.attrs.totalBack);
  // Code 13 ends the sub-column bars from above; the totals lines below carry only the columns'
  // bars.
  BuildRuleLine(5, 14, 15, 13, 11);  // above the totals
  DrawRuleLine();
  WriteLine();
  for (int line = 0; line < 2; ++line) {
    BeginLine(LineBars::kColumns);
    for (int i : BandColumns()) {
      const PrnCol& c = cols_[size_t(i)];
      if (!(src_.ColumnFlags(c.column) & brflags::kColTotal)) continue;
      std::string texts[3];
      src_.FormatAmtCell(c.column, DebitTotal(c.column), CreditTotal(c.column), texts, line);
      for (int s = 0; s < c.subCols && s < 3; ++s)
        if (!texts[s].empty()) PutCellText(c.x + (c.width + 1) * s, c.width, texts[s], {.right = true});
    }
    WriteLine();
  }
  BuildRuleLine(5, 12, 13, 5, 9);  // bottom
  DrawRuleLine();
  WriteLine();
}

void BrPrintRun::ResetTotals() {
  std::fill(debit_.begin(), debit_.end(), 0.0);
  std::fill(credit_.begin(), credit_.end(), 0.0);
}

void BrPrintRun::PrintNote(const std::string& text) {
  // The extra 2000 bytes are room for what the variables expand to.
  std::vector<char> buf(text.size() + 2000);
  ExpandRVars(ctx_, buf.data(), text.c_str(), buf.size());
  std::vector<std::string> lines = WrapLines(buf.data(), cpl_);
  int n = int(lines.size());
  if (curLine_ != 0 && curLine_ + n >= LinesOnPage()) Eject();
  // Asked again after a possible eject, for the new page; what still does not fit is cut.
  n = std::min(n, std::max(0, LinesOnPage() - curLine_));
  color_ = 0;
  for (int i = 0; i < n; ++i) {
    BeginLine(LineBars::kNone);
    PutCellText(0, cpl_, lines[size_t(i)], {.right = false});
    WriteLine();
  }
}

// ---- header and footer bands

void BrPrintRun::PrintHeader() {
  // The first page has its own header band 0 only when the format says so; otherwise band 1 serves
  // there as well.
  int band = ctx_.page > 0 ? 1 : f_.firstHeader ? 0 : 1;
  if (!f_.windows) {
    PrintBandText(band, layout_.Metrics().originY);
  } else if (Drawing()) {
    const PageMetrics& m = layout_.Metrics();
    // Runs from the centre of the first character cell to the centre of the last, where the
    // table's outer borders are drawn.
    opt_.target->Band(f_, band, m.originX + m.charW / 2, m.originY, m.charW * (cpl_ - 1), ctx_);
  }
}

void BrPrintRun::PrintFooter() {
  const PageMetrics& m = layout_.Metrics();
  if (!f_.windows) {
    // Placed from the page's full line count, not from curLine_, so the footer's position does not
    // depend on how far the page was filled.
    PrintBandText(2, m.originY + m.HeaderHeight(ctx_) + LinesOnPage() * m.lineH);
  } else if (Drawing()) {
    opt_.target->Band(f_, 2, m.originX + m.charW / 2, m.originY + m.HeaderHeight(ctx_) + LinesOnPage() * m.lineH,
                      m.charW * (cpl_ - 1), ctx_);
  }
}

void BrPrintRun::PrintBandText(int band, int top) {
  const Band& b = f_.bands[size_t(band)];
  const PageMetrics& m = layout_.Metrics();
  for (int l = 0; l < b.Used(); ++l) {
    BeginLine(LineBars::kNone);
    for (int cell = 0; cell < 3; ++cell) {
      std::string text;
      int attr = 0;
      int indent = GetBandCellText(f_, band, text, 2000, l, cell, ctx_, attr);
      if (Graphic()) {
        // The preview: the text padded by its indent, in the table width.
        if (!Drawing() || text.empty()) continue;
        std::string pad(size_t(std::abs(indent)), ' ');
        // The target aligns the text itself, so the indent becomes blanks: in front they push it
        // right, behind they push it left.
        text = indent > 0 ? pad + text : text + pad;
        opt_.target->Text(text, m.originX, top + l * m.lineH, cpl_ * m.charW, m.lineH, cell, 0);
        continue;
      }
      int len = int(text.size());
      // On an 80-character line a 10-character text starts at 35 when centred and at 70 when
      // right-aligned; an indent of -2 makes that 68.
      int start = cell == 0 ? indent : cell == 1 ? (cpl_ - len) / 2 + indent : cpl_ + indent - len;
      start = std::max(start, 0);
      for (int i = 0; i < len && start + i < cpl_; ++i) {
        line_[size_t(start + i)] = text[size_t(i)];
        lineAttr_[size_t(start + i)] = char(attr);
      }
    }
    // EndLine rather than WriteLine: band lines do not count among the page's table lines.
    EndLine();
  }
}

namespace {

// Words are measured up to this (a longer one breaks all the same).
constexpr size_t kMaxWord = 40;

// The longest word of a column's title.
int32_t TitleWord(const BrPrintSource& src, const PrnCol& c) {
  size_t word = 0, run = 0;
  for (char ch : src.ColumnTitle(c.column)) {
    run = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' ? 0 : run + 1;
    word = std::max(word, run);
  }
  return int32_t(std::min(word, kMaxWord));
}

// The longest word and the longest line of a text column's cells and title.
void MeasureTexts(const BrPrintSource& src, PrnCol& c) {
  size_t word = 0, longest = 0;
  auto measure = [&](const std::string& t) {
    size_t run = 0, line = 0;
    for (char ch : t) {
      const bool blank = ch == ' ' || ch == '\t';
      const bool end = ch == '\n' || ch == '\r';
      run = blank || end ? 0 : run + 1;
      line = end ? 0 : line + 1;
      word = std::max(word, run);
      longest = std::max(longest, line);
    }
  };
  measure(src.ColumnTitle(c.column));
  std::string texts[3];
  // Stands until some cell shows more than blanks; the title does not count as a value.
  c.blank = true;
  for (int row = 0; row < src.RowCount(); ++row) {
    uint32_t flags = 0;
    src.CellText(row, c.column, texts, flags);
    for (const std::string& t : texts) {
      measure(t);
      if (t.find_first_not_of(" \t") != std::string::npos) c.blank = false;
    }
  }
  c.word = int32_t(std::min(word, kMaxWord));
  c.longest = int32_t(std::min(longest, size_t(kMaxPrintWidth)));
  c.title = TitleWord(src, c);
}

}  // namespace

void MeasureKeptWidths(const BrPrintSource& src, std::vector<PrnCol>& cols) {
  // No value is longer than this (the widest amount text is some 30).
  constexpr size_t kMaxKeep = 64;
  for (PrnCol& c : cols) {
    c.keep = c.word = c.longest = c.title = 0;
    c.blank = false;
    if (PrintsText(c.type)) {
      MeasureTexts(src, c);
      continue;
    }
    c.word = c.title = TitleWord(src, c);
    // The conditions under which totals are gathered and printed for a column; without them only
    // the rows decide the width.
    const bool totalled = !src.NoTotal() && IsMoneyType(c.type) && (src.ColumnFlags(c.column) & brflags::kColTotal);
    size_t widest = 0;
    double debit = 0, credit = 0;
    std::string texts[3];
    for (int row = 0; row < src.RowCount(); ++row) {
      uint32_t flags = 0;
      src.CellText(row, c.column, texts, flags);
      for (const std::string& t : texts) widest = std::max(widest, t.size());
      if (!totalled) continue;
      double value = 0;
      src.Cell(row, c.column, value, flags);
      // The same selection and split by sign as in PrintRow, so that the widths measured are those
      // of the totals that get printed.
      if (!brflags::CountsInTotal(flags)) continue;
      if (core::AmtLt(value, 0, 4)) credit -= value;
      else debit += value;
    }
    // The net total, and each side's total alone: a page's carried running
    // total lies between them and is never wider.
    const double sides[][2] = {{debit, credit}, {debit, 0}, {0, credit}};
    for (int line = 0; totalled && line < 2; ++line)
      for (const auto& side : sides) {
        src.FormatAmtCell(c.column, side[0], side[1], texts, line);
        for (const std::string& t : texts) widest = std::max(widest, t.size());
      }
    c.keep = int32_t(std::min(widest, kMaxKeep));
  }
}

}  // namespace printing
