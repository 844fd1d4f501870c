// HTML output of a voucher (output kind 3): the format's five HTML parts
// written per detail line and page into a new private temporary file per
// copy, then shown with the desktop's opener and removed at the latest when
// the program ends. Values of print variables are
// HTML-escaped; the parts' own markup is kept.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "printing/prnctx.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

// Writes the page into `file`; 1 when written.
int WriteHtml(std::FILE* file, const VPrnFmt& f, printing::PrnCtx& ctx);
// One part: line by line (pieces of 500), each expanded and ended with '\n'.
void HtmlPart(std::FILE* file, const std::string& part, const printing::PrnCtx& ctx);
// A template expanded with each field's value escaped for HTML.
std::string ExpandHtml(const printing::PrnCtx& ctx, const std::string& tmpl);
// The copy as a new temporary page; its path, empty when it could not be written.
std::string PrintHtml(const VPrnFmt& f, printing::PrnCtx& ctx);

// The temporary pages handed to a viewer. The desktop's opener reads a page
// some time after it was started and says nothing when it is done, so the
// pages stay while the program runs and are removed when the store that
// printed them ends (the program's store at exit, a fatal stop included).
class PrintedPages {
 public:
  PrintedPages() = default;
  PrintedPages(const PrintedPages&) = delete;
  PrintedPages& operator=(const PrintedPages&) = delete;
  ~PrintedPages() { RemoveAll(); }
  void Keep(const std::string& path) { paths_.push_back(path); }
  void RemoveAll();

 private:
  std::vector<std::string> paths_;
};

}  // namespace vouprint
