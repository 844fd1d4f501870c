// The browser print engine: walks a browser's result rows for every column
// band and makes pages of them (header and footer bands, notes, titles, rows,
// sections, running and final totals, the start page), on a text printer
// (spool file) or counting pages. The browser is read through BrPrintSource.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/values/date.h"
#include "printing/brflags.h"
#include "printing/brlayout.h"
#include "printing/brpage.h"
#include "printing/prnctx.h"
#include "printing/spool.h"
#include "printing/statn.h"

namespace printing {

// The row, cell and column flags the engine reads are the browsers' own
// (brflags.h). A cell's low byte is its row's level; a cell of a total row
// with a level is a subtotal.
// Section codes of section control rows.
enum BrSectionCode : int { kSectionStart = 0, kSectionHeading = 1, kSectionTitles = 2, kSectionEnd = 3 };

// What the engine reads of a browser (its window implements it).
class BrPrintSource {
 public:
  virtual ~BrPrintSource() = default;
  virtual int RowCount() const = 0;
  // The row's section code (0 to 3), -1 for an ordinary row. Only browsers
  // of several sections have section rows; a total row of a plain browser
  // is an ordinary row.
  virtual int SectionCode(int row) const = 0;
  virtual bool Continues(int row) const = 0;
  // The raw value of an amount cell and its flag word.
  virtual void Cell(int row, int column, double& value, uint32_t& flags) const = 0;
  // The display texts of a cell (one per sub-column) and its flag word.
  virtual void CellText(int row, int column, std::string texts[3], uint32_t& flags) const = 0;
  // Texts of the totals block: line 0 the totals, line 1 the balance.
  virtual void FormatAmtCell(int column, double debit, double credit, std::string texts[3], int line) const = 0;
  // The value of the row's first cell (an account, for letters and sections).
  virtual int32_t RowParty(int row) const = 0;

  virtual std::string ColumnTitle(int column) const = 0;
  virtual uint32_t ColumnFlags(int column) const = 0;
  virtual bool ColumnRight(int column) const = 0;

  virtual std::string Title() const = 0;
  virtual std::string ModeName() const = 0;
  virtual const core::DateRange* Period() const = 0;
  // A report standing at the period's last date: its heading names that date.
  virtual bool AsOn() const { return false; }
  virtual bool NoTotal() const = 0;    // "nototal"
  virtual bool MultiSect() const = 0;  // "multsect"
};

struct BrPrintOptions {
  int startPage = 0, startBand = 0;  // 0-based
  bool sectionPerPage = false;       // every section on a new page
  bool counting = false;             // count pages, output nothing
  bool letter = false;               // one letter per row, no columns
  bool preview = false;              // draw page 0 of every band on the target; print nothing
  int previewBand = -1;              // preview: only this band (-1 every band)
  BrPageTarget* target = nullptr;    // page-printer formats draw here
  std::string headerNote, footerNote;
  std::string programFolder;         // spool files in "<programFolder>/report"
};

class BrPrintRun {
 public:
  BrPrintRun(StatnFormat& format, BrLayout& layout, std::vector<PrnCol>& cols, const BrPrintSource& source,
             const BrPrintOptions& options);
  ~BrPrintRun();

  // One complete run; 0 when it could not run (a missing page printer).
  int RunPrint();
  int PagesOutput() const { return pagesOut_; }
  // The debit and credit totals of a browser column (after the run).
  double DebitTotal(int column) const;
  double CreditTotal(int column) const;

 private:
  // Output run and text lines.
  bool StartOutput();
  void EndOutput();
  bool Writing() const;
  // Output drawn through the target: a page printer, or the preview of any format.
  bool Graphic() const { return opt_.target && (f_.windows || opt_.preview); }
  bool Drawing() const;
  int LineY() const;
  void Put(const std::string& bytes);
  void PutChar(char c, uint8_t attr);
  void ResetAttributes();
  void SendControl(int slot);
  void BuildRuleLine(int fill, int left, int colBorder, int subBorder, int right);
  void DrawRuleLine();
  // The rule a table line starts from: blank, the columns' bars, or the
  // columns' and their sub-columns' bars.
  enum class LineBars { kNone, kColumns, kSubColumns };
  void BeginLine(LineBars bars);
  // A cell's text: its print attribute (2 bold) and whether it is set
  // against the right edge.
  struct CellLook {
    uint8_t attr = 0;
    bool right = false;
  };
  void PutCellText(int column, int width, const std::string& text, CellLook look);
  void EndLine();
  // Page printers: fills the table width from half-line `from` of the
  // current line, `halfLines` half lines high.
  void FillLines(int fromHalfLines, int halfLines, uint32_t color);
  void WriteLine();  // EndLine and count a page line
  void MarginLines(int n);
  // Pages and sections.
  void StartSection(bool resetPage);
  void EndSection(bool stepSubPage);
  void StartPage();
  void EndPage(bool final);
  void Eject();
  int EnsureLines(int n);
  int LinesOnPage() const;
  // Rows.
  int PrintRowGroup(int row);
  void PrintRow(int row);
  int RowHeight(int row) const;
  std::string RowText(int row) const;
  void PrintTitles();
  void PrintTotals();
  void ResetTotals();
  void PrintNote(const std::string& text);
  void PrintHeader();
  void PrintFooter();
  void PrintBandText(int band, int top);
  const std::vector<int>& BandColumns() const;

  StatnFormat& f_;
  BrLayout& layout_;
  std::vector<PrnCol>& cols_;
  const BrPrintSource& src_;
  BrPrintOptions opt_;

  PrnCtx ctx_{};
  std::string title_, mode_;  // what the context's title and mode point at
  int cpl_ = 0;
  int band_ = 0;
  int curLine_ = -1;
  bool outputOn_ = false, sectionOpen_ = false, titlesOpen_ = false;
  int pagesOut_ = 0;
  int reserve_ = 4;
  std::string heading_;
  std::string line_, lineAttr_;  // characters and attribute bits (1 compressed, 2 bold)
  uint8_t state_ = 0;            // printer attributes in effect
  uint32_t color_ = 0;           // text colour on page printers
  std::string pending_;          // bytes of the line being written
  std::array<std::string, 4> slots_;  // control strings of the printer type
  std::unique_ptr<SpoolFile> spool_;
  std::vector<double> debit_, credit_;
  mutable int heightRow_ = -1, height_ = 1;  // the last row measured
};

// Lines a text takes at a width (core::WrapLine), at least one.
std::vector<std::string> WrapLines(const std::string& text, int width);

// The title of a column with no value whose words do not fit `width`, on
// one line and cut with an abbreviation mark, never a hyphen: its first
// word's first `width` letters up to 3 ("Ref"), else width - 1 and a "."
// ("Ref.", "Refe.").
std::string AbbreviatedTitle(const std::string& title, int width);

// Sets each print column's `keep`: the widest text an amount, number or date
// column prints, its rows and its totals (texts keep 0).
void MeasureKeptWidths(const BrPrintSource& src, std::vector<PrnCol>& cols);

}  // namespace printing
