// The financial ratios of the Ratios dialog: fifteen figures of a period
// worked out from group balances and results, their value texts,
// explanations and which figures a dialog opened for one figure lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/values/date.h"

namespace browsers {

enum RatioDisplay : int { kRatioAmount = 0, kRatioTerms = 1, kRatioPercent = 2, kRatioNumber = 3 };
enum RatioDetail : int { kDetailGroup = 0, kDetailRatio = 1, kDetailPL = 2 };

// The figures in the table's order.
enum RatioId : int {
  kRtCurrentAssets,
  kRtCurrentLiability,
  kRtWorkingCapital,
  kRtCurrentRatio,
  kRtGrossProfit,
  kRtSales,
  kRtGrossProfitPct,
  kRtNetProfit,
  kRtNetProfitPct,
  kRtOperatingCostPct,
  kRtWorkingCapitalTurnover,
  kRtCapital,
  kRtReturnOnInvestmentPct,
  kRtReturnOnWorkingCapitalPct,
  kRtAllRatios,  // the title row of the dialog that lists every ratio
  kRatioCount
};
// The dialog of every ratio, not of one figure.
inline constexpr int kAllRatiosFigure = -1;

struct RatioFigure {
  const char* name;
  int display;
  int detail;
  int group;  // the group behind a group figure, else -1
  const char* explanation;  // null when none
  double value = 0;
  // The two terms of a ratio, each a whole number. Held as doubles so that
  // no quotient wraps: a credit balance of current assets gives a negative
  // term, and a tiny other side one far beyond any integer type.
  double terms[2] = {0, 0};
  bool notFound = false;
};

class RatioTable {
 public:
  RatioTable();
  // Works every figure out over `range` (year start from the range).
  void Compute(const core::DateRange& range);
  const RatioFigure& At(int i) const { return figures_[size_t(i)]; }
  // "Can not find", the amount with Dr/Cr, "%3d : %3d" or a percentage.
  std::string ValueText(int i) const;
  // The figures a dialog opened for `figure` (-1 all ratios) lists.
  static std::vector<int> Breakdown(int figure);

 private:
  std::array<RatioFigure, kRatioCount> figures_;
};

}  // namespace browsers
