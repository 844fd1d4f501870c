// Sums of CGrpList over a subtree, and the trading and Profit & Loss results.
#include "model/groups/grp.h"

namespace model {

// Adds up figures over a group's subtree and derives the trading and Profit & Loss results from
// them. ForMemberChains does the walking: it hands the callback a GroupMembers and the first
// member of a chain, and the callback adds that chain's figure to a local total. The result
// methods combine such sums for the revenue, Profit & Loss and stock groups.
double CGrpList::SumBal(int group, int32_t date, int skip) const {
  double s = 0;
  ForMemberChains(group, skip, [&](GroupMembers& m, int first) { s += m.SumBalChain(first, date); });
  return s;
}

double CGrpList::SumBalAtStart(int group, int32_t date, int skip) const {
  double s = 0;
  ForMemberChains(group, skip,
             [&](GroupMembers& m, int first) { s += m.SumBalAtStartChain(first, date); });
  return s;
}

double CGrpList::SumMovement(int group, int32_t from, int32_t to, int skip) const {
  double s = 0;
  ForMemberChains(group, skip,
             [&](GroupMembers& m, int first) { s += m.SumMovementChain(first, from, to); });
  return s;
}

void CGrpList::SumDrCr(int group, int32_t from, int32_t to, double& dr, double& cr, int skip) const {
  dr = 0;
  cr = 0;
  ForMemberChains(group, skip, [&](GroupMembers& m, int first) {
    // Fresh variables for the chain, so the totals come out right whether SumDrCrChain sets its
    // outputs or adds to them.
    double d = 0, c = 0;
    m.SumDrCrChain(first, from, to, d, c);
    dr += d;
    cr += c;
  });
}

double CGrpList::SumPeriodBal(int group, int32_t to, int32_t from, int skip) const {
  double s = 0;
  ForMemberChains(group, skip, [&](GroupMembers& m, int first) { s += m.SumPeriodBal(first, to, from); });
  return s;
}

double CGrpList::SumOpeningBal(int group, int32_t date, int32_t from, int skip) const {
  double s = 0;
  ForMemberChains(group, skip,
             [&](GroupMembers& m, int first) { s += m.SumOpeningBal(first, date, from); });
  return s;
}

double CGrpList::SumAccum(int group, int skip) const {
  double s = 0;
  ForMemberChains(group, skip, [&](GroupMembers& m, int first) { s += m.SumAccumChain(first); });
  return s;
}

double CGrpList::SumAccum2(int group, int skip) const {
  double s = 0;
  ForMemberChains(group, skip, [&](GroupMembers& m, int first) { s += m.SumAccum2Chain(first); });
  return s;
}

// Const because it changes the accumulators held by the members, not the group table.
void CGrpList::ClearAccum(int group) const {
  ForMemberChains(group, 0, [&](GroupMembers& m, int first) { m.ClearAccumChain(first); });
}

void CGrpList::ClearAccum2(int group) const {
  ForMemberChains(group, 0, [&](GroupMembers& m, int first) { m.ClearAccum2Chain(first); });
}

// Stock-in-hand before `from` minus Stock-in-hand at the end of `to`.
static double StockChange(const CGrpList& grp, int32_t from, int32_t to) {
  // Opening stock of 100 and closing stock of 130 give -30, which the callers add to their result.
  return grp.SumBalAtStart(kGrpStock, from, 0) - grp.SumBal(kGrpStock, to, 0);
}

double CGrpList::GetGrossResult(int32_t from, int32_t to) const {
  double s = 0;
  for (int i = 0; i < kTradingGroupCount; ++i) {
    int g = kResultGroups[size_t(i)];
    // The balance at the end less the balance before the start is the movement of the period: 500
    // less 200 gives 300.
    s += SumBal(g, to, 0) - SumBalAtStart(g, from, 0);
  }
  return s + StockChange(*this, from, to);
}

double CGrpList::GetNetResult(int32_t from, int32_t to, int fromAccum) const {
  // Returns the accumulators as they stand: the dates are ignored and no stock change is added, so
  // the caller must have filled them for the period it wants.
  if (fromAccum) return SumAccum(kGrpRevenue, 0);
  return SumMovement(kGrpRevenue, from, to, 0) + StockChange(*this, from, to);
}

double CGrpList::GetPLMovement(int32_t from, int32_t to) const {
  return SumMovement(kGrpProfitLoss, from, to, 0);
}

// Revenue 300, Profit & Loss 50, stock 100 at date 0 and 130 before `date` give 300 + 50 + 100 -
// 130 = 320.
double CGrpList::GetResultBefore(int32_t date) const {
  return SumBalAtStart(kGrpRevenue, date, 0) + SumBalAtStart(kGrpProfitLoss, date, 0) +
         SumBalAtStart(kGrpStock, 0, 0) - SumBalAtStart(kGrpStock, date, 0);
}

// The same four terms as the overload above, but counting only rows whose GetMember equals
// `member`.
double CGrpList::GetResultBefore(int32_t date, int member) const {
  // Balances before `date` of the member's rows under `group`.
  auto before = [&](int group, int32_t at) {
    double s = 0;
    ForMemberChains(group, 0, [&](GroupMembers& acc, int first) {
      int steps = 0;  // a damaged chain cannot loop
      // A negative index ends the chain, and so does one past the row count. A sound chain has no
      // more steps than there are rows.
      for (int a = first; a >= 0 && a < acc.GetRecCount() && steps < acc.GetRecCount(); a = acc.GetNext(a), ++steps)
        if (acc.GetMember(a) == member) s += acc.GetBalAtStart(a, at);
    });
    return s;
  };
  return before(kGrpRevenue, date) + before(kGrpProfitLoss, date) + before(kGrpStock, 0) - before(kGrpStock, date);
}

}  // namespace model
