// The money of a voucher put on the company's decimals before it is stored.
#include "model/vouchers/buffer/vouround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/values/amount.h"
#include "core/values/date.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {

namespace {

// A rounded amount; a zero keeps the side of the written one (the side of a
// zero line, kept through an export and import).
double Keep(int64_t units, double written, int d) {
  const double r = core::UnitsAmt(units, d);
  return r == 0 ? std::copysign(0.0, written) : r;
}
double Own(double x, int d) { return Keep(core::AmtUnits(x, d), x, d); }

// Rounds the amounts `xs` so that they add up to `target` units: each to
// its nearest unit, then the units still missing given one at a time to
// the amounts that rounding moved furthest the other way (the largest
// remainders; of equal ones the later amount), so no amount lies a whole
// unit from its written value. Returns the indexes moved off their own
// rounding; none when the gap is more than the amounts can take.
std::vector<size_t> RoundToSum(std::vector<double*>& xs, int64_t target, int d) {
  static constexpr double kPow[] = {1, 10, 100, 1000, 10000};
  // Kept from call to call: an import rounds every voucher it reads.
  thread_local std::vector<int64_t> units;
  thread_local std::vector<double> rest;
  units.assign(xs.size(), 0);
  rest.assign(xs.size(), 0.0);
  int64_t sum = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    units[i] = core::AmtUnits(*xs[i], d);
    rest[i] = *xs[i] * kPow[d] - double(units[i]);
    sum += units[i];
  }
  std::vector<size_t> moved;
  int64_t gap = target - sum;
  if (gap != 0 && uint64_t(gap < 0 ? -gap : gap) <= xs.size()) {
    std::vector<size_t> order(xs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const int step = gap > 0 ? 1 : -1;
    // Of equal remainders the later amount comes first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (rest[a] != rest[b]) return step > 0 ? rest[a] > rest[b] : rest[a] < rest[b];
      return a > b;
    });
    for (size_t k = 0; gap != 0; ++k, gap -= step) {
      units[order[k]] += step;
      moved.push_back(order[k]);
    }
    std::sort(moved.begin(), moved.end());
  }
  for (size_t i = 0; i < xs.size(); ++i) *xs[i] = Keep(units[i], *xs[i], d);
  return moved;
}

double Sum(const std::vector<double*>& xs) {
  double s = 0;
  for (const double* x : xs) s += *x;
  return s;
}

// Parts that add up to a whole as written (cost splits of a line, bill
// adjustments taking all of it, the item lines of a generated line) are
// rounded to add up to the whole as stored; other parts each to its own.
void RoundParts(std::vector<double*>& parts, double wholeWritten, double wholeStored, int d) {
  if (parts.empty()) return;
  if (core::AmtEq(Sum(parts), wholeWritten, d)) RoundToSum(parts, core::AmtUnits(wholeStored, d), d);
  else
    for (double* p : parts) *p = Own(*p, d);
}

}  // namespace

std::string DescribeVoucher(const CVoucher& v) {
  const VouType* t = GetVouType(v.hdr.type);
  std::string text = t ? t->name : "Voucher";
  if (!v.hdr.vNum.empty()) text += " " + v.hdr.vNum;
  if (!v.hdr.ref.empty()) text += " (Ref " + v.hdr.ref + ")";
  return text + " of " + core::DateText(v.hdr.date, 1);
}

bool RoundVoucherMoney(CVoucher& v, int d, std::vector<MovedMoneyLine>* movedOut) {
  const int lines = std::clamp(v.hdr.cASplit, 0, kMaxASplit);
  const int items = std::clamp(v.hdr.cISplit, 0, kMaxISplit);
  // Working lists kept from call to call: an import rounds every voucher.
  thread_local std::vector<double> written;
  thread_local std::vector<double*> amounts, costs, bills, parts;
  thread_local std::vector<size_t> at;
  thread_local std::vector<bool> done;
  written.assign(static_cast<size_t>(lines), 0.0);
  amounts.clear();
  bool anyWritten = false, anyStored = false, anyQty = false;
  for (int i = 0; i < lines; ++i) {
    written[size_t(i)] = v.lines[size_t(i)].amt;
    amounts.push_back(&v.lines[size_t(i)].amt);
    anyWritten |= v.lines[size_t(i)].amt != 0;
  }
  for (int i = 0; i < items; ++i) {
    anyWritten |= v.items[size_t(i)].amt != 0;
    anyQty |= v.items[size_t(i)].qty != 0;
  }
  // Lines that balance as written balance as stored: the rounding gap goes
  // on the lines that rounding moved most.
  const bool balanced = core::AmtEq(Sum(amounts), 0, d);
  std::vector<size_t> moved;
  if (balanced) moved = RoundToSum(amounts, 0, d);
  else
    for (double* a : amounts) *a = Own(*a, d);
  if (movedOut)
    for (size_t i : moved) movedOut->push_back({int(i), written[i], v.lines[i].amt});
  // The header's party amount follows its line when it was the same.
  if (lines > 0 && v.hdr.party == v.lines[0].acc && v.hdr.amtParty == written[0])
    v.hdr.amtParty = v.lines[0].amt == 0 ? std::copysign(0.0, v.hdr.amtParty) : v.lines[0].amt;
  else v.hdr.amtParty = Own(v.hdr.amtParty, d);
  for (int i = 0; i < lines; ++i) {
    costs.clear();
    bills.clear();
    for (CSplit& s : v.costSplits[size_t(i)]) costs.push_back(&s.amt);
    for (OsbSplit& s : v.osbSplits[size_t(i)]) bills.push_back(&s.amt);
    RoundParts(costs, written[size_t(i)], v.lines[size_t(i)].amt, d);
    RoundParts(bills, written[size_t(i)], v.lines[size_t(i)].amt, d);
  }
  // The item lines of an account add up to the line generated from them.
  done.assign(size_t(items), false);
  for (int i = 0; i < lines; ++i) {
    if (!v.lines[size_t(i)].isCoocked) continue;
    parts.clear();
    at.clear();
    for (int k = 0; k < items; ++k)
      if (!done[size_t(k)] && v.items[size_t(k)].acc == v.lines[size_t(i)].acc) {
        parts.push_back(&v.items[size_t(k)].amt);
        at.push_back(size_t(k));
      }
    for (size_t k : at) done[k] = true;
    RoundParts(parts, written[size_t(i)], v.lines[size_t(i)].amt, d);
  }
  for (int k = 0; k < items; ++k)
    if (!done[size_t(k)]) v.items[size_t(k)].amt = Own(v.items[size_t(k)].amt, d);
  for (int i = 0; i < lines; ++i) anyStored |= v.lines[size_t(i)].amt != 0;
  for (int k = 0; k < items; ++k) anyStored |= v.items[size_t(k)].amt != 0;
  // Amounts that all vanish on the decimals would store a voucher of
  // nothing (0.00 against -0.00); one that moves quantities stays.
  return !anyWritten || anyStored || anyQty;
}

}  // namespace model
