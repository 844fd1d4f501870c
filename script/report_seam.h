// The report printer as the scripts' report built-ins and statement kind 32
// reach it: a seam the report-printing subsystem fills with CReport and its
// "Print Report" dialog. Without it the report built-ins do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/seams.h"

namespace script {

// A column handed to the report printer; printWidth is the width the printer
// gives it (SetColumns fills it).
struct ReportColumn {
  int32_t width = 0;
  int32_t right = 0;
  std::string title;
  int32_t printWidth = 0;
};

// The report layout a variable of type 13 holds.
class ReportLayout : public ScriptObject {
 public:
  static constexpr int kMaxEntries = 19;
  static constexpr int kMaxOptions = 10;
  static constexpr size_t kMaxOptionName = 50;
  struct Entry {
    int32_t width = 0;
    int32_t right = 0;
    std::string title;
    int32_t valueVar = -1;  // the variable whose text the totals line prints
    int32_t column = -1;    // the column it prints in, -1 none
  };
  struct Option {
    std::string name;
    int32_t value = 0;
  };
  std::vector<Entry> entries;
  std::vector<ReportColumn> columns;
  std::vector<Option> options;
  int32_t from = -1, to = -1;
};

// Report line kinds as the printer knows them.
enum ReportLineKind : int { kRptData = 0, kRptTotalsAbove = 1, kRptTotals = 2, kRptTotalsBelow = 3,
                            kRptTitles = 5, kRptPlain = 7 };

class ReportSeam {
 public:
  virtual ~ReportSeam() = default;
  // "rptStart" once the report's period is set: the "Print Report" dialog on
  // the layout (on OK the entries' columns, the options and the dates are
  // written back), then the report printer's start sequence: format 0,
  // compressed print when the columns need it, message 1358 when they do
  // not fit even so, the start and the columns (their print widths written
  // back). 1 when the report started; 0 on Cancel or when it does not fit.
  virtual int StartReport(ReportLayout& layout) = 0;
  virtual void SetRange(int32_t from, int32_t to) = 0;
  // "rptSetCols": the columns handed to the started report; print widths
  // written back.
  virtual void SetColumns(std::vector<ReportColumn>& columns) = 0;
  virtual void WriteLine(const std::string& text, int kind) = 0;
  virtual void Eject() = 0;
  virtual void End() = 0;
  // Lines of the page body, -1 for an endless page.
  virtual int PageLength() const = 0;
  virtual int CurrentLine() const = 0;
  virtual int Page() const = 0;
  virtual void SetTitle(const std::string& title, int32_t from, int32_t to) = 0;
};

void SetReportSeam(ReportSeam* seam);
ReportSeam* GetReportSeam();

// The provider of the report family.
BuiltinProvider& ReportProvider();

// Statement kind 32: A the layout variable, B the first of one text operand
// per layout entry.
void ExecReportLine(CScript& s, const int32_t* f);

}  // namespace script
