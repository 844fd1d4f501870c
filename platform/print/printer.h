// Printing basics: the printer list and lookup, paper sizes and quality, and
// print jobs whose pages are drawn through a ui::DC on a printer, into a PDF
// file or into bitmaps at a chosen resolution (previews and tests).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dc.h"

namespace print {

// The printer that writes PDF files, as the desktop's print dialogs offer
// one: always listed, after the system's printers. A job on it asks for the
// file's name when it begins.
inline constexpr char kPdfPrinter[] = "Save as PDF";

// The system's printers, then kPdfPrinter.
std::vector<std::string> PrinterNames();
// The system's default printer; kPdfPrinter when the system names none.
std::string DefaultPrinter();
// True when the printer is listed (names compare exactly).
bool PrinterExists(const std::string& name);
bool IsPdfPrinter(const std::string& name);

// Test seam: the system's printers and default as a test sets them (no
// names: a computer without a printer); nullopt gives the system's back.
struct SystemPrinters {
  std::vector<std::string> names;
  std::string defaultName;
};
void SetSystemPrintersForTest(std::optional<SystemPrinters> printers);

// Paper codes as the system numbers them (the codes of PaperSizes).
enum PaperCode : int { kPaperCustom = 0, kPaperLetter = 1, kPaperLegal = 5, kPaperA3 = 8, kPaperA4 = 9, kPaperA5 = 11 };

// One row of the paper list offered for graphic printers.
struct PaperSize {
  int16_t code;
  const char* name;
  int32_t widthTenthsInch;
  int32_t heightSixthsInch;
};
inline constexpr int kPaperSizeCount = 42;
extern const PaperSize kPaperSizes[kPaperSizeCount];
// The row of a paper code in kPaperSizes, -1 when the code is not listed.
int PaperRowOf(int code);

// Print quality as formats store it; 0 leaves it to the printer.
enum Quality : int { kQualityDefault = 0, kQualityHigh = -4, kQualityMedium = -3, kQualityLow = -2, kQualityDraft = -1 };

struct PageSetup {
  std::string printer;  // empty: the default printer
  bool landscape = false;
  int paper = kPaperA4;
  // For kPaperCustom: the size in tenths of a millimetre.
  int widthTenthsMm = 0, heightTenthsMm = 0;
  int quality = kQualityDefault;
  // Paper, orientation and quality left to the printer (a format's "(Default)").
  bool driverDefaults = false;
};

// Fills `out` with the settings of `printer` for a landscape flag and a paper
// code; code 0 is a custom paper of `columns` characters of 1/10 inch by
// `lines` lines of 1/6 inch. 1 when the printer exists, else 0 (`out` kept).
int SetPrinterPaper(const std::string& printer, PageSetup* out, bool landscape, int paper, int columns, int lines);
// The paper of a setup in whole millimetres, portrait or landscape as set.
void PaperMillimetres(const PageSetup& setup, int* width, int* height);
// The printer's own page setup dialog (paper, orientation, margins) for the
// user to set the printer's defaults; nothing is read back from it.
void ShowPageSetup(const std::string& printer);

class PrintJob {
 public:
  enum class Target { kPrinter, kPdf, kImages };

  // A job for the setup's printer, or into a PDF file when `pdfPath` is given.
  // A PDF file (given, or asked for on kPdfPrinter) is made in memory and put
  // in place whole at End: a file that cannot be written leaves none behind.
  explicit PrintJob(const PageSetup& setup, const std::string& pdfPath = "");
  // A job whose pages are bitmaps of the whole sheet at `dpi` dots per inch.
  // A non-zero `unprintable` stands for a printer that cannot print within
  // that many pixels of each edge: the printable area is the sheet less that
  // margin on every side, and drawing coordinates start at its corner.
  static std::unique_ptr<PrintJob> ToImages(const PageSetup& setup, int dpi, ui::Point unprintable = {});
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  Target Kind() const;

  // Starts the document; false when the printer is missing or the file cannot
  // be written (nothing is output then). On kPdfPrinter the desktop's save
  // dialog asks for the file first, proposing "<title>.pdf" (the document
  // name when no title is given) in the user's documents folder; false with
  // Cancelled() when the user cancels it.
  bool Begin(const std::string& documentName, const std::string& title = "");
  bool Cancelled() const;
  // The PDF file that Begin or End could not write and the system's reason;
  // both empty when there is none.
  const std::string& FailedFile() const;
  const std::string& FailureReason() const;
  // The failure as a code: errno, or the refusal of a file a person names
  // (plat::kCompanyOwnFile, plat::kClosedToWriting: platform/sys/named_file.h);
  // 0 when none is known.
  int FailureCode() const;
  // Opens the next page; false before Begin or when the device refuses.
  bool StartPage();
  // Closes the open page (nothing when none is open).
  bool EndPage();
  // The open page's drawing surface; opens a page when none is open.
  // Valid until EndPage, NewPage or End.
  ui::DC& Page();
  bool PageOpen() const;
  // EndPage then StartPage.
  bool NewPage();
  // Ends the document: the pages go to the printer or file. A document
  // without pages outputs nothing. False when the output failed.
  bool End();
  // Drops the document: nothing is printed, no PDF file written.
  void Abort();
  // Pages started so far.
  int PageCount() const;

  // Device measurements in pixels: the resolution, the whole sheet, the
  // printable area and where it starts on the sheet. Drawing coordinates
  // start at the printable area's corner.
  int Dpi() const;
  ui::Size PaperSize() const;
  ui::Size PageSize() const;
  ui::Point PrintableOffset() const;
  // The pixel height of a font of `points` points (negative: a character
  // height, as the formats store it) for ui::Font.
  int FontHeight(int points) const;

  // Image target: one bitmap per page started, in order.
  const std::vector<ui::Bitmap>& Images() const;

  struct Impl;

 private:
  explicit PrintJob(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace print
