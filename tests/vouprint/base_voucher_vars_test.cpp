// The print variables of a line's base vouchers on a generated company: the
// number, reference and date of the voucher the line was made from (b...)
// and of that voucher's own base (bb...), each its own field of its own
// voucher.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/values/date.h"
#include "printing/prnctx.h"
#include "printing/rvars.h"
#include "tests/model/store_fixture.h"

namespace {

using model::CVoucher;

class BaseVoucherVarsTest : public store_test::StoreTest {
 protected:
  // Adds `v` with its own reference; the voucher as stored (with the
  // number the store gave it).
  CVoucher AddAs(CVoucher v, const std::string& ref) {
    v.hdr.ref = ref;
    const int32_t id = Add(v);
    CVoucher stored(0);
    EXPECT_GE(id, 0);
    if (id >= 0) { EXPECT_EQ(model::VouList().Read(id, stored, model::kVpAll), 1); }
    ids.push_back(id);
    return stored;
  }
  std::vector<int32_t> ids;
};

TEST_F(BaseVoucherVarsTest, EachVariableShowsItsFieldOfItsBaseVoucher) {
  // An order, goods received against it, and a bill for the goods.
  CVoucher ordered = Trade(model::kVtPOOut, Day(1, 2), b.suppliers[0], b.items[0], 4, 10);
  ordered.hdr.flags = 0;  // an order moves no stock
  const CVoucher order = AddAs(ordered, "Q-77");
  ASSERT_FALSE(HasFailure());
  CVoucher received = Trade(model::kVtChallanIn, Day(1, 5), b.suppliers[0], b.items[0], 4, 10, ids[0]);
  const CVoucher goods = AddAs(received, "DN-88");
  ASSERT_FALSE(HasFailure());
  CVoucher bill = Trade(model::kVtPurchase, Day(1, 9), b.suppliers[0], b.items[0], 4, 10, ids[1]);
  // Every field differs from every other, so a field or level taken for
  // another shows.
  const std::string fields[] = {order.hdr.vNum, order.hdr.ref, core::DateText(order.hdr.date),
                                goods.hdr.vNum, goods.hdr.ref, core::DateText(goods.hdr.date)};
  for (size_t i = 0; i < std::size(fields); ++i) {
    ASSERT_FALSE(fields[i].empty()) << i;
    for (size_t j = 0; j < i; ++j) ASSERT_NE(fields[i], fields[j]) << i << " " << j;
  }
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  ctx.voucher = &bill;
  ctx.itemEntry = 0;
  struct Case {
    const char* tmpl;
    std::string want;
  } cases[] = {
      {"{bVnum}", goods.hdr.vNum},
      {"{bRef}", goods.hdr.ref},
      {"{bDate}", fields[5]},
      {"{bbVnum}", order.hdr.vNum},
      {"{bbRef}", order.hdr.ref},
      {"{bbDate}", fields[2]},
      {"{bbbVnum}", ""},  // the order has no base
      {"{bbbRef}", ""},
      {"{bbbDate}", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printing::ExpandRVarsWith(ctx, c.tmpl, 200, nullptr), c.want) << c.tmpl;
}

}  // namespace
