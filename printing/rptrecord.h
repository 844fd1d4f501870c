// RptRecord, the report record behind a script's report variable: the
// defined columns, the printed columns handed to the report printer, the
// options and the period; and StartReport, the start sequence after the
// Print Report dialog (fit check, compressed print, start, columns).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/values/date.h"
#include "printing/report.h"

namespace printing {

constexpr int kMsgReportTooWide = 1358;

struct RptRecord {
  static constexpr int kMaxDefined = 19;  // entries "rptAddCol" may add
  static constexpr int kColumnSlots = 20;
  static constexpr int kMaxOptions = 10;
  static constexpr size_t kOptionText = 50;

  struct Defined {
    int32_t width = 0;
    int32_t right = 0;
    std::string title;
    int32_t var = -1;      // the script variable whose text fills the column
    int32_t printed = -1;  // printed column index, -1 not printed
  };
  struct Option {
    std::string text;
    int32_t selected = 0;
  };

  int32_t defCount = 0;
  std::array<Defined, kColumnSlots> defined{};
  int32_t printedCount = 0;
  std::array<RptColumn, kColumnSlots> printed{};
  int32_t optCount = 0;
  std::array<Option, kMaxOptions> options{};
  core::PackedDate from = -1, to = -1;

  // "rptAddCol": false when 19 columns are defined.
  bool AddColumn(const std::string& title, int width, bool right, int var);
  // "rptAddOption": the new option's index, -1 when 10 exist.
  int AddOption(const std::string& text, bool selected);
  // "rptGetOption": false for n outside the options.
  bool GetOption(int n) const;
  // "rptResetCols": no defined columns.
  void ResetColumns();
  // "rptSetCols": every defined column printed, in order.
  void PrintAllColumns();
  // The dialog's choice: printed columns rebuilt from the selected defined
  // columns (width, alignment and title; group and own text stay).
  void ChooseColumns(const std::vector<bool>& selected);

  // 1 + the sum of (width + 1) over the printed columns.
  int NeededWidth() const;
  // The line data of texts placed in the printed columns' print widths
  // (texts[i] for defined column i); 500 characters at most.
  std::string LineText(const std::vector<std::string>& texts) const;
};

// Steps after the Print Report dialog: format 0 current, uncompressed; when
// the printed columns need more characters than a line holds, compressed
// print; when they still do not fit, message 1358 and 0. Then the report
// starts (view or print) with the record's printed columns; 1.
int StartReport(CReport& report, RptRecord& record, bool view);

}  // namespace printing
