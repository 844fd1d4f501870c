// Row references of formulas: one scanner finds each reference with the
// sheet it names and hands its rows to an edit (and, for a copy to another
// column, moves its relative columns); everything else (texts in quotes,
// error values, bracketed table or workbook parts, names, numbers,
// operators) is copied as it stands.
#include "platform/excel/formula_rows.h"

#include <cctype>
#include <functional>
#include <string_view>

#include "platform/excel/workbook.h"
#include "platform/sys/text.h"

namespace xl {

namespace {

// The sheet a reference names.
struct SheetRef {
  enum Kind { kOwn, kNamed, kElsewhere } kind = kOwn;  // kElsewhere: another workbook, or a run of sheets
  std::string name;
};

// One end of a reference: a cell, a whole row or a whole column.
struct End {
  enum Kind { kNone, kCell, kRow, kCol } kind = kNone;
  std::string_view col;  // the column letters as written
  bool colAbs = false, rowAbs = false;
  long row = 0;  // counted from 0
};

// Which end of a reference a row is: a lone cell, or the top or the bottom
// end of a range (the first end is the top when both lie on one row).
enum class Part { kLone, kTop, kBottom };

// The row an edit gives a reference's row; it may lie off the sheet.
using RowEdit = std::function<long(const SheetRef&, long row, bool absolute, Part part)>;

bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters of names, numbers and references ("$A$1", "_xlfn.STDEV.S").
bool IsNameChar(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '\\' || c >= 0x80;
}

size_t TokenEnd(const std::string& f, size_t i) {
  while (i < f.size() && IsNameChar(f[i])) ++i;
  return i;
}

// Past the closing quote of a text or quoted name opening at `i` (a doubled
// quote stands for one); the end when it is not closed.
size_t QuotedEnd(const std::string& f, size_t i) {
  const char q = f[i];
  for (size_t j = i + 1; j < f.size(); ++j) {
    if (f[j] != q) continue;
    if (j + 1 < f.size() && f[j + 1] == q) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return f.size();
}

// Past the ']' that closes the '[' at `i` (brackets nest in table references).
size_t BracketEnd(const std::string& f, size_t i) {
  int depth = 0;
  for (size_t j = i; j < f.size(); ++j) {
    if (f[j] == '[') ++depth;
    else if (f[j] == ']' && --depth == 0) return j + 1;
  }
  return f.size();
}

// "A1", "$A$1", "A$1" (cell), "3", "$3" (whole row), "A", "$A" (whole column).
End ParseEnd(std::string_view t) {
  End e;
  size_t i = 0;
  bool dollar = i < t.size() && t[i] == '$';
  if (dollar) ++i;
  const size_t letters = i;
  int col = 0;
  while (i < t.size() && IsAsciiAlpha(t[i])) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
    if (++i - letters > 3) return End{};
  }
  if (i > letters) {
    if (col > kMaxCols) return End{};
    e.col = t.substr(letters, i - letters);
    e.colAbs = dollar;
    if (i == t.size()) {
      e.kind = End::kCol;
      return e;
    }
    dollar = t[i] == '$';
    if (dollar) ++i;
  }
  const size_t digits = i;
  long row = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i)
    if ((row = row * 10 + (t[i] - '0')) > kMaxRows) return End{};
  if (i == digits || i != t.size() || row < 1) return End{};
  e.rowAbs = dollar;
  e.row = row - 1;
  e.kind = e.col.empty() ? End::kRow : End::kCell;
  return e;
}

void PutEnd(std::string& out, const End& e, long row) {
  if (e.kind != End::kRow) {
    if (e.colAbs) out += '$';
    out += e.col;
  }
  if (e.kind != End::kCol) {
    if (e.rowAbs) out += '$';
    out += std::to_string(row + 1);
  }
}

SheetRef NamedSheet(std::string name, bool afterBook) {
  SheetRef s;
  s.kind = afterBook || name.find_first_of("[:") != std::string::npos ? SheetRef::kElsewhere : SheetRef::kNamed;
  s.name = std::move(name);
  return s;
}

// The column number (1 = A) of letters ParseEnd accepted.
int ColumnNumber(std::string_view letters) {
  int col = 0;
  for (char c : letters) col = col * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
  return col;
}

std::string ColumnLetters(int col) {
  std::string out;
  for (; col > 0; col = (col - 1) / 26) out.insert(out.begin(), char('A' + (col - 1) % 26));
  return out;
}

class Rewriter {
 public:
  // `colShift`: relative columns of cell references move by it (a copy to
  // another column); absolute ones stay.
  Rewriter(const std::string& f, RowEdit edit, bool clampRangeEnd, int colShift = 0)
      : f_(f), edit_(std::move(edit)), clamp_(clampRangeEnd), colShift_(colShift) {}

  std::string Run() {
    out_.reserve(f_.size() + 8);
    size_t i = 0;
    bool afterBook = false;  // just past "[...]": a sheet named there is another workbook's
    while (i < f_.size()) {
      const char c = f_[i];
      size_t next;
      if (c == '"') {
        next = QuotedEnd(f_, i);
      } else if (c == '#') {  // an error value: "#REF!", "#N/A", "#NAME?"
        next = i + 1;
        while (next < f_.size() && (std::isalnum(static_cast<unsigned char>(f_[next])) || f_[next] == '/' || f_[next] == '_'))
          ++next;
        if (next < f_.size() && (f_[next] == '!' || f_[next] == '?')) ++next;
      } else if (c == '[') {
        next = BracketEnd(f_, i);
        out_.append(f_, i, next - i);
        i = next;
        afterBook = true;
        continue;
      } else if (c == '\'' || IsNameChar(c)) {
        i = Reference(i, afterBook);
        afterBook = false;
        continue;
      } else {
        next = i + 1;
      }
      out_.append(f_, i, next - i);
      i = next;
      afterBook = false;
    }
    return std::move(out_);
  }

 private:
  // A name, a number or a reference with its sheet from `i`; returns where
  // the scan goes on.
  size_t Reference(size_t i, bool afterBook) {
    const size_t n = f_.size();
    SheetRef sheet;
    size_t j = i;
    if (f_[i] == '\'') {
      const size_t q = QuotedEnd(f_, i);
      if (q >= n || f_[q] != '!' || f_[q - 1] != '\'') {
        out_.append(f_, i, q - i);
        return q;
      }
      std::string name;
      for (size_t k = i + 1; k + 1 < q; ++k) {
        name += f_[k];
        if (f_[k] == '\'') ++k;  // a doubled quote
      }
      sheet = NamedSheet(std::move(name), afterBook);
      j = q + 1;
    } else {
      const size_t t1 = TokenEnd(f_, i);
      if (t1 < n && f_[t1] == '!') {
        sheet = NamedSheet(f_.substr(i, t1 - i), afterBook);
        j = t1 + 1;
      } else if (t1 + 1 < n && f_[t1] == ':' && IsNameChar(f_[t1 + 1])) {
        const size_t t2 = TokenEnd(f_, t1 + 1);
        if (t2 < n && f_[t2] == '!') {  // "Sheet1:Sheet3!": a run of sheets
          sheet.kind = SheetRef::kElsewhere;
          j = t2 + 1;
        }
      }
    }
    out_.append(f_, i, j - i);
    if (j >= n || !IsNameChar(f_[j])) return j;

    const size_t a = TokenEnd(f_, j);
    // A function, a table or a sheet name is no reference, though "LOG10(" looks like one.
    auto named = [&](size_t at) { return at < n && (f_[at] == '(' || f_[at] == '[' || f_[at] == '!'); };
    End first = ParseEnd(std::string_view(f_).substr(j, a - j));
    End second;
    size_t b = a;
    if (first.kind != End::kNone && !named(a) && a + 1 < n && f_[a] == ':' && IsNameChar(f_[a + 1])) {
      const size_t e2 = TokenEnd(f_, a + 1);
      const End s2 = ParseEnd(std::string_view(f_).substr(a + 1, e2 - a - 1));
      if (s2.kind == first.kind && !named(e2)) {
        second = s2;
        b = e2;
      }
    }
    const bool range = second.kind != End::kNone;
    // A lone row or column is a number or a name; whole columns have no rows.
    if (first.kind == End::kNone || named(a) || (!range && first.kind != End::kCell) || first.kind == End::kCol) {
      out_.append(f_, j, b - j);
      return b;
    }
    const bool firstBelow = range && first.row > second.row;
    const long r1 = edit_(sheet, first.row, first.rowAbs,
                          !range ? Part::kLone : firstBelow ? Part::kBottom : Part::kTop);
    long r2 = range ? edit_(sheet, second.row, second.rowAbs, firstBelow ? Part::kTop : Part::kBottom) : r1;
    if (range && clamp_ && r2 >= kMaxRows) r2 = kMaxRows - 1;
    // Columns of a copy: the letters live here while the ends point at them.
    std::string letters1, letters2;
    bool colsOnSheet = MoveColumn(first, letters1);
    if (range) colsOnSheet = MoveColumn(second, letters2) && colsOnSheet;
    if (!colsOnSheet || r1 < 0 || r1 >= kMaxRows || r2 < 0 || r2 >= kMaxRows) {
      out_ += "#REF!";
    } else if (!range) {
      PutEnd(out_, first, r1);
    } else {
      // An absolute end passed by a relative one: the range keeps its top first.
      const bool swap = r2 < r1;
      PutEnd(out_, swap ? second : first, swap ? r2 : r1);
      out_ += ':';
      PutEnd(out_, swap ? first : second, swap ? r1 : r2);
    }
    return b;
  }

  // Moves a relative column of a cell end by the copy's shift, `letters`
  // holding the new name; false when it would leave the sheet.
  bool MoveColumn(End& e, std::string& letters) {
    if (colShift_ == 0 || e.colAbs || e.kind != End::kCell) return true;
    const int col = ColumnNumber(e.col) + colShift_;
    if (col < 1 || col > kMaxCols) return false;
    letters = ColumnLetters(col);
    e.col = letters;
    return true;
  }

  const std::string& f_;
  RowEdit edit_;
  bool clamp_;
  int colShift_;
  std::string out_;
};

}  // namespace

namespace {

// Whether a reference names the sheet rows were inserted into.
bool OnTarget(const SheetRef& s, bool inTarget, const std::string& target) {
  return s.kind == SheetRef::kOwn     ? inTarget
         : s.kind == SheetRef::kNamed ? plat::EqualNoCase(s.name, target)
                                      : false;
}

}  // namespace

std::string InsertRowsInFormula(const std::string& formula, bool inTarget, const std::string& target, int at,
                                int count) {
  if (count <= 0) return formula;
  return Rewriter(formula,
                  [&](const SheetRef& s, long row, bool, Part) {
                    return OnTarget(s, inTarget, target) && row >= at ? row + count : row;
                  },
                  true)
      .Run();
}

std::string RepeatRowInFormula(const std::string& formula, bool inTarget, const std::string& target, int row,
                               int count) {
  if (count <= 0) return formula;
  return Rewriter(formula,
                  [&](const SheetRef& s, long r, bool, Part part) {
                    if (!OnTarget(s, inTarget, target)) return r;
                    return r > row || (r == row && part == Part::kBottom) ? r + count : r;
                  },
                  true)
      .Run();
}

std::string CopyFormulaRows(const std::string& formula, int rows) { return CopyFormula(formula, rows, 0); }

std::string CopyFormula(const std::string& formula, int rows, int cols) {
  if (rows == 0 && cols == 0) return formula;
  return Rewriter(formula, [&](const SheetRef&, long row, bool absolute, Part) { return absolute ? row : row + rows; },
                  false, cols)
      .Run();
}

}  // namespace xl
