// The financial statements as browsers: trading and profit and loss account
// (also of a cost centre), balance sheet, receipts and payments, two-sided
// (T) and vertical (V).
#include <algorithm>

#include "browsers/procs.h"
#include "browsers/statements.h"

namespace browsers {

namespace {

// One statement row on `side` at the side's next row.
void Line(BrRun& run, int32_t next[2], StmtSide side, bool three, uint32_t labelFlags, int32_t label, uint32_t amtFlags,
          double a = 0, double a2 = 0) {
  // Both amounts are handed over in either layout; the argument made from `three` tells whether
  // the previous year's column is there.
  BrWriteSideCells(run, three ? 1 : 0, next, side, 0, {{labelFlags, label, 0}, {amtFlags, 0, a}, {amtFlags, 0, a2}});
}

void BlankRow(BrRun& run, int32_t next[2]) {
  // Both sides restart from the table's real row count, not from their own counters, so the next
  // lines begin level and below everything written so far, even if one side was longer.
  BrAppendBlankRow(run);
  next[0] = next[1] = run.table.RowCount();
}

void Separator(BrRun& run, int32_t next[2], StmtSide side, bool three) {
  // The label cell is blank and the rule is drawn in the amount cells, through the same flag for
  // both years.
  Line(run, next, side, three, kCellBlank, 0, kCellSeparator);
}

void TotalRow(BrRun& run, int32_t next[2], StmtSide side, bool three, double t, double t2) {
  Line(run, next, side, three, kCellBold, MakeLabel(kLabelTotal, 0), kCellBold, t, t2);
}

// How a totals block is laid: on both sides or the left alone, and with the
// previous year's column (three columns) or not.
struct TotalsLook {
  bool bothSides = false;
  bool three = false;
};

// Separator, "Total", separator on the given sides, starting at one row.
void TotalsBlock(BrRun& run, int32_t next[2], const TotalsLook& look, double t, double t2) {
  const bool three = look.three;
  // Both sides start at the longer one's row, so that the two totals face each other: with the
  // left at 5 and the right at 8, both begin at 8.
  const int32_t at = std::max(next[0], next[1]);
  next[0] = next[1] = at;
  for (StmtSide side : {kLeftSide, kRightSide}) {
    // The left side comes first in the loop, so leaving here still writes its block.
    if (side == kRightSide && !look.bothSides) break;
    Separator(run, next, side, three);
    TotalRow(run, next, side, three, t, t2);
    Separator(run, next, side, three);
  }
  // With the left side alone, the right counter has stayed at the starting row; it is levelled so
  // that later rows do not land beside the totals.
  next[1] = next[0] = std::max(next[0], next[1]);
}

void WriteSides(BrRun& run, const Period& p, int32_t next[2], const Sides& s, bool prev, bool twoSided) {
  for (const SideLine& l : s.left) BrWriteSideRow(run, p, next, l, kLeftSide, prev);
  // With twoSided false the right list continues under the left one, since both then use the left
  // counter.
  for (const SideLine& l : s.right) BrWriteSideRow(run, p, next, l, twoSided ? kRightSide : kLeftSide, prev);
  next[0] = next[1] = std::max(next[0], next[1]);
}

void Heading(BrRun& run, int32_t next[2], bool three, int32_t label) {
  BlankRow(run, next);
  Line(run, next, kLeftSide, three, kCellBold, label, kCellBlank);
  next[1] = next[0];
  BlankRow(run, next);
}

// The chosen cost centre's (or cost-centre group's) shares in accum.
bool CostCentre(BrRun& run, const Period& p, CostScope costCentre) {
  // Without a cost centre the accumulators stay untouched, and the false result becomes the `cc`
  // argument of the side builders.
  if (costCentre == kNoCostCentre) return false;
  BrCostCentreAccum(p, run.chosen, costCentre == kChosenCostGroup);
  return true;
}

}  // namespace

void BrProcTradingPLT(BrRun& run, bool prevYear, CostScope costCentre) {
  const Period p = RunPeriod(run);
  // The shares have to be in the accumulators before BrTradingSides and BrPLSides are called with
  // cc. They are gathered once and serve both calls, so nothing in between may clear them.
  const bool cc = CostCentre(run, p, costCentre);
  int32_t next[2] = {0, 0};
  BlankRow(run, next);
  Sides trading;
  TradingTotals t;
  BrTradingSides(p, trading, t, cc, prevYear);
  WriteSides(run, p, next, trading, prevYear, true);
  BlankRow(run, next);
  // The left total is printed on both sides, which holds only because the trading sides are
  // expected to come back balanced, with the gross result as the balancing line.
  TotalsBlock(run, next, {.bothSides = true, .three = prevYear}, t.left, t.left2);
  Sides pl;
  double left = 0, left2 = 0;
  // The gross result of the trading part is carried into the profit and loss part, for both years,
  // so BrTradingSides has to run first.
  BrPLSides(p, t.gross, t.gross2, pl, left, left2, cc, prevYear);
  WriteSides(run, p, next, pl, prevYear, true);
  BlankRow(run, next);
  TotalsBlock(run, next, {.bothSides = true, .three = prevYear}, left, left2);
}

// Builds the same two parts as the T form, but each list goes to the left side with a totals block
// of its own, the right list below the left.
void BrProcTradingPLV(BrRun& run, bool prevYear, CostScope costCentre) {
  const Period p = RunPeriod(run);
  const bool cc = CostCentre(run, p, costCentre);
  int32_t next[2] = {0, 0};
  Heading(run, next, prevYear, MakeLabel(kLabelDebit, 0));
  Sides trading;
  TradingTotals t;
  BrTradingSides(p, trading, t, cc, prevYear);
  for (const SideLine& l : trading.left) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  TotalsBlock(run, next, {.three = prevYear}, t.left, t.left2);
  for (const SideLine& l : trading.right) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  // The same total closes the second list, as the two lists are the two sides of one balanced
  // account.
  TotalsBlock(run, next, {.three = prevYear}, t.left, t.left2);
  Line(run, next, kLeftSide, prevYear, kCellBold, MakeLabel(kLabelCredit, 0), kCellBlank);
  BlankRow(run, next);
  Sides pl;
  double left = 0, left2 = 0;
  BrPLSides(p, t.gross, t.gross2, pl, left, left2, cc, prevYear);
  for (const SideLine& l : pl.left) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  TotalsBlock(run, next, {.three = prevYear}, left, left2);
  for (const SideLine& l : pl.right) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  TotalsBlock(run, next, {.three = prevYear}, left, left2);
}

// The two lists run down side by side from the first row, each with its own counter, so one may
// end before the other. No totals block follows, unlike the vertical form.
void BrProcBalSheetT(BrRun& run, bool prevYear) {
  const Period p = RunPeriod(run);
  int32_t next[2] = {0, 0};
  Sides s;
  double total = 0, total2 = 0;
  BrBalSheetSides(p, s, total, total2, prevYear);
  for (const SideLine& l : s.left) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  for (const SideLine& l : s.right) BrWriteSideRow(run, p, next, l, kRightSide, prevYear);
}

void BrProcBalSheetV(BrRun& run, bool prevYear) {
  const Period p = RunPeriod(run);
  int32_t next[2] = {0, 0};
  Sides s;
  double total = 0, total2 = 0;
  // The sides are worked out before the first row is written, because one call gives both lists
  // and the total that closes each section.
  BrBalSheetSides(p, s, total, total2, prevYear);
  Heading(run, next, prevYear, MakeLabel(kLabelLiabilities, 0));
  for (const SideLine& l : s.left) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  TotalsBlock(run, next, {.three = prevYear}, total, total2);
  Heading(run, next, prevYear, MakeLabel(kLabelAssets, 0));
  for (const SideLine& l : s.right) BrWriteSideRow(run, p, next, l, kLeftSide, prevYear);
  TotalsBlock(run, next, {.three = prevYear}, total, total2);
}

// There is no previous year here, hence the plain period from the run's range and `false` for each
// row.
void BrProcRecPayT(BrRun& run) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  Sides s;
  double total = 0;
  BrRecPaySides(p, s, total);
  int32_t next[2] = {0, 0};
  for (const SideLine& l : s.left) BrWriteSideRow(run, p, next, l, kLeftSide, false);
  for (const SideLine& l : s.right) BrWriteSideRow(run, p, next, l, kRightSide, false);
}

void BrProcRecPayV(BrRun& run) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  Sides s;
  double total = 0;
  BrRecPaySides(p, s, total);
  int32_t next[2] = {0, 0};
  Heading(run, next, false, MakeLabel(kLabelReceipts, 0));
  for (const SideLine& l : s.left) BrWriteSideRow(run, p, next, l, kLeftSide, false);
  // The empty look means the left side alone and two columns. The total is summed by BrRecPaySides
  // from the payments side, so under the receipts it is right as long as the two sides balance.
  TotalsBlock(run, next, {}, total, 0);
  Heading(run, next, false, MakeLabel(kLabelPayments, 0));
  for (const SideLine& l : s.right) BrWriteSideRow(run, p, next, l, kLeftSide, false);
  TotalsBlock(run, next, {}, total, 0);
}

}  // namespace browsers
