// A bank with cleared entries for the tests of the cleared reconciliation:
// some of its vouchers cleared before the period and the rest inside it, on
// distinct days in an order other than the vouchers' own, and the opening
// and the rows the browser should show, worked out from the stored vouchers.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/values/date.h"
#include "model/vouchers/store/voulist.h"

namespace browse_test {

struct ClearedEntry {
  int32_t id;
  double amount;  // the sum of the bank's lines of the voucher
  core::PackedDate date;
  core::PackedDate recon;
};

struct ClearedBank {
  std::vector<ClearedEntry> entries;
  core::PackedDate from = 0, to = 0;  // the period the browser shows

  // Clears `n` of `ids` (the bank's vouchers in date order): the first two
  // dated before `start` on their own date (the opening), the others on
  // distinct days counting down from `lastDay`, the later vouchers cleared
  // first. `from` becomes `start` and `to` `end`.
  void Reconcile(int bank, const std::vector<int32_t>& ids, size_t n, core::PackedDate start,
                 core::PackedDate end, const std::function<core::PackedDate(int)>& lastDayMinus) {
    from = start;
    to = end;
    model::CVoucher v(0);
    for (size_t i = 0; i < ids.size() && entries.size() < n; ++i) {
      ASSERT_EQ(model::VouList().Read(ids[i], v, model::kVpLines), 1);
      double amount = 0;
      for (int l = 0; l < v.hdr.cASplit; ++l)
        if (v.lines[size_t(l)].acc == bank) amount += v.lines[size_t(l)].amt;
      if (amount == 0) continue;
      entries.push_back(ClearedEntry{ids[i], amount, v.hdr.date, core::kNoDate});
    }
    ASSERT_EQ(entries.size(), n);
    int opening = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      ClearedEntry& e = entries[i];
      if (opening < 2 && e.date < start) {
        e.recon = e.date;
        ++opening;
      } else {
        e.recon = lastDayMinus(int(i));
      }
      ASSERT_EQ(model::VouList().SetReconDate(e.id, e.recon), 1);
    }
    ASSERT_EQ(opening, 2) << "the bank's first vouchers lie before the period";
  }

  ClearedEntry* Find(int32_t id) {
    for (ClearedEntry& e : entries)
      if (e.id == id) return &e;
    return nullptr;
  }

  // The entries cleared before the period, summed.
  double Opening() const {
    double s = 0;
    for (const ClearedEntry& e : entries)
      if (e.recon != core::kNoDate && e.recon < from) s += e.amount;
    return s;
  }
  // The entries cleared in the period, by their reconciliation date.
  std::vector<ClearedEntry> InPeriod() const {
    std::vector<ClearedEntry> out;
    for (const ClearedEntry& e : entries)
      if (e.recon != core::kNoDate && e.recon >= from && e.recon <= to) out.push_back(e);
    std::stable_sort(out.begin(), out.end(),
                     [](const ClearedEntry& a, const ClearedEntry& b) { return a.recon < b.recon; });
    return out;
  }
};

}  // namespace browse_test
