// Record files under real crashes: a child process rewrites, appends to and
// cuts a table in a loop and is killed (SIGKILL) at random moments. After
// each kill the table must open, recover and hold exactly one generation's
// content: the rewrite's records followed by whole appended records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "core/store/recfile.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"

using namespace testing_support;

namespace {

constexpr int32_t kRec = 64;
constexpr int32_t kMaxAppends = 4;

// Record `index` of generation `gen`, whose rewrite wrote `n` records. The
// rest of the record is a pattern of all three, so a torn record shows.
std::vector<uint8_t> MakeRec(int32_t gen, int32_t index, int32_t n) {
  std::vector<uint8_t> r(kRec);
  plat::PutI32(r.data(), 0, gen);
  plat::PutI32(r.data(), 4, index);
  plat::PutI32(r.data(), 8, n);
  for (int32_t i = 12; i < kRec; ++i) r[size_t(i)] = uint8_t(gen * 31 + index * 7 + n + i);
  return r;
}

int32_t RewriteLength(int32_t gen) { return 3 + gen % 9; }

// The child's work, until it is killed: each generation rewrites the table,
// appends a few records, and every third generation cuts the appends off.
[[noreturn]] void WriterLoop() {
  core::CRecFile t("crash", kRec);
  if (!t.Open()) _exit(2);
  int32_t gen = 0;
  if (t.GetCount() > 0) {
    std::vector<uint8_t> r(kRec);
    if (!t.Get(r.data(), 0, 0)) _exit(3);
    gen = plat::GetI32(r.data(), 0);
  }
  for (;;) {
    ++gen;
    const int32_t n = RewriteLength(gen);
    if (!t.BeginRewrite()) _exit(4);
    for (int32_t i = 0; i < n; ++i) {
      if (!t.Put(MakeRec(gen, i, n).data(), i, 0)) _exit(5);
    }
    if (!t.EndRewrite()) _exit(6);
    if (!t.Open()) _exit(7);
    const int32_t appends = gen % (kMaxAppends + 1);
    for (int32_t j = 0; j < appends; ++j) {
      if (!t.Put(MakeRec(gen, n + j, n).data(), n + j, 0)) _exit(8);
    }
    if (gen % 3 == 0 && appends > 0) {
      if (!t.Truncate(n)) _exit(9);
      if (!t.Open()) _exit(10);
    }
  }
}

class RecFileCrash : public CompanyDirTest {};

TEST_F(RecFileCrash, KilledWriterLeavesOldOrNewContentNeverAMix) {
  {
    core::CRecFile t("crash", kRec);
    ASSERT_EQ(t.Create(), 1);
  }
  std::mt19937 rng(20261214);
  // Kills come 0.2 to 20 ms after the writer starts. On a loaded machine (the
  // sanitizers, other tests syncing in parallel) a writer may finish no
  // generation that soon: each kill that saw no progress lengthens the
  // longest delay, and such a machine gets up to 30 s instead of 6.
  int maxDelayUs = 20000;
  const auto start = std::chrono::steady_clock::now();
  int kills = 0, duringCommit = 0, duringPrepare = 0;
  int32_t lastGen = 0;

  for (;;) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (kills >= 300 && duringCommit >= 5) break;
    if (elapsed > std::chrono::seconds(6) && duringCommit > 0 && lastGen > 1) break;
    if (elapsed > std::chrono::seconds(30)) break;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriterLoop();
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, maxDelayUs)(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ++kills;

    std::string flag = plat::FileExists(Path("crash.$$_")) ? ReadFileBytes(Path("crash.$$_")) : "";
    if (flag == "\xFF") ++duringCommit;
    if (flag == std::string(1, '\0')) ++duringPrepare;

    core::CRecFile t("crash", kRec);
    ASSERT_EQ(t.Open(), 1) << "kill " << kills;
    ASSERT_EQ(t.IsSizeWhole(), 1) << "kill " << kills;
    const int32_t count = t.GetCount();
    EXPECT_EQ(ReadFileBytes(Path("crash.ctr")), CounterBytes(count)) << "kill " << kills;
    for (const char* f : {"crash.$$_", "crash.$$$", "crash.$tr"})
      EXPECT_FALSE(plat::FileExists(Path(f))) << f << " after kill " << kills;

    if (count > 0) {
      std::vector<uint8_t> r(kRec);
      ASSERT_EQ(t.Get(r.data(), 0, 0), 1);
      const int32_t gen = plat::GetI32(r.data(), 0);
      const int32_t n = RewriteLength(gen);
      ASSERT_GE(gen, lastGen) << "an older generation came back after kill " << kills;
      ASSERT_GE(count, n) << "generation " << gen << " is missing records";
      ASSERT_LE(count, n + kMaxAppends) << "generation " << gen;
      for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(t.Get(r.data(), i, 0), 1);
        ASSERT_EQ(r, MakeRec(gen, i, n)) << "record " << i << " of generation " << gen << " after kill " << kills;
      }
      if (gen == lastGen) maxDelayUs = std::min(maxDelayUs * 3 / 2, 1000000);
      lastGen = gen;
    } else {
      maxDelayUs = std::min(maxDelayUs * 3 / 2, 1000000);
    }
    t.Close();
    core::Global().ClearRebuild();  // a kill between counter and record asks for one
  }
  std::printf("kills: %d, inside a commit: %d, while preparing: %d, generations: %d\n", kills, duringCommit,
              duringPrepare, lastGen);
  EXPECT_GT(duringCommit, 0) << "no kill landed inside a commit; the test proves nothing";
  EXPECT_GT(lastGen, 1);
}

}  // namespace
