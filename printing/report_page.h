// The page-printer half of the report printer: CReport hands a report whose
// format prints on a page printer to this interface (implemented over a
// print job in printing/page; absent in builds without page printing).
#pragma once

#include <string>

namespace printing {

class CReport;

class ReportPageOutput {
 public:
  virtual ~ReportPageOutput() = default;
  // Opens the format's printer and starts the document "KORVO - Report".
  // false when the printer is missing or cannot be opened: nothing prints.
  virtual bool Begin(CReport& report) = 0;
  // True when Begin's failure was already shown to the user.
  virtual bool Reported() const { return false; }
  // Measures the page (characters per line, body lines) into the report;
  // `afterFirst`: band 1 heads the page.
  virtual void Measure(CReport& report, bool afterFirst) = 0;
  // Draws one line of `kind` at the report's current body line; returns the
  // body lines it took.
  virtual int WriteLine(CReport& report, const std::string& text, int kind, int flags) = 0;
  // Prints the header band of a new page.
  virtual void PrintHeader(CReport& report) = 0;
  // Prints the footer and moves to the next part of the sheet or page.
  virtual void Eject(CReport& report) = 0;
  virtual void End(CReport& report) = 0;
};

}  // namespace printing
