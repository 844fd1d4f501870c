// Generators shared by the built-in procedures and the script statements:
// the group tree of the expand map, the side lines of the trading, profit
// and loss and balance-sheet statements, and the writer of one side line
// with its expansion into a two-sided table.
#pragma once

#include <cstdint>
#include <vector>

#include "browsers/rows.h"
#include "script/stmt_table.h"

namespace browsers {

// A period with its year start; the previous-year period lies 12 months
// (3072) earlier and exists only when the period starts at 3072 or later.
struct Period {
  int32_t from = 0, to = 0, yearStart = 0;
  bool HasPrev() const { return from >= 3072; }
  Period Prev() const;
};
Period MakePeriod(int32_t from, int32_t to);
// The period a browser run was asked for.
inline Period RunPeriod(const BrRun& run) { return MakePeriod(run.range[0], run.range[1]); }

struct SideLine {
  int32_t label = 0;
  double amount = 0;
  double amount2 = 0;
  int32_t valueMode = 0;  // -1 computed, 0 movement, 1 closing, 2/3 opening, 4 accum, 5 accum - accum2
  uint32_t labelFlags = kCellBold | kCellIndent;
  uint32_t amountFlags = kCellBold | kCellIndent;
};

struct Sides {
  static constexpr size_t kMaxLines = 20;
  std::vector<SideLine> left, right;
  void Add(int side, const SideLine& line);
};

// Movement, closing and opening figures of a group over a period.
double GroupMovement(int group, const Period& p);

// Appends the entries of `group`'s tree (id | kind << 16 | depth << 24) as
// the expand map marks them; depth 0 empties `out` first.
void GrpTreeList(int group, std::vector<int32_t>& out, int depth, const uint8_t* expand);

struct TradingTotals {
  double gross = 0, gross2 = 0, left = 0, left2 = 0;
};
void BrTradingSides(const Period& p, Sides& s, TradingTotals& t, bool costCentre, bool prevYear);
void BrPLSides(const Period& p, double gross, double gross2, Sides& s, double& left, double& left2,
               bool costCentre, bool prevYear);
void BrBalSheetSides(const Period& p, Sides& s, double& total, double& total2, bool prevYear);

// Accumulations over the period into the accounts' work registers: money
// out (accum) and in (accum2) of vouchers through cash or bank; the debits
// (accum2) and credits (accum) of accounts in balance groups.
void BrCashFlowAccum(const Period& p);
// accum := each account's share of the cost centre `key` (or, with
// `keyIsGroup`, of every cost centre below group `key`) over the period.
void BrCostCentreAccum(const Period& p, int key, bool keyIsGroup);
// The receipts and payments account; `total` the sum of the right side.
void BrRecPaySides(const Period& p, Sides& s, double& total);
void BrGrpDrCrAccum(const Period& p);

// The statement records scripts read (statement kinds 20, 21, 22).
void GetBalSheet(const Period& p, script::StmtSides& out);
void GetTradingPL(const Period& p, script::StmtSides& out);
void GetTradingAcc(const Period& p, script::StmtSides& out);

// Writes `line` on `side` and, for group labels, its expansion.
void BrWriteSideRow(BrRun& run, const Period& p, int32_t next[2], const SideLine& line, StmtSide side, bool prevYear);

}  // namespace browsers
