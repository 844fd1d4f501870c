// Printing basics: the printer list, the default printer, paper and
// orientation, and print jobs whose pages are drawn through a ui::DC. A job
// with a PDF path writes a PDF file instead of printing (always available).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dc.h"

namespace print {

std::vector<std::string> PrinterNames();
// The default printer's name, empty when there is none.
std::string DefaultPrinter();

// Paper codes as the system numbers them.
enum PaperCode : int { kPaperCustom = 0, kPaperLetter = 1, kPaperLegal = 5, kPaperA4 = 9, kPaperA5 = 11 };

struct PageSetup {
  std::string printer;  // empty: the default printer
  bool landscape = false;
  int paper = kPaperA4;
  // For kPaperCustom: the size in tenths of a millimetre.
  int widthTenthsMm = 0, heightTenthsMm = 0;
};

class PrintJob {
 public:
  explicit PrintJob(const PageSetup& setup, const std::string& pdfPath = "");
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Starts the document; false when the printer or file cannot be opened.
  bool Begin(const std::string& documentName);
  // The current page's drawing surface (valid until NewPage or End).
  ui::DC& Page();
  bool NewPage();
  bool End();

  // The printable page in device pixels and the device's resolution.
  ui::Size PageSize() const;
  int Dpi() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace print
