// Crash test of the voucher store: a child process adds vouchers, each in its
// own change section, and is killed with SIGKILL at a random moment, again
// and again. Each time the next open sees the interrupted change, rebuilds
// the books, and they balance with every completed voucher present.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <thread>

#include "model/accounts/acc.h"
#include "model/vouchers/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

int OpenBooks(const std::string& folder) { return core::Company().Open(folder, "", 0, 0, 0, 0, 0); }

// The child: opens the company and adds vouchers until it is killed,
// reporting each completed id on `fd`.
[[noreturn]] void AddForever(const std::string& folder, bookgen::Books books, uint32_t seed, int fd) {
  try {
    if (!OpenBooks(folder)) _exit(2);
    bookgen::VouGen gen(books, seed);
    CVoucher v(0);
    for (int n = 0; n < 100000; ++n) {
      gen.Next(v);
      if (!VouList().Add(v, 1, 0)) _exit(3);
      const int32_t id = VouList().VouCount() - 1;
      gen.Added(v, id);
      gen.Prune();
      if (write(fd, &id, sizeof id) != sizeof id) _exit(4);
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
  host.AllowMessage(1426);  // the open explains the rebuild after a stopped writer
  host.AllowMessage(1288);  // or, killed between raising a counter and appending, the mismatch
  host.AllowMessage(1443, core::kIdYes);  // and takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  std::mt19937 rng(77);
  std::set<int32_t> completed;
  int rebuilds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 40 && std::chrono::steady_clock::now() - start < std::chrono::seconds(12); ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      AddForever(folder, b, uint32_t(round + 1), fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 120));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    int32_t id;
    while (read(fds[0], &id, sizeof id) == sizeof id) completed.insert(id);
    close(fds[0]);

    const std::string log = plat::JoinPath(data / folder, "rebuild.log");
    plat::RemoveFile(log);
    ASSERT_EQ(OpenBooks(folder), 1);
    if (plat::FileExists(log)) ++rebuilds;

    // Every completed voucher is there.
    CVoucher v(0);
    for (int32_t done : completed) ASSERT_EQ(VouList().Read(done, v, kVpHeader), 1) << done;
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
    core::Company().Close(0);
  }
  RecordProperty("completed", int(completed.size()));
  RecordProperty("rebuilds", rebuilds);
  EXPECT_GT(completed.size(), 20u);
  EXPECT_GT(rebuilds, 0) << "no kill fell inside a change section";
  ASSERT_EQ(OpenBooks(folder), 1);
}

}  // namespace
}  // namespace store_test
