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
#include "model/vouchers/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

char Fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool SameAt(const std::string& text, size_t at, const std::string& what) {
  for (size_t i = 0; i < what.size(); ++i)
    if (Fold(text[at + i]) != Fold(what[i])) return false;
  return true;
}

std::string TextCell(const uint8_t* value, int width) {
  const char* p = reinterpret_cast<const char*>(value);
  return std::string(p, strnlen(p, size_t(width > 0 ? width : 0)));
}

std::string NamedText(int type, int32_t id) {
  switch (type) {
    case 2: return model::AccList().IsLive(id) ? model::AccList().GetAccName(id) : std::string();
    case 3: return model::GrpList().GetName(id);
    case 14: {
      std::string out;
      if (id >= 0) model::VouList().ReadText(id, out, 500);
      return out;
    }
    default: return {};
  }
}

bool AccountTest(int32_t acc, const FilterCond& c) {
  const int g = model::AccList().IsLive(acc) ? model::AccList().GetGroup(acc) : -1;
  switch (c.op) {
    case 6: return g >= 0 && model::GrpList().IsUnder(g, c.group);
    case 7: return g >= 0 && g == c.group;
    case 8: return !(g >= 0 && model::GrpList().IsUnder(g, c.group));
    case 9: return !(g >= 0 && g == c.group);
    default: return true;
  }
}

bool GroupTest(int32_t grp, const FilterCond& c) {
  switch (c.op) {
    case 6: return model::GrpList().IsUnder(grp, c.group) != 0;
    case 7: return model::GrpList().GetParent(grp) == c.group;
    default: return true;
  }
}

bool AmountTest(double v, const FilterCond& c) {
  const int d = core::CompanyCtx().decimals;
  if (c.amtFlags & 1 && core::AmtLt(v, 0, d)) return false;
  if (c.amtFlags & 2 && core::AmtGt(v, 0, d)) return false;
  if (c.amtFlags & 4 && core::AmtEq(v, 0, d)) return false;
  const double a = std::fabs(v);
  switch (c.op) {
    case 1: return core::AmtEq(a, c.amount, d) != 0;
    case 2: return !core::AmtEq(a, c.amount, d);
    case 3: return !core::AmtLt(a, c.amount, d);
    case 4: return !core::AmtGt(a, c.amount, d);
    default: return true;
  }
}

bool CondHolds(const uint8_t* row, const std::vector<BrCol>& cols, const FilterCond& c) {
  if (c.column < 0 || size_t(c.column) >= cols.size()) return true;
  const BrCol& col = cols[size_t(c.column)];
  const uint8_t* v = row + col.cellOffset + 4;
  switch (col.type) {
    case 0: return BrTextOp(TextCell(v, col.width), c);
    case 14: return BrTextOp(NamedText(14, plat::GetI32(v, 0)), c);
    case 2:
      if (c.op >= 0 && c.op <= 5) return BrTextOp(NamedText(2, plat::GetI32(v, 0)), c);
      return AccountTest(plat::GetI32(v, 0), c);
    case 3:
      if (c.op >= 0 && c.op <= 5) return BrTextOp(NamedText(3, plat::GetI32(v, 0)), c);
      return GroupTest(plat::GetI32(v, 0), c);
    case 6: {
      const int32_t n = plat::GetI32(v, 0);
      switch (c.op) {
        case 0: return n == c.number;
        case 1: return n != c.number;
        case 2: return n >= c.number;
        case 3: return n <= c.number;
        default: return true;
      }
    }
    case 12: return c.op == 0 ? v[0] == 0 : v[0] != 0;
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
  return !s.anyCond || n == 0;
}

}  // namespace

bool BrTextHas(const std::string& text, const std::string& what) {
  if (what.empty()) return true;
  for (size_t at = 0; at + what.size() <= text.size(); ++at)
    if (SameAt(text, at, what)) return true;
  return false;
}

bool BrTextBegins(const std::string& text, const std::string& what) {
  return what.size() <= text.size() && SameAt(text, 0, what);
}

bool BrTextEnds(const std::string& text, const std::string& what) {
  return what.size() <= text.size() && SameAt(text, text.size() - what.size(), what);
}

bool BrTextOp(const std::string& text, const FilterCond& c) {
  switch (c.op) {
    case 0: return BrTextHas(text, c.text);
    case 1: return !BrTextHas(text, c.text);
    case 2: return BrTextBegins(text, c.text);
    case 3: return !BrTextBegins(text, c.text);
    case 4: return BrTextEnds(text, c.text);
    case 5: return !BrTextEnds(text, c.text);
    case 6: return core::Trim(text).empty();
    case 7: return !core::Trim(text).empty();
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
  return f.anySet && n > 0 ? 0 : 1;
}

std::string BrTextOpText(const FilterCond& c) {
  static const char* const kOps[] = {" has '%s'", " does not have '%s'", " begins with '%s'",
                                     " does not begin with '%s'", " ends in '%s'", " does not end in '%s'",
                                     " is empty", " is not empty"};
  if (c.op < 0 || c.op > 7) return {};
  std::string out = kOps[c.op];
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, c.text);
  return out;
}

int BrCondText(const FilterCond& c, int type, std::string& out, const std::string& title) {
  out = title;
  static const char* const kCmp[] = {" = ", " <> ", " >= ", " <= "};
  const bool textOps = c.op >= 0 && c.op <= 5;
  if (type == 0 || type == 14 || ((type == 2 || type == 3) && textOps)) {
    out += BrTextOpText(c);
  } else if (type == 2 || type == 3) {
    const bool negated = type == 2 && (c.op == 8 || c.op == 9);
    const bool immediate = c.op == 7 || c.op == 9;
    out += negated ? " is not " : " is ";
    out += immediate ? "immediately " : "";
    out += "under '" + model::GrpList().GetName(c.group) + "'";
  } else if (type == 6) {
    if (c.op >= 0 && c.op <= 3) out += std::string(kCmp[c.op]) + std::to_string(c.number);
  } else if (type == 12) {
    out += c.op == 0 ? " is Off" : " is On";
  } else if (IsAmountType(type)) {
    if (c.op >= 1 && c.op <= 4) out += std::string(kCmp[c.op - 1]) + core::Trim(core::AmtTextRaw(c.amount, core::CompanyCtx().decimals));
    if (c.amtFlags & 4) out += " (Nonzero)";
    if (c.amtFlags & 1) out += " (Dr)";
    if (c.amtFlags & 2) out += " (Cr)";
  }
  return 1;
}

}  // namespace browsers
