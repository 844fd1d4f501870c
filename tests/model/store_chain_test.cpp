// Walks over linked records on disk whose links were damaged (a same-day
// link to itself, two vouchers naming each other, a link into another day's
// chain or past the store, a day given another day's chain, a bill's
// adjustment chain that loops): the walk of vouchers by date followed such
// a link for ever, hanging the Day Book, Renumber Vouchers and the
// closing-stock valuation. Each walk runs in a child process that an alarm
// ends should it hang; every walk ends, the broken day chain is told and a
// rebuild asked for; the rebuild links the days again, says so, and a
// second rebuild changes nothing.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/stock/valuation.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"

namespace store_test {
namespace {

using namespace model;

enum class Damage { kItself, kTwoCycle, kOtherDay, kPastStore, kDayOfAnother, kAdjustmentLoop };
enum class Walk { kDayBook, kRenumber, kStockValue, kDeleteOnDay, kMoveOffDay, kDeleteAdjustment };

constexpr int kHung = 128 + SIGALRM;

class ChainTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.AllowMessage(61600);
    host.AllowMessage(1426);
    host.AllowMessage(1288);
    host.AllowMessage(1443, core::kIdYes);
    host.AllowMessage(1186, core::kIdNo);
    day1_ = Day(1, 3);
    day2_ = Day(1, 4);
    day3_ = Day(1, 6);
    for (int i = 0; i < 3; ++i) {
      CVoucher v = Pair(kVtJournal, day1_, b.expenses[i], b.cash, 10 + i);
      ASSERT_GE(a_[i] = Add(v), 0);
    }
    for (int i = 0; i < 2; ++i) {
      CVoucher v = Pair(kVtJournal, day2_, b.expenses[i], b.banks[0], 20 + i);
      ASSERT_GE(b_[i] = Add(v), 0);
    }
    const int party = b.customers[0];
    CVoucher sale = Trade(kVtSales, day3_, party, b.items[0], -4, 25);
    sale.hdr.flags |= kVfCreateOsb;
    ASSERT_GE(bill_ = Add(sale), 0);
    for (int i = 0; i < 2; ++i) {
      CVoucher receipt = Pair(kVtReceipt, day3_, b.banks[0], party, 30);
      receipt.hdr.party = party;
      OsbSplit adj;
      adj.amt = -30;
      adj.bill = bill_;
      receipt.osbSplits[1].push_back(adj);
      ASSERT_GE(r_[i] = Add(receipt), 0);
    }
    pristine_ = Files();
  }

  // The adjustment record of receipt `i`.
  int32_t AdjustmentOf(int i) {
    CVoucher v(0);
    EXPECT_EQ(VouList().Read(r_[i], v, kVpAll), 1);
    return v.lines[1].firstOsb;
  }

  void Spoil(Damage d) {
    core::WriteSection section(core::SectionId::kModifyVoucher);
    ASSERT_TRUE(section.held());
    switch (d) {
      case Damage::kItself: ASSERT_EQ(VouList().SetNext(a_[0], a_[0]), 1); break;
      case Damage::kTwoCycle: ASSERT_EQ(VouList().SetNext(a_[2], a_[1]), 1); break;
      case Damage::kOtherDay: ASSERT_EQ(VouList().SetNext(a_[1], b_[0]), 1); break;
      case Damage::kPastStore: ASSERT_EQ(VouList().SetNext(a_[1], VouList().VouCount() + 40), 1); break;
      case Damage::kDayOfAnother: {
        DayRec first;
        ASSERT_EQ(VouList().PeekDay(DayNumber(day1_), first), 1);
        ASSERT_EQ(VouList().PutDay(first, day2_), 1);
        break;
      }
      case Damage::kAdjustmentLoop: {
        // The bill's chain: the later receipt's record, then the earlier's;
        // the earlier's now leads back to the head.
        const int32_t head = AdjustmentOf(1), tail = AdjustmentOf(0);
        ASSERT_EQ(VouList().SetOsbNext(tail, head), 1);
        break;
      }
    }
    section.End();
  }

  int RunWalk(Walk w) {
    switch (w) {
      case Walk::kDayBook: {
        VouIter it;
        CVoucher v(0);
        VouList().IterStart(it, {0, core::MakeDate(core::Company().hdr.booksCount - 1, 30)}, -1, -1, kVpAll,
                            kViWithCanceled | kViWithNoPost);
        while (VouList().IterNext(it, v)) VouList().FreeParts(v);
        return 0;
      }
      case Walk::kRenumber: VouList().Renumber(); return 0;
      case Walk::kStockValue:
        AccList().ValueStock(kStockFifo, core::MakeDate(core::Company().hdr.booksCount - 1, 30), 0, -1, nullptr);
        return 0;
      case Walk::kDeleteOnDay: VouList().Delete(a_[2]); return 0;
      case Walk::kMoveOffDay: {
        CVoucher v(0);
        if (!VouList().Read(a_[2], v, kVpAll)) return 3;
        v.hdr.date = day3_;
        VouList().Modify(a_[2], v);
        return 0;
      }
      case Walk::kDeleteAdjustment: VouList().Delete(r_[0]); return 0;
    }
    return 2;
  }

  // Every live voucher by the day walk, in walk order; `ended` false when
  // the walk stopped early or met a voucher twice.
  std::vector<int32_t> DayWalk(bool& ended) {
    std::vector<int32_t> ids;
    std::set<int32_t> met;
    VouIter it;
    CVoucher v(0);
    VouList().IterStart(it, {0, core::MakeDate(core::Company().hdr.booksCount - 1, 30)}, -1, -1, kVpHeader,
                        kViWithCanceled | kViWithNoPost);
    ended = true;
    while (VouList().IterNext(it, v)) {
      if (!met.insert(it.lastId).second || ids.size() > 1000) {
        ended = false;
        break;
      }
      ids.push_back(it.lastId);
    }
    return ids;
  }

  // The company folder as `files` hold it; files made since (the journal
  // of another process's commits, a rebuild request) go.
  void PutBack(const std::map<std::string, std::vector<uint8_t>>& files) {
    static const std::set<std::string> locks = {"sync", "access", "commits", "exUser", "company"};
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      if (!files.count(name) && !locks.count(name)) plat::RemoveFile(plat::JoinPath(Folder(), name));
    for (const auto& [name, bytes] : files)
      testing_support::WriteFileBytes(plat::JoinPath(Folder(), name), std::string(bytes.begin(), bytes.end()));
    core::Global().ClearRebuild();
  }

  std::map<std::string, std::vector<uint8_t>> Files() {
    static const std::set<std::string> skip = {"rebuild.log", "sync", "access", "commits", "exUser", "journal",
                                                "company"};
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      if (!skip.count(name)) files[name] = FileBytes(name);
    return files;
  }

  void WalkEachDamage(Walk walk, bool tells, const std::vector<Damage>& damages);
  static const char* NameOf(Damage d) {
    switch (d) {
      case Damage::kItself: return "next is itself";
      case Damage::kTwoCycle: return "two vouchers name each other";
      case Damage::kOtherDay: return "next into another day's chain";
      case Damage::kPastStore: return "next past the store";
      case Damage::kDayOfAnother: return "a day given another day's chain";
      case Damage::kAdjustmentLoop: return "a bill's adjustment chain loops";
    }
    return "";
  }

  std::map<std::string, std::vector<uint8_t>> pristine_;  // the company as SetUp made it
  int32_t day1_ = 0, day2_ = 0, day3_ = 0;
  int32_t a_[3] = {}, b_[2] = {}, r_[2] = {}, bill_ = -1;
};

// Each damage of the table, then `walk` in a child process that an alarm
// ends should the walk hang; `tells`: the walk meets the break and tells it.
void ChainTest::WalkEachDamage(Walk walk, bool tells, const std::vector<Damage>& damages) {
  const std::map<std::string, std::vector<uint8_t>>& pristine = pristine_;
  core::Company().Close(0);
  for (const Damage damage : damages) {
    SCOPED_TRACE(NameOf(damage));
    PutBack(pristine);
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    Spoil(damage);
    const size_t told = host.MessageIds().size();
    testing_support::Peer child([&](testing_support::Peer&) {
      alarm(20);  // a walk that does not end is ended here
      const int result = RunWalk(walk);
      const auto ids = host.MessageIds();
      const bool sawBreak = std::count(ids.begin() + std::ptrdiff_t(told), ids.end(), 61600) == 1;
      if (tells && (!sawBreak || !core::Global().RebuildPending())) return 10;
      return result;
    });
    ASSERT_TRUE(child.Started());
    const int status = child.Finish();
    EXPECT_NE(status, kHung) << "the walk did not end";
    EXPECT_EQ(status, 0);
    core::Company().Close(0);
  }
}

const std::vector<Damage> kDayDamages = {Damage::kItself, Damage::kTwoCycle, Damage::kOtherDay, Damage::kPastStore,
                                         Damage::kDayOfAnother};

TEST_F(ChainTest, ALoopingChainHungTheDayBook) { WalkEachDamage(Walk::kDayBook, true, kDayDamages); }

TEST_F(ChainTest, ALoopingChainHungRenumberVouchers) { WalkEachDamage(Walk::kRenumber, true, kDayDamages); }

TEST_F(ChainTest, ALoopingChainHungTheClosingStockValuation) {
  WalkEachDamage(Walk::kStockValue, true, kDayDamages);
}

// Taking a voucher out of its day walks the chain to its predecessor.
TEST_F(ChainTest, ALoopingChainHungTheDeleteOrMoveOfAVoucherOfTheDay) {
  WalkEachDamage(Walk::kDeleteOnDay, false, kDayDamages);
  WalkEachDamage(Walk::kMoveOffDay, false, {Damage::kItself, Damage::kTwoCycle, Damage::kPastStore});
}

// Taking an adjustment out of its bill walks the bill's chain.
TEST_F(ChainTest, ALoopingAdjustmentChainHungTheDeleteOfAnAdjustment) {
  WalkEachDamage(Walk::kDeleteAdjustment, false, {Damage::kAdjustmentLoop});
  WalkEachDamage(Walk::kDayBook, false, {Damage::kAdjustmentLoop});
}

TEST_F(ChainTest, TheRebuildLinksBrokenDaysAgainAndSaysSo) {
  const std::map<std::string, std::vector<uint8_t>>& pristine = pristine_;
  core::Company().Close(0);
  for (const Damage damage : kDayDamages) {
    SCOPED_TRACE(NameOf(damage));
    PutBack(pristine);
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    Spoil(damage);
    host.ExpectNotes(true);  // the rebuild shows its log
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_GE(core::Company().RebuildProblems(), 1);
    const std::string log = testing_support::ReadFileBytes(plat::JoinPath(Folder(), "rebuild.log"));
    EXPECT_NE(log.find("linked wrongly"), std::string::npos) << log;
    bool ended = false;
    const std::vector<int32_t> walked = DayWalk(ended);
    EXPECT_TRUE(ended);
    // Every voucher once, by date and within a day by id.
    const std::vector<int32_t> expected = {a_[0], a_[1], a_[2], b_[0], b_[1], bill_, r_[0], r_[1]};
    EXPECT_EQ(walked, expected);
    const auto once = Files();
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    EXPECT_TRUE(Files() == once) << "a second rebuild changed the files";
    core::Company().Close(0);
  }
}

// Another computer moves the second voucher of a day to a later day while
// this one walks that day: the walk met a voucher of another day and ended
// without a word, the Day Book short of vouchers. It now ends saying the
// day was changed on another computer; nothing is broken, so no rebuild.
TEST_F(ChainTest, ADayChangedOnAnotherComputerDuringTheWalkEndedItSilently) {
  core::Sync().GoNetwork();
  VouIter it;
  CVoucher v(0);
  VouList().IterStart(it, {0, core::MakeDate(core::Company().hdr.booksCount - 1, 30)}, -1, -1, kVpAll,
                      kViWithCanceled | kViWithNoPost);
  ASSERT_EQ(VouList().IterNext(it, v), 1);
  EXPECT_EQ(it.lastId, a_[0]);
  VouList().FreeParts(v);
  const int32_t moved = a_[1], to = day3_;
  const int status = InAnotherProcess(b.folder, [moved, to] {
    core::WriteSection section(core::SectionId::kModifyVoucher);
    if (!section.held()) return false;
    CVoucher w(0);
    if (VouList().Read(moved, w, kVpAll) != 1) return false;
    w.hdr.date = to;
    const bool done = VouList().Modify(moved, w) != 0;
    return section.End() && done;
  });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;
  host.ExpectMessage(61603);
  const size_t told = host.MessageIds().size();
  int more = 0;
  while (VouList().IterNext(it, v) && more < 100) {
    ++more;
    VouList().FreeParts(v);
  }
  EXPECT_EQ(more, 0) << "the walk ends at the changed day";
  const auto ids = host.MessageIds();
  EXPECT_EQ(std::vector<int>(ids.begin() + std::ptrdiff_t(told), ids.end()), std::vector<int>{61603});
  EXPECT_NE(host.seen().back().text.find(core::DateText(day1_)), std::string::npos) << host.seen().back().text;
  EXPECT_FALSE(core::Global().RebuildPending()) << "a sound chain asks no rebuild";
}

}  // namespace
}  // namespace store_test
