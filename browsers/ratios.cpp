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

RatioTable::RatioTable()
    : figures_{{
          {"Current Assets", kRatioAmount, kDetailGroup, 14, nullptr},
          {"Current Liability", kRatioAmount, kDetailGroup, 15, nullptr},
          {"Working Capital", kRatioAmount, kDetailRatio, -1, kWcText},
          {"Current Ratio", kRatioTerms, kDetailRatio, -1, kCrText},
          {"Gross Profit", kRatioAmount, kDetailPL, -1, nullptr},
          {"Sales", kRatioAmount, kDetailGroup, 39, nullptr},
          {"Gross Profit %", kRatioPercent, kDetailRatio, -1, kGpText},
          {"Net Profit", kRatioAmount, kDetailPL, -1, nullptr},
          {"Net Profit %", kRatioPercent, kDetailRatio, -1, kNpText},
          {"Operating Cost %", kRatioPercent, kDetailRatio, -1, kOcText},
          {"Working Capital Turnover", kRatioPercent, kDetailRatio, -1, kWctText},
          {"Capital Account", kRatioAmount, kDetailGroup, 13, nullptr},
          {"Return on Investment %", kRatioPercent, kDetailRatio, -1, kRoiText},
          {"Return on Working Capital %", kRatioPercent, kDetailRatio, -1, kRowcText},
          {"Ratios", kRatioPercent, kDetailRatio, -1, nullptr},
      }} {}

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
  const double ca = g.SumPeriodBal(14, to, ys, 0), cl = g.SumPeriodBal(15, to, ys, 0), wc = ca + cl;
  F[0].value = ca;
  F[1].value = cl;
  F[2].value = wc;
  if (zero(cl) || zero(ca)) {
    F[3].notFound = true;
  } else if (-cl > ca) {
    F[3].terms[0] = WholeTerm(ca * 100 / -cl);
    F[3].terms[1] = 100;
  } else {
    F[3].terms[0] = 100;
    F[3].terms[1] = WholeTerm(-cl * 100 / ca);
  }
  const double gp = g.GetGrossResult(range.from, to), sales = g.SumPeriodBal(39, to, ys, 0);
  F[4].value = gp;
  F[5].value = sales;
  const double np = g.GetNetResult(range.from, to, 0);
  F[7].value = np;
  if (zero(sales)) {
    F[6].notFound = F[8].notFound = F[9].notFound = true;
  } else {
    F[6].value = gp * 100 / sales;
    F[8].value = np * 100 / sales;
    F[9].value = (sales - np) * 100 / sales;
  }
  if (zero(wc)) F[10].notFound = F[13].notFound = true;
  else {
    F[10].value = -sales * 100 / wc;
    F[13].value = -np * 100 / wc;
  }
  const double capital = g.SumPeriodBal(13, to, ys, 0);
  F[11].value = capital;
  if (zero(np - capital)) F[12].notFound = true;
  else F[12].value = -np * 100 / (np - capital);
}

std::string RatioTable::ValueText(int i) const {
  const RatioFigure& f = figures_[size_t(i)];
  if (f.notFound) return "Can not find";
  char buf[64];
  switch (f.display) {
    case kRatioAmount: return core::AmtTextDrCr(f.value, core::CompanyCtx().decimals);
    case kRatioTerms: std::snprintf(buf, sizeof buf, "%3.0f : %3.0f", f.terms[0], f.terms[1]); return buf;
    case kRatioPercent: std::snprintf(buf, sizeof buf, "%7.2f %%", f.value); return buf;
    default: std::snprintf(buf, sizeof buf, "%7.2f", f.value); return buf;
  }
}

std::vector<int> RatioTable::Breakdown(int figure) {
  switch (figure) {
    case -1: return {2, 3, 6, 8, 9, 10, 12, 13};
    case 2: case 3: return {0, 1};
    case 6: return {4, 5};
    case 8: case 9: return {7, 5};
    case 10: return {2, 5};
    case 12: return {7, 11, 7};
    case 13: return {7, 2};
    default: return {};
  }
}

}  // namespace browsers
