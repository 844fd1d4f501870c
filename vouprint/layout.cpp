// The voucher layout engine (see layout.h). All positions are character
// cells; the device turns them into printer output.
#include "vouprint/layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voucher.h"
#include "printing/rvars.h"

namespace vouprint {
namespace {

// Lays out one copy of a voucher in character cells and sends it to the device. PrintCopy computes
// totals and registers, then places each surface section, once or per account or item;
// PlaceSection measures a section, breaks the page when it does not fit, and draws it. curLine_ is
// the position on the device page and usedLines_ the body lines consumed, so both must move
// together when lines are skipped. Texts are expanded from ctx_ at the moment they are measured or
// drawn, so the current entry must be set first.
constexpr size_t kExpandSize = 1000;

int Decimals() { return core::CompanyCtx().decimals; }
bool Below0(double x) { return core::AmtLt(x, 0, Decimals()); }

}  // namespace

std::string VouLayout::ExpandText(const printing::PrnCtx& ctx, const std::string& tmpl) {
  // One more than the size passed on, zero filled, so the text stays terminated.
  std::vector<char> out(kExpandSize + 1, 0);
  printing::ExpandRVars(ctx, out.data(), tmpl.c_str(), kExpandSize);
  return std::string(out.data());
}

void VouLayout::EntryTotals(printing::PrnCtx& ctx) {
  ctx.page = -1;
  ctx.serialNo = 0;
  ctx.subPage = -1;
  ctx.accDrTotal = ctx.accCrTotal = ctx.itemDrTotal = ctx.itemCrTotal = ctx.qtyTotal = 0;
  ctx.firstAccEntry = 0;
  const model::CVoucher* v = ctx.voucher;
  if (!v) return;
  const int nAcc = std::min<int>(v->hdr.cASplit, int(v->lines.size()));
  const int nItem = std::min<int>(v->hdr.cISplit, int(v->items.size()));
  if (nAcc > 1 && v->lines[1].isCoocked) {
    int k = 2;
    while (k < nAcc && v->lines[size_t(k)].isCoocked) ++k;
    ctx.firstAccEntry = k;
  }
  for (int i = ctx.firstAccEntry; i < nAcc; ++i) {
    const double a = v->lines[size_t(i)].amt;
    if (Below0(a))
      ctx.accCrTotal -= a;
    else
      ctx.accDrTotal -= a;
  }
  for (int i = 0; i < nItem; ++i) {
    const double a = v->items[size_t(i)].amt;
    if (Below0(a))
      ctx.itemCrTotal -= a;
    else
      ctx.itemDrTotal -= a;
    ctx.qtyTotal += v->items[size_t(i)].qty;
  }
}

// Statements run in order, one per line, so a later one can use a register set earlier. A trailing
// line break gives an empty statement, which CalcRegister ignores.
void VouLayout::RunRegisters(printing::PrnCtx& ctx, const std::string& expr) {
  for (double& r : ctx.registers) r = 0;
  size_t at = 0;
  while (at <= expr.size()) {
    const size_t end = expr.find('\n', at);
    CalcRegister(ctx, expr.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
}

// A statement is a register letter, an operator and an operand: "a = 12.5" becomes "a=12.5" and
// sets register A. Statements without a valid letter or operator change nothing.
void VouLayout::CalcRegister(printing::PrnCtx& ctx, const std::string& statement) {
  std::string s;
  for (char c : statement)
    if (c != ' ' && c != '\t' && c != '\r') s += c;
  if (s.size() < 2) return;
  const int reg = std::toupper(static_cast<unsigned char>(s[0])) - 'A';
  if (reg < 0 || reg > 25) return;
  const char op = s[1];
  if (std::string("=+-*/#@").find(op) == std::string::npos) return;
  std::string operand = s.substr(2);
  double value = 0;
  // Digits and at most one point; a signed operand such as "-5" is not a number here and goes to
  // the variable lookup. Tested before the single-letter case, so "5" is a number.
  const bool numeric = !operand.empty() && std::all_of(operand.begin(), operand.end(),
                                                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }) &&
                       std::count(operand.begin(), operand.end(), '.') <= 1;
  if (numeric) {
    value = std::atof(operand.c_str());
  } else if (operand.size() == 1) {
    const int other = std::toupper(static_cast<unsigned char>(operand[0])) - 'A';
    value = other >= 0 && other <= 25 ? ctx.registers[other] : 0;
  } else {
    if (!operand.empty() && operand.front() == '{') operand.erase(0, 1);
    if (!operand.empty() && operand.back() == '}') operand.pop_back();
    std::vector<char> out(printing::kRVarOutSize + 1, 0);
    double amount = 0;
    int isAmount = 0;
    if (printing::RVarValue(operand.c_str(), out.data(), ctx, amount, isAmount)) {
      if (isAmount)
        value = amount;
      else
        core::TextToAmt(out.data(), value, 4);
    }
  }
  double& r = ctx.registers[reg];
  switch (op) {
    case '=': r = value; break;
    // On the decimal values: a difference of two large figures carries no
    // binary tail for a rounding that follows to take as a paisa.
    case '+': r = core::ExactSum(r, value); break;
    case '-': r = core::ExactDifference(r, value); break;
    case '*': r *= value; break;
    case '/':
      // A divisor that is zero to 4 decimals leaves the register as it was.
      if (!core::AmtEq(value, 0, 4)) r /= value;
      break;
    case '@': r = core::RoundNearest(r, value); break;
    // Keeps only the rounding difference: if rounding turns 99.60 into 100, the register becomes
    // 0.40.
    case '#': r = core::ExactDifference(core::RoundNearest(r, value), r); break;
  }
}

const VPrnSection& VouLayout::Header() const {
  return ctx_.page == 0 && f_.isDiffHdr ? f_.headerFirst : f_.header;
}

// Divides the page so that header, tableTop, body, tableBottom and footer add up to pageLen_. With
// 72 lines, header 10, footer 6, a totals row and titles of 2 lines, the body gets 56 - 2 - 2 - 3
// = 49, tableTop is 4 and tableBottom 3.
void VouLayout::PageMetricsNow() {
  m_ = PageMetrics{};
  // On continuous paper the header is printed once, so later device pages reserve no lines for it.
  if (continuous_ && pageStarted_)
    m_.hdrLines = 0;
  else
    m_.hdrLines = Header().height;
  m_.bodyLines = pageLen_ - f_.footer.height - m_.hdrLines;
  if (f_.isBorder || f_.isTotal || f_.tylHeight) {
    m_.bodyLines -= 2;
    m_.tableTop = 1;
    m_.tableBottom = 1;
  }
  if (f_.isTotal) {
    m_.bodyLines -= 2;
    m_.tableBottom = 3;
  }
  if (f_.tylHeight > 0) {
    m_.bodyLines -= f_.tylHeight + 1;
    m_.tableTop += f_.tylHeight + 1;
  }
}

int VouLayout::TextLines(const VPrnText& t, int max) {
  // A height of -1 means as many lines as the content needs; a logo (0 to 2) has no text to
  // measure and then takes none.
  if (t.height != -1) return t.height;
  if (t.logoId >= 0 && t.logoId <= 2) return 0;
  return dev_.TextLines(ExpandText(ctx_, t.text), t.width, max, t.font);
}

int VouLayout::SectionLines(const VPrnSection& s) {
  int n = s.height;
  // The section grows to its lowest text: height 1 with a text at yPos 0 wrapping to 3 lines takes
  // 3.
  for (const VPrnText& t : s.texts) n = std::max(n, t.yPos + TextLines(t, m_.bodyLines - t.yPos));
  return n;
}

void VouLayout::DrawSection(const VPrnSection& s, int available, bool blank) {
  if (blank) dev_.BlankLines(curLine_, s.height);
  int extent = 0;
  for (const VPrnText& t : s.texts) {
    int lines = TextLines(t, available - t.yPos);
    // With 4 lines available, a text at yPos 2 needing 5 lines is cut to 2.
    if (t.yPos + lines > available) lines = available - t.yPos;
    extent = std::max(extent, t.yPos + lines);
    if (lines <= 0) continue;
    if (t.logoId >= 0 && t.logoId <= 2)
      dev_.DrawLogo(t.logoId, t.xPos, curLine_ + t.yPos, t.width, lines);
    else
      dev_.DrawCellText(ExpandText(ctx_, t.text), t.xPos, curLine_ + t.yPos, t.width, lines, t.font);
  }
  // A section taller than the room left is cut there: the page's footer and
  // totals keep their lines (its full height still counts in usedLines).
  extent = std::max(extent, s.height);
  if (available > 0 && extent > available) extent = available;
  curLine_ += extent;
}

void VouLayout::NewPage() {
  // The page number changes before the metrics are taken, because Header() picks the first-page
  // header by it.
  ctx_.page = Paged() ? ctx_.page + 1 : 0;
  PageMetricsNow();
  usedLines_ = 0;
  curLine_ = 0;
  const bool first = Paged() || !pageStarted_;
  dev_.StartPage(f_, m_, Paged(), first);
  if (!first || f_.tylHeight <= 0) return;
  int x = f_.xOffset + 1;
  for (const VPrnColumn& c : f_.column) {
    if (!c.title.empty()) {
      // Only the alignment bits are replaced by the column's; the other styles of the title font
      // stay.
      f_.titleFont.flags = (f_.titleFont.flags & ~PrnFont::kAlignMask) | (uint32_t(c.align) & PrnFont::kAlignMask);
      VPrnFont font = f_.titleFont;
      font.bgColor = -1;
      dev_.DrawCellText(ExpandText(ctx_, c.title), x, m_.hdrLines + 1, c.width, f_.tylHeight, font);
    }
    // One cell separates columns, and a column without a title still takes its width: offset 0 and
    // widths 6 and 30 give starts at 1 and 8.
    x += c.width + 1;
  }
}

void VouLayout::EndPage(bool last) {
  // Continuous paper has its one totals row under the last section: a break
  // of the device page has none, and a row drawn there would cover a body line.
  if (f_.isTotal && (Paged() || last)) {
    int line;
    if (Paged()) {
      // The second line above the footer: 10 + 49 + 4 + 3 - 2 = 64 when the footer starts at 66.
      line = m_.hdrLines + m_.bodyLines + m_.tableTop + m_.tableBottom - 2;
    } else {
      const int fh = last && f_.isDiffFtr ? f_.footerLast.height : f_.footer.height;
      // Here the footer is already drawn, so its height is taken off curLine_ again to reach the
      // same row.
      line = curLine_ - m_.tableBottom + 1 - fh;
    }
    int x = f_.xOffset + 1;
    for (const VPrnColumn& c : f_.column) {
      if (!c.total.empty()) {
        f_.totalFont.flags = (f_.totalFont.flags & ~PrnFont::kAlignMask) | (uint32_t(c.align) & PrnFont::kAlignMask);
        VPrnFont font = f_.totalFont;
        font.face = "Arial";
        font.size = 12;
        font.bgColor = -1;
        dev_.DrawCellText(ExpandText(ctx_, c.total), x, line, c.width, 1, font);
      }
      x += c.width + 1;
    }
  }
  dev_.EndPage(curLine_);
}

// Closes the open page, if there is one, and starts the next. Paged output first moves down to the
// footer's fixed place; continuous output gets no footer here.
void VouLayout::BreakPage() {
  if (ctx_.page >= 0) {
    if (Paged()) {
      const int line = pageLen_ - f_.footer.height;
      if (line >= curLine_) {
        usedLines_ += line - curLine_;
        curLine_ = line;
      }
      DrawSection(f_.footer, f_.footer.height, false);
    }
    EndPage(false);
  }
  NewPage();
  // pageStarted_ is set only after NewPage has read it, so on continuous paper the header and
  // titles appear once.
  if (Paged() || !pageStarted_) {
    const VPrnSection& h = Header();
    DrawSection(h, h.height, false);
    pageStarted_ = true;
    curLine_ += m_.tableTop;
  }
}

void VouLayout::SkipTo(int line) {
  // No page open yet: the first thing placed opens it.
  if (line < curLine_ || ctx_.page < 0) BreakPage();
  // Continuous paper skips nothing: what comes next follows directly under the last section.
  if (Paged() && line >= curLine_) {
    usedLines_ += line - curLine_;
    curLine_ = line;
  }
}

void VouLayout::PlaceSection(const VPrnSection& s) {
  const int n = SectionLines(s);
  // Filling the body exactly is allowed: with 49 lines, 45 used and 4 needed fit, while 5 start a
  // new page.
  if (usedLines_ + n > m_.bodyLines || ctx_.page < 0) BreakPage();
  DrawSection(s, m_.bodyLines - usedLines_, false);
  usedLines_ += n;
}

void VouLayout::LoopAccounts(const VPrnSection& s, AccLoop loop) {
  const model::CVoucher& v = *ctx_.voucher;
  const int n = std::min<int>(v.hdr.cASplit, int(v.lines.size()));
  for (int i = loop.from; i < n; ++i) {
    if (loop.skipCooked && v.lines[size_t(i)].isCoocked) continue;
    ctx_.accEntry = i;
    ++ctx_.serialNo;
    PlaceSection(s);
    // Summed after placing, because PlaceSection may break the page first; the footer and totals
    // of the finished page then leave out this entry, which lands on the next one.
    const double a = v.lines[size_t(i)].amt;
    if (Below0(a))
      ctx_.runCr += a;
    else
      ctx_.runDr += a;
  }
}

void VouLayout::LoopItems(const VPrnSection& s, int sign) {
  const model::CVoucher& v = *ctx_.voucher;
  const int n = std::min<int>(v.hdr.cISplit, int(v.items.size()));
  for (int i = 0; i < n; ++i) {
    const double q = v.items[size_t(i)].qty;
    // Sign 1 takes positive and -1 negative quantities, compared to 4 decimals; a zero quantity
    // appears only with sign 0. Skipped items use no serial number.
    if (sign > 0 && !core::AmtGt(q, 0, 4)) continue;
    if (sign < 0 && !core::AmtLt(q, 0, 4)) continue;
    ctx_.itemEntry = i;
    ++ctx_.serialNo;
    PlaceSection(s);
    const double a = v.items[size_t(i)].amt;
    if (Below0(a))
      ctx_.runCr += a;
    else
      ctx_.runDr += a;
    ctx_.runQty += q;
  }
  ctx_.itemEntry = -1;
}

int VouLayout::PrintCopy() {
  if (!ctx_.voucher) return 0;
  continuous_ = f_.height <= 0;
  pageLen_ = continuous_ ? 72 : f_.height;
  pageStarted_ = false;
  EntryTotals(ctx_);
  RunRegisters(ctx_, f_.expr);
  // The copy's title: the voucher, and the copy's name when there are several.
  char title[200];
  printing::ExpandRVars(ctx_, title, f_.nCopies > 1 ? "{vType} {vNum} {copyName}" : "{vType} {vNum}", sizeof title);
  if (!dev_.Start(f_, pageLen_, title)) return 0;
  PageMetricsNow();
  // Marks the body as full while no page is open, so the first section opens one.
  usedLines_ = m_.bodyLines;
  curLine_ = 0;

  for (size_t i = 0; i < f_.surface.size(); ++i) {
    const VPrnSection& s = f_.surface[i];
    ctx_.accEntry = -1;
    ctx_.itemEntry = -1;
    // Pushes a closing section without a loop down to the table's end: 72 - 6 - 5 - 3 = 58 for a
    // footer of 6, a section of 5 and a tableBottom of 3.
    if (i + 1 == f_.surface.size() && s.loopType == kLoopNone && f_.isBottomLoop)
      SkipTo(pageLen_ - f_.footer.height - s.height - m_.tableBottom);
    switch (s.loopType) {
      case kLoopAccEnt: LoopAccounts(s, {.from = 0, .skipCooked = false}); break;
      case kLoopAccButFirst: LoopAccounts(s, {.from = 1, .skipCooked = false}); break;
      case kLoopSundEnt: LoopAccounts(s, {.from = 1, .skipCooked = true}); break;
      case kLoopItemEmt: LoopItems(s, 0); break;
      case kLoopItemsDr: LoopItems(s, 1); break;
      case kLoopItemsCr: LoopItems(s, -1); break;
      default: PlaceSection(s); break;
    }
  }
  if (continuous_) {
    // With no surface section placed, no page is open yet for the table's lower edge.
    if (ctx_.page < 0) BreakPage();
    dev_.DrawTableBottom(f_, m_, curLine_);
    curLine_ += m_.tableBottom;
  }
  const VPrnSection& footer = f_.isDiffFtr ? f_.footerLast : f_.footer;
  // If the body already reaches past the footer's top, this starts another page and the footer
  // goes at the bottom of that one.
  SkipTo(pageLen_ - footer.height);
  DrawSection(footer, footer.height, true);
  EndPage(true);
  return dev_.End();
}

}  // namespace vouprint
