// Writing a browser's result table as an HTML page: the part kinds of cells,
// headers and totals decide which part of an amount column takes a value.
#include "browsers/html_export.h"

#include "core/values/amount.h"
#include "core/values/date.h"

namespace browsers {
namespace {

// Amounts of types 1, 9, 15 and 16 show with Dr/Cr when they stand alone.
int Plain(int type) { return IsSidedAmountType(type) ? 1 : 2; }

int Fill(int kinds[3], std::initializer_list<int> k) {
  int n = 0;
  for (int v : k) kinds[n++] = v;
  return n;
}

bool Visible(const BrCol& c) { return !(c.flags & (kColHidden | kColInternal)); }

double Shown(const HtmlExport& in, double v) {
  return in.pct.on && in.pct.base != 0 ? v * 100 / in.pct.base : v;
}

// The decimals a value of `decimals` is written in: a percentage's own.
int ShownDecimals(const HtmlExport& in, int decimals) {
  return in.pct.on && in.pct.base != 0 ? in.pct.decimals : decimals;
}

// One part of an amount cell: a part of kind 1 as the page writes it, the
// amount with its side ("7.00 Cr"); one of kind 2 as the window shows it
// (`shown`: a signed amount keeps its "(-)"). Both in the decimals the
// window shows (a quantity's, its item's).
void AmountPart(exchange::CHtmlExp& h, int at, int kind, double value, int decimals, const std::string& shown,
                exchange::CHtmlExp::CellLook look) {
  if (kind == 1) h.AmtCell(at, value, decimals, look);
  else h.AmtCell(value, decimals, shown, look);
}

}  // namespace

int CellPartKinds(const BrCol& col, double value, uint32_t cellFlags, int companyDecimals, int kinds[3]) {
  const bool neg = core::AmtLt(value, 0, companyDecimals);
  const bool sub = (cellFlags & kCellLevel) != 0;
  const bool drcr = col.flags & kColDrCr, subCol = col.flags & kColSubAmt;
  if (subCol && drcr) return sub ? Fill(kinds, {1, 0, 0}) : neg ? Fill(kinds, {0, 0, 2}) : Fill(kinds, {0, 2, 0});
  if (subCol) return sub ? Fill(kinds, {Plain(col.type), 0}) : Fill(kinds, {0, Plain(col.type)});
  if (drcr) return neg ? Fill(kinds, {0, 2}) : Fill(kinds, {2, 0});
  return Fill(kinds, {Plain(col.type)});
}

int HeaderPartKinds(const BrCol& col, int kinds[3]) {
  const bool drcr = col.flags & kColDrCr, subCol = col.flags & kColSubAmt;
  if (subCol && drcr) return Fill(kinds, {0, 3, 4});
  if (subCol) return Fill(kinds, {Plain(col.type), Plain(col.type)});
  if (drcr) return Fill(kinds, {3, 4});
  return Fill(kinds, {Plain(col.type)});
}

int TotalPartKinds(const BrCol& col, int kinds[3], double amounts[3]) {
  const bool drcr = col.flags & kColDrCr, subCol = col.flags & kColSubAmt;
  const double net = col.totalDr - col.totalCr;
  amounts[0] = amounts[1] = amounts[2] = 0;
  if (subCol && drcr) {
    amounts[1] = col.totalDr;
    amounts[2] = col.totalCr;
    return Fill(kinds, {0, 2, 2});
  }
  if (subCol) {
    amounts[1] = net;
    return Fill(kinds, {0, Plain(col.type)});
  }
  if (drcr) {
    amounts[0] = col.totalDr;
    amounts[1] = col.totalCr;
    return Fill(kinds, {2, 2});
  }
  amounts[0] = net;
  return Fill(kinds, {Plain(col.type)});
}

int NetPartKinds(const BrCol& col, int companyDecimals, int kinds[3], double amounts[3]) {
  const bool drcr = col.flags & kColDrCr, subCol = col.flags & kColSubAmt;
  const double net = col.totalDr - col.totalCr;
  const bool neg = core::AmtLt(net, 0, companyDecimals);
  amounts[0] = amounts[1] = amounts[2] = net;
  if (subCol && drcr) return neg ? Fill(kinds, {0, 0, 2}) : Fill(kinds, {0, 2, 0});
  if (subCol) return Fill(kinds, {0, 0});
  if (drcr) return neg ? Fill(kinds, {0, 2}) : Fill(kinds, {2, 0});
  return Fill(kinds, {0});
}

std::vector<exchange::HtmlCol> BrowserHtmlCols(const HtmlExport& in) {
  const BrRun& run = *in.run;
  int total = 0;
  for (int i : in.order) {
    const BrCol& c = run.cols[size_t(i)];
    if (Visible(c)) total += c.width * (IsAmountType(c.type) ? SubColumnCount(c.flags) : 1);
  }
  std::vector<exchange::HtmlCol> cols;
  const auto pct = [total](int width) { return total > 0 ? width * 100 / total : 0; };
  for (int i : in.order) {
    const BrCol& c = run.cols[size_t(i)];
    if (!Visible(c)) continue;
    const std::string title = run.def.titles ? c.title : std::string();
    if (!IsAmountType(c.type)) {
      cols.push_back(exchange::HtmlCol{title, 0, pct(c.width)});
      continue;
    }
    int kinds[3];
    const int n = HeaderPartKinds(c, kinds);
    for (int k = 0; k < n; ++k) {
      std::string t = title;
      if (run.def.titles && kinds[k] == 3) t = c.title + " (Debit)";
      if (run.def.titles && kinds[k] == 4) t = c.title + " (Credit)";
      cols.push_back(exchange::HtmlCol{t, kinds[k] <= 1 ? 1 : 2, pct(c.width)});
    }
  }
  return cols;
}

int WriteBrowserHtml(const HtmlExport& in, exchange::CHtmlExp& h) {
  const BrRun& run = *in.run;
  const BrDef& def = run.def;
  char period[64] = "";
  if (def.dateRange) core::DateRangeText(core::DateRange{def.dateRange[0], def.dateRange[1]}, period, sizeof period);
  if (!h.Begin(def.titles ? def.title : std::string(), period)) return 0;
  h.SetCols(BrowserHtmlCols(in));
  const int32_t rows = in.rows ? int32_t(in.rows->size()) : run.table.RowCount();
  const std::vector<BrCol>& totals = in.totals ? *in.totals : run.cols;
  std::vector<uint8_t> value;
  for (int32_t n = 0; n < rows; ++n) {
    const int32_t r = in.rows ? (*in.rows)[size_t(n)] : n;
    h.BeginRow(0);
    int at = 0;  // the HTML column the next cell fills
    for (int i : in.order) {
      const BrCol& c = run.cols[size_t(i)];
      if (!Visible(c)) continue;
      uint32_t f = 0;
      CellTexts t;
      value.clear();
      GetCell(run, r, i, f, value);
      value.resize(std::max<size_t>(value.size(), 8));
      CellText(c, f, value.data(), in.pct, t);
      if (IsAmountType(c.type)) {
        // The part that takes the value, judged in the cell's decimals as
        // the grid judges it.
        const double v = t.amount;
        const bool bold = (f & kCellBold) != 0;
        const int decimals = CellDecimals(c, f);
        int kinds[3];
        const int n = CellPartKinds(c, v, f, decimals, kinds);
        // A blank or separator cell shows nothing, as in the grid.
        const bool blank = f & (kCellBlank | kCellSeparator);
        for (int k = 0; k < n; ++k, ++at) {
          if (kinds[k] == 0 || blank) h.TextCell(at, "", {.bold = bold, .highlight = false});
          else
            AmountPart(h, at, kinds[k], Shown(in, v), ShownDecimals(in, decimals), t.text[k],
                       {.bold = bold, .highlight = false});
        }
        continue;
      }
      const std::string text = (f & (kCellBlank | kCellSeparator)) ? std::string() : t.text[0];
      h.TextCell(at++, text.c_str(), {.bold = (f & kCellBold) != 0, .highlight = false});
    }
    h.EndRow();
    if (in.progress) in.progress(r);
  }
  // The totals row and the net row, highlighted in the header colour.
  for (int line = 0; line < 2; ++line) {
    h.BeginRow(1);
    int at = 0;
    for (int i : in.order) {
      const BrCol& c = totals[size_t(i)];
      if (!Visible(c)) continue;
      if (!IsAmountType(c.type)) {
        h.TextCell(at++, "", {.bold = false, .highlight = true});
        continue;
      }
      int kinds[3];
      double amounts[3];
      const int n = line == 0 ? TotalPartKinds(c, kinds, amounts) : NetPartKinds(c, in.companyDecimals, kinds, amounts);
      const bool total = (c.flags & kColTotal) && TotalShown(c);
      // The texts of the window's totals rows (a net of both sides keeps its
      // sign). The net row has one text, in whichever part the net stands.
      std::string shown[3];
      FormatAmtCell(c.totalDr, c.totalCr, c.flags, TotalDecimals(c), c.type, in.pct, shown, line);
      if (line == 1) {
        const std::string net = shown[0] + shown[1] + shown[2];  // one of them at most
        for (std::string& part : shown) part = net;
      }
      for (int k = 0; k < n; ++k, ++at) {
        if (!total || kinds[k] == 0) h.TextCell(at, "", {.bold = false, .highlight = true});
        else
          AmountPart(h, at, kinds[k], Shown(in, amounts[k]), ShownDecimals(in, TotalDecimals(c)), shown[k],
                     {.bold = false, .highlight = true});
      }
    }
    h.EndRow();
  }
  h.EndTable();
  return h.Finish();
}

}  // namespace browsers
