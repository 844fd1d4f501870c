// Cell and totals texts: the caption rules, the value texts by column type
// and the amount layouts (one column, Dr/Cr columns, sub-amount column, both).
#include "browsers/cell_text.h"

#include <cstdio>
#include <cstring>

#include "browsers/rows.h"
#include "core/values/amount.h"
#include "platform/sys/codec.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"

namespace browsers {
namespace {

// Turns stored cell values and column totals into display strings of up to three parts. CellText
// settles the flag-driven cases first, then formats by column type; money types fall through to
// AmountText, which picks a part from the sign and the level and looks up its formatter in
// kAmtTable. FormatAmtCell builds the totals by its own rules, without that table. Both pass
// amounts through Shown, so percentage mode scales cells and totals alike.
enum Fmt { kNone, kDrCr, kAmt, kSgn };

// Formatters of the targets 0..2 by amount type and layout (0 one column,
// 1 Dr/Cr columns, 2 sub-amount column, 3 both).
struct AmtRow {
  // f is indexed [layout][target]. In layout 3 a kColTypeAmountSub row reads {kDrCr, kAmt, kAmt}:
  // part 0 has no side of its own and so carries Dr/Cr in the text, while parts 1 and 2 tell the
  // side by their place.
  int type;
  Fmt f[4][3];
};
// Keep one row per type: the lookup in AmountText does not stop at a match, so a later duplicate
// would win.
constexpr AmtRow kAmtTable[] = {
    {kColTypeAmount, {{kDrCr, kNone, kNone}, {kAmt, kAmt, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}}},
    {kColTypeSigned, {{kSgn, kNone, kNone}, {kNone, kNone, kNone}, {kSgn, kSgn, kNone}, {kNone, kNone, kNone}}},
    {kColTypeAmountSub, {{kDrCr, kNone, kNone}, {kAmt, kAmt, kNone}, {kDrCr, kDrCr, kNone}, {kDrCr, kAmt, kAmt}}},
    {kColTypeSignedSub, {{kSgn, kNone, kNone}, {kNone, kNone, kNone}, {kSgn, kSgn, kNone}, {kNone, kNone, kNone}}},
    {kColTypeInOut, {{kSgn, kNone, kNone}, {kAmt, kAmt, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}}},
    {kColTypeInOutSub, {{kSgn, kNone, kNone}, {kAmt, kAmt, kNone}, {kSgn, kSgn, kNone}, {kSgn, kAmt, kAmt}}},
};


// Null and all-space input both give an empty string; only spaces are cut, not tabs or line ends.
std::string Trim(const char* s) {
  std::string t = s ? s : "";
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const size_t b = t.find_last_not_of(' ');
  return t.substr(a, b - a + 1);
}

// kNone takes the default branch, so a table slot without a formatter leaves its part empty.
std::string Format(Fmt f, double x, int decimals) {
  switch (f) {
    case kDrCr: return Trim(core::AmtTextDrCr(x, decimals));
    case kAmt: return Trim(core::AmtText(x, decimals));
    case kSgn: return Trim(core::AmtTextSigned(x, decimals));
    default: return {};
  }
}

// The value and decimals an amount is shown with (percentage mode applied).
double Shown(double v, int decimals, const PctMode& pct, int& dec) {
  // A zero base falls back to the plain amount and its own decimals, which avoids a division by
  // zero. With base 200 the value 50 becomes 25, shown with pct.decimals.
  if (pct.on && pct.base != 0) {
    dec = pct.decimals;
    return v * 100.0 / pct.base;
  }
  dec = decimals;
  return v;
}

// Exactly one part gets text; the return value is still the full span. Example: -250 at level 0 in
// a column with both flags has layout 3 and 3 parts, and the target goes from 1 (negative) to 2.
// The same value at a nonzero level goes back to target 0, the sub-amount part.
int AmountText(const BrCol& col, uint32_t cellFlags, double v, const PctMode& pct, std::string& prefix, CellTexts& out) {
  int parts = 1, layout = 0, target = 0;
  const int decimals = CellDecimals(col, cellFlags);
  if (col.flags & kColDrCr) {
    layout = 1;
    parts = 2;
    if (core::AmtLt(v, 0, decimals)) target = 1;
  }
  if (col.flags & kColSubAmt) {
    layout += 2;
    parts += 1;
    target = (cellFlags & kCellLevel) == 0 ? target + 1 : 0;
  }
  // Tests the stored amount, before percentages, and still returns the span so that the cell keeps
  // its width when its text is hidden.
  if (core::AmtEq(v, 0, decimals) && core::Company().GetHideZeros()) return parts;
  Fmt f = kNone;
  // A type without a row in the table keeps kNone and ends with no amount text.
  for (const AmtRow& r : kAmtTable)
    if (r.type == col.type) f = r.f[layout][target];
  int dec = decimals;
  const double x = Shown(v, decimals, pct, dec);
  const std::string s = Format(f, x, dec);
  if (target == 0) out.text[0] = prefix + s;
  else out.text[target] = s;
  return parts;
}

// Monthly and quarterly columns hold a month index in v, other date columns a packed date.
// Quarters count from the company's first month: firstMonth + 4 gives 4 / 3 + 1, "Quarter 2".
std::string DateCell(const BrCol& col, int32_t v) {
  if (col.flags & kColMonthly) return core::MonthNameShort(v, 1);
  if (col.flags & kColQuarterly) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Quarter %d", (v - core::CompanyCtx().firstMonth) / 3 + 1);
    return buf;
  }
  return core::DateText(core::PackedDate(v));
}

}  // namespace

PctMode PctOf(const BrDef& def) { return PctMode{def.pctMode, def.pctBase, def.pctDecimals}; }

int SubColumnCount(uint32_t colFlags) { return 1 + ((colFlags & kColDrCr) ? 1 : 0) + ((colFlags & kColSubAmt) ? 1 : 0); }

// The order of the flag tests is the priority when several are set: a separator beats a blank, and
// a blank beats the fixed texts. These return before `value` is read. `out` is cleared first, so
// one CellTexts can serve many cells.
int CellText(const BrCol& col, uint32_t cellFlags, const uint8_t* value, const PctMode& pct, CellTexts& out) {
  for (auto& t : out.text) t.clear();
  out.amount = 0;
  if (cellFlags & kCellSeparator) return 1;
  if (cellFlags & kCellBlank) return SubColumnCount(col.flags);
  if (cellFlags & kCellOpBal) { out.text[0] = "Op. Bal."; return 1; }
  if (cellFlags & kCellStockAdj) { out.text[0] = "Stock Check Adjustment"; return 1; }
  // The text appears only when the low byte of the flags is zero; otherwise the cell stays empty
  // but still counts as one part.
  if (cellFlags & kCellFixedText) {
    if ((cellFlags & 0xff) == 0) out.text[0] = "On Account Transaction";
    return 1;
  }
  std::string prefix;
  // Three spaces per level, so level 2 indents by six. Money types are left out because their
  // level selects a part instead.
  if ((cellFlags & kCellIndent) && !(cellFlags & kCellTotalRow) && !IsMoneyType(col.type))
    prefix.assign(size_t(3 * (cellFlags & kCellLevel)), ' ');
  // Only four-byte columns are read as an integer; other widths, or a null value, leave 0.
  const int32_t i32 = (value && ColValueSize(col.type, col.width) == 4) ? plat::GetI32(value, 0) : 0;
  std::string& t = out.text[0];
  char buf[32];
  switch (col.type) {
    case kColTypeText: {
      const size_t w = col.width > 0 ? size_t(col.width) : 0;
      std::string s(reinterpret_cast<const char*>(value), w);
      // The last byte of the field is forced to a terminator, so a width of 10 shows at most 9
      // characters, and c_str() stops at an earlier zero.
      if (w) s[w - 1] = 0;
      t = prefix + s.c_str();
      return 1;
    }
    // An account index that is no longer live shows just the indent rather than asking for its
    // name.
    case kColTypeAccount: t = prefix + (model::AccList().IsLive(i32) ? model::AccList().GetAccName(i32) : std::string()); return 1;
    case kColTypeGroup: t = prefix + model::GrpList().GetName(i32); return 1;
    case kColTypeDate: t = prefix + DateCell(col, i32); return 1;
    case kColTypeInt: case kColTypeVoucher: case kColTypeStatus: std::snprintf(buf, sizeof buf, "%d", i32); t = prefix + buf; return 1;
    case kColTypeLabel: t = prefix + LabelText(i32); return 1;
    case kColTypeEmpty: return 1;
    case kColTypeYesNo: t = prefix + (value && value[0] ? "Yes" : "No"); return 1;
    case kColTypeNumber2: out.amount = plat::GetF64(value, 0); t = prefix + Trim(core::AmtPlain(out.amount, 2)); return 1;
    case kColTypeRemark: {
      std::string remark;
      model::VouList().ReadText(i32, remark, 500);
      t = prefix + remark;
      return 1;
    }
    default: break;
  }
  if (!IsMoneyType(col.type)) return 1;
  out.amount = plat::GetF64(value, 0);
  return AmountText(col, cellFlags, out.amount, pct, prefix, out);
}

// The first line gives the debit and credit totals side by side, or the net when the column has no
// Dr/Cr parts. The second line exists only for Dr/Cr columns and puts the net on the larger side:
// 500 against 300 writes 200 in the debit part.
void FormatAmtCell(double debit, double credit, uint32_t colFlags, int decimals, int type, const PctMode& pct,
                   std::string out[3], int secondLine) {
  for (int i = 0; i < 3; ++i) out[i].clear();
  // With a sub-amount column part 0 stays empty, since totals belong to the main amounts that
  // start at part 1.
  const int shift = (colFlags & kColSubAmt) ? 1 : 0;
  int dec = decimals;
  const double dr = Shown(debit, decimals, pct, dec);
  const double cr = Shown(credit, decimals, pct, dec);
  if (!secondLine) {
    if (colFlags & kColDrCr) {
      out[shift] = Format(kAmt, dr, dec);
      out[shift + 1] = Format(kAmt, cr, dec);
      return;
    }
    Fmt f = kNone;
    if (type == kColTypeAmount || type == kColTypeAmountSub) f = kDrCr;
    else if (IsSignedAmountType(type)) {
      // A column of one side totals without a sign; one holding both sides
      // shows its net with the sign it has, as its cells do.
      const bool bothSides = !core::AmtEq(debit, 0, decimals) && !core::AmtEq(credit, 0, decimals);
      f = bothSides ? kSgn : kAmt;
    }
    else if (IsInOutType(type)) f = kSgn;
    out[shift] = Format(f, dr - cr, dec);
    return;
  }
  if (!(colFlags & kColDrCr)) return;
  const std::string net = Format(kAmt, dr - cr, dec);
  // Sides are compared before percentages; equal totals put their net in the credit part.
  if (core::AmtGt(debit, credit, decimals)) out[shift] = net;
  else out[shift + 1] = net;
}

}  // namespace browsers
