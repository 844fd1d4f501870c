// A browser for the print engine made of a table: columns, rows of cells,
// section rows and continuation flags.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "printing/brprint.h"

namespace brprint_testing {

struct TCol {
  std::string title;
  uint32_t flags = 0;
  bool right = false;
  int type = 0;
  int width = 8;
};
// texts is what prints and value is what totals add; neither is derived from the other here, so a
// test sets both. In a debit and credit column texts[0] is the debit and texts[1] the credit.
struct TCell {
  std::string texts[3];
  double value = 0;
  uint32_t flags = 0;
};
// Section -1 marks a data row. Section rows take a kSection code and may have no cells; continues
// ties a row to the next.
struct TRow {
  int section = -1;
  bool continues = false;
  std::vector<TCell> cells;
};

inline std::string Amount(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Tests fill cols and rows before the run, and the engine then reads them through these calls.
// Rows and columns asked for must exist; only CellText accepts a missing cell.
class TableSource : public printing::BrPrintSource {
 public:
  std::vector<TCol> cols;
  std::vector<TRow> rows;
  bool noTotal = false, multiSect = false;

  int RowCount() const override { return int(rows.size()); }
  int SectionCode(int row) const override { return rows[size_t(row)].section; }
  bool Continues(int row) const override { return rows[size_t(row)].continues; }
  void Cell(int row, int column, double& value, uint32_t& flags) const override {
    const TCell& c = rows[size_t(row)].cells[size_t(column)];
    value = c.value;
    flags = c.flags;
  }
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    const TRow& r = rows[size_t(row)];
    // A section row has no cells, so its texts come back empty.
    if (size_t(column) >= r.cells.size()) {
      texts[0] = texts[1] = texts[2] = "";
      flags = 0;
      return;
    }
    for (int i = 0; i < 3; ++i) texts[i] = r.cells[size_t(column)].texts[i];
    flags = r.cells[size_t(column)].flags;
  }
  // Two-amount columns: debit and credit, then the difference under the larger side.
  void FormatAmtCell(int column, double dr, double cr, std::string texts[3], int line) const override {
    texts[0] = texts[1] = texts[2] = "";
    bool two = cols[size_t(column)].flags & printing::brflags::kColDrCr;
    if (line == 0) {
      if (two) {
        texts[0] = Amount(dr);
        texts[1] = Amount(cr);
      } else {
        texts[0] = Amount(dr - cr);
      }
    } else if (two) {
      texts[dr > cr ? 0 : 1] = Amount(std::fabs(dr - cr));
    }
  }
  int32_t RowParty(int) const override { return -1; }
  std::string ColumnTitle(int c) const override { return cols[size_t(c)].title; }
  uint32_t ColumnFlags(int c) const override { return cols[size_t(c)].flags; }
  bool ColumnRight(int c) const override { return cols[size_t(c)].right; }
  std::string Title() const override { return "Ledger"; }
  std::string ModeName() const override { return ""; }
  const core::DateRange* Period() const override { return nullptr; }
  bool NoTotal() const override { return noTotal; }
  bool MultiSect() const override { return multiSect; }

  // Each call builds fresh columns from cols, so widths changed by a layout do not carry into the
  // next run.
  std::vector<printing::PrnCol> PrintColumns() const {
    std::vector<printing::PrnCol> out;
    for (size_t i = 0; i < cols.size(); ++i) {
      printing::PrnCol p;
      p.column = int(i);
      p.type = cols[i].type;
      p.width = cols[i].width;
      p.subCols = printing::PrnSubColumns(cols[i].type, cols[i].flags);
      out.push_back(p);
    }
    return out;
  }
  // A data row: a name and, for an amount column of two sub-columns, a
  // signed value shown on its side.
  void AddRow(const std::string& name, double value, uint32_t nameFlags = 0, bool continues = false) {
    TRow r;
    r.continues = continues;
    TCell n;
    n.texts[0] = name;
    n.flags = nameFlags;
    TCell a;
    a.value = value;
    // -1000 prints as 1000.00 in the credit text while value keeps its sign for the totals; 0 goes
    // to the debit side.
    if (value >= 0)
      a.texts[0] = Amount(value);
    else
      a.texts[1] = Amount(-value);
    r.cells = {n, a};
    rows.push_back(r);
  }
};

}  // namespace brprint_testing
