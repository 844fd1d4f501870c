// .xlsx files of an in-memory workbook: the writer (minizip) and a reader of
// our own (minizip and expat). The reader takes what the writer writes and
// what common spreadsheet programs save: shared or inline strings, numbers,
// dates by their number format, cell styles, column widths, row heights,
// merged cells and sheet protection; formulas keep their text and last value.
#pragma once

#include <string>

#include "platform/excel/workbook.h"

namespace xl {

// Writes the workbook to `path` (replaced), a file a person names
// (platform/sys/named_file.h): a company's own file, or one in a folder
// closed to writing, is refused before anything is written. A file that
// cannot be written whole is removed; false then, with the reason in
// `error` (when given).
bool SaveXlsx(const Workbook& book, const std::string& path, std::string* error = nullptr);

// Reads `path` into `book` (replaced). False on a missing, damaged or
// unreadable file, with the reason in `error`; `book` is then empty.
bool LoadXlsx(const std::string& path, Workbook& book, std::string* error = nullptr);

// Whether a number format shows a date (built-in date formats 14-22 and
// formats with day, month or year letters outside quotes).
bool IsDateFormat(const std::string& format);

// The user's own temporary folder ("korvo-<uid>" under $TMPDIR or /tmp),
// made with access for the user alone; empty when it cannot be made or is
// not the user's own folder.
std::string UserTempFolder();
// A new empty file "<base>-XXXXXX.xlsx" there, for a workbook to be written
// and shown; empty when none can be made.
std::string NewTempWorkbookPath(const std::string& base);

}  // namespace xl
