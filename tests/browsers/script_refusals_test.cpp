// The scripts' VouAdd and VouUpdate reach the store's own refusals: an
// unbalanced voucher, a dropped based-on line and a line based on a deleted
// document are refused and the books stay as they were.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
