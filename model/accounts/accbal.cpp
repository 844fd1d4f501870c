// Balance queries over the posting files, the period figures by group kind
// and their sums over member chains. In a consolidated company the result
// carried into a Profit & Loss row is that of the row's own member company,
// so that the members' earlier results are counted once, each on its own
// imported row; in any other company every row is the company's own.
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grp.h"

namespace model {

namespace {
// A day field past the 31 slots is read as the month's last slot.
int SlotOf(int32_t date) {
  int s = date & 0xFF;
  return s < kDaySlots ? s : kLastSlot;
}
}  // namespace

// The balance at `date` (a date past the books counts as their last day);
// with `withDay` the day's own movement is included even on a forced day.
double CAccList::BalAt(int account, int32_t date, bool withDay) {
  if (account < 0 || account >= count_) return 0;
  int books = env::BooksCount();
  if (books == 0) return IsLive(account) ? opBal_[size_t(account)] : 0.0;
  int m = MonthOf(date), d = SlotOf(date);
  if (date < 0 || m >= books) {
    m = books - 1;
    d = kLastSlot;
  }
  PostRow row;
  ReadPostRow(m, account, row);
  return WalkBal(row, d, withDay ? d : -1);
}

double CAccList::GetBal(int account, int32_t date) { return BalAt(account, date, false); }

double CAccList::GetBookBal(int account, int32_t date) { return BalAt(account, date, true); }

double CAccList::GetBalAtStart(int account, int32_t date) {
  if (account < 0 || account >= count_) return 0;
  int books = env::BooksCount();
  if (books == 0) return 0;
  if (date < 0 || MonthOf(date) >= books) return GetBal(account, -1);
  PostRow row;
  ReadPostRow(MonthOf(date), account, row);
  return WalkBal(row, SlotOf(date) - 1, -1);
}

double CAccList::GetMovement(int account, int32_t from, int32_t to) {
  return GetBal(account, to) - GetBalAtStart(account, from);
}

void CAccList::GetDrCr(int account, int32_t& from, int32_t& to, double& dr, double& cr) {
  dr = 0;
  cr = 0;
  int books = env::BooksCount();
  if (books == 0 || account < 0 || account >= count_) return;
  const int32_t lastDay = ((books - 1) << 8) | kLastSlot;
  if (from < 0 || MonthOf(from) >= books) from = lastDay;
  if (to < 0 || MonthOf(to) >= books) to = lastDay;
  if (to < from) return;
  double running = GetBalAtStart(account, from);
  int mf = MonthOf(from), mt = MonthOf(to);
  for (int m = mf; m <= mt; ++m) {
    PostRow row;
    ReadPostRow(m, account, row);
    int s0 = m == mf ? SlotOf(from) : 0;
    int s1 = m == mt ? SlotOf(to) : kLastSlot;
    for (int s = s0; s <= s1; ++s) {
      if (row.flag[size_t(s)] != 0) {
        double forced = row.forced[size_t(s)];
        if (env::AmtGt(forced, running)) dr += forced - running;
        else cr += running - forced;
        running = forced;
      } else {
        dr += row.dr[size_t(s)];
        cr += row.cr[size_t(s)];
        running += row.dr[size_t(s)] - row.cr[size_t(s)];
      }
    }
  }
}

double CAccList::GetPeriodBal(int account, int32_t to, int32_t from) {
  if (!IsLive(account)) return 0;
  if (IsUnder(account, kGrpRevenue) || IsUnder(account, kGrpCostCenter))
    return GetBal(account, to) - GetBalAtStart(account, from);
  if (IsUnder(account, kGrpProfitLoss))
    return GrpList().GetResultBefore(from, GetMember(account)) + GetBal(account, to) - GetBalAtStart(account, from);
  return GetBal(account, to);
}

double CAccList::GetOpeningBal(int account, int32_t date, int32_t from) {
  if (!IsLive(account)) return 0;
  if (IsUnder(account, kGrpRevenue) || IsUnder(account, kGrpCostCenter))
    return GetBalAtStart(account, date) - GetBalAtStart(account, from);
  if (IsUnder(account, kGrpProfitLoss))
    return GrpList().GetResultBefore(from, GetMember(account)) + GetBalAtStart(account, date) -
           GetBalAtStart(account, from);
  return GetBalAtStart(account, date);
}

// Chains come from the file: each walk stops after as many steps as there
// are rows, so a damaged chain cannot loop.
template <typename F>
static void WalkChain(const CAccList& acc, int first, F&& f) {
  int steps = 0;
  for (int a = first; a >= 0 && a < acc.GetRecCount() && steps < acc.GetRecCount();
       a = acc.GetNext(a), ++steps)
    f(a);
}

double CAccList::SumPeriodBal(int first, int32_t to, int32_t from) {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += GetPeriodBal(a, to, from); });
  return s;
}

double CAccList::SumOpeningBal(int first, int32_t date, int32_t from) {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += GetOpeningBal(a, date, from); });
  return s;
}

double CAccList::SumBalChain(int first, int32_t date) {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += GetBal(a, date); });
  return s;
}

double CAccList::SumBalAtStartChain(int first, int32_t date) {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += GetBalAtStart(a, date); });
  return s;
}

double CAccList::SumMovementChain(int first, int32_t from, int32_t to) {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += GetMovement(a, from, to); });
  return s;
}

void CAccList::SumDrCrChain(int first, int32_t from, int32_t to, double& dr, double& cr) {
  dr = 0;
  cr = 0;
  WalkChain(*this, first, [&](int a) {
    int32_t f = from, t = to;
    double d = 0, c = 0;
    GetDrCr(a, f, t, d, c);
    dr += d;
    cr += c;
  });
}

double CAccList::SumAccumChain(int first) const {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += mem1_[size_t(a)]; });
  return s;
}

double CAccList::SumAccum2Chain(int first) const {
  double s = 0;
  WalkChain(*this, first, [&](int a) { s += mem2_[size_t(a)]; });
  return s;
}

void CAccList::ClearAccumChain(int first) {
  WalkChain(*this, first, [&](int a) { mem1_[size_t(a)] = 0; });
}

void CAccList::ClearAccum2Chain(int first) {
  WalkChain(*this, first, [&](int a) { mem2_[size_t(a)] = 0; });
}

}  // namespace model
