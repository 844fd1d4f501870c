// Regressions of the voucher store under odd sequences and bad input: each
// test is named after the fault it reproduces.
#include "model/accounts/acc.h"
#include "model/vouchers/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

int32_t AddAccount(const std::string& name, int group) {
  AccRec r;
  CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  return AccList().AddAcc(r);
}

// A sales voucher whose item line names its own sale account, one that no
// account line names: deleting that account must be refused while the
// voucher stands, on every posting branch, and the rebuild keeps the voucher.
TEST_F(StoreTest, AnAccountNamedOnlyOnAnItemLineCouldBeDeletedUnderItsVoucher) {
  const int32_t exportSales = AddAccount("Export Sales", kGrpSales);
  ASSERT_GE(exportSales, 0);
  struct Case {
    const char* what;
    uint32_t flags;
  };
  const Case cases[] = {{"posted with items", kVfPostItems},
                        {"posted without items", 0},
                        {"canceled", kVfPostItems | kVfCanceled},
                        {"not posted", kVfNoPost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVoucher v = Trade(kVtSales, Day(1, 5), b.customers[0], b.items[0], -2, 10);
    v.hdr.flags = c.flags;
    v.items[0].acc = exportSales;
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    host.AllowMessage(61205);
    EXPECT_EQ(AccList().DeleteAcc(exportSales), 0);
    ASSERT_TRUE(AccList().IsLive(exportSales));
    CVoucher stored(0);
    ASSERT_EQ(VouList().Read(id, stored, kVpAll), 1);
    stored.hdr.flags ^= kVfCanceled;  // posted <-> canceled
    ASSERT_EQ(VouList().Modify(id, stored), 1);
    VouList().FreeParts(stored);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    ASSERT_EQ(VouList().Read(id, stored, kVpHeader), 1) << "the rebuild kept the voucher";
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    ASSERT_EQ(VouList().Delete(id, 0), 1);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 0);
  }
  EXPECT_EQ(AccList().DeleteAcc(exportSales), 1);
}

// Every read of a voucher by id refuses an id outside "voulist" instead of
// stopping the program in the record check.
TEST_F(StoreTest, AVoucherIdOutsideTheListStoppedTheProgram) {
  CVoucher v = Pair(kVtJournal, Day(0, 3), b.expenses[0], b.cash, 5);
  ASSERT_GE(Add(v), 0);
  const int32_t count = VouList().VouCount();
  for (int32_t id : {int32_t(-2), count, count + 7, int32_t(0x7FFFFFFF)}) {
    SCOPED_TRACE(id);
    CVoucher r(0);
    VouHdr h;
    std::string summary = "x";
    int more = 0, gone = 0;
    EXPECT_EQ(VouList().Read(id, r, kVpAll), 0);
    EXPECT_EQ(VouList().GetHdr(id, h), 0);
    EXPECT_EQ(VouList().GetParty(id), -1);
    EXPECT_EQ(VouList().GetFlags(id), 0u);
    EXPECT_EQ(VouList().IsReconciled(id), 0);
    EXPECT_EQ(VouList().SetReconDate(id, Day(0, 4)), 0);
    VouList().SetAudited(id, 1);
    EXPECT_EQ(VouList().Edit(id, 0, 0, more, gone), 0);
    VouList().GetSummary(id, summary);
    EXPECT_EQ(summary, "");
    EXPECT_EQ(VouList().VouCount(), count);
  }
}

}  // namespace
}  // namespace store_test
