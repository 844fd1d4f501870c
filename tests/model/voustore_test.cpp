// The voucher store on disk: creating and opening the files, writing and
// reading vouchers by part bits, rewriting runs in place or at the end, the
// texts, the day records and chains, and the header validator.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/values/company_context.h"
#include "core/host/host.h"
#include "core/store/section.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/model/books_fixture.h"
#include "tests/support/scripted_host.h"

namespace model {
namespace {

using testing_support::ScriptedHost;

constexpr int32_t kDay = (4 << 8) | 9;  // 10 May of the base year

// Batches kept in memory: the voucher store only reads and appends them.
class MemBatches : public BatchStore {
 public:
  // An id outside the rows, -1 included, gives 0 and leaves the output untouched.
  int GetBatch(int32_t id, BatchRec& out) override {
    if (id < 0 || id >= int32_t(rows.size())) return 0;
    out = rows[id];
    return 1;
  }
  // The id is the row's index, so the first batch appended in a test gets 0.
  int32_t Append(const BatchRec& rec) override {
    rows.push_back(rec);
    return int32_t(rows.size()) - 1;
  }
  std::vector<BatchRec> rows;
};

// Accounts 0 to kAccounts - 1 are live; the lines of the samples name them.
constexpr int kAccounts = 45;

// Each test gets an empty store over a book of live accounts. The accounts come first because the
// line validators check the ids in a record against that list.
class VoucherStore : public books_test::BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    {
      // The loop starts at 2 because the base fixture already holds accounts 0 and 1. The check
      // that Add returns i keeps the ids the samples use from drifting.
      books_test::AsImport bulk;
      for (int i = 2; i < kAccounts; ++i) ASSERT_EQ(Add("Account " + std::to_string(i), 24), i);
    }
    // The first month is April (3), which decides how many statistics records the store creates.
    // The current date is the one a new CVoucher takes, so samples that set no date fall on kDay.
    core::CompanyCtx().firstMonth = 3;
    core::CompanyCtx().curDate = kDay;
    core::CompanyCtx().decimals = 2;
    store = std::make_unique<CVouList>();
    // The heap and the batch store are handed over before the store is created or opened, and the
    // heap is itself open by then.
    store->SetCusHeap(&cus);
    store->SetBatchStore(&batches);
    ASSERT_EQ(cus.Create(), 1);
    ASSERT_EQ(cus.Open(), 1);
    ASSERT_EQ(store->Create(), 1);
    ASSERT_EQ(store->Open(), 1);
  }
  void TearDown() override {
    // Closing runs in the reverse order of SetUp: the store before the heap it was given, and the
    // books last.
    store->Close();
    cus.Close();
    BooksTest::TearDown();
  }
  std::string Path(const std::string& name) const { return dir / name; }
  // Writes a new voucher inside a write section, as the store's add does.
  int32_t WriteNew(CVoucher& v) {
    core::WriteSection section(core::SectionId::kAddVoucher);
    // The section lasts until the return, so the whole write happens under it. Without the section
    // the result is -1, which no test takes for a voucher id.
    return section ? store->Records().WriteNew(v) : -1;
  }

  // A sales voucher with `items` item lines and two account lines with parts.
  static void Sample(CVoucher& v, int items) {
    v.hdr.type = kVtSales;
    v.hdr.party = 12;
    v.hdr.ref = "R-1";
    v.hdr.vNum = "Sale0001";
    v.hdr.amtParty = 150;
    v.remark = "remark text";
    v.note = "a note";
    v.addInfo = "Name\tAddress";
    v.cusData = "hdr\tvalues";
    v.hdr.cISplit = items;
    // Item n has quantity -(n + 1) at rate 10, so n = 1 is item 31 with -2 and -20. Ids start at
    // 30 and must stay below kAccounts, which leaves room for 15 items at most.
    for (int n = 0; n < items; ++n) {
      v.items[n].item = 30 + n;
      v.items[n].qty = -(n + 1);
      v.items[n].rate = 10;
      v.items[n].amt = -10.0 * (n + 1);
      v.items[n].acc = 39;
      v.itemDescr[n] = "item " + std::to_string(n);
    }
    // The two lines balance at 150 and -150 whatever the item count, so tests can ask for 0 items
    // and still have a full set of account lines.
    v.hdr.cASplit = 2;
    v.lines[0].acc = 12;
    v.lines[0].amt = 150;
    v.lines[1].acc = 39;
    v.lines[1].amt = -150;
    v.costSplits[1] = {CSplit{-100, 7}, CSplit{-50, 8}};
    // The two 99s are deliberately wrong for voucher and line, so a test can see that writing
    // replaces them with the real ones.
    v.osbSplits[0] = {OsbSplit{-150, 3, 99, 99, -1}};
    v.lineDescr[0] = "party line";
    v.lineCusData[1] = "line\tcus";
  }

  // The store is given the addresses of the two members above it. Members are destroyed in reverse
  // order, so the store must stay declared last to go first.
  CCusHeap cus;
  MemBatches batches;
  std::unique_ptr<CVouList> store;
};

TEST_F(VoucherStore, CreateMakesEveryFileAndStatCoversTheFirstYear) {
  for (const char* f : {"voulist", "isplit", "asplit", "csplit", "osb", "prboes", "regTot", "stat",
                        "remark", "addInfo"})
    EXPECT_TRUE(plat::FileExists(Path(f))) << f;
  // Records are indexed by month from January of the base year: 0 to 2 lie before April, and 3 to
  // 14 are the twelve months of the first year, 15 in all.
  EXPECT_EQ(store->StatFile().GetCount(), 3 + 12);
  EXPECT_EQ(store->VouCount(), 0);
  // The day file starts empty and grows when a day is first fetched or stored.
  EXPECT_EQ(store->DayCount(), 0);
}

TEST_F(VoucherStore, WriteNewAndReadBackEveryPart) {
  CVoucher v;
  Sample(v, 2);
  // Only the second item brings a new batch. Writing must append it to the batch store and put the
  // id it gets, 0 here, into the stored line.
  v.newBatch[1] = 1;
  v.batches[1].name = "LOT-9";
  ASSERT_EQ(WriteNew(v), 0);
  EXPECT_EQ(store->VouCount(), 1);
  EXPECT_EQ(batches.rows.size(), 1u);

  CVoucher r;
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.hdr.ref, "R-1");
  EXPECT_EQ(r.hdr.date, kDay);
  EXPECT_EQ(r.remark, "remark text");
  EXPECT_EQ(r.note, "a note");
  EXPECT_EQ(r.addInfo, "Name\tAddress");
  EXPECT_EQ(r.cusData, "hdr\tvalues");
  ASSERT_EQ(r.hdr.cISplit, 2);
  EXPECT_EQ(r.hdr.firstISplit, 0);
  EXPECT_EQ(r.items[1].item, 31);
  EXPECT_EQ(r.items[1].batchId, 0);
  EXPECT_EQ(r.batches[1].name, "LOT-9");
  EXPECT_EQ(r.itemDescr[0], "item 0");
  ASSERT_EQ(r.hdr.cASplit, 2);
  EXPECT_EQ(r.lineDescr[0], "party line");
  EXPECT_EQ(r.lineCusData[1], "line\tcus");
  ASSERT_EQ(r.CostCount(1), 2);
  EXPECT_EQ(r.costSplits[1][1].cost, 8);
  EXPECT_EQ(r.lines[1].nCostSplit, 2);
  // A line without parts stores -1 as the start of its run. Zero could not serve, since it is the
  // position of the first real run.
  EXPECT_EQ(r.lines[0].firstCSplit, -1);
  ASSERT_EQ(r.OsbCount(0), 1);
  // Adjustments are stamped with the voucher's id and the line index.
  EXPECT_EQ(r.osbSplits[0][0].vou, 0);
  EXPECT_EQ(r.osbSplits[0][0].line, 0);
  EXPECT_EQ(r.osbSplits[0][0].bill, 3);
  EXPECT_EQ(r.lines[1].firstOsb, -1);
  EXPECT_EQ(IsSame(v, r), 1);

  // Part bits select what is read: 4 is the remark alone, 0 the header alone.
  CVoucher part;
  ASSERT_EQ(store->Read(0, part, kVpRemark), 1);
  EXPECT_EQ(part.remark, "remark text");
  EXPECT_TRUE(part.note.empty());
  // -1 is the item of an untouched line, so the header may announce two items while none has been
  // loaded.
  EXPECT_EQ(part.items[0].item, -1);
  ASSERT_EQ(store->Read(0, part, kVpItems | kVpLines), 1);
  EXPECT_EQ(part.items[0].item, 30);
  EXPECT_EQ(part.lines[1].acc, 39);
  // The stored line still says it has two cost splits (nCostSplit), but CostCount reports those in
  // memory. After a partial read a count of 0 does not mean that the voucher has none.
  EXPECT_EQ(part.CostCount(1), 0);
  EXPECT_TRUE(part.itemDescr[0].empty());
}

TEST_F(VoucherStore, VoucherWithoutLinesStoresNoRuns) {
  CVoucher v;
  v.hdr.type = kVtService;
  v.hdr.ref = "empty";
  ASSERT_EQ(WriteNew(v), 0);
  CVoucher r;
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  // Every handle and run start is -1 when there is nothing to point at, and the line files do not
  // grow.
  EXPECT_EQ(r.hdr.firstISplit, -1);
  EXPECT_EQ(r.hdr.firstASplit, -1);
  EXPECT_EQ(r.hdr.rem, -1);
  EXPECT_EQ(r.hdr.note, -1);
  EXPECT_EQ(r.hdr.addInfo, -1);
  EXPECT_EQ(r.hdr.lfaCusData, -1);
  EXPECT_EQ(store->ISplitFile().GetCount(), 0);
  EXPECT_EQ(store->ASplitFile().GetCount(), 0);
}

TEST_F(VoucherStore, ShrinkingItemsStayInPlaceGrowingMovesTheRunToTheEnd) {
  CVoucher a, b;
  Sample(a, 3);
  Sample(b, 1);
  ASSERT_EQ(WriteNew(a), 0);  // items 0..2
  ASSERT_EQ(WriteNew(b), 1);  // item 3
  ASSERT_EQ(store->ISplitFile().GetCount(), 4);

  // Rewrite is given the voucher as stored next to the changed one and measures the new runs
  // against it. That is why each test reads two copies and changes only one.
  CVoucher old, cur;
  ASSERT_EQ(store->Read(0, old, kVpAll), 1);
  ASSERT_EQ(store->Read(0, cur, kVpAll), 1);
  ASSERT_EQ(RemoveISplit(cur, 0), 1);
  // Two items fit in the run of three, so they go over records 0 and 1. Record 2 stays in the file
  // with no voucher naming it, which is why the count is still 4.
  ASSERT_EQ(store->Records().Rewrite(0, cur, kVpAll, old), 1);
  CVoucher r;
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.hdr.firstISplit, 0);
  EXPECT_EQ(r.hdr.cISplit, 2);
  // Removing the first line moves the others down together with their texts, so item 31 is now
  // first and "item 2" is the second description.
  EXPECT_EQ(r.items[0].item, 31);
  EXPECT_EQ(r.itemDescr[1], "item 2");
  EXPECT_EQ(store->ISplitFile().GetCount(), 4);

  // One line more than stored: the whole run goes to the end of "isplit".
  CVoucher old2, grow;
  ASSERT_EQ(store->Read(0, old2, kVpAll), 1);
  ASSERT_EQ(store->Read(0, grow, kVpAll), 1);
  // The run once had three records, but the stored count is now 2 and that alone sets the room.
  // Three lines therefore go to the end, at record 4, and the file grows from 4 to 7.
  grow.hdr.cISplit = 3;
  grow.items[2] = grow.items[1];
  grow.items[2].item = 40;
  grow.items[2].descr = -1;
  grow.itemDescr[2] = "added";
  ASSERT_EQ(store->Records().Rewrite(0, grow, kVpAll, old2), 1);
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.hdr.firstISplit, 4);
  EXPECT_EQ(r.hdr.cISplit, 3);
  EXPECT_EQ(r.items[2].item, 40);
  EXPECT_EQ(r.itemDescr[2], "added");
  EXPECT_EQ(store->ISplitFile().GetCount(), 7);
  // The other voucher's run is untouched.
  CVoucher other;
  ASSERT_EQ(store->Read(1, other, kVpAll), 1);
  EXPECT_EQ(other.hdr.firstISplit, 3);
  EXPECT_EQ(other.items[0].item, 30);
}

TEST_F(VoucherStore, SplitRunsFollowTheSameRule) {
  CVoucher a;
  Sample(a, 0);
  ASSERT_EQ(WriteNew(a), 0);
  CVoucher old, cur;
  ASSERT_EQ(store->Read(0, old, kVpAll), 1);
  ASSERT_EQ(store->Read(0, cur, kVpAll), 1);
  // One of two cost splits goes, so the run keeps its start at 0 and the file keeps both records.
  cur.costSplits[1].pop_back();
  ASSERT_EQ(store->Records().Rewrite(0, cur, kVpAll, old), 1);
  CVoucher r;
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.lines[1].firstCSplit, 0);
  EXPECT_EQ(r.CostCount(1), 1);
  EXPECT_EQ(store->CSplitFile().GetCount(), 2);

  CVoucher old2;
  ASSERT_EQ(store->Read(0, old2, kVpAll), 1);
  // The voucher now has three cost splits against one stored, so the run moves to record 2, the
  // end of the file.
  r.costSplits[1].push_back(CSplit{-20, 9});
  r.costSplits[1].push_back(CSplit{-30, 10});
  // Emptying a run must reset its start to -1 as well as its count, or the line would go on
  // pointing at the old adjustments.
  r.osbSplits[0].clear();
  ASSERT_EQ(store->Records().Rewrite(0, r, kVpAll, old2), 1);
  CVoucher r2;
  ASSERT_EQ(store->Read(0, r2, kVpAll), 1);
  EXPECT_EQ(r2.lines[1].firstCSplit, 2);
  EXPECT_EQ(r2.CostCount(1), 3);
  EXPECT_EQ(r2.costSplits[1][2].cost, 10);
  EXPECT_EQ(r2.lines[0].nOsbSplit, 0);
  EXPECT_EQ(r2.lines[0].firstOsb, -1);
}

TEST_F(VoucherStore, ClearingTheRemarkSetsItsHandleToMinusOne) {
  CVoucher a;
  Sample(a, 1);
  ASSERT_EQ(WriteNew(a), 0);
  CVoucher old, cur;
  ASSERT_EQ(store->Read(0, old, kVpAll), 1);
  ASSERT_EQ(store->Read(0, cur, kVpAll), 1);
  ASSERT_NE(cur.hdr.rem, -1);
  // An emptied text is not stored as a text of length zero: the header drops its handle.
  cur.remark.clear();
  cur.note = "a nite";  // not longer: written over the old note
  // The handle is noted before Rewrite, which may change the handles in the voucher it is given.
  const int32_t noteAt = cur.hdr.note;
  ASSERT_EQ(store->Records().Rewrite(0, cur, kVpAll, old), 1);
  CVoucher r;
  ASSERT_EQ(store->Read(0, r, kVpAll), 1);
  EXPECT_EQ(r.hdr.rem, -1);
  EXPECT_TRUE(r.remark.empty());
  EXPECT_EQ(r.hdr.note, noteAt);
  EXPECT_EQ(r.note, "a nite");
}

TEST_F(VoucherStore, DeletedHeaderReadsAsNotFound) {
  CVoucher a;
  Sample(a, 1);
  ASSERT_EQ(WriteNew(a), 0);
  VouHdr h;
  ASSERT_EQ(store->GetHdr(0, h), 1);
  // Deletion takes both the flag and the mark in ref, because a header with only the flag is
  // refused when it is stored.
  h.flags |= kVfDeleted;
  h.ref = kDeletedRef;
  ASSERT_EQ(store->PutHdr(0, h), 1);
  CVoucher r;
  EXPECT_EQ(store->Read(0, r, kVpAll), 0);
  // The header itself stays in place, and its flags can still be read by id although Read answers
  // 0.
  EXPECT_EQ(store->GetFlags(0) & kVfDeleted, kVfDeleted);
}

TEST_F(VoucherStore, GetDayPastTheLastDayExtendsPrboes) {
  DayRec d;
  // PeekDay takes a day number, while GetDay and PutDay take a packed date.
  ASSERT_EQ(store->PeekDay(DayNumber(kDay), d), 1);
  EXPECT_EQ(d, (DayRec{-1, -1}));
  EXPECT_EQ(store->DayFile().GetCount(), 0);  // peeking never extends

  ASSERT_EQ(store->GetDay(kDay, d), 1);
  EXPECT_EQ(d, (DayRec{-1, -1}));
  // 10 May is day 4 * 31 + 9 = 133, so the file needs 134 records. The new ones before it are
  // filled with -1, -1, which means a day without vouchers.
  EXPECT_EQ(store->DayFile().GetCount(), DayNumber(kDay) + 1);
  EXPECT_EQ(store->DayCount(), DayNumber(kDay) + 1);
  DayRec earlier;
  ASSERT_EQ(store->PeekDay(3, earlier), 1);
  EXPECT_EQ(earlier, (DayRec{-1, -1}));

  // Adding 2 << 8 moves two months on to 10 July, day 195. PutDay has to extend the file to 196
  // records by itself, with no GetDay before it.
  const int32_t later = kDay + (2 << 8);
  ASSERT_EQ(store->PutDay(DayRec{5, 6}, later), 1);
  EXPECT_EQ(store->DayFile().GetCount(), DayNumber(later) + 1);
  ASSERT_EQ(store->GetDay(later, d), 1);
  EXPECT_EQ(d, (DayRec{5, 6}));
}

TEST_F(VoucherStore, DayChainsLinkAtTheEndAndUnlinkAnywhere) {
  for (int i = 0; i < 4; ++i) {
    CVoucher v;
    Sample(v, 0);
    v.hdr.next = -1;
    ASSERT_EQ(WriteNew(v), i);
    // Writing a voucher does not put it in its day's chain. LinkDay is the separate second step,
    // and it adds at the end, so the chain keeps the order of the calls.
    ASSERT_EQ(store->LinkDay(i, kDay), 1);
  }
  auto chain = [&] {
    std::vector<int32_t> ids;
    DayRec d;
    store->GetDay(kDay, d);
    // The walk follows next from the day's first voucher. The limit of 10 ends it if a broken link
    // ever makes a loop, so the test fails and does not hang.
    for (int32_t id = d.first; id != -1 && ids.size() < 10; id = store->GetNext(id)) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(chain(), (std::vector<int32_t>{0, 1, 2, 3}));
  struct C {
    int32_t id;
    std::vector<int32_t> left;
    DayRec ends;
  };
  const C cases[] = {
      {2, {0, 1, 3}, {0, 3}},  // middle
      {0, {1, 3}, {1, 3}},     // first
      {3, {1}, {1, 1}},        // last
      {1, {}, {-1, -1}},       // the only one
  };
  // The cases work on one chain and depend on their order, each starting from what the one before
  // left.
  for (const C& c : cases) {
    SCOPED_TRACE(c.id);
    VouHdr h;
    // The header is read right before its unlink because earlier cases change the links: once 2 is
    // gone, the next of 1 is 3.
    ASSERT_EQ(store->GetHdr(c.id, h), 1);
    ASSERT_EQ(store->UnlinkDay(c.id, h), 1);
    EXPECT_EQ(chain(), c.left);
    DayRec d;
    store->GetDay(kDay, d);
    EXPECT_EQ(d, c.ends);
  }
}

TEST_F(VoucherStore, MissingDayFileIsRecreatedAndForcesARebuild) {
  store->Close();
  ASSERT_TRUE(plat::RemoveFile(Path("prboes")));
  ASSERT_EQ(store->Open(), 1);
  // A lost day file does not stop the open. The store makes a new one and asks for a rebuild,
  // since the new file knows nothing of the vouchers already stored.
  EXPECT_TRUE(core::Global().RebuildPending());
  EXPECT_EQ(core::Global().RebuildReasonCode(), 8);
  store->Close();
  // The pending rebuild outlives the close, so it is cleared here, or the last check would see the
  // first half's request.
  core::Global().ClearRebuild();
  ASSERT_TRUE(plat::RemoveFile(Path("asplit")));
  // Account lines are not recreated: the open fails and no rebuild is asked for. TearDown still
  // calls Close afterwards, so Close must cope with a store that failed to open.
  EXPECT_EQ(store->Open(), 0);
  EXPECT_FALSE(core::Global().RebuildPending());
}

TEST(VoucherValidators, HeaderChecks) {
  struct C {
    const char* what;
    std::function<void(VouHdr&)> change;
    int32_t value;
    const char* refusal;  // nullptr: accepted
  };
  // The limits are tried on both sides: 100 account lines and 500 item lines pass, one more is
  // refused. A deleted header is judged by its mark alone, so even type 99 passes there, and a
  // value of 1 lets type 77 through.
  const C cases[] = {
      {"plain", [](VouHdr&) {}, 0, nullptr},
      {"deleted with its mark", [](VouHdr& h) { h.flags = kVfDeleted; h.ref = "!!DELETED!!"; }, 0, nullptr},
      {"deleted, mark in any case", [](VouHdr& h) { h.flags = kVfDeleted; h.ref = "!!deleted!!"; }, 0, nullptr},
      {"deleted without its mark", [](VouHdr& h) { h.flags = kVfDeleted; h.ref = "R-1"; }, 0,
       "Uninit Del (4 R-1)."},
      {"deleted header skips the other checks",
       [](VouHdr& h) { h.flags = kVfDeleted; h.ref = "!!DELETED!!"; h.type = 99; }, 0, nullptr},
      {"type 24", [](VouHdr& h) { h.type = 24; }, 0, "Bad voucher type (24)."},
      {"type -1", [](VouHdr& h) { h.type = -1; }, 0, "Bad voucher type (-1)."},
      {"amtParty too big", [](VouHdr& h) { h.amtParty = -1e12; }, 0, "Bad Amt VouHdr amtParty"},
      {"osbAmt not a number", [](VouHdr& h) { h.osbAmt = std::nan(""); }, 0, "Bad Amt VouHdr osbAmt"},
      {"100 account lines", [](VouHdr& h) { h.cASplit = 100; }, 0, nullptr},
      {"101 account lines", [](VouHdr& h) { h.cASplit = 101; }, 0, "cASplit OOR (101)."},
      {"500 item lines", [](VouHdr& h) { h.cISplit = 500; }, 0, nullptr},
      {"501 item lines", [](VouHdr& h) { h.cISplit = 501; }, 0, "cISplit OOR (501)."},
      {"negative item count", [](VouHdr& h) { h.cISplit = -1; }, 0, "cISplit OOR (-1)."},
      {"link-only access", [](VouHdr& h) { h.type = 77; }, 1, nullptr},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    VouHdr h;
    // Each case starts from a valid type, so a refusal comes from the one thing the case changes.
    h.type = kVtReceipt;
    c.change(h);
    uint8_t rec[kVouHdrSize];
    h.Store(rec);
    // The error text is shared and outlasts a call. It is emptied before each case so that an
    // accepted one can be checked for leaving no text.
    core::SetErrInfo("%s", "");
    // The 4 is the record's id, which the refusal repeats, as in "Uninit Del (4 R-1).".
    EXPECT_EQ(ValidateVouHdr(rec, 4, c.value, 1), c.refusal ? 0 : 1);
    EXPECT_STREQ(core::GetErrInfo(), c.refusal ? c.refusal : "");
  }
}

// The three line validators have one signature, so one table drives them all. For item lines the
// value is the voucher's type, which decides whether an account is required or forbidden.
TEST_F(VoucherStore, LineValidatorsNeedLiveAccounts) {
  struct C {
    const char* what;
    int (*validate)(const uint8_t*, int32_t, int32_t, int);
    std::vector<uint8_t> rec;
    int32_t value;
    const char* refusal;
  };
  auto item = [](int32_t acc, int32_t itemAcc) {
    ISplit s;
    s.acc = acc;
    // Items are numbered in the same list as the accounts, so kAccounts (45) is the first id out
    // of range. An item of -1 is accepted.
    s.item = itemAcc;
    std::vector<uint8_t> r(kISplitSize);
    s.Store(r.data());
    return r;
  };
  auto line = [](int32_t acc) {
    ASplit a;
    a.acc = acc;
    std::vector<uint8_t> r(kASplitSize);
    a.Store(r.data());
    return r;
  };
  auto cost = [](int32_t acc) {
    // The amount is kept valid so that the account alone decides the result.
    CSplit c{5, acc};
    std::vector<uint8_t> r(kCSplitSize);
    c.Store(r.data());
    return r;
  };
  const C cases[] = {
      {"sales item line", ValidateISplit, item(39, 30), kVtSales, nullptr},
      {"sales line without account", ValidateISplit, item(-1, 30), kVtSales, "ISplit acc OOR (-1)."},
      {"item beyond the list", ValidateISplit, item(39, kAccounts), kVtSales, "ISplit item OOR (45)."},
      {"no item", ValidateISplit, item(39, -1), kVtSales, nullptr},
      {"production line with account", ValidateISplit, item(39, 30), kVtProduction,
       "Job Vou iSplit acc != -1. (39)"},
      {"production line", ValidateISplit, item(-1, 30), kVtProduction, nullptr},
      {"account line", ValidateASplit, line(12), 0, nullptr},
      {"account line beyond the list", ValidateASplit, line(500), 0, "ASplit acc OOR (500)."},
      {"cost split", ValidateCSplit, cost(7), 0, nullptr},
      {"cost split without centre", ValidateCSplit, cost(-1), 0, "CSplit acc OOR (-1)."},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    core::SetErrInfo("%s", "");
    EXPECT_EQ(c.validate(c.rec.data(), 0, c.value, 1), c.refusal ? 0 : 1);
    EXPECT_STREQ(core::GetErrInfo(), c.refusal ? c.refusal : "");
  }
}

TEST(VoucherValidators, ItemLinesOfJobTypesCarryNoAccount) {
  ISplit s;
  s.acc = 39;
  uint8_t rec[kISplitSize];
  s.Store(rec);
  // These types refuse any account on an item line. The item is left at -1, so no list of accounts
  // is needed and the test runs without the fixture.
  for (int32_t t : {8, 15, 16, 18, 19, 20, 21}) EXPECT_EQ(ValidateISplit(rec, 0, t, 1), 0) << t;
  s.acc = -1;
  // With the account now right, only the oversized quantity can cause the refusal, and the last
  // check with 2 confirms it.
  s.qty = 1e13;
  s.Store(rec);
  EXPECT_EQ(ValidateISplit(rec, 0, kVtProduction, 1), 0);
  s.qty = 2;
  s.Store(rec);
  EXPECT_EQ(ValidateISplit(rec, 0, kVtProduction, 1), 1);
}

TEST_F(VoucherStore, WritingADeletedHeaderWithoutItsMarkIsFatal) {
  CVoucher a;
  Sample(a, 0);
  ASSERT_EQ(WriteNew(a), 0);
  VouHdr h;
  ASSERT_EQ(store->GetHdr(0, h), 1);
  // ref keeps "R-1", so the header has the flag without the mark.
  h.flags |= kVfDeleted;
  ScriptedHost host;
  host.ExpectMessage(1411);
  // The same check that returns 0 in HeaderChecks stops the program when it fails on a write: a
  // message is shown, FatalStop is thrown, and the reason with the record's id and ref ends up in
  // "postInfo".
  EXPECT_THROW(store->PutHdr(0, h), core::FatalStop);
  EXPECT_NE(testing_support::ReadFileBytes(Path("postInfo")).find("Uninit Del (0 R-1)."),
            std::string::npos);
}

}  // namespace
}  // namespace model
