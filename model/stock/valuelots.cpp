// The lot and average methods of the closing-stock valuation: the opening
// stock, then every stock voucher of the books once in date order, then each
// item's closing value at the end date. With a stock account the running
// value of all stock becomes its forced balance of every day of the range.
//
// Order of work:
//  1. With a stock account, change section 3 (refused: M1 cleared, 0).
//  2. M1, M2 and the running value cleared; the opening stock received.
//  3. Vouchers replayed; before a voucher of a later day is applied, the
//     days up to the day before it get the running value.
//  4. The remaining days up to the end get it; the account is forwarded once.
//  5. Closing values and quantities in M1 and M2.
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"
#include "model/stock/stocklots.h"
#include "model/stock/valuation.h"
#include "model/vouchers/stockpost.h"
#include "model/vouchers/voulist.h"

namespace model {
namespace {

double Round4(double x) { return core::RoundDec(x, 4); }
bool IsZero4(double x) { return core::AmtEq(x, 0, 4) != 0; }

// The first day of the books: day 1 of the first month of the first
// financial year.
int32_t BooksFirstDay() {
  const int32_t f = core::CompanyCtx().firstMonth;
  return core::MakeDate(((f % 12) + 12) % 12, 1);
}

class LotReplay {
 public:
  LotReplay(CAccList& acc, int method, int landed, int stockAccount, const core::DateRange* range, int32_t end)
      : acc_(acc), method_(method), landed_(landed), stockAccount_(stockAccount), end_(end) {
    if (range) from_ = range->from;
    if (method_ != kStockAverage) lots_.assign(size_t(acc.GetRecCount()), CStockLots(&running_));
    nextFill_ = BooksFirstDay();
  }

  void Opening() {
    for (int r = 0; r < acc_.GetRecCount(); ++r) {
      if (acc_.GetKind(r) != kKindItem) continue;
      AccRec rec;
      if (!acc_.GetAcc(r, rec) || IsZero4(rec.opBal)) continue;
      const double q = rec.opBal, value = rec.Item().opVal;
      if (method_ == kStockAverage) {
        acc_.AddAccum(r, value);
        acc_.AddAccum2(r, q);
        running_ += value;
      } else if (q > 0) {
        lots_[size_t(r)].Receive(q, value / q);
      } else {
        // Stock owed from the start: later receipts make it good first.
        lots_[size_t(r)].IssueFifo(-q);
      }
    }
  }

  // The opening stock's value becomes the stock account's opening balance
  // when the range starts on the first day of the books.
  void OpeningOfAccount() {
    if (stockAccount_ < 0 || from_ != BooksFirstDay()) return;
    AccRec rec;
    if (!acc_.GetAcc(stockAccount_, rec)) return;
    rec.opBal = running_;
    acc_.ModifyAcc(stockAccount_, rec);
  }

  void Replay() {
    CVouList& store = VouList();
    VouIter it;
    store.IterStart(it, {core::MakeDate(0, 1), end_}, -1, -1, kVpItems | (landed_ ? kVpLines : 0), 0);
    CVoucher v(0);
    while (store.IterNext(it, v)) {
      if (!IsVouType(v.hdr.type) || !PostsStock(kVouType[v.hdr.type], v.hdr)) continue;
      FillBefore(v.hdr.date);
      Apply(v);
    }
    FillBefore(core::NextDay(end_));
    if (stockAccount_ >= 0) acc_.ForwardBalance(stockAccount_, 0);
  }

  void Closing() {
    for (int r = 0; r < acc_.GetRecCount(); ++r) {
      if (acc_.GetKind(r) != kKindItem) {
        acc_.SetAccum(r, 0);
        acc_.SetAccum2(r, 0);
        continue;
      }
      const double q = acc_.GetBal(r, end_);
      if (method_ == kStockAverage) {
        const double m1 = acc_.GetAccum(r), m2 = acc_.GetAccum2(r);
        if (!core::AmtEq(m2, q, 4)) acc_.SetAccum(r, m1 != 0 && m2 != 0 ? Round4(m1 / m2 * q) : 0);
      } else {
        lots_[size_t(r)].TrimTo(q, method_ == kStockLifo);
        acc_.SetAccum(r, Round4(lots_[size_t(r)].GetValue()));
      }
      acc_.SetAccum2(r, q);
    }
  }

 private:
  // Days from the last filled one up to the day before `date` get the
  // running value (days before the range are skipped).
  void FillBefore(int32_t date) {
    if (stockAccount_ < 0) return;
    for (; nextFill_ < date && nextFill_ <= end_; nextFill_ = core::NextDay(nextFill_))
      if (nextFill_ >= from_) acc_.SetForcedBal(stockAccount_, nextFill_, running_, 0);
  }

  void Apply(const CVoucher& v) {
    const VouType& vt = kVouType[v.hdr.type];
    // Landed cost: the charges the user entered spread over the item amounts.
    double share = 0;
    if (landed_) {
      double items = 0, charges = 0;
      for (int n = 0; n < v.hdr.cISplit; ++n) items += v.items[size_t(n)].amt;
      for (int n = 1; n < v.hdr.cASplit; ++n)
        if (!v.lines[size_t(n)].isCoocked) charges += v.lines[size_t(n)].amt;
      // No item amount to spread over: no share (never a division by zero).
      if (items != 0) share = charges / items;
    }
    for (int n = 0; n < v.hdr.cISplit; ++n) {
      const ISplit& l = v.items[size_t(n)];
      if (l.item < 0) break;
      if (l.item >= acc_.GetRecCount() || !LinePosts(vt, l)) continue;
      if (core::AmtLt(l.qty, 0, 4)) {
        Issue(l.item, -l.qty);
      } else {
        double rate = l.qty != 0 ? l.amt / l.qty : 0;
        rate = Round4(rate * share + rate);
        Receive(l.item, l.qty, rate);
      }
    }
  }

  void Issue(int item, double qty) {
    if (method_ == kStockFifo) return lots_[size_t(item)].IssueFifo(qty);
    if (method_ == kStockLifo) return lots_[size_t(item)].IssueLifo(qty);
    const double m1 = acc_.GetAccum(item), m2 = acc_.GetAccum2(item);
    if (m2 != 0 && core::AmtLt(qty, m2, 4)) {
      const double taken = m1 / m2 * qty;
      acc_.SetAccum(item, m1 - taken);
      acc_.SetAccum2(item, m2 - qty);
      running_ -= taken;
    } else {
      running_ -= m1;
      acc_.SetAccum(item, 0);
      acc_.SetAccum2(item, 0);
    }
  }

  void Receive(int item, double qty, double rate) {
    if (method_ != kStockAverage) return lots_[size_t(item)].Receive(qty, rate);
    acc_.AddAccum(item, rate * qty);
    acc_.AddAccum2(item, qty);
    running_ += rate * qty;
  }

  CAccList& acc_;
  const int method_;
  const int landed_;
  const int stockAccount_;
  const int32_t end_;
  int32_t from_ = 0;
  double running_ = 0;
  int32_t nextFill_ = 0;
  std::vector<CStockLots> lots_;
};

}  // namespace

int ValueStockByLots(CAccList& acc, int method, int32_t date, int landed, int stockAccount,
                     const core::DateRange* range) {
  acc.ClearAccum();
  acc.ClearAccum2();
  if (stockAccount >= 0 && !env::StartCritical(3)) return 0;
  const int32_t end = range ? range->to : date;
  LotReplay replay(acc, method, landed, stockAccount, range, end);
  replay.Opening();
  replay.OpeningOfAccount();
  replay.Replay();
  replay.Closing();
  if (stockAccount >= 0) env::EndCritical();
  return 1;
}

}  // namespace model
