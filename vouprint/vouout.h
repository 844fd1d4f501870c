// The one device interface the voucher layout engine draws through (cells,
// lines and pages in character units), and where a store's copies go: the
// page printer, the text printer, the HTML viewer and the Devanagari bill
// printer, each replaceable by the program and by tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vouprint/vouprn.h"
#include "core/host/seam.h"

namespace vouprint {

// The page metrics of the layout engine (lines of the page).
struct PageMetrics {
  int hdrLines = 0, bodyLines = 0, tableTop = 0, tableBottom = 0;
};

class VouDevice {
 public:
  virtual ~VouDevice() = default;
  // Ready for a copy with this format and page length: 1, or 0 (nothing
  // printed). `title` names the copy (a PDF file's name is proposed from it).
  virtual int Start(const VPrnFmt& f, int pageLen, const std::string& title) = 0;
  // Starts a page and draws the table frame; `first` is clear for the later
  // device pages of a continuous format (no top line or titles again).
  virtual void StartPage(const VPrnFmt& f, const PageMetrics& m, bool paged, bool first) = 0;
  // Ends the page: `lines` lines of it were laid out.
  virtual void EndPage(int lines) = 0;
  // Ends the copy; 0 when the output failed (reported by the device).
  virtual int End() = 0;
  // Text into the cell rectangle; x, y absolute on the page.
  virtual void DrawCellText(const std::string& text, int x, int y, int width, int lines, const VPrnFont& font) = 0;
  // Lines the text takes at this width, at most `max`.
  virtual int TextLines(const std::string& text, int width, int max, const VPrnFont& font) = 0;
  virtual void DrawLogo(int logo, int x, int y, int width, int lines) { (void)logo, (void)x, (void)y, (void)width, (void)lines; }
  virtual void DrawTableBottom(const VPrnFmt& f, const PageMetrics& m, int line) { (void)f, (void)m, (void)line; }
  // Blanks page lines [from, from + count) (the closing footer).
  virtual void BlankLines(int from, int count) { (void)from, (void)count; }
};

struct CVouPrn::Outputs {
  // The program folder of the text spool files; empty: the global one.
  std::string programFolder;
  // A device for a Graphic format (the page printer); null result: the
  // printer cannot be had (message 1403 shown by the maker).
  core::Seam<std::unique_ptr<VouDevice>(const VPrnFmt& f)> pagePrinter{"VouPrn().Out().pagePrinter"};
  // Delivers a closed text spool file; default: the text printer of
  // "textprinter.cnf" through SendSpoolFile. 1 when delivered.
  std::function<int(const std::string& path)> sendText;
  // Shows a finished HTML page; default: the desktop's opener.
  std::function<void(const std::string& path)> showHtml;
  // Prints a Devanagari bill file; default: as a text spool file.
  std::function<int(const std::string& path)> sendBill;
};

// The text printer device of output kinds 0 and 2.
std::unique_ptr<VouDevice> MakeTextDevice(CVouPrn::Outputs& out);

}  // namespace vouprint
