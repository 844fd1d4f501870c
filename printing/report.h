// CReport, the report printer: the two report formats of the open company
// ("rptopt") and the one report in progress, started, written line by line,
// paged and ended, on a text printer (spool file, or the view file) or on a
// page printer through a ReportPageOutput.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/prnctx.h"
#include "printing/rptformat.h"
#include "printing/spool.h"
#include "core/host/seam.h"

namespace printing {

// One printed column; the caller owns the array.
struct RptColumn {
  int32_t width = 0;       // characters as printed
  int32_t right = 0;       // right-aligned
  std::string title;
  int32_t group = 0;       // 0 single; 1 first under a shared title (next is 4); 2 Debit, 3 Credit
  bool hasOwn = false;     // `own` is printed (wrapped) instead of the line data's slice
  std::string own;
  int32_t dataWidth = 0;   // width of the column's slice in the line data (SetColumns sets it)
};

// Kinds of report line.
enum RptLineKind : int {
  kLineData = 0, kLineRuleAboveTotals, kLineTotals, kLineRuleBelowTotals, kLineRule, kLineTitles,
  kLineWrapped, kLineText,
};
// WriteLine flags for kind 7.
enum RptLineFlags : int { kLineRight = 2, kLineCentre = 4 };
// Attribute bytes of the text printer.
enum RptAttr : uint8_t { kRptAttrBold = 8, kRptAttrItalic = 0x10, kRptAttrUnderline = 0x20 };

constexpr int kMsgNoGraphicPrinter = 1403;
// "rptopt" of the wrong size was set aside; the defaults are used.
constexpr int kMsgFormatsSetAside = 61293;
// The page has no room for a line or a character.
constexpr int kMsgPageTooSmall = 61294;
// A formats file the disk would not take: "The changes are not saved."
constexpr int kMsgFormatsNotSaved = 61271;

class ReportPageOutput;

class CReport {
 public:
  CReport();
  ~CReport();
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  // ---- formats
  RptFormat& GetFormat(int n) { return formats_[n == 1 ? 1 : 0]; }
  int IsWindowsPrinter(int n) const { return formats_[n == 1 ? 1 : 0].windows; }
  // "rptopt" of a company folder. Load: a missing file is created with the
  // defaults; a file of another size is set aside (renamed "rptopt.bad")
  // and reported, and the defaults are used, so nothing of another company
  // stays in the formats.
  int Load(const std::string& companyFolder);
  int CreateDefaults(const std::string& companyFolder);
  int Save();
  // Both formats' defaults, the default printer in format 0's name.
  void SetDefaults();

  // ---- the current format and its page
  void SetFormat(RptFormat* format);
  int SetCompressed(int on);
  int GetColumnsPerLine() const { return cpl_; }
  int LinesPerPage() const { return bodyLines_; }
  int CurrentLine() const { return curLine_; }
  bool Compressed() const { return compressed_; }
  int PagesCounted() const { return pagesCounted_; }
  PrnCtx& Context() { return ctx_; }

  // ---- a report
  int Start(RptFormat* format, int setFormat, int view);
  void SetColumns(RptColumn* columns, int count, RptFormat* format = nullptr);
  int TotalWidth() const { return totalWidth_; }
  // Writes one line of `kind`; returns the body lines it took.
  int WriteLine(const std::string& text, int kind, const uint8_t* attrs, int flags);
  void Eject();
  void End();
  bool Started() const { return started_; }

  // ---- environment (set by the program; tests set their own)
  std::string programFolder;  // spool files go to "<programFolder>/report"
  // Where "report.tmp" of a viewed report is written; empty: a folder made
  // for this run in the system's temporary folder.
  std::string viewFolder;
  // Shows the view file (the View Report dialog): path, record length, records.
  core::Seam<void(const std::string& path, int recordLength, int records)> showView{"Report().showView"};
  // Makes the page-printer output of a format; null when page printing is
  // not available in this build (the report then prints nothing).
  core::Seam<std::unique_ptr<ReportPageOutput>()> makePageOutput{"Report().makePageOutput"};
  // The system's default printer (format 0's printer in the defaults).
  core::Seam<std::string()> defaultPrinter{"Report().defaultPrinter"};

  std::string ViewFilePath();

 private:
  friend class ReportPagePrinter;
  void MeasurePage(bool afterFirst);
  // Text printer.
  void Put(const std::string& bytes);
  void Put(char c) { Put(std::string(1, c)); }
  void NewTextLine();
  void EndTextLine();
  void BlankTextLine();
  void SetAttr(uint8_t attr);
  void PrintHeader();
  void PrintTextBand(int band, bool header, int minLines);
  void WriteTextKind(const std::string& text, int kind, const uint8_t* attrs, int flags, int& used);
  // The kinds of line on a text printer: one finished row (cut to the line
  // in view mode), a rule of junction characters, data or totals cells (the
  // rows used returned), the column titles between rules, a line of text.
  void PutTextRow(const std::string& s);
  void TextRule(int first, int between, int last, bool lastOnlyWithTwo);
  int WriteTextCells(const std::string& text, int kind, const uint8_t* attrs);
  void WriteTextTitles();
  void WriteTextLine(const std::string& text, int flags);
  // The wrapped lines of the columns that show their own text on a data
  // line (none for other kinds); `lines` the rows the line takes, at least 1.
  std::vector<std::vector<std::string>> OwnCellLines(int kind, int& lines) const;
  void FinishText();
  char R(int junction) const;

  RptFormat formats_[2];
  std::string companyFolder_;
  RptFormat* cur_ = nullptr;
  bool compressed_ = false;
  int cpl_ = 0, leftChars_ = 0, topLines_ = 0, bottomLines_ = 0, bodyLines_ = 0;
  int bandLines_[4] = {};

  bool started_ = false, view_ = false, headerDone_ = false;
  int savedWindows_ = 0, savedMake_ = 0;
  int style_ = 0;
  int linesWritten_ = 0;
  int lineChars_ = 0;  // characters written on the current view line
  int altCount_ = 0;
  int lineAttr_ = -1;  // attributes to set at the next new line, -1 none
  uint8_t attrs_ = 0;  // in effect: bit 0 bold, bit 1 underline, bit 3 italic
  int curLine_ = 0;
  int pagesCounted_ = 0;
  std::unique_ptr<SpoolFile> spool_;
  std::FILE* viewFile_ = nullptr;
  bool textOut_ = false;  // a text output is open
  RptColumn* cols_ = nullptr;
  int colCount_ = 0, totalWidth_ = 0;
  PrnCtx ctx_{};
  std::unique_ptr<ReportPageOutput> page_;
  std::string runTempFolder_;
};

// The one report printer of the program.
CReport& Report();

}  // namespace printing
