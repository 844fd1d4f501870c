// The lot queue of the first-in first-out and last-in first-out valuations.
#include "model/stock/stocklots.h"

#include "model/books_env.h"

namespace model {

void CStockLots::Receive(double qty, double rate) {
  if (qty <= 0) return;  // a backlog never turns negative
  if (qty <= backlog_) {
    backlog_ -= qty;
    return;
  }
  const double rest = qty - backlog_;
  backlog_ = 0;
  // A receipt merged into the newest lot is held at that lot's rate: the
  // running value grows by what the lots now hold, no more.
  if (Count() > 0 && env::AmtEq(lots_.back().rate, rate)) {
    lots_.back().qty += rest;
    if (total_) *total_ += rest * lots_.back().rate;
    return;
  }
  if (total_) *total_ += rest * rate;
  lots_.push_back({rest, rate});
}

void CStockLots::IssueFifo(double qty) {
  double rest = qty;
  while (rest > 0 && head_ < lots_.size()) {
    Lot& lot = lots_[head_];
    if (lot.qty > rest) {
      lot.qty -= rest;
      Take(rest * lot.rate);
      rest = 0;
      break;
    }
    Take(lot.qty * lot.rate);
    rest -= lot.qty;
    ++head_;
  }
  if (rest > 0) backlog_ += rest;
  DropDeadPrefix();
}

void CStockLots::IssueLifo(double qty) {
  double rest = qty;
  while (rest > 0 && head_ < lots_.size()) {
    Lot& lot = lots_.back();
    if (lot.qty > rest) {
      lot.qty -= rest;
      Take(rest * lot.rate);
      rest = 0;
      break;
    }
    Take(lot.qty * lot.rate);
    rest -= lot.qty;
    lots_.pop_back();
  }
  if (rest > 0) backlog_ += rest;
  DropDeadPrefix();
}

double CStockLots::GetValue() const {
  double v = 0;
  for (size_t i = head_; i < lots_.size(); ++i) v += lots_[i].qty * lots_[i].rate;
  return v;
}

double CStockLots::Quantity() const {
  double q = 0;
  for (size_t i = head_; i < lots_.size(); ++i) q += lots_[i].qty;
  return q;
}

void CStockLots::TrimTo(double qty, int lifo) {
  if (qty < 0) qty = 0;
  const double held = Quantity();
  if (!env::AmtGt(held, qty)) return;
  // The excess goes without touching the backlog: trimming is no issue of
  // stock that another receipt would have to make good.
  const double backlog = backlog_;
  if (lifo) IssueLifo(held - qty);
  else IssueFifo(held - qty);
  backlog_ = backlog;
}

void CStockLots::DropDeadPrefix() {
  if (head_ == lots_.size()) {
    lots_.clear();
    head_ = 0;
  } else if (head_ > 16 && head_ * 2 > lots_.size()) {
    lots_.erase(lots_.begin(), lots_.begin() + std::ptrdiff_t(head_));
    head_ = 0;
  }
}

}  // namespace model
