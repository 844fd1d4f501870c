// The report printer's lines: columns, the kinds of line on a text printer
// (rule characters, printer codes, the view file's fixed records), header
// and footer bands as text rows, and the delivery of the text output.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "printing/band_text.h"
#include "printing/report.h"
#include "printing/report_page.h"
#include "printing/textprn.h"
#include "printing/wordwrap.h"

namespace printing {
namespace {

// `s` cut or padded with blanks to `width`, padded on the left when right-aligned.
std::string Fit(const std::string& s, int width, bool right) {
  // A width of zero or less gives an empty cell here, so the size_t conversions below never see a
  // negative number.
  if (width <= 0) return "";
  if (int(s.size()) >= width) return s.substr(0, size_t(width));
  std::string pad(size_t(width) - s.size(), ' ');
  return right ? pad + s : s + pad;
}

}  // namespace

// Picks one line-drawing byte from the row of the current style; the mask keeps the junction
// inside 0 to 15. In this code R(5) fills horizontal rules and R(10) stands between cells.
char CReport::R(int junction) const { return char(kLineChars[style_][junction & 15]); }

// Every byte of the text output goes through here, to the view file or to the spool file. Once
// textOut_ is false, or when the target is not open, bytes are dropped without a message, so
// callers need no test of their own.
void CReport::Put(const std::string& bytes) {
  if (!textOut_ || bytes.empty()) return;
  if (view_) {
    if (viewFile_) std::fwrite(bytes.data(), 1, bytes.size(), viewFile_);
  } else {
    if (spool_) spool_->Write(bytes);
  }
}

// Starts one physical line and counts it. A view record gets only its leading byte, since printer
// codes would spoil its fixed length. A printer line gets print mode, economy spacing, margin
// blanks and then attributes, so an attribute turned on here begins after the margin.
void CReport::NewTextLine() {
  ++linesWritten_;
  lineChars_ = 0;
  if (view_) {
    Put(char(0xB3));
    return;
  }
  if (compressed_) Put(PrnCodeBytes(cur_->make, kCondOn, false));
  if (cur_->economy) Put(PrnEconomyBytes(cur_->make));
  Put(std::string(size_t(std::max(0, leftChars_)), ' '));
  if (lineAttr_ >= 0) SetAttr(uint8_t(lineAttr_));
  // The line attribute is used once. Further lines of a wrapped text send nothing new and keep the
  // state SetAttr left in the printer.
  lineAttr_ = -1;
}

// Callers must set lineChars_ to the characters they put since NewTextLine, because the padding of
// a view record is worked out from it. With cpl_ 80 and 30 characters written, 1 + 30 + 50 + 1
// gives 82 bytes, the cpl_ + 2 that FinishText passes to showView.
void CReport::EndTextLine() {
  if (view_) {
    Put(std::string(size_t(std::max(0, cpl_ - lineChars_)), ' ') + char(0xDB));
    return;
  }
  Put("\r\n");
}

void CReport::BlankTextLine() {
  NewTextLine();
  EndTextLine();
}

// Sends codes only for attributes that differ from those already on, which attrs_ remembers. With
// bold on and only underline wanted, it sends bold off, then underline on, and leaves attrs_ at 2.
void CReport::SetAttr(uint8_t attr) {
  struct Item { uint8_t want, bit; int on, off; };
  const Item items[] = {{kRptAttrBold, 1, kBoldOn, kBoldOff},
                        {kRptAttrUnderline, 2, kUnderOn, kUnderOff},
                        {kRptAttrItalic, 8, kItalicOn, kItalicOff}};
  for (const Item& i : items) {
    bool want = (attr & i.want) != 0, have = (attrs_ & i.bit) != 0;
    if (want == have) continue;
    Put(PrnCodeBytes(cur_->make, want ? i.on : i.off, compressed_));
    attrs_ = uint8_t(want ? attrs_ | i.bit : attrs_ & ~i.bit);
  }
}

void CReport::PrintHeader() {
  headerDone_ = true;
  // The first header band is used only on page 0 and only when it exists; a count of -1 there
  // means the ordinary header heads that page too.
  int band = ctx_.page != 0 || cur_->bands[RptFormat::kFirstHeader].count == -1 ? RptFormat::kHeader
                                                                                 : RptFormat::kFirstHeader;
  if (page_) {
    page_->PrintHeader(*this);
    return;
  }
  if (view_) {
    // The top frame of the view is a record of the same cpl_ + 2 bytes as the others. It does not
    // pass through NewTextLine, so it is counted by hand below.
    std::string rec(size_t(cpl_ + 2), char(0xC4));
    rec.front() = char(0xDA);
    rec.back() = char(0xBF);
    Put(rec);
    ++linesWritten_;
  }
  PrintTextBand(band, true, 0);
}

// A header has its margin lines above the band, a footer has them below. minLines fills a short
// band up to a fixed height: a one-line footer with minLines 3 gets two blank lines before the
// bottom margin.
void CReport::PrintTextBand(int band, bool header, int minLines) {
  if (header)
    for (int i = 0; i < topLines_; ++i) BlankTextLine();
  const Band& b = cur_->bands[size_t(band)];
  int width = std::min(cpl_, 499);
  int printed = 0;
  for (int i = 0; i < b.Used(); ++i, ++printed) {
    TextRow row = BandLineText(b.lines[size_t(i)], ctx_, width, compressed_);
    NewTextLine();
    for (size_t c = 0; c < row.text.size(); ++c) {
      uint8_t a = row.attrs[c];
      // Attributes come per character and are translated from band bits to report bits. SetAttr
      // sends nothing while they stay the same, so a run of equal characters costs one change.
      if (!view_)
        SetAttr(uint8_t(((a & kAttrBold) ? kRptAttrBold : 0) | ((a & kAttrItalic) ? kRptAttrItalic : 0) |
                        ((a & kAttrUnderline) ? kRptAttrUnderline : 0)));
      Put(row.text[c]);
    }
    lineChars_ = int(row.text.size());
    EndTextLine();
  }
  for (; printed < minLines; ++printed) BlankTextLine();
  if (!header)
    for (int i = 0; i < bottomLines_; ++i) BlankTextLine();
}

// Keeps the caller's array, not a copy, and writes widths into it, so the array must live as long
// as lines are written. A null format leaves the current one in force.
void CReport::SetColumns(RptColumn* columns, int count, RptFormat* format) {
  if (format) cur_ = format;
  cols_ = columns;
  colCount_ = columns ? std::max(0, count) : 0;
  totalWidth_ = 0;
  for (int i = 0; i < colCount_; ++i) {
    // A negative width prints nothing; no column is wider than the 500-character row.
    cols_[i].width = std::clamp(cols_[i].width, 0, 500);
    // dataWidth keeps the width before stretching. WriteTextCells cuts the line's text by it,
    // while the cell is printed in the possibly larger width.
    cols_[i].dataWidth = cols_[i].width;
    totalWidth_ += cols_[i].width + 1;
  }
  if (!cur_ || !(cur_->flags & kRfFitWidth) || colCount_ == 0) return;
  // Hands out the spare characters one at a time from the left, round and round. The total holds
  // one separator per column, and the left edge needs one more, hence cpl_ - 1. Widths 10 and 20
  // with cpl_ 40 start at 32 and become 14 and 23, total 39.
  for (int i = 0; totalWidth_ < cpl_ - 1; i = (i + 1) % colCount_) {
    ++cols_[i].width;
    ++totalWidth_;
  }
}

// Returns the body lines used and adds them to curLine_; 0 means nothing was written, as before
// the report is started. The header is printed on demand by the first line that needs it.
int CReport::WriteLine(const std::string& text, int kind, const uint8_t* attrs, int flags) {
  if (!started_ || !cur_) return 0;
  if (cur_->windows) {
    if (!page_) return 0;
    if (!headerDone_) PrintHeader();
    int used = page_->WriteLine(*this, text, kind, flags);
    curLine_ += used;
    return used;
  }
  if (!textOut_) return 0;
  // The header must go out before lineAttr_ is set, or its first line would use up the attributes
  // meant for this one.
  if (!headerDone_) PrintHeader();
  // Without an attribute array the flags' low byte sets the line's
  // attributes, sent after the new line's codes and margin.
  lineAttr_ = !attrs && !view_ ? flags & 0xFF : -1;
  int used = 0;
  WriteTextKind(text, kind, attrs, flags, used);
  curLine_ += used;
  return used;
}

void CReport::PutTextRow(const std::string& s) {
  NewTextLine();
  // Only view rows are cut to the line length, because a longer one would shift every record after
  // it.
  std::string out = view_ ? s.substr(0, size_t(std::max(0, cpl_))) : s;
  Put(out);
  lineChars_ = int(out.size());
  EndTextLine();
}

// Builds a rule with one junction after each column. With lastOnlyWithTwo set, a single column
// ends in the `between` junction instead of the `last` one.
void CReport::TextRule(int first, int between, int last, bool lastOnlyWithTwo) {
  std::string s(1, R(first));
  for (int i = 0; i < colCount_; ++i) {
    s.append(size_t(cols_[i].width), R(5));
    bool isLast = i == colCount_ - 1;
    s += isLast && (!lastOnlyWithTwo || colCount_ >= 2) ? R(last) : R(between);
  }
  // Without horizontal lines the rule becomes a row of blanks, so it still takes its line and the
  // line counts hold.
  if (!(cur_->flags & kRfHorzLines)) s.assign(s.size(), ' ');
  PutTextRow(s);
}

// Wraps the columns that carry their own text and sets `lines` to the tallest of them, at least 1.
// Rows other than data rows ignore own text.
std::vector<std::vector<std::string>> CReport::OwnCellLines(int kind, int& lines) const {
  lines = 1;
  std::vector<std::vector<std::string>> own(static_cast<size_t>(colCount_));
  if (kind != kLineData) return own;
  for (int i = 0; i < colCount_; ++i)
    if (cols_[i].hasOwn) {
      own[size_t(i)] = WrapText(cols_[i].own, cols_[i].width, false);
      lines = std::max(lines, int(own[size_t(i)].size()));
    }
  return own;
}

int CReport::WriteTextCells(const std::string& text, int kind, const uint8_t* attrs) {
  int lines = 1;
  const std::vector<std::vector<std::string>> own = OwnCellLines(kind, lines);
  for (int l = 0; l < lines; ++l) {
    NewTextLine();
    std::string visible(1, R(10));
    Put(R(10));
    size_t at = 0;
    for (int i = 0; i < colCount_; ++i) {
      const RptColumn& c = cols_[i];
      std::string piece;
      if (kind == kLineData && c.hasOwn) {
        // Own text supplies a piece for each physical line; text cut from the row appears on the
        // first line only, and the cell is blank below it.
        if (size_t(l) < own[size_t(i)].size()) piece = own[size_t(i)][size_t(l)];
      } else if (l == 0 && at < text.size()) {
        piece = text.substr(at, size_t(std::max(0, c.dataWidth)));
      }
      // The position moves on for own-text columns too, so the row's text must hold a slot for
      // them.
      at += size_t(std::max(0, c.dataWidth));
      std::replace(piece.begin(), piece.end(), char(0xFA), ' ');
      // The right border belongs to the cell, so on a printer it takes the attributes of the
      // column to its left.
      std::string cell = Fit(piece, c.width, c.right != 0) + R(10);
      if (attrs && !view_) SetAttr(attrs[i]);
      if (view_) {
        int room = std::max(0, cpl_ - int(visible.size()));
        cell = cell.substr(0, std::min(cell.size(), size_t(room)));
      }
      Put(cell);
      visible += cell;
    }
    lineChars_ = int(std::min(visible.size(), size_t(std::max(0, cpl_))));
    EndTextLine();
  }
  return lines;
}

// Writes a rule, two title rows and a rule, the four lines WriteTextKind reports for titles.
void CReport::WriteTextTitles() {
  altCount_ = 0;
  TextRule(6, 7, 3, false);
  // The separator after column `k`: none inside a group of columns.
  auto sepAfter = [&](int k) {
    bool last = k == colCount_ - 1;
    return cols_[k].group == 0 || cols_[k].group == 4 || last || cols_[k + 1].group == 0 ? R(10) : ' ';
  };
  for (int t = 0; t < 2; ++t) {
    std::string s(1, R(10));
    for (int i = 0; i < colCount_; ++i) {
      const RptColumn& c = cols_[i];
      if (c.group == 0) {
        std::vector<std::string> p = WrapText(c.title, c.width, false);
        // A title that needs three lines or more is wrapped again in the other mode, and if that
        // fails is cut at the column width into two pieces; Fit drops what the second cannot hold.
        if (p.size() >= 3) p = WrapText(c.title, c.width, true);
        if (p.size() >= 3) p = {c.title.substr(0, size_t(c.width)),
                                c.title.size() > size_t(c.width) ? c.title.substr(size_t(c.width)) : ""};
        s += Fit(size_t(t) < p.size() ? p[size_t(t)] : "", c.width, c.right != 0);
      } else if (t == 0 && (c.group == 1 || c.group == 2)) {
        // A group title spans two columns when it starts at group 2 or when group 4 follows
        // directly, else three, but never past the last column. The width assumes columns as wide
        // as the first: three of 12 give 12 * 3 + 2 = 38.
        int span = c.group == 2 || (i + 1 < colCount_ && cols_[i + 1].group == 4) ? 2 : 3;
        span = std::min(span, colCount_ - i);
        s += Fit(c.title, c.width * span + span - 1, true);
        // Skips the spanned columns, so sepAfter looks at the last one of the span.
        i += span - 1;
      } else {
        const char* word = t == 1 && c.group == 2 ? "Debit" : t == 1 && c.group == 3 ? "Credit" : "";
        s += Fit(word, c.width, true);
      }
      s += sepAfter(i);
    }
    PutTextRow(s);
  }
  TextRule(14, 15, 11, false);
}

void CReport::WriteTextLine(const std::string& text, int flags) {
  std::string s(size_t(std::max(0, cpl_)), ' ');
  // Position 1 leaves a blank at the left edge. With cpl_ 80 and 10 characters, right alignment
  // starts at 69 and centring at 35; a text of 78 or more starts at 1 and is cut at the line end.
  int len = int(text.size()), at = 1;
  if (len < cpl_ - 2) {
    if (flags & kLineRight) at = cpl_ - 1 - len;
    else if (flags & kLineCentre) at = 1 + (cpl_ - 2 - len) / 2;
  }
  if (at < int(s.size())) s.replace(size_t(at), std::min(text.size(), s.size() - size_t(at)), text, 0);
  PutTextRow(s);
}

// `used` must equal the body lines really written, since WriteLine moves curLine_ by it. An
// unknown kind writes nothing and leaves it at 0.
void CReport::WriteTextKind(const std::string& text, int kind, const uint8_t* attrs, int flags, int& used) {
  switch (kind) {
    case kLineData:
    case kLineTotals:
      used = WriteTextCells(text, kind, attrs);
      return;
    case kLineRuleAboveTotals:
      TextRule(14, 15, 11, true);
      used = 1;
      return;
    case kLineRuleBelowTotals:
    case kLineRule:
      TextRule(12, 13, 9, true);
      used = 1;
      return;
    case kLineTitles:
      WriteTextTitles();
      used = 4;
      return;
    case kLineWrapped: {
      const int w = cpl_ - 2;
      for (const std::string& piece : WrapParagraphs(text, w)) {
        PutTextRow(Fit(piece, w, false));
        ++used;
      }
      return;
    }
    case kLineText:
      WriteTextLine(text, flags);
      used = 1;
      return;
    default:
      return;
  }
}

// Ends the output once: the view file is closed before it is shown, and the spool file is closed
// before it is read back for the user.
void CReport::FinishText() {
  if (view_) {
    if (viewFile_) {
      std::fclose(viewFile_);
      viewFile_ = nullptr;
      if (showView && textOut_) showView(ViewFilePath(), cpl_ + 2, linesWritten_);
    }
    textOut_ = false;
    return;
  }
  if (!spool_) return;
  // Taking the spool out of the member makes a second call return at the test above.
  std::unique_ptr<SpoolFile> spool = std::move(spool_);
  if (spool->Path().empty()) return;
  // textOut_ is read before it is cleared: a report whose output was already off has its file
  // removed without a warning.
  const bool closed = spool->Close() == 1, used = textOut_;
  textOut_ = false;
  std::string path = spool->Path();
  if (!closed || !used) {
    plat::RemoveFile(path);
    // The disk did not take it whole: nothing half is printed, and the user is told.
    if (used) core::MsgBoxIdWarn(kMsgNoSpoolFile, plat::JoinPath(programFolder, "report"));
    return;
  }
  // The user sees (and may change) the text before it is printed; Cancel
  // prints nothing. Untouched bytes are sent as they are.
  std::string original;
  {
    std::ifstream in(path, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string text = original;
  if (!core::GetHost().ShowNotes("KORVO - Report", text, true)) {
    plat::RemoveFile(path);
    return;
  }
  if (text != original) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
  }
  SendSpoolFile(path, LoadTextPrinterTarget(programFolder));
}

}  // namespace printing
