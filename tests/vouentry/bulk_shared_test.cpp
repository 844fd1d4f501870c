// Two processes saving batches into one company at once: every voucher of
// both lands, the balances move by both batches, and each process's
// deferred print and after-add calls see its own vouchers only, once each,
// after its change section.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "core/store/sync.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry_test {
namespace {

constexpr int kRows = 60;

// A Payment of base + row from the bank to the expense, on a day of the year.
void BuildPayment(const bookgen::Books& books, double base, int row, model::CVoucher& v) {
  v.hdr.type = model::kVtPayment;
  v.hdr.date = core::MakeDate(books.firstMonth + row % 12, 1 + row % 28);
  vouentry::SetMulVouLines(model::kVtPayment, books.expenses[0], books.banks[0], base + row, v);
}

// The child's exit code: 0 when its batch was saved whole and its hooks saw
// exactly its own amounts outside any section.
int SaveBatch(const std::string& folder, const bookgen::Books& books, double base) {
  try {
    if (!core::Company().Open(folder)) return 2;
    std::multiset<double> printed, after;
    bool inSection = false;
    model::VouList().hooks.printOnSave = [&](model::CVoucher& v, int32_t) {
      inSection |= core::Sync().WriteDepth() != 0;
      printed.insert(v.lines[1].amt);
    };
    model::VouList().hooks.afterAdd = [&](model::CVoucher& v, int32_t) {
      inSection |= core::Sync().WriteDepth() != 0;
      after.insert(v.lines[1].amt);
    };
    vouentry::BulkSaver saver(kRows, [&](int row, model::CVoucher& v) { BuildPayment(books, base, row, v); });
    if (saver.Trial() != 0) return 3;
    std::vector<char> saved;
    if (saver.Save(core::SectionId::kBulkVouchers, saved) != kRows) return 4;
    std::multiset<double> own;
    for (int row = 0; row < kRows; ++row) own.insert(base + row);
    if (printed != own || after != own) return 5;
    if (inSection) return 6;
    core::Company().Close(0);
    return 0;
  } catch (...) {
    return 7;
  }
}

TEST_F(BulkTest, TwoProcessesSavingBatchesAtOnceLoseNothing) {
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  const int32_t before = model::VouList().VouCount();
  const double bankBefore = YearBalance(b.banks[0]), expenseBefore = YearBalance(b.expenses[0]);
  core::Company().Close(0);
  const double bases[] = {1000, 5000};
  std::vector<pid_t> children;
  for (double base : bases) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(SaveBatch(b.folder, b, base));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  ASSERT_EQ(model::VouList().VouCount(), before + 2 * kRows);
  std::multiset<double> stored, want;
  for (int32_t id = before; id < before + 2 * kRows; ++id) stored.insert(Read(id).lines[1].amt);
  double total = 0;
  for (double base : bases)
    for (int row = 0; row < kRows; ++row) {
      want.insert(base + row);
      total += base + row;
    }
  EXPECT_EQ(stored, want);
  EXPECT_NEAR(YearBalance(b.banks[0]), bankBefore - total, 0.001);
  EXPECT_NEAR(YearBalance(b.expenses[0]), expenseBefore + total, 0.001);
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

// The bulk entry's door: a row whose debit line names a service head (a
// master of another kind than an account line asks) is counted as refused
// by the trial and not saved; the other rows are.
TEST_F(BulkTest, ARowNamingAMasterOfAnotherKindIsRefusedAndNotSaved) {
  const int head = bookgen::AddLedgerAccount("Bulk Repairs", model::kGrpService);
  ASSERT_GE(head, 0);
  vouentry::BulkSaver saver(4, [&](int row, model::CVoucher& v) {
    v.hdr.type = model::kVtPayment;
    v.hdr.date = core::MakeDate(b.firstMonth, 3);
    vouentry::SetMulVouLines(model::kVtPayment, row % 2 ? head : b.expenses[0], b.banks[0], 10 + row, v);
  });
  EXPECT_EQ(saver.Trial(), 2);
  const int32_t count = model::VouList().VouCount();
  std::vector<char> saved;
  EXPECT_EQ(saver.Save(core::SectionId::kBulkVouchers, saved), 2);
  EXPECT_EQ(saved, (std::vector<char>{1, 0, 1, 0}));
  EXPECT_EQ(model::VouList().VouCount(), count + 2);
  EXPECT_EQ(model::AccList().GetPostingCount(head), 0) << "nothing posted on the service head";
}

}  // namespace
}  // namespace vouentry_test
