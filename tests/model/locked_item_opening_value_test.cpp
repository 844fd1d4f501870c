// While the data is locked the account list keeps a master's opening, but
// an item's opening is two figures: its quantity and its value (the value
// of the opening stock, which the stock valuation of every day of the books
// starts from). The value was stored changed under the lock, by the store
// itself, so every door (Item Information, the text import's OpValue)
// passed it.
#include <gtest/gtest.h>

#include <string>

#include "core/company/comphdr.h"
#include "model/accounts/acc.h"
#include "tests/model/store_fixture.h"

namespace locked_item_opening_value_test {

using model::AccList;

struct ValueCase {
  const char* name;
  double quantity;  // the item's opening quantity, stored before the lock
  double value;     // its opening value, stored before the lock
  double newValue;  // asked for while locked
  bool stored;
};

const ValueCase kCases[] = {
    {"value of an opening quantity raised", 10, 250, 900, false},
    {"value of an opening quantity taken to zero", 10, 250, 0, false},
    {"value kept while the item is renamed", 10, 250, 250, true},
};

class LockedItemOpeningValueTest : public store_test::StoreTest {};

TEST_F(LockedItemOpeningValueTest, TheOpeningValueOfAnItemIsHeldByTheLock) {
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.name);
    core::Company().hdr.lockDate = 0;
    ASSERT_EQ(core::Company().SaveHdr(), 1);
    const int item = b.items[0];
    model::AccRec rec;
    ASSERT_EQ(AccList().GetAcc(item, rec), 1);
    rec.opBal = c.quantity;
    model::ItemInfo info = rec.Item();
    info.opVal = c.value;
    rec.SetItem(info);
    ASSERT_EQ(AccList().ModifyAcc(item, rec), 1);
    core::Company().hdr.lockDate = Day(1, 10) + 1;  // locked up to day 10 of the second month
    ASSERT_EQ(core::Company().SaveHdr(), 1);

    ASSERT_EQ(AccList().GetAcc(item, rec), 1);
    info = rec.Item();
    info.opVal = c.newValue;
    rec.SetItem(info);
    rec.name = rec.name + " X";
    if (!c.stored) host.ExpectMessage(61961);
    EXPECT_EQ(AccList().ModifyAcc(item, rec), c.stored ? 1 : 0);
    model::AccRec after;
    ASSERT_EQ(AccList().GetAcc(item, after), 1);
    EXPECT_DOUBLE_EQ(after.Item().opVal, c.stored ? c.newValue : c.value) << "the opening value as stored";
    EXPECT_DOUBLE_EQ(after.opBal, c.quantity);
  }
}

}  // namespace locked_item_opening_value_test
