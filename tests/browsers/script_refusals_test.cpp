// The scripts' VouAdd and VouUpdate reach the store's own refusals: an
// unbalanced voucher, a dropped based-on line and a line based on a deleted
// document are refused and the books stay as they were.
#include <gtest/gtest.h>

#include <memory>

#include "model/vouchers/checks/vouchecks.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/model/refused_vouchers.h"
#include "tools/ksc/compiler.h"

namespace {

using model::CVoucher;

class ScriptRefusalsTest : public store_test::RefusedVoucherTest {
 protected:
  void SetUp() override {
    RefusedVoucherTest::SetUp();
    if (HasFatalFailure()) return;
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile("var integer n;\n", "v", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    s = std::make_unique<script::CScript>();
    ASSERT_EQ(s->LoadBytes("v", "v.ksb", bytes.data(), bytes.size()), 1);
  }
  // VouAdd (id -1) or VouUpdate of voucher `id` with `v`, as a script calls them.
  int32_t Store(int32_t id, CVoucher& v) {
    auto obj = std::make_shared<script::VoucherObject>(v);
    script::CallArgs a;
    script::CallResult r;
    if (id == -1) {
      a.row = 217;
      a.a[0].object = obj.get();
      a.count = 1;
    } else {
      a.row = 216;
      a.a[0].word = id;
      a.a[1].object = obj.get();
      a.count = 2;
    }
    EXPECT_TRUE(script::VoucherStoreProvider().Run(*s, a.row, a, r));
    return r.word;
  }
  std::unique_ptr<script::CScript> s;
};

TEST_F(ScriptRefusalsTest, VouAddAndVouUpdateRefuseEachCaseAndLeaveTheBooks) {
  for (const store_test::RefusedCase& c : store_test::kRefusedCases) {
    SCOPED_TRACE(c.name);
    const auto before = Books();
    int32_t id;
    CVoucher v = Build(c.what, id);
    // VouAdd cooks the item lines into account lines: a new trade voucher
    // brings its party line alone.
    if (id == -1 && v.hdr.cISplit > 0) v.hdr.cASplit = 1;
    host.ExpectMessage(c.message);
    EXPECT_EQ(Store(id, v), 0);
    ExpectBooksUnchanged(before);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ScriptRefusalsTest, VouAddStillStoresABalancedVoucher) {
  CVoucher v = Pair(model::kVtJournal, Day(1, 9), b.expenses[1], b.cash, 100);
  const int32_t count = model::VouList().VouCount();
  EXPECT_EQ(Store(-1, v), 1);
  EXPECT_EQ(model::VouList().VouCount(), count + 1);
}

// A script's VouUpdate canceled (or unposted) a bill that a receipt
// adjusts, which its delete refuses: refused alike, the bill and the
// receipt as they were.
TEST_F(ScriptRefusalsTest, VouUpdateCanceledABillAReceiptAdjusts) {
  const int party = b.customers[1];
  CVoucher sale = Trade(model::kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= model::kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(2, 5), b.banks[0], party, 250);
  receipt.hdr.party = party;
  model::OsbSplit a;
  a.amt = -250;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  const int32_t rid = Add(receipt);
  ASSERT_GE(rid, 0);
  for (uint32_t flag : {uint32_t(model::kVfCanceled), uint32_t(model::kVfNoPost)}) {
    SCOPED_TRACE(flag);
    const auto vouchers = FileBytes("voulist"), lines = FileBytes("asplit"), bills = FileBytes("osblist");
    CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(bill, v, model::kVpAll), 1);
    v.hdr.flags |= flag;
    host.ExpectMessage(flag == model::kVfCanceled ? model::VouChecks::kMsgCancelAdjusted
                                                  : model::VouChecks::kMsgNoPostAdjusted);
    EXPECT_EQ(Store(bill, v), 0);
    EXPECT_TRUE(FileBytes("voulist") == vouchers);
    EXPECT_TRUE(FileBytes("asplit") == lines);
    EXPECT_TRUE(FileBytes("osblist") == bills);
    CVoucher r(0);
    ASSERT_EQ(model::VouList().Read(rid, r, model::kVpAll), 1);
    ASSERT_EQ(r.osbSplits[1].size(), 1u);
    EXPECT_EQ(r.osbSplits[1][0].bill, bill);
    model::VouHdr h;
    ASSERT_EQ(model::VouList().GetHdr(bill, h), 1);
    EXPECT_DOUBLE_EQ(h.osbAmt, -250);
  }
}

// A script's VouUpdate cut a bill below what a receipt adjusts, moved it
// to another party, or dated it after the receipt: refused in words of an
// edit, the bill and the receipt read back as they were.
TEST_F(ScriptRefusalsTest, VouUpdateLeftABillBelowItsAdjustments) {
  const int party = b.customers[1];
  CVoucher sale = Trade(model::kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= model::kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  CVoucher receipt = Pair(model::kVtReceipt, Day(2, 5), b.banks[0], party, 400);
  receipt.hdr.party = party;
  model::OsbSplit a;
  a.amt = -400;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  const int32_t rid = Add(receipt);
  ASSERT_GE(rid, 0);
  const int other = b.customers[2];
  const struct {
    const char* what;
    void (*edit)(CVoucher&, int32_t, int);
  } cases[] = {
      {"amount 300", [](CVoucher& v, int32_t, int) {
         v.items[0].qty = -3;
         v.items[0].amt = -300;
         v.lines[0].amt = 300;
         v.lines[1].amt = -300;
         v.hdr.amtParty = 300;
       }},
      {"another party", [](CVoucher& v, int32_t, int to) { v.hdr.party = to; v.lines[0].acc = to; }},
      {"after the receipt", [](CVoucher& v, int32_t later, int) { v.hdr.date = later; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vouchers = FileBytes("voulist"), lines = FileBytes("asplit"), bills = FileBytes("osblist");
    CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(bill, v, model::kVpAll), 1);
    c.edit(v, Day(2, 8), other);
    host.ExpectMessage(model::VouChecks::kMsgEditAdjusted);
    EXPECT_EQ(Store(bill, v), 0);
    EXPECT_TRUE(FileBytes("voulist") == vouchers);
    EXPECT_TRUE(FileBytes("asplit") == lines);
    EXPECT_TRUE(FileBytes("osblist") == bills);
    CVoucher now(0);
    ASSERT_EQ(model::VouList().Read(bill, now, model::kVpAll), 1);
    EXPECT_DOUBLE_EQ(now.hdr.amtParty, 1000);
    EXPECT_EQ(now.hdr.party, party);
    EXPECT_EQ(now.hdr.date, Day(2, 1));
    EXPECT_DOUBLE_EQ(now.hdr.osbAmt, -400);
    CVoucher r(0);
    ASSERT_EQ(model::VouList().Read(rid, r, model::kVpAll), 1);
    ASSERT_EQ(r.osbSplits[1].size(), 1u);
    EXPECT_EQ(r.osbSplits[1][0].bill, bill);
    EXPECT_DOUBLE_EQ(r.osbSplits[1][0].amt, -400);
  }
}

}  // namespace
