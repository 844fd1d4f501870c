// The in-memory workbook that stands in for a spreadsheet program driven by
// automation: sheets of cells (numbers, texts, dates), per-cell formats with
// palette colour indexes, column widths, merged ranges, locked cells and
// sheet protection. Written to and read from .xlsx by xlsx.h.
//
// Columns and rows count from 0 ("A1" is column 0, row 0). Texts are
// Windows-1252 bytes like every text of the program; the file layer converts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace xl {

// The number format a date written without one gets.
inline constexpr const char* kDateFormat = "dd/mm/yyyy";

// Horizontal alignment of a cell.
enum class Align { kGeneral = 0, kCenter = 1, kRight = 2, kLeft = 3 };

// How a cell looks. Colour indexes are the spreadsheet's palette indexes
// (1-56); 0 means none (no fill, automatic font colour).
struct CellFormat {
  int interior = 0;
  int fontColor = 0;
  int fontSize = 10;
  std::string fontName = "Arial";
  bool bold = false;
  std::string numberFormat;  // empty: "General"
  Align align = Align::kGeneral;
  bool locked = true;  // counts only while the sheet is protected

  bool operator==(const CellFormat&) const = default;
};

struct Cell {
  enum Kind { kEmpty, kNumber, kText, kDate };
  Kind kind = kEmpty;
  double number = 0;    // the number, or a date as its serial day number
  std::string text;     // kText only
  std::string formula;  // kept as read (without '='); `number`/`text` hold its last value
  CellFormat format;
};

// A rectangle of cells, both corners included.
struct Range {
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
  bool operator==(const Range&) const = default;
};

class Sheet {
 public:
  explicit Sheet(std::string name = "Sheet1") : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The cell if it exists (holds a value or a format), else nullptr.
  const Cell* Find(int col, int row) const;
  // The cell, created empty with the default format when missing.
  Cell& At(int col, int row);

  // Values; each keeps the cell's format.
  void SetNumber(int col, int row, double value);
  void SetText(int col, int row, const std::string& text);
  // A date; a cell without a number format gets kDateFormat.
  void SetDate(int col, int row, int year, int month, int day);
  // Writes a text as typed input is taken: a leading apostrophe makes the rest
  // a text; a number ("42", "-1.5", "1,234.50") becomes a number; a date
  // "dd/mm/yyyy" (or "d/m/yy") becomes a date; "" empties the value.
  void SetTyped(int col, int row, const std::string& input);
  // Empties the value, keeping the format.
  void ClearValue(int col, int row);

  // Column width in characters; -1 when the column has the default width.
  double ColumnWidth(int col) const;
  void SetColumnWidth(int col, double width);
  const std::map<int, double>& ColumnWidths() const { return widths_; }
  // Row height in points; -1 for the default.
  double RowHeight(int row) const;
  void SetRowHeight(int row, double points);
  const std::map<int, double>& RowHeights() const { return heights_; }

  // Merges a range (a range overlapping an existing merge replaces it).
  void Merge(const Range& range);
  const std::vector<Range>& Merges() const { return merges_; }

  // Sheet protection: locked cells cannot be edited while it is on.
  void Protect(bool on = true) { protected_ = on; }
  bool IsProtected() const { return protected_; }

  // The highest row and column holding a cell; -1 when the sheet is empty.
  int LastRow() const;
  int LastCol() const;
  // Every cell, ordered by row and then column.
  const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }

 private:
  friend class Workbook;
  // Workbook::InsertRowCopies within this sheet, once every formula of the
  // workbook has been moved for the inserted rows.
  void InsertRowCopies(int row, int count);

  std::string name_;
  std::map<std::pair<int, int>, Cell> cells_;  // key (row, col)
  std::map<int, double> widths_;
  std::map<int, double> heights_;
  std::vector<Range> merges_;
  bool protected_ = false;
};

// A defined name: a formula (a range, usually "Sheet1!$B$2:$B$4") under a
// name the formulas use; `localSheet` is the sheet it belongs to, -1 for
// the workbook.
struct DefinedName {
  std::string name;
  std::string formula;
  int localSheet = -1;
  bool operator==(const DefinedName&) const = default;
};

class Workbook {
 public:
  Workbook() = default;
  // A new workbook has one sheet, "Sheet1", as a spreadsheet program's has.
  static Workbook New();

  Sheet& AddSheet(const std::string& name);
  int SheetCount() const { return int(sheets_.size()); }
  Sheet& SheetAt(int i) { return sheets_[size_t(i)]; }
  const Sheet& SheetAt(int i) const { return sheets_[size_t(i)]; }
  // The first sheet (added when the workbook has none).
  Sheet& First();

  // Inserts `count` copies of row `row` of sheet `sheet` right below it, so
  // that the row stands count + 1 times: the cells with their values and
  // formats, the row height and the merges lying inside the row; in each copy
  // the formulas' relative rows follow the copy. Rows below move down with
  // their heights and merges, and every formula of the workbook that refers
  // to them follows (formula_rows.h). A range in a formula outside the
  // repeated rows that ends on the row (a total "SUM(B2:B2)" of it, or one
  // from above it) ends on its last copy, so it covers every copy.
  void InsertRowCopies(int sheet, int row, int count);
  // Whether some cell holds a formula: its stored value may then be stale.
  bool HasFormulas() const;

  // Defined names, in the order read or added; InsertRowCopies moves their
  // ranges as it moves the cells' formulas.
  void AddName(DefinedName name) { names_.push_back(std::move(name)); }
  const std::vector<DefinedName>& Names() const { return names_; }

 private:
  std::vector<Sheet> sheets_;
  std::vector<DefinedName> names_;
};

// The palette's colour of an index 1-56 as 0xRRGGBB; -1 outside the palette.
int32_t PaletteRgb(int index);
// The first palette index of a colour, or 0 when the palette lacks it.
int PaletteIndex(int32_t rgb);

// Date serial numbers as spreadsheets count them (1 is 1 January 1900; from
// 1 March 1900 on, day 0 of the count is 30 December 1899).
double DateSerial(int year, int month, int day);
inline constexpr double kLastSerial = 2958465;  // 31 December 9999
// False (the date untouched) for a serial outside 0 to kLastSerial's day.
bool SerialDate(double serial, int& year, int& month, int& day);

// A sheet's size: columns A to XFD, rows 1 to 1048576.
inline constexpr int kMaxCols = 16384;
inline constexpr int kMaxRows = 1048576;

// "A1" name of a column and row counted from 0, and back (false when `name`
// is not a cell name or lies outside the sheet).
std::string CellName(int col, int row);
// The same appended to `out`.
void AppendCellName(std::string& out, int col, int row);
bool ParseCellName(const std::string& name, int& col, int& row);

}  // namespace xl
