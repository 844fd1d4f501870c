// Writes the disk refuses during Add, Modify and Delete. A file-size limit
// (RLIMIT_FSIZE with SIGXFSZ ignored) makes every write that reaches past
// it come up short, as a full disk does; sweeping the limit over the
// company's file sizes stops each operation at a different write. Each time
// the operation reports failure, tells the person once, and leaves every
// file of the company as it was before the operation began: no rebuild is
// needed, and after the next open the voucher is as it was (a refused new
// voucher is not there). The postings' write-back cache is off here, so
// that posting writes happen inside the operation.

#include <algorithm>
#include <map>
#include <set>

#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/file_size_limit.h"

namespace store_test {
namespace {

using namespace model;

using testing_support::FileSizeLimit;

// What a voucher says, as compared before and after: date, lines, items, remark.
std::string Content(const CVoucher& v) {
  std::string s = std::to_string(v.hdr.date) + "/" + std::to_string(v.hdr.amtParty) + "/" + v.remark + "|";
  for (int n = 0; n < v.hdr.cASplit; ++n)
    s += std::to_string(v.lines[n].acc) + ":" + std::to_string(v.lines[n].amt) + ";";
  s += "|";
  for (int n = 0; n < v.hdr.cISplit; ++n)
    s += std::to_string(v.items[n].item) + ":" + std::to_string(v.items[n].qty) + ":" +
         std::to_string(v.items[n].amt) + ";";
  return s;
}

enum Op { kModifyInPlace, kModifyMovedGrown, kDelete, kAdd };

class WriteFailTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CVoucher sale = Trade(kVtSales, Day(1, 3), b.customers[0], b.items[0], -4, 25);
    sale.hdr.flags |= kVfCreateOsb;
    sale.remark = "four at 25";
    ASSERT_GE(sale_ = Add(sale), 0);
    CVoucher jv = Pair(kVtJournal, Day(1, 3), b.expenses[0], b.cash, 70);
    ASSERT_GE(journal_ = Add(jv), 0);
    CVoucher other = Pair(kVtJournal, Day(1, 4), b.expenses[0], b.banks[0], 5);
    ASSERT_GE(Add(other), 0);
    KeepPristine();
  }

  void TearDown() override {
    AccList().UseWriteBackCache(true);
    StoreTest::TearDown();
  }

  void Restore() { PutPristineBack(); }
  int OpenBooks() { return core::Company().Open(b.folder); }
  std::string Marker() const { return plat::JoinPath(Folder(), core::CCompany::kRebuildMarker); }

  // The changed version of a stored voucher that `op` writes.
  CVoucher Changed(Op op) {
    CVoucher v(0);
    if (op == kAdd) return Pair(kVtJournal, Day(1, 5), b.expenses[1], b.cash, 12.5);
    EXPECT_EQ(VouList().Read(op == kModifyMovedGrown ? journal_ : sale_, v, kVpAll), 1);
    if (op == kModifyInPlace) {
      // Same date, same number of lines: every run is rewritten where it is.
      v.items[0].qty = -6;
      v.items[0].amt = -150;
      v.lines[0].amt = 150;
      v.lines[1].amt = -150;
      v.hdr.amtParty = 150;
      v.remark = "six at 25";
    } else if (op == kModifyMovedGrown) {
      // Another day and a third line: the line run moves to the end of its file.
      v.hdr.date = Day(2, 9);
      v.lines[0].amt = 90;
      v.lines[1].amt = -60;
      bookgen::VouGen::Line(v, b.banks[1], -30);
    }
    return v;
  }

  // The trial balance totals zero and stock is the sum of the posted item lines.
  void ExpectBooksBalance() {
    AccList().PostVoucher(core::MakeDate(core::Company().hdr.booksCount - 1, 1));
    double total = 0;
    std::map<int, double> stock, lines;
    for (int r = 0; r < AccList().GetRecCount(); ++r) {
      if (!AccList().IsLive(r)) continue;
      if (AccList().GetKind(r) == kKindItem)
        stock[r] = AccList().GetBal(r, -1);
      else
        total += AccList().GetBal(r, -1);
    }
    EXPECT_EQ(total, 0);
    CVoucher v(0);
    VouIter it;
    VouList().IterStart(it, {0, core::MakeDate(core::Company().hdr.booksCount - 1, 31)}, -1, -1, kVpItems, 0);
    while (VouList().IterNext(it, v))
      if ((kVouType[v.hdr.type].classBits & kVcStock) || (v.hdr.flags & kVfPostItems)) {
        for (int n = 0; n < v.hdr.cISplit; ++n) lines[v.items[n].item] += v.items[n].qty;
      }
    for (const auto& [item, qty] : stock) EXPECT_EQ(qty, lines[item]) << "item " << item;
  }

  int32_t sale_ = -1, journal_ = -1;
};

TEST_F(WriteFailTest, RefusedWritesLeftTheVoucherHalfWrittenForARebuild) {
  struct Case {
    Op op;
    const char* name;
  };
  const Case cases[] = {{kModifyInPlace, "modify in place"},
                        {kModifyMovedGrown, "modify to another day with more lines"},
                        {kDelete, "delete"},
                        {kAdd, "add"}};
  host.AllowMessage(1426);  // the open explains the rebuild
  host.AllowMessage(1288);  // a counter left behind its file by a short append
  host.AllowMessage(61253);
  host.AllowMessage(61601);
  host.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  for (const Case& c : cases) {
    int failed = 0;
    // Limits below 64 bytes would refuse the small bookkeeping files too
    // (the section flag, the rebuild marker) that even a full disk rewrites.
    // The limits rise: once one refuses nothing, every higher one makes the
    // same writes and refuses nothing either, so the sweep stops there.
    bool refusedNothing = false;
    for (size_t limit : keptSizes_) {
      if (limit < 64) continue;
      if (refusedNothing) break;
      SCOPED_TRACE(std::string(c.name) + ", limit " + std::to_string(limit));
      Restore();
      ASSERT_EQ(OpenBooks(), 1);
      AccList().UseWriteBackCache(false);
      const int32_t id = c.op == kModifyInPlace || c.op == kDelete ? sale_ : c.op == kAdd ? -1 : journal_;
      CVoucher stored(0);
      if (id != -1) {
        ASSERT_EQ(VouList().Read(id, stored, kVpAll), 1);
      }
      CVoucher nv = Changed(c.op);
      const std::string before = id == -1 ? "" : Content(stored);
      const std::string after = c.op == kDelete ? "" : Content(nv);
      const int32_t count = VouList().VouCount();
      const std::map<std::string, std::vector<uint8_t>> filesBefore = FilesButLocks();
      const uint64_t refusedBefore = core::RefusedWriteCount();
      const size_t messagesBefore = host.MessageIds().size();
      int ok;
      {
        FileSizeLimit full(limit);
        ok = c.op == kDelete ? VouList().Delete(id, {.tell = true})
             : c.op == kAdd  ? VouList().Add(nv, {.skipAfterHook = true})
                             : VouList().Modify(id, nv);
      }
      AccList().UseWriteBackCache(true);
      const bool refused = core::RefusedWriteCount() != refusedBefore;
      refusedNothing = !refused;
      EXPECT_EQ(ok, refused ? 0 : 1);
      const auto ids = host.MessageIds();
      const auto told = std::count(ids.begin() + std::ptrdiff_t(messagesBefore), ids.end(), 61601);
      const auto toldRebuild = std::count(ids.begin() + std::ptrdiff_t(messagesBefore), ids.end(), 61253);
      EXPECT_FALSE(core::Global().RebuildPending());
      EXPECT_FALSE(plat::FileExists(Marker()));
      EXPECT_EQ(toldRebuild, 0);
      if (!ok) {
        ++failed;
        EXPECT_EQ(told, 1);
        // Every file of the company is as it was before the operation.
        ExpectFilesAsBefore(filesBefore);
      } else {
        EXPECT_EQ(told, 0);
      }

      // Nothing is left for the next open to rebuild.
      core::Company().Close(0);
      EXPECT_FALSE(plat::FileExists(Marker()));
      const std::string log = plat::JoinPath(Folder(), "rebuild.log");
      plat::RemoveFile(log);
      ASSERT_EQ(OpenBooks(), 1);
      EXPECT_FALSE(plat::FileExists(log));
      EXPECT_FALSE(plat::FileExists(Marker()));
      EXPECT_FALSE(core::Global().RebuildPending());

      ExpectBooksBalance();
      CVoucher now(0);
      if (c.op == kAdd) {
        const bool present = VouList().VouCount() > count && VouList().Read(count, now, kVpAll);
        EXPECT_EQ(present, ok != 0);
        if (present) {
          EXPECT_EQ(Content(now), after);
        }
      } else {
        const std::string got = VouList().Read(id, now, kVpAll) ? Content(now) : "";
        EXPECT_EQ(got, ok ? after : before);
      }
    }
    EXPECT_GT(failed, 0) << c.name << ": no limit refused a write";
  }
}

// A full disk: a write that would make a company file longer is refused;
// one within the file's length finds its blocks there and is made.
class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) {
    folder_ = folder + "/";
    plat::SetWriteFault(&Refuse);
  }
  ~FullDisk() { plat::SetWriteFault(nullptr); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  static bool Refuse(const plat::File& f, int64_t offset, size_t n) {
    return f.Path().compare(0, folder_.size(), folder_) == 0 && offset + int64_t(n) > f.Size();
  }
  static inline std::string folder_;
};

// Five vouchers refused in a row by a full disk were each told "may be
// saved only in part", and the next open's rebuild put every one of them
// in the books; the entry dialog, which offers a refused voucher again,
// stored another copy at each OK. Each is now told as not saved, none is
// there after the next open, and the one saved again with room back is
// there once.
TEST_F(WriteFailTest, VouchersRefusedByAFullDiskWereKeptByTheNextOpen) {
  host.AllowMessage(61601);
  Restore();
  ASSERT_EQ(OpenBooks(), 1);
  const int32_t count = VouList().VouCount();
  const int expense = b.expenses[1];
  const double balance = AccList().GetBal(expense, -1);
  const size_t messagesBefore = host.MessageIds().size();
  {
    FullDisk full(Folder());
    for (int i = 0; i < 5; ++i) {
      CVoucher v = Changed(kAdd);
      EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0) << "voucher " << i;
    }
  }
  const auto ids = host.MessageIds();
  EXPECT_EQ(std::count(ids.begin() + std::ptrdiff_t(messagesBefore), ids.end(), 61601), 5);
  EXPECT_EQ(std::count(ids.begin() + std::ptrdiff_t(messagesBefore), ids.end(), 61253), 0);
  EXPECT_EQ(VouList().VouCount(), count);
  EXPECT_FALSE(core::Global().RebuildPending());

  // Room again: the voucher saved once more is stored once.
  CVoucher again = Changed(kAdd);
  ASSERT_EQ(VouList().Add(again, {.skipAfterHook = true}), 1);
  core::Company().Close(0);
  const std::string log = plat::JoinPath(Folder(), "rebuild.log");
  plat::RemoveFile(log);
  ASSERT_EQ(OpenBooks(), 1);
  EXPECT_FALSE(plat::FileExists(log)) << "the open rebuilt";
  EXPECT_EQ(VouList().VouCount(), count + 1);
  EXPECT_EQ(AccList().GetBal(expense, -1), balance + 12.5);
  ExpectBooksBalance();
}

}  // namespace
}  // namespace store_test
