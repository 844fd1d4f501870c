// Books grown by two computers of one company: months another computer
// created (and posted into) while this program still knew fewer are taken
// up when this program grows the books, never made again over its postings.
#include <gtest/gtest.h>

#include "core/company/company.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// Each way this program grows the books after the other computer grew them
// and booked a voucher in a month it created.
struct Door {
  const char* name;
  void (*grow)(int32_t lastMonth);
  bool asks;  // whether it asks 57741 first (the count here is still old)
};

const Door kDoors[] = {
    {"Next Year", [](int32_t) { core::Company().NextYear(); }, true},
    {"the books grown for a voucher's year", [](int32_t last) { core::CompanyCtx().CreateBooks(last); }, false},
};

class BooksGrowthShared : public StoreTest, public ::testing::WithParamInterface<Door> {};

TEST_P(BooksGrowthShared, MonthsAnotherComputerCreatedKeepItsPostings) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const std::string folder = b.folder;
  core::CCompany& co = core::Company();
  const int32_t first = co.hdr.firstMonth;
  const int32_t lastNext = first + 23;  // the last month of the next year
  ASSERT_LE(co.hdr.booksCount, first + 12) << "the next year has no books here yet";
  core::Sync().GoNetwork();  // shared use, as on a network
  ASSERT_EQ(core::StartRead(), 1);
  const double bankBefore = acc.GetBal(bank, -1), partyBefore = acc.GetBal(party, -1);
  core::EndRead();

  // The other computer creates the next year's books and books 250 in its
  // third month.
  const int32_t day = core::MakeDate(first + 14, 9);
  const int status = InAnotherProcess(folder, [&] {
    if (core::Company().CreateBooksTo(lastNext) != 1) return false;
    CVoucher v = Pair(kVtJournal, day, bank, party, 250);
    return VouList().Add(v, {.skipAfterHook = true}) != 0;
  });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;

  // This program still counts this year's months only; it grows the books.
  SCOPED_TRACE(GetParam().name);
  if (GetParam().asks) host.ExpectMessage(57741, core::kIdYes);
  GetParam().grow(lastNext);
  EXPECT_GE(co.hdr.booksCount, lastNext + 1);
  EXPECT_EQ(core::CompanyCtx().booksCount, co.hdr.booksCount);

  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(acc.GetBal(bank, core::MakeDate(first + 14, 28)), bankBefore + 250) << "the other computer's posting";
  EXPECT_EQ(acc.GetBal(party, core::MakeDate(first + 14, 28)), partyBefore - 250);
  EXPECT_EQ(acc.GetBal(bank, core::MakeDate(lastNext, 28)), bankBefore + 250);
  core::EndRead();
}

INSTANTIATE_TEST_SUITE_P(Doors, BooksGrowthShared, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<Door>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// A voucher dated in the next year after another computer created that
// year's books: this program does not ask to create books that exist (a No
// would refuse the voucher for nothing); it asks only whether the voucher
// may go outside the current year.
TEST_F(StoreTest, AVoucherInBooksAnotherComputerCreatedIsNotAskedToCreateThem) {
  const std::string folder = b.folder;
  core::CCompany& co = core::Company();
  const int32_t first = co.hdr.firstMonth;
  ASSERT_LE(co.hdr.booksCount, first + 12);
  core::Sync().GoNetwork();
  const int status = InAnotherProcess(folder, [&] { return core::Company().CreateBooksTo(first + 23) == 1; });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;

  host.ExpectMessage(57742, core::kIdYes);  // outside the current year: add it?
  EXPECT_EQ(core::CheckVouDate(core::MakeDate(first + 14, 9)), 1);
  EXPECT_EQ(core::CompanyCtx().booksCount, first + 24);
  EXPECT_EQ(co.hdr.booksCount, first + 24);
}

}  // namespace
}  // namespace store_test
