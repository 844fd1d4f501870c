// A disk that refuses writes in the middle of a bulk save: the saving pass
// stops at the first refusal instead of writing every later voucher in part
// (each of which the rebuild may keep while its row stays in the list to be
// saved again), and every row not saved stays.
#include "core/host/msgbox.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/support/file_size_limit.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry_test {
namespace {

using testing_support::FileSizeLimit;

TEST_F(BulkTest, SavingPassWentOnWritingAfterTheDiskRefusedAWrite) {
  ASSERT_EQ(model::VouList().VouCount(), 0) << "the limit below assumes an empty voucher list";
  constexpr int kRows = 10;
  vouentry::BulkSaver saver(kRows, [&](int row, model::CVoucher& v) {
    v.hdr.type = model::kVtPayment;
    v.hdr.date = Date(1 + row);
    vouentry::SetMulVouLines(model::kVtPayment, b.expenses[0], b.banks[0], 100 + row, v);
  });
  ASSERT_EQ(saver.Trial(), 0);
  // The refusal is kept for the row and told after the section, in the
  // summary of refused rows: no message opens while the others wait.
  std::vector<char> saved;
  int stored = -1;
  {
    // Room for three voucher headers; the postings' files are larger, so
    // the first voucher's posting already comes up short.
    FileSizeLimit limit(3 * 168 + 50);
    stored = saver.Save(core::SectionId::kBulkVouchers, saved);
  }
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), 1), 0) << "no row counts as saved";
  EXPECT_LE(model::VouList().VouCount(), 1) << "vouchers written after the refusal";
  EXPECT_TRUE(core::Global().RebuildPending());
  ASSERT_FALSE(saver.Reasons().empty());
  EXPECT_NE(saver.Reasons()[0].find(core::FormatMsgId(61253)), std::string::npos) << saver.Reasons()[0];
}

}  // namespace
}  // namespace vouentry_test
