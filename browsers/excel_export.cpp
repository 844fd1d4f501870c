// Building the browser's workbook: titles in rows 2-4, widths and column
// titles in rows 6-7, data from row 8 (row 6 without titles), the totals,
// and "Exported by KORVO" two rows below them.
#include "browsers/excel_export.h"

#include <array>
#include <cmath>
#include <string>

#include "core/values/amount.h"
#include "core/values/date.h"

namespace browsers {
namespace {

// Format kinds by amount class (the money types in the order of AmountClass),
// layout and part.
constexpr int kKinds[6][4][3] = {
    {{0, 3, 3}, {1, 1, 3}, {3, 3, 3}, {3, 3, 3}}, {{2, 3, 3}, {3, 3, 3}, {2, 2, 3}, {3, 3, 3}},
    {{0, 3, 3}, {1, 1, 3}, {0, 0, 3}, {0, 1, 1}}, {{2, 3, 3}, {3, 3, 3}, {2, 2, 3}, {3, 3, 3}},
    {{2, 3, 3}, {1, 1, 3}, {3, 3, 3}, {3, 3, 3}}, {{2, 3, 3}, {1, 1, 3}, {2, 2, 3}, {2, 1, 1}},
};

// The result is the first index of kKinds, so the two must keep the same order; -1 marks a type
// that is no amount and must not be used as an index.
int AmountClass(int type) {
  switch (type) {
    case kColTypeAmount: return 0;
    case kColTypeSigned: return 1;
    case kColTypeAmountSub: return 2;
    case kColTypeSignedSub: return 3;
    case kColTypeInOut: return 4;
    case kColTypeInOutSub: return 5;
    default: return -1;
  }
}

// interior and fontColor are passed on unchanged to the cell format.
struct Style {
  int interior, fontColor, size;
  const char* font;
};
constexpr Style kTitleStyle{24, 1, 10, "Arial Black"};
constexpr Style kTotalStyle{24, 1, 10, "Arial"};
// Indexed by the row number modulo 2 to give the alternating bands.
constexpr Style kDataStyle[2] = {{2, 1, 10, "Arial"}, {20, 1, 10, "Arial"}};

// Puts values and formats into one sheet and caches the number formats. It holds references to the
// export and the sheet, so both must outlive it.
class Writer {
 public:
  Writer(const XlExport& in, xl::Sheet& sheet) : in_(in), sheet_(sheet) {}

  // One cell: its value (a number, a text or nothing), alignment, style and
  // number format.
  void Set(int col, int row, const Style& s, int kind, int decimals, xl::Align align, const std::string* text,
           const double* number) {
    // The cell is fetched even when there is neither number nor text, so an empty cell still
    // receives its style. A number takes precedence over a text.
    xl::Cell& c = sheet_.At(col, row);
    if (number) sheet_.SetNumber(col, row, *number);
    else if (text && !text->empty()) sheet_.SetText(col, row, *text);
    if (in_.formatted) {
      c.format.align = align;
      c.format.interior = s.interior;
      c.format.fontName = s.font;
      c.format.fontColor = s.fontColor;
      c.format.fontSize = s.size;
    }
    // Set outside the `formatted` test: an export without styling still shows its amounts with
    // decimals and side marks.
    c.format.numberFormat = NumberFormat(kind, decimals);
  }
  void Empty(int col, int row, const Style& s) { Set(col, row, s, 3, 0, xl::Align::kGeneral, nullptr, nullptr); }

  // As the amount's text: the column's decimals, or the percentages'.
  double Value(double v, int decimals) const {
    // The same scaling as Shown in cell_text.cpp, but the result is rounded here because the sheet
    // stores a number and not a finished text.
    if (in_.pct.on && in_.pct.base != 0) {
      v = v * 100 / in_.pct.base;
      decimals = in_.pct.decimals;
    }
    return core::RoundDec(v, decimals);
  }

 private:
  // XlNumberFormat, made once per kind and decimals.
  const std::string& NumberFormat(int kind, int decimals) {
    static const std::string kNone;
    // Kind 3 and decimals beyond 4 must stop here, since they would index outside formats_.
    if (kind < 0 || kind > 2 || decimals < 0 || decimals > 4) return kNone;
    std::string& f = formats_[size_t(kind)][size_t(decimals)];
    if (f.empty()) f = XlNumberFormat(kind, decimals);
    return f;
  }

  const XlExport& in_;
  xl::Sheet& sheet_;
  // Three kinds by five decimals (0 to 4); an empty string means not made yet.
  std::array<std::array<std::string, 5>, 3> formats_;
};

}  // namespace

// A spreadsheet format holds the positive section, a semicolon, then the negative one, which shows
// no minus of its own. Kind 0 with 2 decimals gives #,##0.00 "Dr";#,##0.00 "Cr", so -250 reads
// 250.00 Cr while the cell keeps its signed value.
std::string XlNumberFormat(int kind, int decimals) {
  if (kind < 0 || kind > 2 || decimals < 0 || decimals > 4) return {};
  const std::string n = "#,##0" + (decimals ? "." + std::string(size_t(decimals), '0') : std::string());
  switch (kind) {
    case 0: return n + " \"Dr\";" + n + " \"Cr\"";
    case 1: return n + ";" + n;
    default: return n + ";\"(-)\" " + n;
  }
}

int XlFormatKind(int type, uint32_t colFlags, int part) {
  const int cls = AmountClass(type);
  if (cls < 0 || part < 0 || part > 2) return 3;
  // The same layout numbers as in AmountText: 0 one column, 1 Dr/Cr, 2 sub-amount, 3 both.
  const int layout = ((colFlags & kColDrCr) ? 1 : 0) + ((colFlags & kColSubAmt) ? 2 : 0);
  return kKinds[cls][layout][part];
}

namespace {

// A visible column with its first sheet column and its parts.
struct Placed {
  // index points into the run's columns; first is a zero-based sheet column, and the column
  // occupies first to first + parts - 1.
  int index, first, parts;
};

// The visible columns in the window's order; `width` the sheet columns they take.
std::vector<Placed> PlaceColumns(const XlExport& in, int& width) {
  // Hidden and internal columns take no sheet column, so the later ones move left. An amount
  // column with both flags takes three: placed at 2, it covers 2 to 4 and the next column starts
  // at 5.
  std::vector<Placed> cols;
  width = 0;
  for (int i : in.order) {
    const BrCol& c = in.run->cols[size_t(i)];
    if (c.flags & (kColHidden | kColInternal)) continue;
    const int parts = IsAmountType(c.type) ? SubColumnCount(c.flags) : 1;
    cols.push_back(Placed{i, width, parts});
    width += parts;
  }
  return cols;
}

// Title rows 2-4, each merged across the sheet.
void WriteTitleRows(const XlExport& in, Writer& w, xl::Sheet& sheet, int last) {
  const BrDef& def = in.run->def;
  char period[64] = "";
  // Without a start date the period stays empty, but its row is still styled and merged, so the
  // rows below keep their places.
  if (def.dateRange) core::DateRangeText(core::DateRange{def.dateRange[0], def.dateRange[1]}, period, sizeof period);
  const std::string titles[3] = {period, in.companyName, def.title};
  const Style titleStyles[3] = {{2, 1, 10, "Arial"}, {55, 2, 15, "Arial Black"}, {55, 2, 13, "Arial Black"}};
  for (int t = 0; t < 3; ++t) {
    // Sheet rows are zero-based here: 1 + t covers rows 2 to 4 as the user sees them.
    w.Set(0, 1 + t, titleStyles[t], 3, 0, xl::Align::kGeneral, &titles[t], nullptr);
    sheet.Merge(xl::Range{0, 1 + t, last, 1 + t});
  }
}

// Row 6: widths; with titles the column titles there and sub-titles in row 7.
void WriteColumnTitles(const XlExport& in, Writer& w, xl::Sheet& sheet, const std::vector<Placed>& cols) {
  const BrRun& run = *in.run;
  for (const Placed& p : cols) {
    const BrCol& c = run.cols[size_t(p.index)];
    // Widths are set before the titles test, so they also apply to an export without titles; each
    // part gets the column's full width.
    for (int k = 0; k < p.parts; ++k) sheet.SetColumnWidth(p.first + k, c.width);
    if (!run.def.titles) continue;
    const bool amt = IsAmountType(c.type);
    w.Set(p.first, 5, kTitleStyle, 3, 0, amt ? xl::Align::kRight : xl::Align::kGeneral, &c.title, nullptr);
    // The remaining parts are styled before the merge, so the title's style covers the whole
    // merged range.
    for (int k = 1; k < p.parts; ++k) w.Empty(p.first + k, 5, kTitleStyle);
    if (p.parts > 1) sheet.Merge(xl::Range{p.first, 5, p.first + p.parts - 1, 5});
    if (p.parts >= 2 && (c.flags & kColDrCr)) {
      int at = p.first;
      // Three parts mean a sub-amount part comes first; it gets an empty sub-title and moves Debit
      // and Credit one column right.
      if (p.parts == 3) w.Empty(at++, 6, kTitleStyle);
      const bool io = IsInOutType(c.type);
      const std::string dr = io ? "In" : "Debit", cr = io ? "Out" : "Credit";
      w.Set(at++, 6, kTitleStyle, 3, 0, xl::Align::kRight, &dr, nullptr);
      w.Set(at, 6, kTitleStyle, 3, 0, xl::Align::kRight, &cr, nullptr);
    } else {
      for (int k = 0; k < p.parts; ++k) w.Empty(p.first + k, 6, kTitleStyle);
    }
  }
}

// An amount in part `u` of its column's parts (none when `blank`), the other
// parts empty, with `decimals` (a quantity's are its item's).
void PutAmountParts(Writer& w, const Placed& p, const BrCol& c, int decimals, int y, const Style& s, int u, double v,
                    bool blank) {
  // Takes the stored amount and scales it through Writer::Value, so callers must not apply
  // percentages beforehand. The format kind follows from u, hence the caller has to pick the part
  // by the same rules as the cell texts.
  for (int k = 0; k < p.parts; ++k) {
    if (k != u || blank) {
      w.Empty(p.first + k, y, s);
      continue;
    }
    const double n = w.Value(v, decimals);
    w.Set(p.first + k, y, s, XlFormatKind(c.type, c.flags, u), decimals, xl::Align::kGeneral, nullptr, &n);
  }
}

// The rows written (XlExport::rows) from sheet row `first` on, in
// alternating styles; how many.
int32_t WriteDataRows(const XlExport& in, Writer& w, const std::vector<Placed>& cols, int first) {
  const BrRun& run = *in.run;
  // n counts the rows written and r is the table row behind it. Style and sheet position follow n,
  // so a filtered export has no gaps and its bands still alternate.
  const int32_t rows = in.rows ? int32_t(in.rows->size()) : run.table.RowCount();
  std::vector<uint8_t> value;
  for (int32_t n = 0; n < rows; ++n) {
    const int32_t r = in.rows ? (*in.rows)[size_t(n)] : n;
    const Style& s = kDataStyle[n % 2];
    const int y = first + int(n);
    for (const Placed& p : cols) {
      const BrCol& c = run.cols[size_t(p.index)];
      uint32_t f = 0;
      if (IsAmountType(c.type)) {
        const double v = GetCellAmt(run, r, p.index, &f);
        const bool main = (f & kCellLevel) == 0;
        // Picks the part as AmountText does. With both flags, a main amount of -250 starts at 1
        // and moves to 2, the credit part; a sub-amount stays in part 0 whatever its sign.
        int u = (c.flags & kColSubAmt) && main ? 1 : 0;
        if ((c.flags & kColDrCr) && core::AmtLt(v, 0, c.decimals) && (!(c.flags & kColSubAmt) || main)) ++u;
        PutAmountParts(w, p, c, CellDecimals(c, f), y, s, u, v, f & (kCellBlank | kCellSeparator));
        continue;
      }
      CellTexts t;
      value.clear();
      GetCell(run, r, p.index, f, value);
      // At least 8 bytes, zero-filled, so the numeric reads in CellText stay inside the buffer for
      // a shorter value.
      value.resize(std::max<size_t>(value.size(), 8));
      CellText(c, f, value.data(), in.pct, t);
      const std::string text = (f & (kCellBlank | kCellSeparator)) ? std::string() : t.text[0];
      // Columns that are no amounts are written as text, with numbers and dates in their display
      // form.
      w.Set(p.first, y, s, 3, 0, xl::Align::kGeneral, &text, nullptr);
    }
    // Receives the table row, not the count of rows written.
    if (in.progress) in.progress(r);
  }
  return rows;
}

// Totals in rows `ty` and `ty` + 1: debit and credit totals, then the net
// placed as a main amount.
void WriteTotals(const XlExport& in, Writer& w, const std::vector<Placed>& cols, int ty) {
  // Indexed by the run's column index, so a separate totals vector must have the same columns in
  // the same order.
  const std::vector<BrCol>& totals = in.totals ? *in.totals : in.run->cols;
  for (const Placed& p : cols) {
    const BrCol& c = totals[size_t(p.index)];
    // Columns without a total still get styled empty cells in both rows, which keeps the totals
    // band unbroken.
    if (!IsAmountType(c.type) || !(c.flags & kColTotal) || !TotalShown(c)) {
      for (int k = 0; k < p.parts; ++k) {
        w.Empty(p.first + k, ty, kTotalStyle);
        w.Empty(p.first + k, ty + 1, kTotalStyle);
      }
      continue;
    }
    int at = p.first;
    if (c.flags & kColSubAmt) w.Empty(at++, ty, kTotalStyle);
    if (c.flags & kColDrCr) {
      const int dec = TotalDecimals(c);
      const double dr = w.Value(c.totalDr, dec), cr = w.Value(c.totalCr, dec);
      w.Set(at++, ty, kTotalStyle, 1, dec, xl::Align::kGeneral, nullptr, &dr);
      w.Set(at++, ty, kTotalStyle, 1, dec, xl::Align::kGeneral, nullptr, &cr);
    }
    // Without Dr/Cr parts the first totals row stays empty here and the column's total appears
    // only in the row below.
    for (; at < p.first + p.parts; ++at) w.Empty(at, ty, kTotalStyle);
    const double net = c.totalDr - c.totalCr;
    // Both flags with 500 debit and 750 credit: the net -250 starts at part 1 and moves to 2,
    // under Credit.
    int u = (c.flags & kColSubAmt) ? 1 : 0;
    if ((c.flags & kColDrCr) && core::AmtLt(net, 0, c.decimals)) ++u;
    PutAmountParts(w, p, c, TotalDecimals(c), ty + 1, kTotalStyle, u, net, false);
  }
}

}  // namespace

// The steps share positions: PlaceColumns fixes the sheet columns for all writers, and the number
// of data rows fixes the totals row. With titles and 10 rows, data fills rows 7 to 16
// (zero-based), totals 17 and 18, and the closing line is at 20.
int BuildBrowserWorkbook(const XlExport& in, xl::Workbook& book) {
  xl::Sheet& sheet = book.First();
  Writer w(in, sheet);
  int width = 0;
  const std::vector<Placed> cols = PlaceColumns(in, width);
  // Kept at 0 or more so that the merged ranges stay valid when no column is visible.
  const int last = std::max(0, width - 1);
  WriteTitleRows(in, w, sheet, last);
  WriteColumnTitles(in, w, sheet, cols);
  // Without titles the data starts in the row the column titles would have used.
  const int first = in.run->def.titles ? 7 : 5;
  const int32_t rows = WriteDataRows(in, w, cols, first);
  const int ty = first + int(rows);
  WriteTotals(in, w, cols, ty);
  const std::string by = "Exported by KORVO";
  w.Set(0, ty + 3, Style{16, 2, 6, "Arial"}, 3, 0, xl::Align::kGeneral, &by, nullptr);
  sheet.Merge(xl::Range{0, ty + 3, last, ty + 3});
  return first;
}

}  // namespace browsers
