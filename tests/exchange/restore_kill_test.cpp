// A restore killed at random points: the data root always holds a complete
// company, the one before or the one restored, that opens and balances.
// Also the safety archive around an import, on a real company.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/support/first_button_host.h"

namespace bkup_test {
namespace {

// Answers every question with its first button, for child processes.
using QuietHost = testing_support::FirstButtonHost;

class RealCompanyTest : public BkupTest {
 protected:
  void SetUp() override {
    BkupTest::SetUp();
    core::Global().SetProgramPath(dir.path());
    bookgen::Books books;
    ASSERT_EQ(bookgen::MakeCompany(data, 24, 6, books), 1);
    AddVouchers(books, 120, 7);
    core::Company().Close(0);
    ASSERT_TRUE(plat::RenameFile(data + "/" + books.folder, data + "/ABCDE.cmp"));
    ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
    oldCount = 120;
    // The company moves on after its backup.
    ASSERT_EQ(core::Company().Open("ABCDE.cmp"), 1);
    books.firstMonth = core::Company().hdr.firstMonth;
    AddVouchers(books, 80, 11);
    core::Company().Close(0);
    newCount = 200;
    // The newer company's own backup, on a second drive.
    newDrive = dir / "drive2";
    plat::MakePath(exchange::CBkup::BackupDest(newDrive));
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(newDrive), data + "/ABCDE.cmp", "ABCDE", "ABCDE.cmp", 1), 1);
    ui.archive = "ABCDE.bku";
  }
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    BkupTest::TearDown();
  }
  static void AddVouchers(bookgen::Books& books, int n, uint32_t seed) {
    bookgen::VouGen gen(books, seed);
    model::CVoucher v(0);
    int added = 0;
    while (added < n) {
      gen.Next(v);
      if (!model::VouList().Add(v, {.skipAfterHook = true})) continue;
      gen.Added(v, model::VouList().VouCount() - 1);
      ++added;
    }
  }
  // Opens ABCDE.cmp; its voucher count, or -1 when it does not open or its
  // balances do not sum to zero.
  int OpenAndBalance() {
    if (!core::CCompany::CheckHdrFile(data, "ABCDE.cmp")) return -1;
    if (!core::Company().Open("ABCDE.cmp")) return -1;
    model::CAccList& acc = model::AccList();
    const int32_t yearEnd = core::MakeDate(core::Company().hdr.firstMonth + 11, 31);
    double total = 0, turnover = 0;
    for (int r = 0; r < acc.GetRecCount(); ++r) {
      if (!acc.IsLive(r) || acc.GetKind(r) != model::kKindAccount) continue;
      total += acc.GetBal(r, yearEnd);
      turnover += std::fabs(acc.GetBal(r, yearEnd));
    }
    const int count = model::VouList().VouCount();
    core::Company().Close(0);
    return std::fabs(total) < 0.001 && turnover > 0 ? count : -1;
  }
  // Runs the restore in a child; kills it after `delay` unless negative.
  int RestoreInChild(const std::string& from, std::chrono::microseconds delay) {
    ui.drive = from;
    pid_t pid = fork();
    if (pid == 0) {
      QuietHost quiet;
      core::SetHost(&quiet);
      _exit(bkup.Restore() == 1 ? 0 : 1);
    }
    if (delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  int oldCount = 0, newCount = 0;
  std::string newDrive;
};

TEST_F(RealCompanyTest, KilledRestoreAlwaysLeavesACompleteCompany) {
  const auto never = std::chrono::microseconds(-1);
  ASSERT_EQ(OpenAndBalance(), newCount);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RestoreInChild(drive, never), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(OpenAndBalance(), oldCount);

  // The newer company as its own restore leaves it, kept aside: every round
  // starts from a copy of it (a copy is a fraction of a restore's syncs).
  ASSERT_EQ(RestoreInChild(newDrive, never), 0);
  ASSERT_EQ(OpenAndBalance(), newCount);
  const std::filesystem::path live = data + "/ABCDE.cmp", newer = dir / "newer.cmp";
  std::filesystem::copy(live, newer, std::filesystem::copy_options::recursive);

  std::mt19937 rng(20261214);
  // Up to half as long again: some rounds end before the kill arrives. A
  // busy machine can make later restores slower or faster than the first:
  // after eight rounds that all landed on one side, the range widens or
  // narrows until a kill lands on the other.
  long longest = whole.count() * 3 / 2;
  int restored = 0, untouched = 0;
  // Eight kills, more until they have landed on both sides of the swap, at
  // most 24.
  for (int round = 0; round < 24 && !(round >= 8 && restored > 0 && untouched > 0); ++round) {
    // Every round starts from the newer company (checked once above, before
    // it was kept aside) and restores the older one.
    std::filesystem::remove_all(live);
    std::filesystem::copy(newer, live, std::filesystem::copy_options::recursive);
    if (round >= 8 && restored == 0) longest *= 2;
    if (round >= 8 && untouched == 0) longest /= 2;
    const int status =
        RestoreInChild(drive, std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest)(rng)));
    const int got = OpenAndBalance();
    ASSERT_TRUE(got == oldCount || got == newCount) << "round " << round << " status " << status << " count " << got;
    (got == oldCount ? restored : untouched)++;
  }
  // Kills landed on both sides of the swap.
  EXPECT_GT(restored, 0);
  EXPECT_GT(untouched, 0);
}

// Another process with the company open (as korvo holds it): the restore
// is refused with 57706 and the company stays byte for byte; once that
// process closes it, the restore goes ahead.
TEST_F(RealCompanyTest, ACompanyOpenInAnotherProcessIsNotReplaced) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    QuietHost quiet;
    core::SetHost(&quiet);
    char c = core::Company().Open("ABCDE.cmp") == 1 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    core::Company().Close(0);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::vector<std::pair<std::string, std::string>> before, after;
  Snapshot(data + "/ABCDE.cmp", "", before);
  host.ExpectMessage(57706);
  EXPECT_EQ(bkup.Restore(), 0);
  Snapshot(data + "/ABCDE.cmp", "", after);
  EXPECT_EQ(after, before);
  (void)!write(done[1], "x", 1);
  waitpid(pid, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  // The vouchers entered here since the backup are asked about first.
  host.ExpectMessage(61700, core::kIdYes);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(OpenAndBalance(), oldCount);
}

TEST_F(RealCompanyTest, SafetyRestorePutsTheWholeFolderBack) {
  ASSERT_EQ(core::Company().Open("ABCDE.cmp"), 1);
  ASSERT_EQ(bkup.SafetyBackup(), 1);
  EXPECT_TRUE(core::Company().isOpen);
  const std::string comp = data + "/ABCDE.cmp";
  EXPECT_TRUE(plat::FileExists(comp + "/ABCDE.bku"));
  testing_support::WriteFileBytes(comp + "/madebyimport", "left by a failed import");
  bookgen::Books books;
  ASSERT_EQ(bkup.SafetyRestore(), 1);
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_FALSE(plat::FileExists(comp + "/madebyimport"));
  EXPECT_FALSE(plat::FileExists(comp + "/ABCDE.bku"));
  EXPECT_EQ(model::VouList().VouCount(), newCount);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{"ABCDE.cmp"});
  ASSERT_EQ(bkup.SafetyBackup(), 1);
  EXPECT_EQ(bkup.SafetyDelete(), 1);
  EXPECT_FALSE(plat::FileExists(comp + "/ABCDE.bku"));
  core::Company().Close(0);
  EXPECT_EQ(OpenAndBalance(), newCount);
}

TEST_F(RealCompanyTest, SafetyRestoreWithoutAnArchiveReopensTheCompany) {
  ASSERT_EQ(core::Company().Open("ABCDE.cmp"), 1);
  plat::RemoveFile(data + "/ABCDE.cmp/ABCDE.bku");
  EXPECT_EQ(bkup.SafetyRestore(), 1);
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(model::VouList().VouCount(), newCount);
}

}  // namespace
}  // namespace bkup_test
