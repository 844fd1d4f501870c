// Sticker counts from stored vouchers: received items get their whole units.
#include <gtest/gtest.h>

#include "model/accounts/acc.h"
#include "model/vouchers/store/stickercount.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

// Runs AddStickerCounts on trade vouchers, by stored id or on one held in memory, and checks both
// the returned total and the item's work value in the account list. Those work values are shared
// and add up from call to call, so SetUp clears them once the base SetUp is done.
class StickerCountTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    model::AccList().ClearMarks();
  }
};

TEST_F(StickerCountTest, PurchaseAddsWholeUnitsSaleAddsNothing) {
  const int item = b.items[0], other = b.items[1];
  // The fraction is dropped, not rounded: 12.7 counts as 12, not 13.
  CVoucher purchase = Trade(model::kVtPurchase, Day(0, 3), b.suppliers[0], item, 12.7, 10);
  const int32_t pid = Add(purchase);
  ASSERT_GE(pid, 0);
  // The sale uses another item, so its expected 0 cannot be hidden by the purchase's 12.
  CVoucher sale = Trade(model::kVtSales, Day(0, 4), b.customers[0], other, -5, 20);
  const int32_t sid = Add(sale);
  ASSERT_GE(sid, 0);

  EXPECT_EQ(model::AddStickerCounts(VouList(), model::AccList(), pid), 12);
  EXPECT_EQ(model::AccList().GetWork(item), 12);
  EXPECT_EQ(model::AddStickerCounts(VouList(), model::AccList(), sid), 0);
  EXPECT_EQ(model::AccList().GetWork(other), 0);
  // Counting the purchase again adds again: the work values accumulate.
  EXPECT_EQ(model::AddStickerCounts(VouList(), model::AccList(), pid), 12);
  EXPECT_EQ(model::AccList().GetWork(item), 24);
  // An id past the store reads nothing.
  EXPECT_EQ(model::AddStickerCounts(VouList(), model::AccList(), VouList().VouCount() + 5), 0);
}

TEST_F(StickerCountTest, VouchersThatMoveNoStockInAddNothing) {
  struct Case {
    const char* what;
    int type;
    bool postItems;
    int expected;
  } cases[] = {
      {"purchase without its post-items flag", model::kVtPurchase, false, 0},
      {"quotation in", model::kVtQuotationIn, true, 0},
      {"challan in posts without the flag", model::kVtChallanIn, false, 3},
  };
  for (const Case& c : cases) {
    // Each case uses the same item, so a count left by one row would spoil the next row's GetWork
    // check.
    model::AccList().ClearMarks();
    CVoucher v = Trade(c.type, Day(0, 3), b.suppliers[0], b.items[2], 3.9, 10);
    // Purchase and challan both lose this bit, yet the challan still counts 3.9 as 3.
    if (!c.postItems) v.hdr.flags &= ~uint32_t(model::kVfPostItems);
    EXPECT_EQ(model::AddStickerCounts(v, model::AccList()), c.expected) << c.what;
    EXPECT_EQ(model::AccList().GetWork(b.items[2]), c.expected) << c.what;
  }
}

TEST_F(StickerCountTest, SameItemOnTwoLinesAddsUp) {
  CVoucher v = Trade(model::kVtPurchase, Day(0, 3), b.suppliers[0], b.items[3], 3, 10);
  v.items[1] = v.items[0];
  v.items[1].qty = 2.5;
  v.items[2] = v.items[0];
  // Expected is 3 + 2 = 5: 2.5 gives 2, and -4 adds nothing rather than taking 4 away.
  v.items[2].qty = -4;  // an outward line on an inward voucher
  v.hdr.cISplit = 3;
  EXPECT_EQ(model::AddStickerCounts(v, model::AccList()), 5);
  EXPECT_EQ(model::AccList().GetWork(b.items[3]), 5);
}

}  // namespace
}  // namespace store_test
