// Sums of CGrpList over a subtree, and the trading and Profit & Loss results.
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

namespace model {

double CGrpList::SumBal(int group, int32_t date, int skip) const {
  double s = 0;
  ForSubtree(group, skip, [&](int g) { s += AccList().SumBalChain(slots_[g].firstMember, date); });
  return s;
}

double CGrpList::SumBalAtStart(int group, int32_t date, int skip) const {
  double s = 0;
  ForSubtree(group, skip,
             [&](int g) { s += AccList().SumBalAtStartChain(slots_[g].firstMember, date); });
  return s;
}

double CGrpList::SumMovement(int group, int32_t from, int32_t to, int skip) const {
  double s = 0;
  ForSubtree(group, skip,
             [&](int g) { s += AccList().SumMovementChain(slots_[g].firstMember, from, to); });
  return s;
}

void CGrpList::SumDrCr(int group, int32_t from, int32_t to, double& dr, double& cr, int skip) const {
  dr = 0;
  cr = 0;
  ForSubtree(group, skip, [&](int g) {
    double d = 0, c = 0;
    AccList().SumDrCrChain(slots_[g].firstMember, from, to, d, c);
    dr += d;
    cr += c;
  });
}

double CGrpList::SumPeriodBal(int group, int32_t to, int32_t from, int skip) const {
  double s = 0;
  ForSubtree(group, skip, [&](int g) { s += AccList().SumPeriodBal(slots_[g].firstMember, to, from); });
  return s;
}

double CGrpList::SumOpeningBal(int group, int32_t date, int32_t from, int skip) const {
  double s = 0;
  ForSubtree(group, skip,
             [&](int g) { s += AccList().SumOpeningBal(slots_[g].firstMember, date, from); });
  return s;
}

double CGrpList::SumAccum(int group, int skip) const {
  double s = 0;
  ForSubtree(group, skip, [&](int g) { s += AccList().SumAccumChain(slots_[g].firstMember); });
  return s;
}

double CGrpList::SumAccum2(int group, int skip) const {
  double s = 0;
  ForSubtree(group, skip, [&](int g) { s += AccList().SumAccum2Chain(slots_[g].firstMember); });
  return s;
}

void CGrpList::ClearAccum(int group) const {
  ForSubtree(group, 0, [&](int g) { AccList().ClearAccumChain(slots_[g].firstMember); });
}

void CGrpList::ClearAccum2(int group) const {
  ForSubtree(group, 0, [&](int g) { AccList().ClearAccum2Chain(slots_[g].firstMember); });
}

// Stock-in-hand before `from` minus Stock-in-hand at the end of `to`.
static double StockChange(const CGrpList& grp, int32_t from, int32_t to) {
  return grp.SumBalAtStart(kGrpStock, from, 0) - grp.SumBal(kGrpStock, to, 0);
}

double CGrpList::GetGrossResult(int32_t from, int32_t to) const {
  double s = 0;
  for (int i = 0; i < kTradingGroupCount; ++i) {
    int g = kResultGroups[size_t(i)];
    s += SumBal(g, to, 0) - SumBalAtStart(g, from, 0);
  }
  return s + StockChange(*this, from, to);
}

double CGrpList::GetNetResult(int32_t from, int32_t to, int fromAccum) const {
  if (fromAccum) return SumAccum(kGrpRevenue, 0);
  return SumMovement(kGrpRevenue, from, to, 0) + StockChange(*this, from, to);
}

double CGrpList::GetPLMovement(int32_t from, int32_t to) const {
  return SumMovement(kGrpProfitLoss, from, to, 0);
}

double CGrpList::GetResultBefore(int32_t date) const {
  return SumBalAtStart(kGrpRevenue, date, 0) + SumBalAtStart(kGrpProfitLoss, date, 0) +
         SumBalAtStart(kGrpStock, 0, 0) - SumBalAtStart(kGrpStock, date, 0);
}

double CGrpList::GetResultBefore(int32_t date, int member) const {
  // Balances before `date` of the member's rows under `group`.
  auto before = [&](int group, int32_t at) {
    double s = 0;
    const CAccList& acc = AccList();
    ForSubtree(group, 0, [&](int g) {
      int steps = 0;  // a damaged chain cannot loop
      for (int a = slots_[g].firstMember; a >= 0 && a < acc.GetRecCount() && steps < acc.GetRecCount();
           a = acc.GetNext(a), ++steps)
        if (acc.GetMember(a) == member) s += AccList().GetBalAtStart(a, at);
    });
    return s;
  };
  return before(kGrpRevenue, date) + before(kGrpProfitLoss, date) + before(kGrpStock, 0) - before(kGrpStock, date);
}

}  // namespace model
