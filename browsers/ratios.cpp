// The ratio figures: group balances at the period's end and the results of
// the period; every divisor is tested against zero with the company's
// decimals so that a near-zero one gives "Can not find" and never a huge
// or infinite figure.
#include "browsers/ratios.h"

#include <cmath>
#include <cstdio>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/groups/grp.h"

namespace browsers {

namespace {

constexpr const char* kWcText =
    "Working capital is a difference between Current Assets and Current Liabilities of the company.\n\n"
    "Current Assets - Current Liabilities";
constexpr const char* kCrText =
    "Current ratio is the ratio of Current Assets to Current Liabilities.\n\nCurrent Assets : Current Liabilities";
constexpr const char* kGpText =
    "Gross Profit % is the percentage of Gross Profit to Sales ratio.\n\n(100 * Gross Profit) / Sales";
constexpr const char* kNpText = "Net Profit % is the percentage of Net Profit to Sales ratio.\n\n(100 * Net Profit) / Sales";
constexpr const char* kOcText =
    "Operating Cost % is the percentage of ratio of difference between Sales and Net Profit to Sales.\n\n"
    "100 * (Sales - Net Profit) / Sales";
constexpr const char* kWctText =
    "Working Capital Turnover is the percentage of ratio of Sales to Working Capital.\n\n"
    "(100 * Sales) / Working Capital";
constexpr const char* kRoiText =
    "Return on Investment % is the percentage of the ratio of the Net Profit to Capital.\n\n"
    "(100 * Net Profit) / Capital";
constexpr const char* kRowcText =
    "Return on Working Capital % is the percentage of the ratio of Net Profit to Working Capital.\n\n"
    "(100 * Net Profit) / Working Capital";

// A quotient truncated toward zero; + 0.0 turns a negative zero into 0.
double WholeTerm(double x) { return std::trunc(x) + 0.0; }

}  // namespace

// The rows have to stand in the order of RatioId, because Compute, ValueText and At reach them by
// that number. The group column names the group of a balance figure and is -1 for the others.
RatioTable::RatioTable()
    : figures_{{
          {"Current Assets", kRatioAmount, kDetailGroup, model::kGrpCurrentAssets, nullptr},
          {"Current Liability", kRatioAmount, kDetailGroup, model::kGrpCurrentLiabilities, nullptr},
          {"Working Capital", kRatioAmount, kDetailRatio, -1, kWcText},
          {"Current Ratio", kRatioTerms, kDetailRatio, -1, kCrText},
          {"Gross Profit", kRatioAmount, kDetailPL, -1, nullptr},
          {"Sales", kRatioAmount, kDetailGroup, model::kGrpSales, nullptr},
          {"Gross Profit %", kRatioPercent, kDetailRatio, -1, kGpText},
          {"Net Profit", kRatioAmount, kDetailPL, -1, nullptr},
          {"Net Profit %", kRatioPercent, kDetailRatio, -1, kNpText},
          {"Operating Cost %", kRatioPercent, kDetailRatio, -1, kOcText},
          {"Working Capital Turnover", kRatioPercent, kDetailRatio, -1, kWctText},
          {"Capital Account", kRatioAmount, kDetailGroup, model::kGrpCapital, nullptr},
          {"Return on Investment %", kRatioPercent, kDetailRatio, -1, kRoiText},
          {"Return on Working Capital %", kRatioPercent, kDetailRatio, -1, kRowcText},
          {"Ratios", kRatioPercent, kDetailRatio, -1, nullptr},
      }} {}

// Can be called again for another range: values, terms and the not-found marks are reset first, so
// nothing from an earlier period is left. Debit balances are positive and credit balances negative
// throughout, which explains the signs in the formulas below.
void RatioTable::Compute(const core::DateRange& range) {
  const model::CGrpList& g = model::GrpList();
  const int dec = core::CompanyCtx().decimals;
  const int32_t ys = core::RangeYearStart(range);
  const int32_t to = range.to;
  auto zero = [dec](double x) { return core::AmtEq(x, 0, dec) != 0; };
  for (RatioFigure& f : figures_) {
    f.notFound = false;
    f.value = 0;
    f.terms[0] = f.terms[1] = 0;
  }
  auto& F = figures_;
  auto sumOf = [&](int group) { return g.SumPeriodBal(group, to, ys, 0); };
  // Liabilities normally come as a negative figure, so the difference is written as a sum: 5000
  // and -2000 give a working capital of 3000.
  const double ca = sumOf(model::kGrpCurrentAssets), cl = sumOf(model::kGrpCurrentLiabilities), wc = ca + cl;
  F[kRtCurrentAssets].value = ca;
  F[kRtCurrentLiability].value = cl;
  F[kRtWorkingCapital].value = wc;
  RatioFigure& cr = F[kRtCurrentRatio];
  // Either side being zero leaves no ratio, so both are tested although each branch divides by
  // only one.
  if (zero(cl) || zero(ca)) {
    cr.notFound = true;
  } else if (-cl > ca) {
    // The larger side is set to 100 and the other scaled to it: assets 2000 against liabilities
    // 5000 give 40 : 100, and 5000 against 2000 give 100 : 40 below. Fractions are cut, not
    // rounded, so 2000 against 3000 gives 66.
    cr.terms[0] = WholeTerm(ca * 100 / -cl);
    cr.terms[1] = 100;
  } else {
    cr.terms[0] = 100;
    cr.terms[1] = WholeTerm(-cl * 100 / ca);
  }
  const double gp = g.GetGrossResult(range.from, to), sales = sumOf(model::kGrpSales);
  F[kRtGrossProfit].value = gp;
  F[kRtSales].value = sales;
  const double np = g.GetNetResult(range.from, to, 0);
  F[kRtNetProfit].value = np;
  // Sales divide all three percentages, so they are found or not found together.
  if (zero(sales)) {
    F[kRtGrossProfitPct].notFound = F[kRtNetProfitPct].notFound = F[kRtOperatingCostPct].notFound = true;
  } else {
    // Profit and sales are both credits, so their signs cancel: -2000 on -10000 gives 20 %. A loss
    // is positive and gives a negative percentage.
    F[kRtGrossProfitPct].value = gp * 100 / sales;
    F[kRtNetProfitPct].value = np * 100 / sales;
    // The complement of the net profit percentage: sales -10000 and net profit -1500 give -8500 /
    // -10000, 85 % beside 15 %.
    F[kRtOperatingCostPct].value = (sales - np) * 100 / sales;
  }
  if (zero(wc)) {
    F[kRtWorkingCapitalTurnover].notFound = F[kRtReturnOnWorkingCapitalPct].notFound = true;
  } else {
    // Sales are a credit and a healthy working capital a debit, so the sign is turned: sales -9000
    // on 3000 give 300 %. The net profit below is turned for the same reason.
    F[kRtWorkingCapitalTurnover].value = -sales * 100 / wc;
    F[kRtReturnOnWorkingCapitalPct].value = -np * 100 / wc;
  }
  const double capital = sumOf(model::kGrpCapital);
  F[kRtCapital].value = capital;
  // The divisor is the net profit less the capital balance, and it is this difference that is
  // tested for zero. With net profit -1000 and capital -5000 it is 4000, and the return 1000 * 100
  // / 4000 = 25 %.
  if (zero(np - capital)) F[kRtReturnOnInvestmentPct].notFound = true;
  else F[kRtReturnOnInvestmentPct].value = -np * 100 / (np - capital);
}

// The not-found mark is tested before the display kind, since such a figure still holds the 0 from
// the reset. Compute has to run first, or the figures read as zeros. The index is not checked, so
// it must be a RatioId.
std::string RatioTable::ValueText(int i) const {
  const RatioFigure& f = figures_[size_t(i)];
  if (f.notFound) return "Can not find";
  char buf[64];
  switch (f.display) {
    case kRatioAmount: return core::AmtTextDrCr(f.value, core::CompanyCtx().decimals);
    // The terms are padded to three places, so 100 and 40 read "100 :  40". Very large terms are
    // cut at the buffer's size by snprintf.
    case kRatioTerms: std::snprintf(buf, sizeof buf, "%3.0f : %3.0f", f.terms[0], f.terms[1]); return buf;
    case kRatioPercent: std::snprintf(buf, sizeof buf, "%7.2f %%", f.value); return buf;
    default: std::snprintf(buf, sizeof buf, "%7.2f", f.value); return buf;
  }
}

// Gives the ids in the order the dialog lists them. Figures that are not ratios, such as sales or
// net profit, fall to the empty list.
std::vector<int> RatioTable::Breakdown(int figure) {
  switch (figure) {
    case kAllRatiosFigure:
      return {kRtWorkingCapital,   kRtCurrentRatio,           kRtGrossProfitPct,        kRtNetProfitPct,
              kRtOperatingCostPct, kRtWorkingCapitalTurnover, kRtReturnOnInvestmentPct, kRtReturnOnWorkingCapitalPct};
    case kRtWorkingCapital:
    case kRtCurrentRatio: return {kRtCurrentAssets, kRtCurrentLiability};
    case kRtGrossProfitPct: return {kRtGrossProfit, kRtSales};
    case kRtNetProfitPct:
    case kRtOperatingCostPct: return {kRtNetProfit, kRtSales};
    case kRtWorkingCapitalTurnover: return {kRtWorkingCapital, kRtSales};
    // Net profit is listed twice because Compute uses it twice, as the dividend and again in the
    // divisor with the capital.
    case kRtReturnOnInvestmentPct: return {kRtNetProfit, kRtCapital, kRtNetProfit};
    case kRtReturnOnWorkingCapitalPct: return {kRtNetProfit, kRtWorkingCapital};
    default: return {};
  }
}

}  // namespace browsers
