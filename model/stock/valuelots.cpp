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
//  4. Closing values and quantities in M1 and M2.
//  5. The remaining days up to the end get the sum of the closing values;
//     the account is forwarded once.
//
// Each item's value is money and rounds as every amount does, to the
// company's decimals; the stock account's value of a day is the sum of the
// items' rounded values (kept in whole units of the last decimal, so no
// drift creeps in over a year of vouchers). The closing stock a person reads
// item by item and the one in the statements are then the same figure.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"
#include "model/stock/stocklots.h"
#include "model/stock/valuation.h"
#include "model/vouchers/posting/stockpost.h"
#include "model/vouchers/store/voulist.h"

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
    const size_t rows = size_t(acc.GetRecCount());
    itemValue_.assign(rows, 0);
    itemUnits_.assign(rows, 0);
    if (method_ != kStockAverage) {
      lots_.resize(rows);
      for (size_t r = 0; r < rows; ++r) lots_[r].SetTotal(&itemValue_[r]);
    }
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
      } else if (q > 0) {
        lots_[size_t(r)].Receive(q, value / q);
      } else {
        // Stock owed from the start: later receipts make it good first.
        lots_[size_t(r)].IssueFifo(-q);
      }
      Settle(r);
    }
  }

  // The opening stock's value becomes the stock account's opening balance
  // when the range starts on the first day of the books.
  void OpeningOfAccount() {
    if (stockAccount_ < 0 || from_ != BooksFirstDay()) return;
    AccRec rec;
    if (!acc_.GetAcc(stockAccount_, rec)) return;
    rec.opBal = Running();
    // While the data is locked the opening stays as it is, as every
    // opening does (the refusal is not told inside this section).
    MasterRefusal locked;
    acc_.ModifyAcc(stockAccount_, rec, &locked);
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
  }

  // The days from the last voucher to the end carry the closing stock as
  // the items' closing values give it (at their book quantities), so the
  // account's balance at the end is their sum.
  void FillToEnd() {
    if (stockAccount_ < 0) return;
    int64_t units = 0;
    for (int r = 0; r < acc_.GetRecCount(); ++r)
      if (acc_.GetKind(r) == kKindItem) units += std::llround(acc_.GetAccum(r) * scale_);
    units_ = units;
    FillBefore(core::NextDay(end_));
    acc_.ForwardBalance(stockAccount_, 0);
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
        if (!core::AmtEq(m2, q, 4)) acc_.SetAccum(r, m1 != 0 && m2 != 0 ? Money(m1 / m2 * q) : 0);
        else acc_.SetAccum(r, Money(m1));
      } else {
        lots_[size_t(r)].TrimTo(q, method_ == kStockLifo);
        acc_.SetAccum(r, Money(lots_[size_t(r)].GetValue()));
      }
      acc_.SetAccum2(r, q);
    }
  }

 private:
  // Days from the last filled one up to the day before `date` get the
  // running value (days before the range are skipped; days inside the lock
  // keep theirs, which Edit Stock says before it values).
  void FillBefore(int32_t date) {
    if (stockAccount_ < 0) return;
    MasterRefusal locked;
    for (; nextFill_ < date && nextFill_ <= end_; nextFill_ = core::NextDay(nextFill_))
      if (nextFill_ >= from_) acc_.SetForcedBal(stockAccount_, nextFill_, Running(), 0, &locked);
  }

  double Money(double v) const { return core::RoundDec(v, decimals_); }

  // The item's value now, rounded, taken into the sum of all items.
  void Settle(int item) {
    const double v = method_ == kStockAverage ? acc_.GetAccum(item) : itemValue_[size_t(item)];
    const int64_t u = std::llround(Money(v) * scale_);
    units_ += u - itemUnits_[size_t(item)];
    itemUnits_[size_t(item)] = u;
  }

  // The value of all stock: the sum of the items' rounded values.
  double Running() const { return double(units_) / scale_; }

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
      Settle(l.item);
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
    } else {
      acc_.SetAccum(item, 0);
      acc_.SetAccum2(item, 0);
    }
  }

  void Receive(int item, double qty, double rate) {
    if (method_ != kStockAverage) return lots_[size_t(item)].Receive(qty, rate);
    acc_.AddAccum(item, rate * qty);
    acc_.AddAccum2(item, qty);
  }

  CAccList& acc_;
  const int method_;
  const int landed_;
  const int stockAccount_;
  const int32_t end_;
  int32_t from_ = 0;
  const int decimals_ = std::clamp(core::CompanyCtx().decimals, 0, 4);
  const double scale_ = std::pow(10.0, decimals_);
  std::vector<double> itemValue_;  // each item's value, unrounded
  std::vector<int64_t> itemUnits_;  // each item's rounded value in units of the last decimal
  int64_t units_ = 0;               // their sum
  int32_t nextFill_ = 0;
  std::vector<CStockLots> lots_;
};

}  // namespace

int ValueStockByLots(CAccList& acc, int method, int32_t date, int landed, int stockAccount,
                     const core::DateRange* range) {
  acc.ClearAccum();
  acc.ClearAccum2();
  core::SectionSlot section;
  if (stockAccount >= 0 && !section.emplace(core::SectionId::kStockLots)) return 0;
  const int32_t end = range ? range->to : date;
  LotReplay replay(acc, method, landed, stockAccount, range, end);
  replay.Opening();
  replay.OpeningOfAccount();
  replay.Replay();
  replay.Closing();
  replay.FillToEnd();
  return 1;
}

}  // namespace model
