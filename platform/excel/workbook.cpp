// The in-memory workbook: cells, typed input, row copies with their
// formulas, the palette and date serial numbers.
#include "platform/excel/workbook.h"

#include "platform/excel/formula_rows.h"
#include "platform/sys/civil.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace xl {

namespace {

// The spreadsheet's default 56-colour palette, index 1 first.
constexpr int32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Day 0 is 30 December 1899, so 1 January 1900 gets serial 2 and 1 March 1900 gets 61, the number
// spreadsheets give it.
const int64_t kSerialBase = plat::DaysFromCivil(1899, 12, 30);

// Only spaces are cut. A tab stays, and then keeps the input from being read as a number or a
// date.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// A plain number as typed: optional sign, digits with optional thousands
// commas, optional decimals and exponent. Nothing else may follow.
bool ParseNumber(const std::string& s, double& out) {
  // Collects the input without its commas, because strtod would stop at the first one.
  std::string digits;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
  bool any = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      any = true;
    } else if (c == ',' && any) {
      // A comma is dropped anywhere after the first digit, without checking groups of three:
      // "1,234.5" gives 1234.5 and "1,2" gives 12, while ",5" is no number.
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    digits += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits += s[i++];
      any = true;
    }
  }
  // Digits on either side of the point will do, so "5." and ".5" pass, but "-", "." and an empty
  // input do not.
  if (!any) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    digits += s[i++];
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
    bool exp = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits += s[i++];
      exp = true;
    }
    // An exponent needs at least one digit: "1e5" is a number, "1e" and "1e+" are not.
    if (!exp) return false;
  }
  if (i != s.size()) return false;
  out = std::strtod(digits.c_str(), nullptr);
  // An input such as "1e999" overflows to infinity and is refused here, so SetTyped keeps it as
  // text.
  return std::isfinite(out);
}

// "d/m/yy" or "dd/mm/yyyy" (day first, as the program writes dates).
bool ParseDate(const std::string& s, int& y, int& m, int& d) {
  int parts[3] = {0, 0, 0};
  int lens[3] = {0, 0, 0};
  int k = 0;
  for (char c : s) {
    if (c == '/') {
      // Returning at the third slash also keeps `k` within the two arrays.
      if (++k > 2) return false;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && lens[k] < 4) {
      parts[k] = parts[k] * 10 + (c - '0');
      ++lens[k];
    } else {
      return false;
    }
  }
  // Day and month take one or two digits, the year exactly two or four. The lengths are checked,
  // not the values, so that year "05" differs from "5", which is refused.
  if (k != 2 || lens[0] == 0 || lens[0] > 2 || lens[1] == 0 || lens[1] > 2) return false;
  if (lens[2] != 2 && lens[2] != 4) return false;
  d = parts[0];
  m = parts[1];
  // Two-digit years below 30 fall in the 2000s, the others in the 1900s: "29" is 2029 and "30" is
  // 1930.
  y = lens[2] == 2 ? (parts[2] < 30 ? 2000 + parts[2] : 1900 + parts[2]) : parts[2];
  if (m < 1 || m > 12 || d < 1 || y < 1900) return false;
  // February has 29 days here; the leap-year test below then refuses 29/2/1900 but lets 29/2/2000
  // through.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d > kDays[m - 1]) return false;
  if (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
  return true;
}

}  // namespace

// Indexes count from 1; anything outside 1..56 gives -1, which is no colour of the table.
int32_t PaletteRgb(int index) { return index >= 1 && index <= 56 ? kPalette[index - 1] : -1; }

// Some colours stand in the table twice and the lowest index wins, so a round trip may change the
// index: 26 gives 0xFF00FF, which comes back as 7. A colour not in the table gives 0.
int PaletteIndex(int32_t rgb) {
  for (int i = 0; i < 56; ++i)
    if (kPalette[i] == rgb) return i + 1;
  return 0;
}

// Nothing is checked here: the caller passes a real calendar date, as ParseDate makes sure of for
// typed ones.
double DateSerial(int year, int month, int day) { return double(plat::DaysFromCivil(year, month, day) - kSerialBase); }

bool SerialDate(double serial, int& year, int& month, int& day) {
  // Spreadsheets date nothing before day 0 or past 31 December 9999; a cell
  // of a damaged file may hold any number (or none).
  if (!(serial >= 0 && serial < kLastSerial + 1)) return false;
  // The fraction of a serial is the time of day and is dropped: 2.75 is still 1 January 1900. The
  // range test must come first, since converting NaN or a huge double to an integer is undefined;
  // it is written negated so that NaN fails it too.
  const plat::CivilDate c = plat::CivilFromDays(int64_t(std::floor(serial)) + kSerialBase);
  year = int(c.year);
  month = c.month;
  day = c.day;
  return true;
}

std::string CellName(int col, int row) {
  std::string name;
  AppendCellName(name, col, row);
  return name;
}

// Both `col` and `row` count from 0, while the name counts from 1: (0, 0) is "A1". The name is
// appended, so one string can be reused or built up without a temporary for each cell.
void AppendCellName(std::string& out, int col, int row) {
  char letters[16];
  int n = 0;
  // Letters come out last first and are then added in reverse. There is no zero digit, hence the c
  // - 1: column 27 starts with c = 28, gives 'B', then c = 1 gives 'A', so the name is "AB".
  for (int c = col + 1; c > 0 && n < int(sizeof letters); c = (c - 1) / 26) letters[n++] = char('A' + (c - 1) % 26);
  while (n > 0) out += letters[--n];
  char digits[16];
  // The row is widened before 1 is added, so the largest int does not overflow.
  out.append(digits, std::to_chars(digits, digits + sizeof digits, int64_t(row) + 1).ptr);
}

// The inverse of AppendCellName, taking lower-case letters too but no '$'. `col` and `row` are set
// only when the whole name is good; on false they keep what they held.
bool ParseCellName(const std::string& name, int& col, int& row) {
  size_t i = 0;
  int c = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
    c = c * 26 + (std::toupper(static_cast<unsigned char>(name[i])) - 'A' + 1);
    if (++i > 3) return false;
  }
  if (i == 0 || i == name.size() || c > kMaxCols) return false;
  long r = 0;
  for (size_t j = i; j < name.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(name[j]))) return false;
    r = r * 10 + (name[j] - '0');
    // Testing after each digit stops a long run of digits before `r` can overflow.
    if (r > kMaxRows) return false;
  }
  if (r < 1) return false;
  col = c - 1;
  row = int(r - 1);
  return true;
}

const Cell* Sheet::Find(int col, int row) const {
  // Keys are row first, then column, so the map runs row by row. At, LastRow and InsertRowCopies
  // rely on that order.
  auto it = cells_.find({row, col});
  return it == cells_.end() ? nullptr : &it->second;
}

// Creates an empty cell when there is none, unlike Find, which returns null and leaves the sheet
// as it was.
Cell& Sheet::At(int col, int row) {
  // Sheets are mostly filled row by row, left to right: the last cell, or a
  // new one after it, is found without a search.
  const std::pair<int, int> key{row, col};
  if (!cells_.empty()) {
    auto last = std::prev(cells_.end());
    if (last->first == key) return last->second;
    if (last->first < key) return cells_.emplace_hint(cells_.end(), key, Cell{})->second;
  }
  return cells_[key];
}

// The setters replace value, text and formula together, so no stale formula outlives a new value;
// the cell's format stays.
void Sheet::SetNumber(int col, int row, double value) {
  Cell& c = At(col, row);
  c.kind = Cell::kNumber;
  c.number = value;
  c.text.clear();
  c.formula.clear();
}

void Sheet::SetText(int col, int row, const std::string& text) {
  Cell& c = At(col, row);
  // Empty text makes the cell empty but does not remove it, so its format is kept and LastRow
  // still counts it.
  c.kind = text.empty() ? Cell::kEmpty : Cell::kText;
  c.number = 0;
  c.text = text;
  c.formula.clear();
}

void Sheet::SetDate(int col, int row, int year, int month, int day) {
  Cell& c = At(col, row);
  c.kind = Cell::kDate;
  c.number = DateSerial(year, month, day);
  // A number format set earlier wins over the default date format.
  if (c.format.numberFormat.empty()) c.format.numberFormat = kDateFormat;
  c.text.clear();
  c.formula.clear();
}

void Sheet::SetTyped(int col, int row, const std::string& input) {
  // A leading apostrophe forces text and is itself dropped: "'007" is stored as the text "007",
  // where "007" becomes the number 7.
  if (!input.empty() && input[0] == '\'') return SetText(col, row, input.substr(1));
  const std::string t = Trim(input);
  double v = 0;
  int y = 0, m = 0, d = 0;
  if (ParseNumber(t, v)) return SetNumber(col, row, v);
  if (ParseDate(t, y, m, d)) return SetDate(col, row, y, m, d);
  // Text is stored as typed, with its outer spaces; the trimmed form serves only to recognise
  // numbers and dates.
  SetText(col, row, input);
}

// Keeps the cell and its format, and creates nothing where no cell was.
void Sheet::ClearValue(int col, int row) {
  auto it = cells_.find({row, col});
  if (it == cells_.end()) return;
  it->second.kind = Cell::kEmpty;
  it->second.number = 0;
  it->second.text.clear();
  it->second.formula.clear();
}

// -1 means that no width was set for the column; RowHeight answers the same way for rows.
double Sheet::ColumnWidth(int col) const {
  auto it = widths_.find(col);
  return it == widths_.end() ? -1 : it->second;
}

void Sheet::SetColumnWidth(int col, double width) { widths_[col] = width; }

double Sheet::RowHeight(int row) const {
  auto it = heights_.find(row);
  return it == heights_.end() ? -1 : it->second;
}

void Sheet::SetRowHeight(int row, double points) { heights_[row] = points; }

void Sheet::Merge(const Range& r) {
  // The corners may come in any order; the overlap test below needs them sorted.
  Range n{std::min(r.col1, r.col2), std::min(r.row1, r.row2), std::max(r.col1, r.col2), std::max(r.row1, r.row2)};
  // Merges may not overlap, so the new one replaces each it shares a cell with: merging B2:C3
  // drops an earlier A1:B2.
  std::erase_if(merges_, [&](const Range& m) {
    return m.col1 <= n.col2 && n.col1 <= m.col2 && m.row1 <= n.row2 && n.row1 <= m.row2;
  });
  merges_.push_back(n);
}

// Adjusts formulas only in the new copies. References elsewhere that must follow the move are
// rewritten beforehand by Workbook::InsertRowCopies.
void Sheet::InsertRowCopies(int row, int count) {
  if (count <= 0) return;
  // Move everything below the row down, from the bottom up.
  std::map<std::pair<int, int>, Cell> moved;
  // Map keys cannot be changed in place, so the cells move into a new map.
  for (auto& [key, cell] : cells_) {
    if (key.first > row)
      moved.emplace(std::make_pair(key.first + count, key.second), std::move(cell));
    else
      moved.emplace(key, std::move(cell));
  }
  for (int k = 1; k <= count; ++k)
    for (auto it = moved.lower_bound({row, 0}); it != moved.end() && it->first.first == row; ++it) {
      // Rows row + 1 to row + count are free by now. Inserting leaves map iterators valid, and the
      // new keys sort after the whole source row, so the loop never meets its own copies.
      Cell& copy = moved[{row + k, it->first.second}] = it->second;
      if (!copy.formula.empty()) copy.formula = CopyFormulaRows(copy.formula, k);
    }
  cells_ = std::move(moved);

  std::map<int, double> heights;
  for (auto& [r, h] : heights_) heights[r > row ? r + count : r] = h;
  // Copies take the source row's height, read from the old map, so this comes before heights_ is
  // replaced.
  if (auto it = heights_.find(row); it != heights_.end())
    for (int k = 1; k <= count; ++k) heights[row + k] = it->second;
  heights_ = std::move(heights);

  std::vector<Range> merges;
  for (Range m : merges_) {
    // With row 4 and count 2, a merge over rows 5-6 moves to 7-8, one over 3-6 grows to 3-8, and
    // one within row 4 is repeated on rows 5 and 6. A merge that starts above and ends on row 4
    // stays as it is.
    if (m.row1 > row) {
      m.row1 += count;
      m.row2 += count;
    } else if (m.row2 > row) {
      m.row2 += count;  // a merge spanning the row grows with it
    } else if (m.row1 == row && m.row2 == row) {
      for (int k = 1; k <= count; ++k) merges.push_back({m.col1, row + k, m.col2, row + k});
    }
    merges.push_back(m);
  }
  merges_ = std::move(merges);
}

// The last key has the highest row. Emptied cells count too, as they stay in the map; -1 means
// there are no cells.
int Sheet::LastRow() const { return cells_.empty() ? -1 : cells_.rbegin()->first.first; }

int Sheet::LastCol() const {
  // Keys sort by row first, so the widest column can be anywhere and each cell is looked at.
  int last = -1;
  for (const auto& [key, cell] : cells_) last = std::max(last, key.second);
  return last;
}

Workbook Workbook::New() {
  Workbook w;
  w.AddSheet("Sheet1");
  return w;
}

Sheet& Workbook::AddSheet(const std::string& name) {
  sheets_.emplace_back(name);
  return sheets_.back();
}

Sheet& Workbook::First() {
  if (sheets_.empty()) AddSheet("Sheet1");
  return sheets_.front();
}

// Formulas of all sheets are rewritten first, while each cell still has its old row as key, and
// only then do the cells move. In the other order the test for the row's own cells would look at
// shifted keys.
void Workbook::InsertRowCopies(int sheet, int row, int count) {
  if (count <= 0 || sheet < 0 || sheet >= SheetCount()) return;
  const std::string target = sheets_[size_t(sheet)].Name();
  for (size_t i = 0; i < sheets_.size(); ++i)
    for (auto& [key, cell] : sheets_[i].cells_) {
      if (cell.formula.empty()) continue;
      // Say row 4 (named 5) gets 2 copies. "SUM(A$1:A5)" in that row stays, and its first copy
      // reads "SUM(A$1:A6)"; the same formula in another row of the sheet becomes "SUM(A$1:A7)".
      const bool own = int(i) == sheet;
      // The row's own cells follow their row in each copy (a running total
      // stays one); every other cell sees the row stand count + 1 times.
      cell.formula = own && key.first == row ? InsertRowsInFormula(cell.formula, true, target, row + 1, count)
                                             : RepeatRowInFormula(cell.formula, own, target, row, count);
    }
  // A name over the row grows with it as a range in a total does.
  for (DefinedName& n : names_) n.formula = RepeatRowInFormula(n.formula, n.localSheet == sheet, target, row, count);
  // Copies the row's formulas as rewritten above, shifting the relative rows of copy k by k.
  sheets_[size_t(sheet)].InsertRowCopies(row, count);
}

bool Workbook::HasFormulas() const {
  for (const Sheet& s : sheets_)
    for (const auto& [key, cell] : s.cells_)
      if (!cell.formula.empty()) return true;
  return false;
}

}  // namespace xl
