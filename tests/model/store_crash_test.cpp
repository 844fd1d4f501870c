// Crash test of the voucher store: a child process adds, modifies and
// deletes vouchers, each change in its own change section, and is killed
// with SIGKILL at a random moment, again and again. Each time the next open
// sees the interrupted change and rebuilds the books; they balance, every
// completed voucher is present and every completed delete gone, and the
// balances, stock and the bill and document lists agree with the vouchers.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <thread>

#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_derived.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

int OpenBooks(const std::string& folder) { return core::Company().Open(folder); }

// What the child reports after each change it completed.
struct Done {
  int32_t op;  // kReady (the company is open), kAdded, kModified, kDeleting (about to), kDeleted
  int32_t id;
};
enum { kReady = 0, kAdded = 1, kModified = 2, kDeleting = 3, kDeleted = 4 };

// Vouchers the child may delete: no bill or document that others name.
bool Deletable(const VouHdr& h) {
  return h.type == kVtJournal || h.type == kVtContra || h.type == kVtReceipt || h.type == kVtPayment;
}

// The child: opens the company and adds, modifies and deletes vouchers
// until it is killed, reporting each completed change on `fd`.
[[noreturn]] void ChangeForever(const std::string& folder, bookgen::Books books, uint32_t seed, int fd) {
  try {
    if (!OpenBooks(folder)) _exit(2);
    const Done ready{kReady, -1};
    if (write(fd, &ready, sizeof ready) != sizeof ready) _exit(4);
    bookgen::VouGen gen(books, seed);
    CVoucher v(0);
    for (int n = 0; n < 100000; ++n) {
      const int r = gen.Pick(10);
      const int32_t count = VouList().VouCount();
      Done done{kAdded, -1};
      if (r < 7 || count < 5) {
        gen.Next(v);
        if (!VouList().Add(v, {.skipAfterHook = true})) _exit(3);
        done.id = VouList().VouCount() - 1;
        gen.Added(v, done.id);
        gen.Prune();
      } else if (r < 9) {
        const int32_t id = gen.Pick(count);
        if (!VouList().Read(id, v, kVpAll)) continue;
        v.hdr.date = gen.Date();
        if (Deletable(v.hdr)) {
          for (int l = 0; l < v.hdr.cASplit; ++l) v.lines[l].amt *= 2;
          for (int l = 0; l < v.hdr.cASplit; ++l)
            for (OsbSplit& a : v.osbSplits[l]) a.amt *= 2;
          v.hdr.amtParty *= 2;
          if (v.hdr.type == kVtJournal) v.hdr.flags ^= kVfCanceled;
        }
        // An edit the store refuses as it would leave an adjusted bill
        // below, away from or after its adjustments is no fault of the store.
        CVoucher stored(0);
        const bool refused = VouList().Read(id, stored, kVpAll) &&
                             VouList().Checks().AdjustedBillChange(id, stored, v) != VouBillChange::kNone;
        VouList().FreeParts(stored);
        if (!VouList().Modify(id, v)) {
          if (!refused) _exit(6);
          VouList().FreeParts(v);
          continue;
        }
        VouList().FreeParts(v);
        done = {kModified, id};
      } else {
        const int32_t id = gen.Pick(count);
        VouHdr h;
        if (!VouList().GetHdr(id, h) || (h.flags & kVfDeleted) || !Deletable(h)) continue;
        // Announced first: a kill between the delete and its report leaves
        // the voucher's fate open.
        const Done deleting{kDeleting, id};
        if (write(fd, &deleting, sizeof deleting) != sizeof deleting) _exit(4);
        if (!VouList().Delete(id)) continue;  // refused: others depend on it
        done = {kDeleted, id};
      }
      if (write(fd, &done, sizeof done) != sizeof done) _exit(4);
    }
  } catch (...) {
    _exit(5);
  }
  _exit(0);
}

bool PostsStock(const VouHdr& h) {
  const int32_t c = kVouType[h.type].classBits;
  return (c & kVcStock) || ((c & kVcStockIfFlag) && (h.flags & kVfPostItems));
}

TEST_F(StoreTest, KilledWritersLeaveBooksThatRebuildAndBalance) {
  const std::string folder = b.folder;
  core::Company().Close(0);
  // A writer killed between appending a voucher and linking it into its
  // day leaves a chain the rebuild links again and reports: its log may
  // be shown after any round.
  struct LogHost : testing_support::ScriptedHost {
    bool ShowNotes(const std::string&, std::string&, bool) override { return true; }
  } logs;
  logs.AllowMessage(1426);  // the open explains the rebuild after a stopped writer
  logs.AllowMessage(1288);  // or, killed between raising a counter and appending, the mismatch
  logs.AllowMessage(1443, core::kIdYes);  // and takes the company for itself
  logs.AllowMessage(1186, core::kIdNo);
  logs.AllowMessage(57638);  // a writer's delete of a bill others adjust
  logs.AllowMessage(model::VouChecks::kMsgEditAdjusted);  // or an edit leaving it below its adjustments
  std::mt19937 rng(77);
  std::set<int32_t> completed, deleted;
  int changes = 0;
  int rebuilds = 0;
  // Ten rounds, more while too few changes were made or no kill fell inside
  // a change section, never more than 40. Bounded by rounds, not by time, so
  // that a busy machine makes the same kills, only slower.
  auto enough = [&](int round) { return round >= 10 && changes > 20 && rebuilds > 0; };
  for (int round = 0; round < 40 && !enough(round); ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChangeForever(folder, b, uint32_t(round + 1), fds[1]);
    }
    close(fds[1]);
    auto take = [&](const Done& done) {
      if (done.op != kDeleting) ++changes;
      if (done.op == kAdded) completed.insert(done.id);
      if (done.op == kDeleting) completed.erase(done.id);  // back when refused: not checked again
      if (done.op == kDeleted) deleted.insert(done.id);
    };
    // The kill falls a random while after the child's first change (the open
    // and each change are slow under the sanitizers and on a busy machine),
    // so that each round has changes to interrupt whatever the load.
    Done ready{-1, -1};
    const bool opened = read(fds[0], &ready, sizeof ready) == sizeof ready && ready.op == kReady;
    if (opened) {
      pollfd first{fds[0], POLLIN, 0};
      Done done;
      if (poll(&first, 1, 30000) == 1 && read(fds[0], &done, sizeof done) == sizeof done) take(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 120));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(opened && WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    Done done;
    while (read(fds[0], &done, sizeof done) == sizeof done) take(done);
    close(fds[0]);

    const std::string log = plat::JoinPath(data / folder, "rebuild.log");
    plat::RemoveFile(log);
    ASSERT_EQ(OpenBooks(folder), 1);
    if (plat::FileExists(log)) ++rebuilds;

    // Every completed voucher is there.
    CVoucher v(0);
    for (int32_t id : completed) ASSERT_EQ(VouList().Read(id, v, kVpHeader), 1) << id;
    for (int32_t id : deleted) EXPECT_EQ(VouList().Read(id, v, kVpHeader), 0) << id;
    // The trial balance totals zero; stock is the sum of the posted item lines.
    AccList().PostVoucher(core::MakeDate(core::Company().hdr.booksCount - 1, 1));
    double total = 0;
    std::map<int, double> stock;
    for (int r = 0; r < AccList().GetRecCount(); ++r) {
      if (!AccList().IsLive(r)) continue;
      if (AccList().GetKind(r) == kKindItem)
        stock[r] = AccList().GetBal(r, -1);
      else
        total += AccList().GetBal(r, -1);
    }
    EXPECT_EQ(total, 0);
    std::map<int, double> lines;
    VouIter it;
    VouList().IterStart(it, {0, core::MakeDate(core::Company().hdr.booksCount - 1, 31)}, -1, -1, kVpItems, 0);
    while (VouList().IterNext(it, v))
      if (PostsStock(v.hdr))
        for (int n = 0; n < v.hdr.cISplit; ++n) lines[v.items[n].item] += v.items[n].qty;
    for (const auto& [item, qty] : stock) EXPECT_EQ(qty, lines[item]) << "item " << item;
    CheckAgainstVouchers("after the kill");
    core::Company().Close(0);
    if (HasFailure()) break;
  }
  RecordProperty("changes", changes);
  RecordProperty("rebuilds", rebuilds);
  EXPECT_GT(changes, 20);
  EXPECT_GT(rebuilds, 0) << "no kill fell inside a change section";
  ASSERT_EQ(OpenBooks(folder), 1);
}

}  // namespace
}  // namespace store_test
