// Browser print output on text printers: the line buffer with its junction
// codes, rule lines, cells, control strings and the spool file.
#include <algorithm>

#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "printing/brprint.h"
#include "printing/textprn.h"

namespace printing {
namespace {

// A junction code's character in a border style; style 4 draws no lines.
char JunctionChar(int style, int code) {
  if (style < 0 || style >= kLineStyleCount) return ' ';
  return char(kLineChars[style][code & 15]);
}

// Control slots: 0 compressed on, 1 off, 2 bold on, 3 off, from the
// printer type's row of the control strings.
constexpr int kSlotCodes[4] = {kCondOn, kCondOff, kBoldOn, kBoldOff};

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width < 1) width = 1;
  // Most cells fit on one line: no wrapping needed (trailing blanks dropped as WrapLine does).
  if (int(text.size()) <= width && text.find_first_of("\r\n") == std::string::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' '))) {
    lines.push_back(text);
    return lines;
  }
  // Each line of the text wrapped at the last blank that fits (a name breaks
  // between its words); only a word longer than the width is broken, with a
  // hyphen. Blanks around each piece are dropped.
  auto trim = [](std::string t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
  };
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = trim(line);
    while (int(line.size()) > width) {
      const size_t blank = line.rfind(' ', size_t(width));
      if (blank != std::string::npos && blank > 0) {
        lines.push_back(trim(line.substr(0, blank)));
        line = trim(line.substr(blank + 1));
      } else {
        const size_t cut = width > 1 ? size_t(width - 1) : 1;
        lines.push_back(line.substr(0, cut) + (width > 1 ? "-" : ""));
        line = trim(line.substr(cut));
      }
    }
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::string AbbreviatedTitle(const std::string& title, int width) {
  const size_t start = title.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || width < 1) return "";
  const size_t end = title.find_first_of(" \t\r\n", start);
  const std::string word = title.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (int(word.size()) <= width) return word;
  if (width <= 3) return word.substr(0, size_t(width));
  return word.substr(0, size_t(width - 1)) + ".";
}

BrPrintRun::BrPrintRun(StatnFormat& format, BrLayout& layout, std::vector<PrnCol>& cols,
                       const BrPrintSource& source, const BrPrintOptions& options)
    : f_(format), layout_(layout), cols_(cols), src_(source), opt_(options) {}

BrPrintRun::~BrPrintRun() = default;

bool BrPrintRun::Writing() const { return !f_.windows && outputOn_ && !opt_.counting && spool_; }

bool BrPrintRun::Drawing() const {
  return Graphic() && (opt_.preview ? ctx_.page == 0 : outputOn_ && !opt_.counting);
}

int BrPrintRun::LineY() const {
  const PageMetrics& m = layout_.Metrics();
  return m.HeaderHeight(ctx_) + m.originY + curLine_ * m.lineH;
}

bool BrPrintRun::StartOutput() {
  heading_.clear();
  ClearPrnCtx(ctx_);
  title_ = src_.Title();
  mode_ = src_.ModeName();
  ctx_.reportTitle = title_.c_str();
  ctx_.reportMode = mode_.c_str();
  ctx_.period = src_.Period();
  ctx_.asOn = src_.AsOn();
  cpl_ = std::max(0, layout_.Metrics().cpl);
  line_.assign(size_t(cpl_) + 1, ' ');
  lineAttr_.assign(size_t(cpl_) + 1, '\0');
  state_ = 0;
  pending_.clear();
  for (int i = 0; i < 4; ++i) slots_[size_t(i)] = PrnCodeBytes(f_.make, kSlotCodes[i], false);
  ctx_.page = 0;
  ctx_.subPage = layout_.Bands().count > 1 ? 0 : -1;
  spool_.reset();
  // The preview's target is its own document of page images.
  if (Graphic()) return opt_.counting || opt_.target->StartDoc(title_);
  if (!f_.windows && !opt_.counting && !opt_.preview) {
    spool_ = std::make_unique<SpoolFile>();
    if (spool_->Create(opt_.programFolder, 6) != 1) {
      spool_.reset();
      core::MsgBoxIdWarn(kMsgNoSpoolFile, plat::JoinPath(opt_.programFolder, "report"));
    }
  }
  return true;
}

void BrPrintRun::EndOutput() {
  if (Graphic()) {
    if (!opt_.counting) opt_.target->EndDoc();
    return;
  }
  if (!spool_) return;
  std::unique_ptr<SpoolFile> spool = std::move(spool_);
  if (!pagesOut_) {
    // The start page was never reached: the printer gets no empty job.
    spool->Close();
    plat::RemoveFile(spool->Path());
    return;
  }
  if (spool->Close() == 1) {
    SendSpoolFile(spool->Path(), LoadTextPrinterTarget(opt_.programFolder));
    return;
  }
  // The disk did not take it whole: nothing half is printed or left behind.
  plat::RemoveFile(spool->Path());
  core::MsgBoxIdWarn(kMsgNoSpoolFile, plat::JoinPath(opt_.programFolder, "report"));
}

// Bytes gather in a line buffer that EndLine writes at once.
void BrPrintRun::Put(const std::string& bytes) {
  if (Writing()) pending_ += bytes;
}

void BrPrintRun::SendControl(int slot) {
  if (slot >= 0 && slot < 4) Put(slots_[size_t(slot)]);
}

void BrPrintRun::PutChar(char c, uint8_t attr) {
  if (attr == state_) {
    if (Writing()) pending_ += c;
    return;
  }
  for (uint8_t bit : {uint8_t(1), uint8_t(2)}) {
    int on = bit == 1 ? 0 : 2;
    if ((attr & bit) && !(state_ & bit)) {
      SendControl(on);
      state_ |= bit;
    } else if (!(attr & bit) && (state_ & bit)) {
      SendControl(on + 1);
      state_ &= uint8_t(~bit);
    }
  }
  Put(std::string(1, c));
}

void BrPrintRun::ResetAttributes() {
  if (state_ & 1) SendControl(1);
  if (state_ & 2) SendControl(3);
  state_ = 0;
}

void BrPrintRun::BuildRuleLine(int fill, int left, int colBorder, int subBorder, int right) {
  std::fill(line_.begin(), line_.end(), ' ');
  std::fill(lineAttr_.begin(), lineAttr_.end(), '\0');
  // Codes live in the buffer until DrawRuleLine turns them into characters.
  const std::vector<int>& band = BandColumns();
  int w = 1;
  for (int i : band) w += cols_[size_t(i)].Span();
  w = std::min(w, cpl_);
  for (int p = 0; p < w; ++p) line_[size_t(p)] = char(fill);
  if (w > 0) line_[0] = char(left);
  int pos = 1;
  for (size_t k = 0; k < band.size(); ++k) {
    const PrnCol& c = cols_[size_t(band[k])];
    for (int s = 0; s < c.subCols; ++s) {
      pos += c.width;
      bool lastSub = s == c.subCols - 1;
      int code = !lastSub ? subBorder : k + 1 == band.size() ? right : colBorder;
      if (pos >= 0 && pos < w) line_[size_t(pos)] = char(code);
      ++pos;
    }
  }
}

void BrPrintRun::DrawRuleLine() {
  int style = layout_.BorderStyle();
  if (Graphic()) {
    const PageMetrics& m = layout_.Metrics();
    bool draw = Drawing();
    for (int p = 0; p < cpl_; ++p) {
      unsigned char code = static_cast<unsigned char>(line_[size_t(p)]);
      if (code > 15) continue;
      if (draw && code) opt_.target->Junction(code, m.originX + p * m.charW, LineY(), m.charW, m.lineH, style);
      line_[size_t(p)] = ' ';
    }
    return;
  }
  for (int p = 0; p < cpl_; ++p) {
    unsigned char code = static_cast<unsigned char>(line_[size_t(p)]);
    if (code <= 15) line_[size_t(p)] = JunctionChar(style, code);
  }
}

void BrPrintRun::BeginLine(LineBars bars) {
  int v = bars != LineBars::kNone ? 10 : 0;
  BuildRuleLine(0, v, v, bars == LineBars::kSubColumns ? 10 : 0, v);
  DrawRuleLine();
}

void BrPrintRun::PutCellText(int column, int width, const std::string& text, CellLook look) {
  if (Graphic()) {
    if (!Drawing() || width <= 0) return;
    const PageMetrics& m = layout_.Metrics();
    opt_.target->Text(text.substr(0, size_t(width)), m.originX + column * m.charW, LineY(), width * m.charW, m.lineH,
                      look.right ? 2 : 0, color_);
    return;
  }
  int len = int(text.size());
  int at = look.right && len <= width ? column + width - len : column;
  for (int i = 0; i < std::min(len, width); ++i) {
    int p = at + i;
    if (p < 0 || p >= cpl_) continue;
    line_[size_t(p)] = text[size_t(i)];
    lineAttr_[size_t(p)] = char(look.attr);
  }
}

void BrPrintRun::FillLines(int fromHalfLines, int halfLines, uint32_t color) {
  if (!Drawing()) return;
  const PageMetrics& m = layout_.Metrics();
  int w = 1;
  for (int i : BandColumns()) w += cols_[size_t(i)].Span();
  opt_.target->Fill(m.originX + m.charW / 2, LineY() + fromHalfLines * m.lineH / 2, (w - 1) * m.charW,
                    halfLines * m.lineH / 2, color);
}

void BrPrintRun::EndLine() {
  if (!Writing()) return;
  const PageMetrics& m = layout_.Metrics();
  uint8_t a = layout_.Compressed() ? 1 : 0;
  // Runs of characters whose attributes are in effect go out unchanged;
  // PutChar switches the printer's attributes where they change.
  auto put = [&](char c, uint8_t attr) {
    if (attr == state_)
      pending_ += c;
    else
      PutChar(c, attr);
  };
  for (int i = 0; i < m.leftChars; ++i) put(' ', a);
  for (int i = 0; i < cpl_; ++i) put(line_[size_t(i)], uint8_t(uint8_t(lineAttr_[size_t(i)]) | a));
  for (int i = 0; i < m.rightChars; ++i) put(' ', a);
  ResetAttributes();
  pending_ += "\r\n";
  spool_->Write(pending_);
  pending_.clear();
}

void BrPrintRun::WriteLine() {
  EndLine();
  ++curLine_;
}

void BrPrintRun::MarginLines(int n) {
  if (f_.windows) return;  // margins of page printers are not lines
  for (int i = 0; i < n; ++i) {
    BeginLine(LineBars::kNone);
    EndLine();
  }
}

}  // namespace printing
