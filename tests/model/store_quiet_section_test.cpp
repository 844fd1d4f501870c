// A refusal of the voucher store is told after its write section has ended:
// while the message box waits for the person, another computer's save goes
// through, and a company script's before-delete handler runs before the
// section begins.
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// Runs `during` whenever a message box opens, before the test's answer.
class WatchingHost : public testing_support::ScriptedHost {
 public:
  std::function<void(int id)> during;
  int Message(int id, const std::string& text, unsigned style) override {
    if (during) during(id);
    return ScriptedHost::Message(id, text, style);
  }
};

class QuietSectionTest : public StoreTest {
 public:
  using StoreTest::Day;
  void SetUp() override {
    StoreTest::SetUp();
    core::Sync().GoNetwork();  // shared use, as on a network
  }
  int32_t Journal(int month) {
    CVoucher v = Pair(kVtJournal, Day(month, 10), b.expenses[0], b.capital, 125);
    return Add(v);
  }
  void LockUpTo(int month) {
    core::Company().hdr.lockDate = Day(month, 1);
    ASSERT_EQ(core::Company().SaveHdr(), 1);
  }
  // Another computer adds a payment while this one's message box is open;
  // true when its save went through (it gives up after about 2 s).
  bool AnotherComputerSaves() {
    const int rc = InAnotherProcess(b.folder, [&] {
      core::CSync::SetRetryPolicy(100, 20);
      CVoucher p = Pair(kVtPayment, Day(6, 3), b.expenses[1], b.cash, 40);
      return VouList().Add(p, {.skipAfterHook = true}) == 1;
    });
    if (rc != 0) ADD_FAILURE() << "the other computer ended with " << rc;
    return rc == 0;
  }
};

struct QuietRefusalCase {
  const char* name;
  int msg;
  // Sets the refusal up and runs the refused operation; 0 is what it returns.
  std::function<int(QuietSectionTest&, int32_t id)> run;
};

TEST_F(QuietSectionTest, AnotherComputerSavesWhileARefusalOfTheStoreIsOnScreen) {
  const std::vector<QuietRefusalCase> cases = {
      {"delete of an audited voucher", 32777,
       [](QuietSectionTest&, int32_t id) {
         VouList().SetAudited(id, 1);
         return VouList().Delete(id, {.tell = true});
       }},
      {"delete under the lock date", 1355,
       [](QuietSectionTest& t, int32_t id) {
         t.LockUpTo(4);
         return VouList().Delete(id, {.tell = true});
       }},
      {"modify moving a voucher out of the locked period", 1355,
       [](QuietSectionTest& t, int32_t id) {
         t.LockUpTo(4);
         CVoucher v(0);
         EXPECT_EQ(VouList().Read(id, v, kVpAll), 1);
         v.hdr.date = t.Day(8, 2);
         const int r = VouList().Modify(id, v);
         CVouList::FreeParts(v);
         return r;
       }},
  };
  for (const QuietRefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    core::Company().hdr.lockDate = 0;
    ASSERT_EQ(core::Company().SaveHdr(), 1);
    const int32_t id = Journal(2);
    ASSERT_GE(id, 0);
    const int count = VouList().VouCount();
    WatchingHost watch;
    bool saved = false;
    int depth = -1;
    watch.during = [&](int msg) {
      if (msg != c.msg) return;
      depth = core::Sync().WriteDepth();
      saved = AnotherComputerSaves();
    };
    watch.ExpectMessage(c.msg);
    EXPECT_EQ(c.run(*this, id), 0);
    EXPECT_EQ(depth, 0) << "the refusal was shown inside a write section";
    EXPECT_TRUE(saved) << "another computer's save waited on the message box";
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(id, h), 1);
    EXPECT_FALSE(h.flags & kVfDeleted);
    EXPECT_EQ(h.date, Day(2, 10));
    core::StartRead();
    VouList().RefreshCounts();
    core::EndRead();
    EXPECT_EQ(VouList().VouCount(), count + 1) << "the other computer's payment is stored";
    VouList().SetAudited(id, 0);
  }
}

TEST_F(QuietSectionTest, BeforeDeleteHandlerRunsOutsideTheSection) {
  const int32_t id = Journal(3);
  ASSERT_GE(id, 0);
  std::vector<int> depths;
  VouList().hooks.beforeDelete = [&](CVoucher&, int32_t) {
    depths.push_back(core::Sync().WriteDepth());
    return depths.size() > 1 ? 1 : 0;
  };
  EXPECT_EQ(VouList().Delete(id, {.tell = true}), 0) << "the handler refused the first delete";
  EXPECT_EQ(VouList().Delete(id, {.tell = true}), 1);
  EXPECT_EQ(depths, (std::vector<int>{0, 0}));
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(id, h), 1);
  EXPECT_TRUE(h.flags & kVfDeleted);
}

// Records the write depth each time the store appends a new batch, which
// it does while writing the voucher's records; the batches go to the list.
class DepthAtBatchWrite : public BatchStore {
 public:
  std::vector<int> depths;
  int GetBatch(int32_t id, BatchRec& out) override { return BatchList().GetBatch(id, out); }
  int32_t Append(const BatchRec& rec) override {
    depths.push_back(core::Sync().WriteDepth());
    return BatchList().Append(rec);
  }
};

TEST_F(QuietSectionTest, AVouchersWriteRanInASectionOfItsOwnInsideItsAdd) {
  DepthAtBatchWrite probe;
  // The probe stands in for the list while the voucher is added.
  struct Swap {
    explicit Swap(BatchStore* in) { Put(in); }
    ~Swap() { Put(&BatchList()); }
    static void Put(BatchStore* s) {
      VouList().SetBatchStore(nullptr);
      VouList().SetBatchStore(s);
    }
  } swap(&probe);
  CVoucher v = Trade(kVtPurchase, Day(2, 6), b.suppliers[0], b.items[0], 3, 10);
  v.newBatch[0] = 1;
  v.batches[0].name = "LOT-7";
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  EXPECT_EQ(probe.depths, std::vector<int>{1}) << "the voucher's records are written in the add's one section";
  CVoucher r(0);
  ASSERT_EQ(VouList().Read(id, r, kVpAll), 1);
  BatchRec batch;
  ASSERT_EQ(BatchList().GetBatch(r.items[0].batchId, batch), 1);
  EXPECT_EQ(batch.name, "LOT-7");
  CVouList::FreeParts(r);
}

TEST_F(QuietSectionTest, StoppedWritersReportNamesTheSection) {
  EXPECT_STREQ(core::SectionName(int(core::SectionId::kAddVoucher)), "add voucher");
  EXPECT_STREQ(core::SectionName(int(core::SectionId::kDeleteVoucher)), "delete voucher");
  EXPECT_STREQ(core::SectionName(999), "section");
}

}  // namespace
}  // namespace store_test
