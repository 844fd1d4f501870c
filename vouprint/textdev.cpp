// The text printer device: two page buffers (characters and attribute
// bytes) of page width x page length, the table frame in the characters of
// the ruling mode, and each finished page sent line by line into a spool
// file with the printer make's control codes; the spool file goes to the
// text printer when the copy ends. Nothing is written outside the buffers.
#include <algorithm>
#include <vector>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "printing/spool.h"
#include "printing/textprn.h"
#include "vouprint/vouout.h"

namespace vouprint {
namespace {

using printing::kDirDown;
using printing::kDirLeft;
using printing::kDirRight;
using printing::kDirUp;

constexpr uint8_t kAttrMask = PrnFont::kBold | PrnFont::kItalic | PrnFont::kULine;
// The largest page the format options let one give (2,500 columns; 150
// lines, 1,500 with a landscape custom paper): a damaged or imported format
// past them prints on a page of this size, cut, and never sizes the buffers.
constexpr int kMaxWidth = 2500, kMaxLines = 1500;

class TextDevice : public VouDevice {
 public:
  explicit TextDevice(CVouPrn::Outputs& out) : out_(out) {}

  int Start(const VPrnFmt& f, int pageLen, const std::string&) override {
    f_ = &f;
    width_ = std::clamp(f.width, 0, kMaxWidth);
    len_ = std::clamp(pageLen, 0, kMaxLines);
    chars_.assign(size_t(width_) * size_t(len_), ' ');
    attrs_.assign(chars_.size(), 0);
    bold_ = under_ = italic_ = false;
    style_ = printing::LineStyle({.verticalLines = f.isVertical != 0, .asciiLines = f.isAscBorder != 0});
    compressed_ = f.format == kFmtTextCompress;
    const std::string folder = out_.programFolder.empty() ? core::Global().ProgramPath() : out_.programFolder;
    if (spool_.Create(folder, 4)) return 1;
    core::MsgBoxIdWarn(kMsgNoSpoolFile, (folder + "/report").c_str());
    return 0;
  }

  void StartPage(const VPrnFmt& f, const PageMetrics& m, bool paged, bool first) override {
    std::fill(chars_.begin(), chars_.end(), ' ');
    std::fill(attrs_.begin(), attrs_.end(), 0);
    if (!f.isBorder) return;
    const std::vector<int> bounds = Boundaries(f);
    const int last = std::min(m.hdrLines + m.bodyLines + m.tableTop + m.tableBottom - 1, len_ - 1);
    if (f.isVertical)
      for (int y = std::max(m.hdrLines, 0); y <= last; ++y)
        for (int x : bounds) Put(x, y, Char(kDirUp | kDirDown));
    if (paged || first) {
      Rule(bounds, m.hdrLines, kDirDown);
      if (f.tylHeight > 0) Rule(bounds, m.hdrLines + f.tylHeight + 1, kDirUp | kDirDown);
    }
    if (paged) DrawTableBottom(f, m, m.hdrLines + m.bodyLines + m.tableTop);
  }

  void DrawTableBottom(const VPrnFmt& f, const PageMetrics& m, int line) override {
    if (!f.isBorder) return;
    const std::vector<int> bounds = Boundaries(f);
    Rule(bounds, line - 1 + m.tableBottom, kDirUp);
    if (f.isTotal) Rule(bounds, line, kDirUp | kDirDown);
  }

  void BlankLines(int from, int count) override {
    for (int y = std::max(from, 0); y < std::min(from + count, len_); ++y)
      for (int x = 0; x < width_; ++x) Put(x, y, ' ', 0);
  }

  void DrawCellText(const std::string& text, int x, int y, int width, int lines, const VPrnFont& font) override {
    if (width <= 0) return;
    const char* cursor = text.c_str();
    std::string line;
    for (int k = 0; k < lines; ++k) {
      if (!core::WrapLine(line, cursor, width, k == lines - 1, k == 0)) break;
      int offset = 0;
      if (font.flags & PrnFont::kAlignRight)
        offset = width - int(line.size());
      else if (font.flags & PrnFont::kAlignCenter)
        offset = (width - int(line.size())) / 2;
      if (offset < 0) offset = 0;
      PutText(x + offset, y + k, width - offset, line, uint8_t(font.flags & kAttrMask));
    }
  }

  int TextLines(const std::string& text, int width, int max, const VPrnFont&) override {
    if (width <= 0 || max <= 0) return 0;
    const char* cursor = text.c_str();
    std::string line;
    int n = 0;
    while (n < max && core::WrapLine(line, cursor, width, n == max - 1, n == 0)) ++n;
    return n;
  }

  void EndPage(int lines) override {
    std::string out;
    for (int y = 0; y < lines && y < len_; ++y) {
      if (compressed_) out += printing::PrnCodeBytes(f_->txtPrnType, printing::kCondOn, false);
      for (int x = 0; x < width_; ++x) PutAttrChar(out, chars_[Index(x, y)], attrs_[Index(x, y)]);
      out += "\r\n";
    }
    spool_.Write(out);
  }

  int End() override {
    const std::string path = spool_.Path();
    if (!spool_.Close()) return 0;
    if (out_.sendText) return out_.sendText(path);
    const std::string folder = out_.programFolder.empty() ? core::Global().ProgramPath() : out_.programFolder;
    return printing::SendSpoolFile(path, printing::LoadTextPrinterTarget(folder));
  }

 private:
  size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
  void Put(int x, int y, uint8_t c, uint8_t attr = 0) {
    if (x < 0 || y < 0 || x >= width_ || y >= len_) return;
    chars_[Index(x, y)] = c;
    attrs_[Index(x, y)] = attr;
  }
  uint8_t Char(int dirs) const { return uint8_t(printing::kLineChars[style_][dirs]); }

  // Column boundaries: xOffset, then after each column; the last is the right edge.
  static std::vector<int> Boundaries(const VPrnFmt& f) {
    std::vector<int> b{f.xOffset};
    // Boundaries past the page stay just past it (the widths may be anything).
    for (const VPrnColumn& c : f.column)
      b.push_back(int(std::clamp<int64_t>(int64_t(b.back()) + c.width + 1, -1, kMaxWidth + 1)));
    return b;
  }
  // A horizontal frame line: junctions at the boundaries open to `vert`.
  void Rule(const std::vector<int>& bounds, int y, int vert) {
    if (y < 0 || y >= len_) return;
    const int to = std::min(bounds.back(), width_ - 1);
    for (int x = std::max(bounds.front(), 0); x <= to; ++x) Put(x, y, Char(kDirLeft | kDirRight));
    for (size_t i = 0; i < bounds.size(); ++i) {
      int dirs = vert;
      if (i > 0) dirs |= kDirLeft;
      if (i + 1 < bounds.size()) dirs |= kDirRight;
      Put(bounds[i], y, Char(dirs));
    }
  }
  void PutText(int x, int y, int cells, const std::string& line, uint8_t attr) {
    if (y < 0 || y >= len_) return;
    const int to = std::min(cells, width_ - x);  // never past the page's edge
    for (int i = std::max(0, -x); i < to; ++i) Put(x + i, y, i < int(line.size()) ? uint8_t(line[size_t(i)]) : ' ', attr);
  }
  void Switch(std::string& out, bool want, bool& on, int codeOn, int codeOff) {
    if (want == on) return;
    out += printing::PrnCodeBytes(f_->txtPrnType, want ? codeOn : codeOff, compressed_);
    on = want;
  }
  void PutAttrChar(std::string& out, uint8_t c, uint8_t attr) {
    Switch(out, attr & PrnFont::kBold, bold_, printing::kBoldOn, printing::kBoldOff);
    Switch(out, attr & PrnFont::kULine, under_, printing::kUnderOn, printing::kUnderOff);
    Switch(out, attr & PrnFont::kItalic, italic_, printing::kItalicOn, printing::kItalicOff);
    out += char(c);
  }

  CVouPrn::Outputs& out_;
  const VPrnFmt* f_ = nullptr;
  int width_ = 0, len_ = 0, style_ = 0;
  bool compressed_ = false;
  std::vector<uint8_t> chars_, attrs_;
  bool bold_ = false, under_ = false, italic_ = false;
  printing::SpoolFile spool_;
};

}  // namespace

std::unique_ptr<VouDevice> MakeTextDevice(CVouPrn::Outputs& out) { return std::make_unique<TextDevice>(out); }

}  // namespace vouprint
