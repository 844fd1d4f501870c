// Fixture of the bulk entry tests: the voucher entry company, with helpers
// that pick an account in a combo, type a cash book row and read vouchers
// back, and the Multiple Vouchers batch used by several cases.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "tests/vouentry/vou_fixture.h"

namespace vouentry_test {

constexpr int kDate = 1030, kAcc = 1044, kOut = 1618, kIn = 1031, kAdd = 1013, kList = 1004;

class BulkTest : public VouEntryTest {
 protected:
  static void PickAccount(DialogDriver& d, const std::string& name) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(kAcc); ++i)
      if (g.GetItemText(kAcc, i) == name) {
        d.Select(kAcc, i);
        return;
      }
    ADD_FAILURE() << "no account '" << name << "' offered";
  }
  // Types one row: `given` or `received` (the other 0) from/to `account`.
  void Row(DialogDriver& d, int account, const std::string& given, const std::string& received) {
    PickAccount(d, model::AccList().GetAccName(account));
    d.SetText(kOut, given);
    d.SetText(kIn, received);
    d.Click(kAdd);
  }
  model::CVoucher Read(int32_t id) {
    model::CVoucher v(0);
    EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    return v;
  }
  double YearBalance(int acc) {
    core::DateRange y;
    core::CurYearRange(y);
    return model::AccList().GetPeriodBal(acc, y.to, y.from);
  }
};

constexpr int kMvType = 1150, kMvDebit = 1032, kMvCredit = 1031, kMvAmount = 1029, kMvFrom = 1980, kMvTo = 1981,
              kMvGenerate = 1543;

class MulVouTest : public BulkTest {
 protected:
  // A Payment of 500 from the bank to an expense, generated monthly (days
  // 1 to 5) over the first three months of the year.
  void Batch(DialogDriver& d) {
    d.Select(kMvType, 3);
    ASSERT_EQ(d.dialog().GetItemText(kMvType, 3), "Payment");
    SelectIn(d, kMvDebit, b.expenses[0]);
    SelectIn(d, kMvCredit, b.banks[0]);
    d.SetText(kMvAmount, "500");
    d.SetText(kMvFrom, core::DateText(Date(1)));
    d.SetText(kMvTo, core::DateText(Date(28, 2)));
    d.Click(kMvGenerate);
  }
  static void SelectIn(DialogDriver& d, int id, int account) {
    const std::string name = model::AccList().GetAccName(account);
    for (int i = 0; i < d.dialog().GetCount(id); ++i)
      if (d.dialog().GetItemText(id, i) == name) {
        d.Select(id, i);
        return;
      }
    ADD_FAILURE() << "no '" << name << "' in " << id;
  }
};

}  // namespace vouentry_test
