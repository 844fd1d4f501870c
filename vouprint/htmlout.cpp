// HTML output of a voucher (see htmlout.h).
#include "vouprint/htmlout.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voucher.h"
#include "printing/rvars.h"

namespace vouprint {
namespace {

// Turns a voucher into an HTML page by expanding the format's template parts. PrintHtml creates
// the temporary file and calls WriteHtml, which runs HtmlWriter over the items or accounts; each
// line goes through Detail, which adds page headers and footers, and on to HtmlPart for expansion
// and output. The context carries the current entry, page and running sums between these steps, so
// it must be set before a part is written.
constexpr size_t kPiece = 500;
constexpr size_t kHtmlExpandSize = 1000;

// Each source character is replaced once, so an ampersand added by a replacement is not escaped
// again. Quotes are covered too, which lets a value stand inside an attribute.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

struct HtmlWriter {
  std::FILE* file;
  const VPrnFmt& f;
  printing::PrnCtx& ctx;
  int rows = 0;
  bool any = false;

  // Opens a page only when a line needs it, so the footer of a full page waits for the next line
  // or for WriteHtml. With nHtmlDet 2 and three lines the order is header, 2 lines, footer,
  // header, 1 line; WriteHtml then adds one blank and the footer.
  void Detail(const std::string& part) {
    if (rows == 0) {
      if (ctx.page >= 0) HtmlPart(file, f.html[VPrnFmt::kHtmlFtr], ctx);
      HtmlPart(file, f.html[VPrnFmt::kHtmlHdr], ctx);
    }
    any = true;
    ++ctx.serialNo;
    HtmlPart(file, part, ctx);
    // With nHtmlDet 0 this never matches, and all lines share one page.
    if (++rows == f.nHtmlDet) {
      rows = 0;
      ++ctx.page;
    }
  }
  void Accounts(bool skipCooked) {
    const model::CVoucher& v = *ctx.voucher;
    const int n = std::min<int>(v.hdr.cASplit, int(v.lines.size()));
    for (int i = 0; i < n; ++i) {
      if (skipCooked && v.lines[size_t(i)].isCoocked) continue;
      ctx.accEntry = i;
      Detail(f.html[VPrnFmt::kHtmlAcc]);
      // Added after the part is written, so a line's own part shows the sums of the lines before
      // it.
      const double a = v.lines[size_t(i)].amt;
      if (core::AmtLt(a, 0, core::CompanyCtx().decimals))
        ctx.runCr += a;
      else
        ctx.runDr += a;
    }
    ctx.accEntry = -1;
  }
  void Items() {
    const model::CVoucher& v = *ctx.voucher;
    const int n = std::min<int>(v.hdr.cISplit, int(v.items.size()));
    for (int i = 0; i < n; ++i) {
      ctx.itemEntry = i;
      Detail(f.html[VPrnFmt::kHtmlItem]);
      const double a = v.items[size_t(i)].amt;
      if (core::AmtLt(a, 0, core::CompanyCtx().decimals))
        ctx.runCr += a;
      else
        ctx.runDr += a;
      ctx.runQty += v.items[size_t(i)].qty;
    }
    ctx.itemEntry = -1;
  }
};

}  // namespace

std::string ExpandHtml(const printing::PrnCtx& ctx, const std::string& tmpl) {
  // Values are escaped; the template's own markup (a CSS or script brace
  // group that is not a variable included) is the page as its author wrote it.
  return printing::ExpandRVarsWith(ctx, tmpl, kHtmlExpandSize, Escape);
}

void HtmlPart(std::FILE* file, const std::string& part, const printing::PrnCtx& ctx) {
  size_t at = 0;
  while (at < part.size()) {
    size_t end = part.find('\n', at);
    if (end == std::string::npos) end = part.size();
    std::string line;
    for (size_t i = at; i < end; ++i)
      if (part[i] != '\r') line += part[i];
    // A line of 1200 characters is expanded and written as three lines of 500, 500 and 200. An
    // empty line still enters once, to keep its line break.
    for (size_t p = 0; p < line.size() || (p == 0 && line.empty()); p += kPiece) {
      std::fputs(ExpandHtml(ctx, line.substr(p, kPiece)).c_str(), file);
      std::fputc('\n', file);
      if (line.empty()) break;
    }
    at = end + 1;
  }
}

int WriteHtml(std::FILE* file, const VPrnFmt& f, printing::PrnCtx& ctx) {
  if (!ctx.voucher) return 0;
  ctx.page = -1;
  ctx.serialNo = 0;
  ctx.accEntry = ctx.itemEntry = -1;  // no current line outside the loops
  HtmlWriter w{file, f, ctx};
  // Type 2 prints the items first and then the accounts that are not isCoocked, with serial
  // numbers and page rows running on.
  if (f.htmLoopType == 1 || f.htmLoopType == 2) w.Items();
  if (f.htmLoopType == 0) w.Accounts(false);
  if (f.htmLoopType == 2) w.Accounts(true);
  if (w.any) {
    if (w.rows > 0 || f.nHtmlDet <= 0) {
      for (int r = w.rows; r < f.nHtmlDet; ++r) HtmlPart(file, f.html[VPrnFmt::kHtmlBlank], ctx);
      HtmlPart(file, f.html[VPrnFmt::kHtmlFtr], ctx);
    } else {
      HtmlPart(file, f.html[VPrnFmt::kHtmlFtr], ctx);
    }
  }
  return std::ferror(file) ? 0 : 1;
}

std::string PrintHtml(const VPrnFmt& f, printing::PrnCtx& ctx) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "korvo-voucher-XXXXXX.htm").string();
  if (ec) return {};
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  // The 4 is the length of ".htm"; the call writes the new name into the buffer, hence the mutable
  // copy.
  const int fd = mkstemps(name.data(), 4);  // private: mode 0600, a new name per copy
  if (fd < 0) return {};
  std::FILE* file = fdopen(fd, "w");
  if (!file) {
    close(fd);
    return {};
  }
  const int ok = WriteHtml(file, f, ctx);
  // fclose comes first in the test so that the file is closed in either case, and because buffered
  // output may fail only there.
  if (std::fclose(file) != 0 || !ok) {
    std::remove(name.data());
    return {};
  }
  return std::string(name.data());
}

void PrintedPages::RemoveAll() {
  for (const std::string& p : paths_) std::remove(p.c_str());
  paths_.clear();
}

}  // namespace vouprint
