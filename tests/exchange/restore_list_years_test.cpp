// The restore list dates an archive without vouchers by its header: its last
// voucher date, never before the first day of its books. A damaged header's
// base year may be anything; the days compared are counted wide. Counted in
// 32 bits, a base year near 2^31-1 wraps between the books' first month and
// a later date, so the later date reads as the earlier one and the list
// shows the wrong one: a plain check of the date it takes, which the
// sanitizers alone caught before (as an overflow, not as a wrong date).
#include "exchange/restore_list.h"
#include "platform/sys/codec.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

// A base year whose days (years x 12 months x 32 days), counted in 32 bits,
// lie 128 below 2^31 at its first month: four months later they wrap.
constexpr int32_t kWrapsAtMonth4 = 2119521621;

class RestoreListYearsTest : public BkupTest {};

TEST_F(RestoreListYearsTest, ADamagedBaseYearNearTheLargestDatesTheArchiveByItsLaterDate) {
  const struct {
    const char* what;
    int32_t baseYear, firstMonth, lastVouDate;
    int32_t shown;  // the date the list takes for the archive
  } cases[] = {
      {"a base year whose days wrap: the last voucher after the books' start", kWrapsAtMonth4, 0, (4 << 8) | 9,
       (4 << 8) | 9},
      {"a base year whose days wrap: the last voucher before the books' start", kWrapsAtMonth4, 4, (0 << 8) | 5,
       4 << 8},
      {"the largest base year", 2147483647, 0, (4 << 8) | 9, (4 << 8) | 9},
      {"the largest base year, before the books' start", 2147483647, 4, (0 << 8) | 5, 4 << 8},
      {"a base year a date can show", 2005, 3, (1 << 8) | 2, 3 << 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string header = HeaderBytes("Damaged Traders", c.baseYear, 27, 0, c.lastVouDate);
    plat::PutI32(reinterpret_cast<uint8_t*>(header.data()), 308, c.firstMonth);  // the books' first month
    ASSERT_EQ(bkup.RemoveDir(plat::JoinPath(data, "ABCDE.cmp")), 1);
    MakeCompany("ABCDE.cmp", "Damaged Traders", {{"company", header}});
    ASSERT_EQ(BackUp("ABCDE.cmp"), 1);
    exchange::RestoreList list;
    ASSERT_EQ(list.Fill(exchange::CBkup::BackupDest(drive)), 1);
    EXPECT_EQ(list.InfoOf(0).lastVouDate, c.shown);
  }
}

}  // namespace
}  // namespace bkup_test
