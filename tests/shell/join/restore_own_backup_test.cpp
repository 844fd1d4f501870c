// Companies korvo itself makes, with the figures and settings a user may
// give them at their limits, backed up by the program's own backup and
// restored over themselves with no company open: each restores. A check of
// the restore stricter than what the program writes would leave such a
// company without a way back from its own backup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/custom/cusvou.h"
#include "model/stock/prlist.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"

namespace own_backup_test {

using bkup_test::Snapshot;

constexpr int kRestored = 61321;

class RestoreOwnBackupTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    drive = dir.path() + "/drive";
    plat::MakePath(drive);
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Limit Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(core::Global().DataPath(), folder);
    ui.archive = exchange::CBkup::Stem(folder) + ".bku";
    ASSERT_TRUE(core::StartCritical(1));
    for (int i = 0; i < 4; ++i)
      expenses.push_back(bookgen::AddLedgerAccount("Expense " + std::to_string(i), model::kGrpExpIndirect));
    capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    item = bookgen::AddLedgerAccount("Item", model::kGrpItems);
    core::EndCritical();
  }

  // The open company as the user left it, closed, backed up by the backup
  // and restored over itself with no company open: 1 when restored and the
  // company restored is the company backed up, file for file.
  void BackUpAndRestore() {
    const int32_t vouchers = model::VouList().VouCount();
    core::Company().Close(0);
    const auto before = Snapshot(comp);
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    ASSERT_FALSE(answers.seen().empty());
    EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
    EXPECT_EQ(Snapshot(comp), before);
    ASSERT_EQ(core::Company().Open(folder, "", 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(model::VouList().VouCount(), vouchers);
    core::Company().Close(0);
  }

  // A journal of `amt` from expense `e` to capital on the first day.
  void Journal(int e, double amt) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, 1);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, expenses[size_t(e)], amt);
    bookgen::VouGen::Line(v, capital, -amt);
    ASSERT_EQ(model::VouList().Add(v, 1, 0), 1);
  }

  testing_support::TempDir dir;
  std::string drive, folder, comp;
  std::vector<int> expenses;
  int capital = -1, item = -1;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

// Each voucher within the limit of one amount; the day's total of their
// type is not, and need not be.
TEST_F(RestoreOwnBackupTest, DayTotalOfVouchersBeyondOneAmountRestores) {
  const double amt = 600000000000.0;
  for (int e = 0; e < 4; ++e) Journal(e, amt);
  ASSERT_GT(4 * amt, core::kAmtRecordLimit);
  BackUpAndRestore();
}

// Prices, a percentage and a rounding at the largest amount the program
// takes (the text import and the amount check take the limit itself).
TEST_F(RestoreOwnBackupTest, PricesAndListFiguresAtTheAmountLimitRestore) {
  const double top = core::kAmtRecordLimit;
  ASSERT_EQ(core::CheckAmt(top, "price"), 1);
  model::CPrList& pl = model::PrList();
  pl.SetPrice(0, item, 0, 1, top);
  pl.SetPrice(0, item, 0, 0, -top);
  model::PrListDef def;
  def.name = "Wholesale";
  def.percent = top;
  def.roundTo = top;
  ASSERT_EQ(pl.Add(def), 1);
  ASSERT_EQ(pl.SetUnitPrices(1, item, 3, top, top), 1);
  EXPECT_EQ(pl.GetPrice(0, item, 0, 1), top);
  BackUpAndRestore();
}

// A list given no name where it is changed (the text import changes a list
// by its number) opens and is used as it is.
TEST_F(RestoreOwnBackupTest, PriceListChangedToNoNameRestores) {
  model::CPrList& pl = model::PrList();
  model::PrListDef def;
  def.name = "Retail";
  ASSERT_EQ(pl.Add(def), 1);
  def.name.clear();
  def.inUse = 1;
  ASSERT_EQ(pl.Modify(1, def), 1);
  BackUpAndRestore();
}

// Custom voucher types naming accounts of their company: the restore runs
// with no company open, or another, smaller one.
TEST_F(RestoreOwnBackupTest, CustomTypesNamingTheirAccountsRestore) {
  model::CusVouRec r;
  r.name = "Shop Sale";
  r.inUse = 1;
  r.vouType = model::kVtSales;
  r.vNumSer = model::kVtSales;
  model::CCusVou::InitEntry(r.party);
  model::CCusVou::InitEntry(r.sale);
  model::CCusVou::InitEntry(r.sundries[0]);
  r.sale.acc = item;
  r.sundries[0].acc = capital;
  r.sundCount = 1;
  ASSERT_EQ(model::CusVou().PutDef(0, r), 1);
  ASSERT_EQ(model::CusVou().Save(), 1);
  BackUpAndRestore();

  // With a company of fewer accounts open.
  const std::string big = folder;
  ASSERT_EQ(OpenNewCompany("Small Traders"), 1);
  ASSERT_LT(model::AccList().GetRecCount(), capital);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_FALSE(answers.seen().empty());
  EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
  core::Company().Close(0);
}

}  // namespace own_backup_test
