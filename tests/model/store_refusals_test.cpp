// The store itself refuses what would unbalance the books or leave a
// dangling base link, whichever caller adds or modifies: here the model's
// own Add and Modify, and a purchase entered while another computer deletes
// its order (the store's check and its write see the same store).
#include <sys/wait.h>
#include <unistd.h>

#include "core/store/sync.h"
#include "tests/model/refused_vouchers.h"

namespace store_test {
namespace {

using namespace model;

TEST_F(RefusedVoucherTest, ModelAddAndModifyRefuseEachCaseAndLeaveTheBooks) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    const auto before = Books();
    int32_t id;
    CVoucher v = Build(c.what, id);
    host.ExpectMessage(c.message);
    EXPECT_EQ(id == -1 ? VouList().Add(v, {.skipAfterHook = true}) : VouList().Modify(id, v), 0);
    ExpectBooksUnchanged(before);
    if (HasFatalFailure()) return;
  }
}

TEST_F(RefusedVoucherTest, WithinTheCurrencysRoundingAVoucherBalances) {
  // Two decimals: a difference far below a paisa is no difference, a paisa is.
  CVoucher v(Day(1, 9));
  v.hdr.type = kVtJournal;
  bookgen::VouGen::Line(v, b.expenses[1], 100.0004);
  bookgen::VouGen::Line(v, b.cash, -100);
  EXPECT_GE(Add(v), 0);
  CVoucher far(Day(1, 9));
  far.hdr.type = kVtJournal;
  bookgen::VouGen::Line(far, b.expenses[1], 100.01);
  bookgen::VouGen::Line(far, b.cash, -100);
  host.ExpectMessage(61256);
  EXPECT_EQ(Add(far), -1);
}

TEST_F(RefusedVoucherTest, TypesWhoseLinesDoNotPostAreNotChecked) {
  // A service voucher carries one account line; an order's lines post nothing.
  CVoucher s(Day(1, 9));
  s.hdr.type = kVtService;
  const int head = AddAccount("Refusal Repairs", model::kGrpService);
  ASSERT_GE(head, 0);
  bookgen::VouGen::Line(s, head, 300);
  EXPECT_GE(Add(s), 0);
  CVoucher o = Trade(kVtPOOut, Day(1, 9), b.suppliers[1], b.items[2], 3, 10);
  o.hdr.flags = 0;
  o.lines[1].amt = 29;
  EXPECT_GE(Add(o), 0);
}

TEST_F(RefusedVoucherTest, OrderDeletedFromAnotherComputerWhileAPurchaseIsEntered) {
  // The purchase passed the checks before its write section; the order is
  // deleted in between, as another computer would.
  const int32_t other = Add2LineOrder();
  ASSERT_GE(other, 0);
  CVoucher p = Trade(kVtPurchase, Day(1, 10), b.suppliers[0], b.items[0], 1, 10, other);
  bool once = false;
  VouList().hooks.beforeAdd = [&](CVoucher&) {
    if (!once) once = VouList().Delete(other, {.tell = true}) == 1;
    return 1;
  };
  const auto before = Books();
  host.ExpectMessage(61257);
  EXPECT_EQ(Add(p), -1);
  ASSERT_TRUE(once);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "no link to a deleted order was stored";
  (void)before;
}

// The same with a real second process: it opens the company itself and
// deletes the order after the purchase passed its checks.
TEST_F(RefusedVoucherTest, OrderDeletedByAnotherProcessWhileAPurchaseIsAdded) {
  const int32_t other = Add2LineOrder();
  ASSERT_GE(other, 0);
  const std::string folder = b.folder;
  CVoucher p = Trade(kVtPurchase, Day(1, 10), b.suppliers[0], b.items[0], 1, 10, other);
  int childStatus = -1;
  core::Sync().GoNetwork();  // shared use, as on a network
  VouList().hooks.beforeAdd = [&](CVoucher&) {
    if (childStatus == -1)
      childStatus = store_test::InAnotherProcess(folder, [&] { return VouList().Delete(other, {.tell = true}) == 1; });
    return 1;
  };
  host.ExpectMessage(61257);
  EXPECT_EQ(Add(p), -1);
  VouList().hooks.beforeAdd = nullptr;
  ASSERT_EQ(childStatus, 0) << "the other process stopped with " << childStatus;
  CVoucher o(0);
  EXPECT_EQ(VouList().Read(other, o, kVpHeader), 0) << "the order is deleted";
  host.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "no link to a deleted order was stored";
}

TEST_F(RefusedVoucherTest, ALineMovedOrNamedOnlyByAnIdleVoucherIsNotDropped) {
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(order, v, kVpAll), 1);
  CVouList::RemoveISplit(v, 0);  // the taken-up line 1 would become line 0
  host.ExpectMessage(61258);
  EXPECT_EQ(VouList().Modify(order, v), 0);
  VouList().FreeParts(v);

  // A canceled purchase takes nothing up but still names its line.
  const int32_t other = Add2LineOrder();
  ASSERT_GE(other, 0);
  CVoucher idle = Trade(kVtPurchase, Day(1, 11), b.suppliers[0], b.items[1], 1, 10, other);
  idle.items[0].basedOnSplit = 1;
  idle.hdr.flags |= kVfCanceled;
  ASSERT_GE(Add(idle), 0);
  ASSERT_EQ(VouList().Read(other, v, kVpAll), 1);
  v.hdr.cISplit = 1;
  host.ExpectMessage(61258);
  EXPECT_EQ(VouList().Modify(other, v), 0);
  VouList().FreeParts(v);

  // A line nobody is based on may go.
  const int32_t free = Add2LineOrder();
  ASSERT_GE(free, 0);
  ASSERT_EQ(VouList().Read(free, v, kVpAll), 1);
  v.hdr.cISplit = 1;
  EXPECT_EQ(VouList().Modify(free, v), 1);
}

}  // namespace
}  // namespace store_test
