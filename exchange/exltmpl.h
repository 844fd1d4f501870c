// Workbook templates: .xlsx files whose cells may hold small expressions
// (a text starting with '>') asking for an account's name or its opening or
// closing balance for a period, and rows repeated once per account under a
// group. A run fills a copy of the template, writes it as a new workbook in
// the user's temporary folder and shows it with the desktop's spreadsheet
// program; the template itself is never written by a run.
#pragma once

#include <string>

#include "core/values/date.h"
#include "platform/excel/workbook.h"

namespace exchange {

class CExlTmpl {
 public:
  static constexpr int kMaxCols = 100;

  // A new empty template at `path`, then shown for editing. An existing
  // file is replaced only after the user agrees (57757). 1 or 0.
  int Create(const std::string& path);
  // Shows the template for editing, as it is on disk. 1 or 0 (57719).
  int Edit(const std::string& path);
  // Fills a copy of the template and shows it. 1 or 0 (after a message).
  int Run(const std::string& path);
  // Fills the first sheet of a workbook in place (the work of Run).
  void Fill(xl::Workbook& book);

  // Starts a row: no account, no error, the current accounting year.
  void ResetRow();
  // Evaluates one expression cell's text (after its '>'); the result text:
  // an amount ("%.4f", debit positive), a name, or empty. "accunder"
  // repeats `row` of the workbook's first sheet.
  std::string EvalCell(const std::string& text, xl::Workbook& book, int row);

  // Where the last run wrote its workbook.
  const std::string& LastOutput() const { return output_; }
  // The date range of the row being evaluated.
  const core::DateRange& CurrentRange() const { return range_; }
  bool RangeError() const { return error_; }

 private:
  bool SetRange(const std::string& arg);
  void RepeatForGroup(const std::string& group, xl::Workbook& book, int row);

  int account_ = -1;
  core::DateRange range_;
  bool error_ = false;
  bool amount_ = false;
  std::string output_;
};

}  // namespace exchange
