// CStockLots: the queue of receipt lots of one item while a first-in
// first-out or last-in first-out valuation replays the vouchers, and the
// running value of all stock that every queue of one valuation shares.
//
// Invariants:
//  1. lots_[head_ ..] are the lots held, oldest first; issuing from the
//     front moves head_ instead of shifting the rest (the dead prefix is
//     dropped once it outweighs the live lots).
//  2. The backlog is the quantity issued beyond what the lots held; a
//     receipt first makes it good and only the rest becomes a lot.
//  3. Every change of the lots changes the shared running value by the
//     value received or consumed (quantity x the lot's rate).
#pragma once

#include <cstddef>
#include <vector>

namespace model {

class CStockLots {
 public:
  struct Lot {
    double qty;
    double rate;
  };

  // `total` is the running value of the valuation this queue belongs to;
  // null keeps no running value.
  explicit CStockLots(double* total = nullptr) : total_(total) {}

  void SetTotal(double* total) { total_ = total; }
  // The running value of the valuation (0 without one).
  double GetTotal() const { return total_ ? *total_ : 0; }
  // A receipt of `qty` at `rate`: the backlog first, then a new lot or the
  // newest lot when its rate equals `rate` (company decimals).
  void Receive(double qty, double rate);
  // An issue of `qty` from the oldest (FIFO) or the newest (LIFO) lots;
  // what the lots cannot give is added to the backlog.
  void IssueFifo(double qty);
  void IssueLifo(double qty);
  // Sum of qty x rate over the lots held.
  double GetValue() const;
  // Issues, LIFO or FIFO, whatever the lots hold beyond `qty` (a negative
  // `qty` counts as 0).
  void TrimTo(double qty, int lifo);

  int Count() const { return int(lots_.size() - head_); }
  const Lot& At(int i) const { return lots_[head_ + size_t(i)]; }
  double Quantity() const;
  double Backlog() const { return backlog_; }

 private:
  void Take(double value) {
    if (total_) *total_ -= value;
  }
  void DropDeadPrefix();

  std::vector<Lot> lots_;
  size_t head_ = 0;
  double backlog_ = 0;
  double* total_;
};

}  // namespace model
