// Side builders of the financial statements and the side-line writer.
#include "browsers/statements.h"

#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"

namespace browsers {

namespace {

// Works out which group and result figures stand left or right in the trading, profit and loss and
// balance-sheet statements. Balances are signed: a positive one goes left in trading and profit
// and loss but right in the balance sheet, and a negative result is a profit. The Br builders fill
// Sides with this year and, if asked, the year before; BrWriteSideRow then writes a line and its
// expanded groups into the run's table. The Get functions fill script records with this year
// alone. The gross result from BrTradingSides has to be handed on to BrPLSides.
constexpr int kBalSheetGroups[] = {12, 13, 16, 17, 18, 14, 15, 21, 19};
constexpr int kTradingGroups[] = {model::kGrpPurchase, model::kGrpSales, model::kGrpExpDirect, model::kGrpIncDirect};
constexpr int kPLGroups[] = {model::kGrpExpIndirect, model::kGrpIncIndirect, model::kGrpOtherRevenues};

// Zero and Neg test at these decimals, so the tiny remainder of a floating-point sum does not earn
// a line of its own.
int Dec() { return core::CompanyCtx().decimals; }
bool Zero(double v) { return core::AmtEq(v, 0, Dec()) != 0; }
bool Neg(double v) { return core::AmtLt(v, 0, Dec()) != 0; }

double Closing(int group, const Period& p) { return model::GrpList().SumPeriodBal(group, p.to, p.yearStart, 0); }
double Opening(int group, const Period& p) { return model::GrpList().SumOpeningBal(group, p.from, p.yearStart, 0); }

// The two figures of an expanded entry by value mode.
double EntryFigure(int32_t entry, int mode, const Period& p) {
  // The mode is the valueMode of the line being expanded, so the entries show the same kind of
  // figure as their heading. Mode -1 falls to the default and gives 0.
  const int id = LabelIndex(entry);
  const bool acc = LabelKind(entry) == kLabelAccount;
  switch (mode) {
    case 0:
      return acc ? model::AccList().GetPeriodBal(id, p.to, p.yearStart) - model::AccList().GetOpeningBal(id, p.from, p.yearStart)
                 : GroupMovement(id, p);
    case 1: return acc ? model::AccList().GetPeriodBal(id, p.to, p.yearStart) : Closing(id, p);
    case 2: case 3: return acc ? model::AccList().GetOpeningBal(id, p.from, p.yearStart) : Opening(id, p);
    // Modes 4 and 5 read the work registers and ignore the period; the registers must have been
    // filled beforehand.
    case 4: return acc ? model::AccList().GetAccum(id) : model::GrpList().SumAccum(id, 0);
    case 5: return acc ? model::AccList().GetAccum(id) - model::AccList().GetAccum2(id) : model::GrpList().SumAccum(id, 0) - model::GrpList().SumAccum2(id, 0);
    default: return 0;
  }
}

}  // namespace

// Callers build this even when HasPrev is false, and must then not use it: a start below 3072
// gives a negative date.
Period Period::Prev() const { return MakePeriod(from - 3072, to - 3072); }

Period MakePeriod(int32_t from, int32_t to) {
  Period p;
  p.from = from;
  p.to = to;
  p.yearStart = core::RangeYearStart(core::DateRange{from, to});
  return p;
}

// Any side other than 0 is the right one. A line beyond kMaxLines on a side is dropped without
// notice.
void Sides::Add(int side, const SideLine& line) {
  std::vector<SideLine>& v = side ? right : left;
  if (v.size() < kMaxLines) v.push_back(line);
}

double GroupMovement(int group, const Period& p) { return Closing(group, p) - Opening(group, p); }

// Puts the group itself first, then what its mark asks for: 3 gives its direct subgroups, each by
// its own mark, then its direct accounts; 1 gives the accounts at every level below it as one flat
// list; other marks, or a null map, add nothing.
void GrpTreeList(int group, std::vector<int32_t>& out, int depth, const uint8_t* expand) {
  if (depth == 0) {
    // The loops below walk visible rows only, so a filter left on either name list would lose
    // entries. This happens once, at the outermost call; the recursion enters with a depth of at
    // least 1.
    out.clear();
    model::AccList().NameIndex().ShowAll();
    model::GrpList().ShowAllNames();
  }
  if (group < 0 || group >= model::kGrpSlots || depth > 255) return;
  const int child = std::min(depth + 1, 255);
  out.push_back(MakeTreeEntry(kLabelGroup, group, depth));
  const uint8_t mark = expand ? expand[group] : 0;
  core::ListboxServer& accs = model::AccList().NameIndex();
  if (mark == 3) {
    core::ListboxServer& grps = model::GrpList().NameList();
    for (int v = 0; v < grps.VisibleCount(); ++v) {
      const int g = grps.IdAt(v);
      // Without the test against the group itself, a group recorded as its own parent would
      // recurse without end.
      if (g != group && model::GrpList().IsInUse(g) && model::GrpList().GetParent(g) == group) GrpTreeList(g, out, child, expand);
    }
    for (int v = 0; v < accs.VisibleCount(); ++v) {
      const int a = accs.IdAt(v);
      if (model::AccList().IsLive(a) && model::AccList().GetGroup(a) == group) out.push_back(MakeTreeEntry(kLabelAccount, a, child));
    }
  } else if (mark == 1) {
    for (int v = 0; v < accs.VisibleCount(); ++v) {
      const int a = accs.IdAt(v);
      if (model::AccList().IsLive(a) && model::GrpList().IsUnder(model::AccList().GetGroup(a), group)) out.push_back(MakeTreeEntry(kLabelAccount, a, child));
    }
  }
}

// Appends to the sides without clearing them, while the totals start from zero. With costCentre
// the stock lines and the previous year are left out and the groups come from the work registers.
// Example: opening stock 100, purchases 500, sales -700 and closing stock 150 give a gross of 100
// - 150 + 500 - 700 = -250, a profit.
void BrTradingSides(const Period& p, Sides& s, TradingTotals& t, bool costCentre, bool prevYear) {
  const bool prev = prevYear && p.HasPrev();
  const Period q = p.Prev();
  t = {};
  if (!costCentre) {
    const double o = Opening(model::kGrpStock, p), o2 = prev ? Opening(model::kGrpStock, q) : 0;
    // The amount is stored with its sign turned while the side follows the unturned balance: stock
    // of 100 goes left as -100. Mode 3 tells BrWriteSideRow about the turned sign.
    if (!Zero(o) || !Zero(o2)) s.Add(Neg(o) ? 1 : 0, {MakeLabel(kLabelGroupOpening, model::kGrpStock), -o, -o2, 3});
    t.gross += o;
    t.gross2 += o2;
    const double c = Closing(model::kGrpStock, p), c2 = prev ? Closing(model::kGrpStock, q) : 0;
    if (!Zero(c) || !Zero(c2)) s.Add(Neg(c) ? 0 : 1, {MakeLabel(kLabelGroupClosing, model::kGrpStock), c, c2, 1});
    t.gross -= c;
    t.gross2 -= c2;
  }
  for (int g : kTradingGroups) {
    const double m = costCentre ? model::GrpList().SumAccum(g, 0) : GroupMovement(g, p);
    const double m2 = prev && !costCentre ? GroupMovement(g, q) : 0;
    // The side follows this year's figure alone; last year's only helps decide whether the line
    // appears.
    if (!Zero(m) || !Zero(m2)) s.Add(Neg(m) ? 1 : 0, {MakeLabel(kLabelGroup, g), m, m2, costCentre ? 4 : 0});
    t.gross += m;
    t.gross2 += m2;
  }
  if (!Zero(t.gross) || !Zero(t.gross2)) {
    // The result goes on the lighter side to even out the account: a profit of 250 joins 100 + 500
    // on the left, making 850, the same as 700 + 150 on the right.
    if (Neg(t.gross)) s.Add(0, {MakeLabel(kLabelGrossProfitCo, 0), t.gross, t.gross2, -1});
    else s.Add(1, {MakeLabel(kLabelGrossLossCo, 0), t.gross, t.gross2, -1});
  }
  // Absolute values are needed because the left side mixes signs: the turned opening stock and a
  // profit are negative there.
  for (const SideLine& l : s.left) {
    t.left += std::fabs(l.amount);
    t.left2 += std::fabs(l.amount2);
  }
}

// Takes the signed gross result of BrTradingSides and appends to the sides; both totals are
// overwritten.
void BrPLSides(const Period& p, double gross, double gross2, Sides& s, double& left, double& left2,
               bool costCentre, bool prevYear) {
  const bool prev = prevYear && p.HasPrev();
  const Period q = p.Prev();
  if (!Zero(gross) || !Zero(gross2)) {
    // A gross profit closed the trading account on the left, so it is brought in on the right
    // here.
    if (Neg(gross)) s.Add(1, {MakeLabel(kLabelGrossProfitBf, 0), gross, gross2, 0});
    else s.Add(0, {MakeLabel(kLabelGrossLossBf, 0), gross, gross2, 0});
  }
  for (int g : kPLGroups) {
    const double m = costCentre ? model::GrpList().SumAccum(g, 0) : GroupMovement(g, p);
    const double m2 = prev && !costCentre ? GroupMovement(g, q) : 0;
    if (!Zero(m) || !Zero(m2)) s.Add(Neg(m) ? 1 : 0, {MakeLabel(kLabelGroup, g), m, m2, costCentre ? 4 : 0});
  }
  const double n = model::GrpList().GetNetResult(p.from, p.to, costCentre ? 1 : 0);
  const double n2 = prev ? model::GrpList().GetNetResult(q.from, q.to, 0) : 0;
  if (!Zero(n) || !Zero(n2)) {
    // Balances the account as the gross line does in trading: a gross of -250 and expenses of 100
    // leave -150, so the left holds 100 + 150 against 250 on the right.
    if (Neg(n)) s.Add(0, {MakeLabel(kLabelNetProfit9, 0), n, n2, -1});
    else s.Add(1, {MakeLabel(kLabelNetLoss14, 0), n, n2, -1});
  }
  left = left2 = 0;
  for (const SideLine& l : s.left) {
    left += std::fabs(l.amount);
    left2 += std::fabs(l.amount2);
  }
}

// D gathers the positive balances and C the size of the negative ones, taken from the figures
// themselves rather than from the lines, so balances too small for a line still count.
void BrBalSheetSides(const Period& p, Sides& s, double& total, double& total2, bool prevYear) {
  const bool prev = prevYear && p.HasPrev();
  const Period q = p.Prev();
  double D = 0, C = 0, D2 = 0, C2 = 0;
  auto count = [](double v, double& d, double& c) {
    if (v > 0) d += v;
    else c += std::fabs(v);
  };
  for (int g : kBalSheetGroups) {
    const double c = Closing(g, p), c2 = prev ? Closing(g, q) : 0;
    count(c, D, C);
    count(c2, D2, C2);
    if (!Zero(c) || !Zero(c2)) s.Add(Neg(c) ? 0 : 1, {MakeLabel(kLabelGroup, g), c, c2, 1});
  }
  // Splits the result into earlier years (b), this period (n) and the profit and loss movement
  // (a), and returns their sum.
  auto result = [&](const Period& r, double& b, double& n, double& a) {
    b = model::GrpList().GetResultBefore(r.from);
    n = model::GrpList().GetNetResult(r.from, r.to, 0);
    if (Zero(n)) n = 0;
    a = model::GrpList().GetPLMovement(r.from, r.to);
    return n + b + a;
  };
  double b = 0, r = 0, a = 0, b2 = 0, r2 = 0, a2 = 0;
  const double d = result(p, b, r, a);
  const double d2 = prev ? result(q, b2, r2, a2) : 0;
  count(d, D, C);
  count(d2, D2, C2);
  if (Zero(d)) {
    // A zero result still gets its line, without the three parts.
    s.Add(0, {MakeLabel(kLabelNetProfit, 0), 0, d2, -1});
  } else {
    const int side = Neg(d) ? 0 : 1;
    s.Add(side, {MakeLabel(Neg(d) ? kLabelNetProfit : kLabelNetLoss, 0), d, d2, -1});
    const uint32_t sub = kCellIndent | 1;  // indented one level
    // The three parts only explain the line above. Their sum is already in D or C, so they must
    // not be counted again.
    s.Add(side, {MakeLabel(b > 0 ? kLabelLossFromLastYear : kLabelProfitFromLastYear, 0), b, b2, -1, sub, sub});
    s.Add(side, {MakeLabel(r > 0 ? kLabelNetLoss : kLabelNetProfit, 0), r, r2, -1, sub, sub});
    s.Add(side, {MakeLabel(a > 0 ? kLabelLossAdjusted : kLabelProfitAdjusted, 0), a, a2, -1, sub, sub});
  }
  if (!Zero(D - C) || !Zero(D2 - C2)) {
    // With D = 1000 and C = 900 the left is 100 short, so the line goes there as -100 and the
    // total becomes 1000.
    s.Add(C < D ? 0 : 1, {MakeLabel(kLabelOpBalDiff, 0), C - D, C2 - D2, -1});
    // The difference line brings the smaller side up to the larger, which
    // is then the total of both.
    D = std::max(D, C);
    D2 = std::max(D2, C2);
  }
  total = D;
  total2 = D2;
}

// The record variant of BrBalSheetSides: the result and its three parts are written even when
// zero, and neither a difference line nor a total is added.
void GetBalSheet(const Period& p, script::StmtSides& out) {
  out = script::StmtSides{};
  out.stmtKind = 0;
  for (int g : kBalSheetGroups) {
    const double c = Closing(g, p);
    if (!Zero(c)) out.Add(Neg(c) ? 0 : 1, {MakeLabel(kLabelGroup, g), 1, c, 0});
  }
  const double b = model::GrpList().GetResultBefore(p.from);
  double r = model::GrpList().GetNetResult(p.from, p.to, 0);
  if (Zero(r)) r = 0;
  const double a = model::GrpList().GetPLMovement(p.from, p.to);
  const double d = r + b + a;
  const int side = Neg(d) ? 0 : 1;
  out.Add(side, {MakeLabel(Neg(d) ? kLabelNetProfit : kLabelNetLoss, 0), -1, d, 0});
  out.Add(side, {MakeLabel(b > 0 ? kLabelLossFromLastYear : kLabelProfitFromLastYear, 0), -1, b, 0});
  out.Add(side, {MakeLabel(r > 0 ? kLabelNetLoss : kLabelNetProfit, 0), -1, r, 0});
  out.Add(side, {MakeLabel(a > 0 ? kLabelLossAdjusted : kLabelProfitAdjusted, 0), -1, a, 0});
}

namespace {

// Opening stock o, closing stock c and the gross result o - c + the trading movements.
double Gross(const Period& p, double& o, double& c) {
  // The same sum as in BrTradingSides. Both stock figures are handed back so that GetTradingAcc
  // can write its stock lines from them.
  o = Opening(model::kGrpStock, p);
  c = Closing(model::kGrpStock, p);
  double g = o - c;
  for (int t : kTradingGroups) g += GroupMovement(t, p);
  return g;
}

// Has to run last, since it sums the left lines present so far. That sum is written on both sides,
// which holds because the result line has already evened them out.
void AddTotals(script::StmtSides& out) {
  double t = 0;
  for (int i = 0; i < out.leftCount; ++i) t += std::fabs(out.left[size_t(i)].amount);
  out.Add(0, {MakeLabel(kLabelTotal, 0), -1, t, 0});
  out.Add(1, {MakeLabel(kLabelTotal, 0), -1, t, 0});
}

}  // namespace

void GetTradingPL(const Period& p, script::StmtSides& out) {
  out = script::StmtSides{};
  out.stmtKind = 1;
  double o = 0, c = 0;
  const double gross = Gross(p, o, c);
  if (!Zero(gross)) out.Add(Neg(gross) ? 1 : 0, {MakeLabel(Neg(gross) ? kLabelGrossProfitBf : kLabelGrossLossBf, 0), 0, gross, 0});
  for (int g : kPLGroups) {
    const double m = GroupMovement(g, p);
    if (!Zero(m)) out.Add(Neg(m) ? 1 : 0, {MakeLabel(kLabelGroup, g), 0, m, 0});
  }
  const double n = model::GrpList().GetNetResult(p.from, p.to, 0);
  if (!Zero(n)) {
    if (Neg(n)) out.Add(0, {MakeLabel(kLabelNetProfit9, 0), 0, n, 0});
    else out.Add(1, {MakeLabel(kLabelNetLoss14, 0), 0, n, 0});
  }
  AddTotals(out);
}

// Unlike the other lines here, the gross result is written even when it is zero.
void GetTradingAcc(const Period& p, script::StmtSides& out) {
  out = script::StmtSides{};
  out.stmtKind = 1;
  double o = 0, c = 0;
  const double gross = Gross(p, o, c);
  if (!Zero(o)) out.Add(Neg(o) ? 1 : 0, {MakeLabel(kLabelGroupOpening, model::kGrpStock), 2, -o, 0});
  if (!Zero(c)) out.Add(Neg(c) ? 0 : 1, {MakeLabel(kLabelGroupClosing, model::kGrpStock), 1, c, 0});
  for (int g : kTradingGroups) {
    const double m = GroupMovement(g, p);
    if (!Zero(m)) out.Add(Neg(m) ? 1 : 0, {MakeLabel(kLabelGroup, g), 0, m, 0});
  }
  out.Add(Neg(gross) ? 0 : 1, {MakeLabel(Neg(gross) ? kLabelGrossProfitCo : kLabelGrossLossCo, 0), 0, gross, 0});
  AddTotals(out);
}

void BrWriteSideRow(BrRun& run, const Period& p, int32_t next[2], const SideLine& line, StmtSide side, bool prevYear) {
  const bool prev = prevYear && p.HasPrev();
  const Period q = p.Prev();
  // The previous-year column depends on the request alone; when the period has no previous year
  // its expanded entries show 0.
  const int three = prevYear ? 1 : 0;
  const int negate = Neg(line.amount) ? 1 : 0;
  BrWriteSideCells(run, three, next, side, negate,
                   {{line.labelFlags, line.label, 0}, {line.amountFlags, 0, line.amount}, {line.amountFlags, 0, line.amount2}});
  const int kind = LabelKind(line.label);
  if (kind != kLabelGroup && kind != kLabelGroupOpening && kind != kLabelGroupClosing) return;
  std::vector<int32_t> entries;
  GrpTreeList(LabelIndex(line.label), entries, 0, run.expand.data());
  // Entry 0 is the group itself, already written as the heading above.
  for (size_t i = 1; i < entries.size(); ++i) {
    const int32_t e = TreeLabel(entries[i]);
    const int depth = TreeDepth(entries[i]);
    const double v = EntryFigure(e, line.valueMode, p);
    // Only modes 0 to 3 depend on a period, so the register modes have no previous-year figure.
    const double v2 = prev && line.valueMode >= 0 && line.valueMode <= 3 ? EntryFigure(e, line.valueMode, q) : 0;
    if (Zero(v) && Zero(v2)) continue;
    uint32_t f = uint32_t(depth) | kCellIndent;
    if (LabelKind(e) == kLabelGroup) f |= kCellBold;
    // A mode 3 heading carries a turned sign but its entries do not: stock of 100 has a heading of
    // -100, which sets negate, and entries adding up to +100, which must not take it over.
    BrWriteSideCells(run, three, next, side, line.valueMode == 3 ? 0 : negate, {{f, e, 0}, {f, 0, v}, {f, 0, v2}});
  }
}

}  // namespace browsers
