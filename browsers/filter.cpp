// The filter row test: sets of conditions joined by ALL or ANY, tests by
// column type, and the condition texts.
#include "browsers/filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

// Tests result rows against a filter block and words single conditions as text. BrFilterRow joins
// the sets, SetPasses joins the conditions of a set, and CondHolds finds the cell and picks a test
// by column type. Operator numbers overlap between types, so an op has a meaning only together
// with its column's type. Apart from yes/no columns and the amount flags, an operator that the
// type's test does not list holds: it restricts nothing under ALL but satisfies a set under ANY.
char Fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// The callers check first that at + what.size() does not pass text.size(); the loop indexes text
// on that promise.
bool SameAt(const std::string& text, size_t at, const std::string& what) {
  for (size_t i = 0; i < what.size(); ++i)
    if (Fold(text[at + i]) != Fold(what[i])) return false;
  return true;
}

// strnlen stops at the column width, so a cell filled to its last byte needs no terminator; a
// negative width gives an empty text.
std::string TextCell(const uint8_t* value, int width) {
  const char* p = reinterpret_cast<const char*>(value);
  return std::string(p, strnlen(p, size_t(width > 0 ? width : 0)));
}

std::string NamedText(int type, int32_t id) {
  switch (type) {
    case kColTypeAccount: return model::AccList().IsLive(id) ? model::AccList().GetAccName(id) : std::string();
    case kColTypeGroup: return model::GrpList().GetName(id);
    case kColTypeRemark: {
      std::string out;
      if (id >= 0) model::VouList().ReadText(id, out, 500);
      return out;
    }
    default: return {};
  }
}

// The six name tests an account or group column offers before its tree tests.
bool NameOp(int32_t op) { return op >= kOpHas && op <= kOpEndsNot; }

// An account that is not live gets group -1 and so lies under nothing: both positive tests fail
// and both negated ones pass.
bool AccountTest(int32_t acc, const FilterCond& c) {
  const int g = model::AccList().IsLive(acc) ? model::AccList().GetGroup(acc) : -1;
  switch (c.op) {
    case kOpUnder: return g >= 0 && model::GrpList().IsUnder(g, c.group);
    case kOpImmUnder: return g >= 0 && g == c.group;
    case kOpNotUnder: return !(g >= 0 && model::GrpList().IsUnder(g, c.group));
    case kOpNotImmUnder: return !(g >= 0 && g == c.group);
    default: return true;
  }
}

bool GroupTest(int32_t grp, const FilterCond& c) {
  switch (c.op) {
    case kOpUnder: return model::GrpList().IsUnder(grp, c.group) != 0;
    case kOpImmUnder: return model::GrpList().GetParent(grp) == c.group;
    default: return true;
  }
}

bool AmountTest(double v, const FilterCond& c) {
  const int d = core::CompanyCtx().decimals;
  // Credits are negative here, so kAmtNoCredit drops -7 and keeps 7; zero passes both side flags
  // and falls only to kAmtNoZero.
  if (c.amtFlags & kAmtNoCredit && core::AmtLt(v, 0, d)) return false;
  if (c.amtFlags & kAmtNoDebit && core::AmtGt(v, 0, d)) return false;
  if (c.amtFlags & kAmtNoZero && core::AmtEq(v, 0, d)) return false;
  // The flags above have settled the side, so the operators compare the magnitude: -500 satisfies
  // >= 400.
  const double a = std::fabs(v);
  switch (c.op) {
    case kOpAmtEq: return core::AmtEq(a, c.amount, d) != 0;
    case kOpAmtNe: return !core::AmtEq(a, c.amount, d);
    case kOpAmtGe: return !core::AmtLt(a, c.amount, d);
    case kOpAmtLe: return !core::AmtGt(a, c.amount, d);
    default: return true;
  }
}

bool CondHolds(const uint8_t* row, const std::vector<BrCol>& cols, const FilterCond& c) {
  if (c.column < 0 || size_t(c.column) >= cols.size()) return true;
  const BrCol& col = cols[size_t(c.column)];
  const uint8_t* v = row + col.cellOffset + 4;
  switch (col.type) {
    case kColTypeText: return BrTextOp(TextCell(v, col.width), c);
    case kColTypeRemark: return BrTextOp(NamedText(kColTypeRemark, plat::GetI32(v, 0)), c);
    case kColTypeAccount:
      // Ops 0 to 5 test the name and higher ones the tree: 6 is kOpUnder here, though it is
      // kOpEmpty on a text column.
      if (NameOp(c.op)) return BrTextOp(NamedText(kColTypeAccount, plat::GetI32(v, 0)), c);
      return AccountTest(plat::GetI32(v, 0), c);
    case kColTypeGroup:
      if (NameOp(c.op)) return BrTextOp(NamedText(kColTypeGroup, plat::GetI32(v, 0)), c);
      return GroupTest(plat::GetI32(v, 0), c);
    case kColTypeInt: {
      const int32_t n = plat::GetI32(v, 0);
      switch (c.op) {
        case kOpNumEq: return n == c.number;
        case kOpNumNe: return n != c.number;
        case kOpNumGe: return n >= c.number;
        case kOpNumLe: return n <= c.number;
        default: return true;
      }
    }
    case kColTypeYesNo: return c.op == kOpFlagOff ? v[0] == 0 : v[0] != 0;
    default:
      if (IsAmountType(col.type)) return AmountTest(plat::GetF64(v, 0), c);
      return true;
  }
}

bool SetPasses(const uint8_t* row, const std::vector<BrCol>& cols, const FilterSet& s) {
  const int n = std::clamp(s.condCount, 0, int(s.conds.size()));
  for (int i = 0; i < n; ++i) {
    const bool holds = CondHolds(row, cols, s.conds[size_t(i)]);
    if (!s.anyCond && !holds) return false;
    if (s.anyCond && holds) return true;
  }
  // Reaching the end means that no condition failed under ALL, or that none held under ANY; a set
  // without conditions passes either way.
  return !s.anyCond || n == 0;
}

}  // namespace

bool BrTextHas(const std::string& text, const std::string& what) {
  if (what.empty()) return true;
  // Adding on the left instead of subtracting on the right keeps the bound from wrapping when what
  // is longer than text.
  for (size_t at = 0; at + what.size() <= text.size(); ++at)
    if (SameAt(text, at, what)) return true;
  return false;
}

bool BrTextBegins(const std::string& text, const std::string& what) {
  return what.size() <= text.size() && SameAt(text, 0, what);
}

bool BrTextEnds(const std::string& text, const std::string& what) {
  // The length test runs first because the unsigned subtraction would wrap for a longer operand.
  return what.size() <= text.size() && SameAt(text, text.size() - what.size(), what);
}

bool BrTextOp(const std::string& text, const FilterCond& c) {
  switch (c.op) {
    case kOpHas: return BrTextHas(text, c.text);
    case kOpHasNot: return !BrTextHas(text, c.text);
    case kOpBegins: return BrTextBegins(text, c.text);
    case kOpBeginsNot: return !BrTextBegins(text, c.text);
    case kOpEnds: return BrTextEnds(text, c.text);
    case kOpEndsNot: return !BrTextEnds(text, c.text);
    case kOpEmpty: return core::Trim(text).empty();
    case kOpNotEmpty: return !core::Trim(text).empty();
    default: return true;
  }
}

int BrFilterRow(const uint8_t* row, const std::vector<BrCol>& cols, const FilterBlock& f) {
  const int n = std::clamp(f.setCount, 0, int(f.sets.size()));
  for (int s = 0; s < n; ++s) {
    const bool passes = SetPasses(row, cols, f.sets[size_t(s)]);
    if (!f.anySet && !passes) return 0;
    if (f.anySet && passes) return 1;
  }
  // No set decided the row early: under ALL every set passed, under ANY none did, and a block
  // without sets lets the row through.
  return f.anySet && n > 0 ? 0 : 1;
}

std::string BrTextOpText(const FilterCond& c) {
  static const char* const kOps[] = {" has '%s'", " does not have '%s'", " begins with '%s'",
                                     " does not begin with '%s'", " ends in '%s'", " does not end in '%s'",
                                     " is empty", " is not empty"};
  if (c.op < kOpHas || c.op > kOpNotEmpty) return {};
  std::string out = kOps[c.op];
  const size_t at = out.find("%s");
  // The operand is spliced in, not formatted, so a % in it stays as typed; the two emptiness texts
  // have no %s and are left alone.
  if (at != std::string::npos) out.replace(at, 2, c.text);
  return out;
}

int BrCondText(const FilterCond& c, int type, std::string& out, const std::string& title) {
  out = title;
  // Shared by the number ops, which start at 0, and the amount ops, which start at 1: kOpNumGe (2
  // - 0) and kOpAmtGe (3 - 1) both reach " >= ".
  static const char* const kCmp[] = {" = ", " <> ", " >= ", " <= "};
  const bool tree = type == kColTypeAccount || type == kColTypeGroup;
  if (type == kColTypeText || type == kColTypeRemark || (tree && NameOp(c.op))) {
    out += BrTextOpText(c);
  } else if (tree) {
    const bool negated = type == kColTypeAccount && (c.op == kOpNotUnder || c.op == kOpNotImmUnder);
    const bool immediate = c.op == kOpImmUnder || c.op == kOpNotImmUnder;
    out += negated ? " is not " : " is ";
    out += immediate ? "immediately " : "";
    out += "under '" + model::GrpList().GetName(c.group) + "'";
  } else if (type == kColTypeInt) {
    if (c.op >= kOpNumEq && c.op <= kOpNumLe) out += std::string(kCmp[c.op - kOpNumEq]) + std::to_string(c.number);
  } else if (type == kColTypeYesNo) {
    out += c.op == kOpFlagOff ? " is Off" : " is On";
  } else if (IsAmountType(type)) {
    // kOpAllAmounts lies outside this range and adds no comparison; the flags still show, so flags
    // 5 with that op give only " (Nonzero) (Dr)".
    if (c.op >= kOpAmtEq && c.op <= kOpAmtLe)
      out += std::string(kCmp[c.op - kOpAmtEq]) + core::Trim(core::AmtTextRaw(c.amount, core::CompanyCtx().decimals));
    if (c.amtFlags & kAmtNoZero) out += " (Nonzero)";
    if (c.amtFlags & kAmtNoCredit) out += " (Dr)";
    if (c.amtFlags & kAmtNoDebit) out += " (Cr)";
  }
  return 1;
}

}  // namespace browsers
